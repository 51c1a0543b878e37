#include "cos/cos_page_tree.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_set>

#include "cos/cos_document.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

// Attributes a page takes from its ancestors when it does not set them itself.
struct Inherited {
    std::optional<CosObject> resources;
    std::optional<CosObject> mediaBox;
    std::optional<CosObject> cropBox;
    std::optional<CosObject> rotate;

    void takeFrom(const CosDict& dict) {
        const auto take = [&](std::optional<CosObject>& slot, std::string_view key) {
            if (const CosObject* value = dict.get(key)) {
                slot = *value;
            }
        };
        take(resources, "Resources");
        take(mediaBox, "MediaBox");
        take(cropBox, "CropBox");
        take(rotate, "Rotate");
    }

    // Fills only what is still missing (walking up from a page).
    void fillFrom(const CosDict& dict) {
        Inherited parent;
        parent.takeFrom(dict);
        if (!resources) resources = parent.resources;
        if (!mediaBox) mediaBox = parent.mediaBox;
        if (!cropBox) cropBox = parent.cropBox;
        if (!rotate) rotate = parent.rotate;
    }
};

std::optional<PageBox> readBox(const CosDocument& document, const std::optional<CosObject>& value) {
    if (!value) {
        return std::nullopt;
    }
    const auto array = document.resolveArray(*value);
    if (!array || array->size() < 4) {
        return std::nullopt;
    }
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = document.resolveNumber((*array)[i]);
        if (!number) {
            return std::nullopt;
        }
        v[i] = *number;
    }
    return PageBox{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

CosPage makePage(const CosDocument& document, std::size_t index, CosRef ref, CosDict dict,
                 const Inherited& inherited) {
    CosPage page;
    page.index = index;
    page.ref = ref;
    page.dict = std::move(dict);
    if (inherited.resources) {
        page.resources = document.resolveDict(*inherited.resources).value_or(CosDict());
    }
    page.mediaBox = readBox(document, inherited.mediaBox).value_or(PageBox{0, 0, 612, 792});
    page.cropBox = page.mediaBox;
    if (const auto crop = readBox(document, inherited.cropBox)) {
        const PageBox& m = page.mediaBox;
        const PageBox visible{std::max((*crop)[0], m[0]), std::max((*crop)[1], m[1]), std::min((*crop)[2], m[2]),
                              std::min((*crop)[3], m[3])};
        if (visible[0] <= visible[2] && visible[1] <= visible[3]) {
            page.cropBox = visible;
        }
    }
    if (inherited.rotate) {
        if (const auto rotate = document.resolveNumber(*inherited.rotate)) {
            const std::int64_t degrees = CosNumber{*rotate, false}.intValue() % 360;
            page.rotation = static_cast<int>(degrees < 0 ? degrees + 360 : degrees);
        }
    }
    return page;
}

class TreeWalker {
public:
    explicit TreeWalker(const CosDocument& document) : document_(document) {}

    std::vector<CosPage> run() {
        const CosDict catalog = document_.catalog();
        if (const CosObject* root = catalog.get("Pages")) {
            walk(*root, Inherited{}, 0);
        }
        if (pages_.empty()) {
            scanForPages();
        }
        return std::move(pages_);
    }

private:
    void walk(const CosObject& node, Inherited inherited, int depth) {
        if (depth > CosDocument::kMaxPageTreeDepth || pages_.size() >= CosDocument::kMaxPages) {
            return;
        }
        CosRef ref;
        if (node.isRef()) {
            ref = node.asRef();
            if (!seen_.insert(ref.number).second) {
                return;  // a cycle, or a node listed twice
            }
        }
        const auto dict = document_.resolveDict(node);
        if (!dict) {
            return;
        }
        inherited.takeFrom(*dict);
        const auto type = dict->name("Type");
        const CosObject* kids = dict->get("Kids");
        if (type == "Pages" || (type != "Page" && kids != nullptr)) {
            if (kids == nullptr) {
                return;
            }
            const auto items = document_.resolveArray(*kids);
            if (!items) {
                return;
            }
            for (const CosObject& kid : *items) {
                walk(kid, inherited, depth + 1);
            }
            return;
        }
        pages_.push_back(makePage(document_, pages_.size(), ref, *dict, inherited));
    }

    // A tree that gives no page: every /Type /Page object in cross-reference order, inheriting
    // through its /Parent chain.
    void scanForPages() {
        for (const std::uint32_t number : document_.objectNumbers()) {
            if (pages_.size() >= CosDocument::kMaxPages) {
                break;
            }
            const auto object = document_.object(number);
            if (!object || !object->isDict() || object->asDict().name("Type") != "Page") {
                continue;
            }
            const CosDict& dict = object->asDict();
            Inherited inherited;
            inherited.takeFrom(dict);
            std::unordered_set<std::uint32_t> path{number};
            const CosObject* parent = dict.get("Parent");
            for (int depth = 0; parent != nullptr && parent->isRef() && depth < CosDocument::kMaxPageTreeDepth;
                 ++depth) {
                if (!path.insert(parent->asRef().number).second) {
                    break;
                }
                const auto parentDict = document_.resolveDict(*parent);
                if (!parentDict) {
                    break;
                }
                inherited.fillFrom(*parentDict);
                parent = parentDict->get("Parent");
                if (parent != nullptr) {
                    // The pointer must outlive parentDict: keep a copy of the entry.
                    parentRef_ = *parent;
                    parent = &parentRef_;
                }
            }
            const auto generation = document_.xref().find(number) ? document_.xref().find(number)->generation : 0;
            pages_.push_back(makePage(document_, pages_.size(), CosRef{number, generation}, dict, inherited));
        }
    }

    const CosDocument& document_;
    std::vector<CosPage> pages_;
    std::unordered_set<std::uint32_t> seen_;
    CosObject parentRef_;
};

}  // namespace

std::vector<CosPage> collectPages(const CosDocument& document) {
    try {
        return TreeWalker(document).run();
    } catch (const CosFormatException&) {
        throw;
    } catch (...) {
        throw PdfFormatException("unreadable page tree (" + failureKindName(std::current_exception()) + ")");
    }
}

PageContent collectPageContent(const CosDocument& document, const CosPage& page) {
    PageContent content;
    const CosObject* contents = page.dict.get("Contents");
    if (contents == nullptr) {
        return content;
    }
    std::vector<std::pair<CosObject, std::optional<CosRef>>> items;
    if (contents->isRef()) {
        const auto resolved = document.resolve(*contents);
        if (resolved && resolved->isArray()) {
            for (const CosObject& item : resolved->asArray()) {
                items.emplace_back(item, item.isRef() ? std::optional(item.asRef()) : std::nullopt);
            }
        } else if (resolved) {
            items.emplace_back(*resolved, contents->asRef());
        }
    } else if (contents->isArray()) {
        for (const CosObject& item : contents->asArray()) {
            items.emplace_back(item, item.isRef() ? std::optional(item.asRef()) : std::nullopt);
        }
    } else {
        items.emplace_back(*contents, std::nullopt);
    }
    for (const auto& [item, ref] : items) {
        const auto resolved = document.resolve(item);
        if (!resolved || !resolved->isStream()) {
            continue;
        }
        const Bytes decoded = document.streamData(resolved->asStream());
        content.parts.push_back({ref, content.bytes.size(), decoded.size()});
        content.bytes.insert(content.bytes.end(), decoded.begin(), decoded.end());
        content.bytes.push_back('\n');
    }
    return content;
}

}  // namespace quorvel::pdf
