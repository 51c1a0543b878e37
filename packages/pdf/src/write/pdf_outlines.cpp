#include "write/pdf_outlines.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cos/pdf_errors.h"
#include "cos/pdf_text.h"
#include "forms/common/cos_build.h"
#include "write/pdf_trees.h"

namespace quorvel::pdf {

namespace {

// Sibling chains walked to find the end of an existing outline.
constexpr std::size_t kMaxChainSteps = PdfOutlines::kMaxItems;

class DestinationReader {
public:
    explicit DestinationReader(const PdfEditDocument& document) : document_(document) {
        const auto& refs = document.pageRefs();
        for (std::size_t i = 0; i < refs.size(); ++i) {
            pageIndex_.try_emplace(refs[i].number, i);
        }
        pageCount_ = refs.size();
        try {
            const CosDict catalog = document.catalog();
            if (const CosObject* dests = catalog.get("Dests")) {
                dests_ = document.resolveDict(*dests);
            }
        } catch (const PdfFormatException&) {
        }
    }

    // The item's target from /Dest, else from a go-to action.
    void read(const CosDict& item, PdfOutlineItem& out) const {
        std::optional<CosObject> dest;
        if (const CosObject* value = item.get("Dest")) {
            dest = *value;
        } else if (const CosObject* action = item.get("A")) {
            if (const auto dict = document_.resolveDict(*action); dict && dict->name("S") == "GoTo") {
                if (const CosObject* d = dict->get("D")) {
                    dest = *d;
                }
            }
        }
        if (!dest) {
            return;
        }
        const auto array = explicitDestination(*dest);
        if (!array || array->empty()) {
            return;
        }
        const CosObject& page = (*array)[0];
        if (page.isRef()) {
            if (const auto it = pageIndex_.find(page.asRef().number); it != pageIndex_.end()) {
                out.page = it->second;
            }
        } else if (page.isNumber() && page.asNumber().integer && page.asNumber().value >= 0 &&
                   page.asNumber().value < static_cast<double>(pageCount_)) {
            out.page = static_cast<std::size_t>(page.asNumber().value);
        }
        if (!out.page) {
            return;
        }
        for (std::size_t i = 1; i < array->size(); ++i) {
            const auto value = document_.resolve((*array)[i]);
            if (value && (value->isName() || value->isNumber() || value->isNull())) {
                out.view.push(*value);
            } else {
                out.view.push(CosObject());
            }
        }
    }

private:
    // An explicit destination array: the value itself, or what a name (in /Dests) or a string
    // (in the /Dests name tree) stands for.
    std::optional<CosArray> explicitDestination(const CosObject& dest) const {
        auto resolved = document_.resolve(dest);
        if (resolved && (resolved->isName() || resolved->isString())) {
            std::string key;
            if (resolved->isName()) {
                key = resolved->asName().text;
            } else {
                const Bytes& bytes = resolved->asString().bytes;
                key.assign(bytes.begin(), bytes.end());
            }
            const CosObject* named = lookUp(key);
            resolved = named != nullptr ? document_.resolve(*named) : std::nullopt;
        }
        if (!resolved) {
            return std::nullopt;
        }
        if (resolved->isDict()) {
            const CosObject* d = resolved->asDict().get("D");
            return d != nullptr ? document_.resolveArray(*d) : std::nullopt;
        }
        if (resolved->isArray()) {
            return resolved->asArray();
        }
        return std::nullopt;
    }

    // A named destination: the catalog's /Dests dictionary first, then the /Dests name tree
    // (read once, when first needed).
    const CosObject* lookUp(const std::string& key) const {
        if (dests_) {
            if (const CosObject* value = dests_->get(key)) {
                return value;
            }
        }
        if (!namedTree_) {
            namedTree_.emplace();
            try {
                const CosObject* names = document_.catalog().get("Names");
                const auto dict = names != nullptr ? document_.resolveDict(*names) : std::nullopt;
                if (const CosObject* tree = dict ? dict->get("Dests") : nullptr) {
                    for (auto& [name, value] : PdfTrees::readNameTree(document_, *tree)) {
                        namedTree_->try_emplace(std::move(name), std::move(value));
                    }
                }
            } catch (const PdfFormatException&) {
            }
        }
        const auto it = namedTree_->find(key);
        return it != namedTree_->end() ? &it->second : nullptr;
    }

    const PdfEditDocument& document_;
    std::unordered_map<std::uint32_t, std::size_t> pageIndex_;
    std::size_t pageCount_ = 0;
    std::optional<CosDict> dests_;
    mutable std::optional<std::unordered_map<std::string, CosObject>> namedTree_;
};

std::optional<CosDict> outlineRoot(const PdfEditDocument& document) {
    try {
        const CosDict catalog = document.catalog();
        if (const CosObject* outlines = catalog.get("Outlines")) {
            return document.resolveDict(*outlines);
        }
    } catch (const PdfFormatException&) {
    }
    return std::nullopt;
}

}  // namespace

std::vector<PdfOutlineItem> PdfOutlines::read(const PdfEditDocument& document) {
    std::vector<PdfOutlineItem> out;
    const auto root = outlineRoot(document);
    const CosObject* first = root ? root->get("First") : nullptr;
    if (first == nullptr) {
        return out;
    }
    const DestinationReader destinations(document);
    struct Frame {
        std::vector<PdfOutlineItem>* list;
        std::optional<CosObject> next;
        std::size_t depth;
    };
    // Depth first with an explicit stack; a child frame is finished before its parent's list grows
    // again, so the list pointers stay valid.
    std::vector<Frame> stack{{&out, *first, 0}};
    std::unordered_set<std::uint32_t> visited;
    std::size_t count = 0;
    while (!stack.empty() && count < kMaxItems) {
        Frame& frame = stack.back();
        if (!frame.next) {
            stack.pop_back();
            continue;
        }
        const CosObject node = *frame.next;
        frame.next.reset();
        if (node.isRef() && !visited.insert(node.asRef().number).second) {
            continue;
        }
        const auto dict = document.resolveDict(node);
        if (!dict) {
            continue;
        }
        ++count;
        PdfOutlineItem item;
        if (const CosObject* title = dict->get("Title")) {
            if (const auto text = document.resolve(*title); text && text->isString()) {
                item.title = PdfText::decode(text->asString());
            }
        }
        destinations.read(*dict, item);
        frame.list->push_back(std::move(item));
        if (const CosObject* next = dict->get("Next")) {
            frame.next = *next;
        }
        const CosObject* child = dict->get("First");
        if (child != nullptr && frame.depth + 1 < kMaxDepth) {
            // `frame` may dangle once the stack grows.
            const std::size_t depth = frame.depth + 1;
            std::vector<PdfOutlineItem>* children = &frame.list->back().children;
            stack.push_back({children, *child, depth});
        }
    }
    return out;
}

void PdfOutlines::append(PdfEditDocument& document, const std::vector<PdfOutlineItem>& items) {
    if (items.empty()) {
        return;
    }
    // The outline root as an indirect dictionary.
    const CosDict catalog = document.catalog();
    const CosObject* rootValue = catalog.get("Outlines");
    CosRef rootRef;
    CosDict root;
    if (rootValue != nullptr && rootValue->isRef() && document.resolveDict(*rootValue)) {
        rootRef = rootValue->asRef();
        root = *document.resolveDict(*rootValue);
    } else {
        if (rootValue != nullptr && rootValue->isDict()) {
            root = rootValue->asDict();
        } else {
            root = cDict({{"Type", cName("Outlines")}});
        }
        rootRef = document.add(root);
        document.setCatalogEntry("Outlines", rootRef);
    }

    // The current last top-level item: /Last, else the end of the chain from /First.
    std::optional<CosRef> last;
    if (const CosObject* value = root.get("Last"); value != nullptr && value->isRef() && document.resolveDict(*value)) {
        last = value->asRef();
    } else if (const CosObject* firstValue = root.get("First"); firstValue != nullptr && firstValue->isRef()) {
        std::unordered_set<std::uint32_t> seen;
        CosObject current = *firstValue;
        for (std::size_t step = 0; step < kMaxChainSteps && current.isRef(); ++step) {
            const auto dict = document.resolveDict(current);
            if (!dict || !seen.insert(current.asRef().number).second) {
                break;
            }
            last = current.asRef();
            const CosObject* next = dict->get("Next");
            current = next != nullptr ? *next : CosObject();
        }
    }

    // Pass 1: a reference for every item written.
    std::unordered_map<const PdfOutlineItem*, CosRef> refs;
    std::vector<std::pair<const std::vector<PdfOutlineItem>*, std::size_t>> stack{{&items, 0}};
    while (!stack.empty()) {
        const auto [list, depth] = stack.back();
        stack.pop_back();
        for (const PdfOutlineItem& item : *list) {
            refs.emplace(&item, document.add(CosObject()));
            if (!item.children.empty() && depth + 1 < kMaxDepth) {
                stack.emplace_back(&item.children, depth + 1);
            }
        }
    }

    // Pass 2: the item dictionaries.
    const std::vector<CosRef> pages = document.pageRefs();
    struct Level {
        const std::vector<PdfOutlineItem>* list;
        CosRef parent;
    };
    std::vector<Level> levels{{&items, rootRef}};
    while (!levels.empty()) {
        const Level level = levels.back();
        levels.pop_back();
        const auto& list = *level.list;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PdfOutlineItem& item = list[i];
            const Bytes title = PdfText::encode(item.title);
            CosDict dict = cDict({{"Title", CosString{title, false}}, {"Parent", level.parent}});
            if (i > 0) {
                dict.set("Prev", refs.at(&list[i - 1]));
            } else if (level.parent == rootRef && last) {
                dict.set("Prev", *last);
            }
            if (i + 1 < list.size()) {
                dict.set("Next", refs.at(&list[i + 1]));
            }
            const bool withChildren = !item.children.empty() && refs.contains(&item.children.front());
            if (withChildren) {
                dict.set("First", refs.at(&item.children.front()));
                dict.set("Last", refs.at(&item.children.back()));
                dict.set("Count", cInt(-static_cast<std::int64_t>(item.children.size())));
                levels.push_back({&item.children, refs.at(&item)});
            }
            if (item.page && *item.page < pages.size()) {
                CosArray dest{pages[*item.page]};
                if (item.view.empty()) {
                    dest.push(cName("Fit"));
                } else {
                    for (const CosObject& part : item.view) {
                        dest.push(part);
                    }
                }
                dict.set("Dest", dest);
            }
            document.set(refs.at(&item), dict);
        }
    }

    const CosRef firstNew = refs.at(&items.front());
    if (last) {
        if (auto previous = document.resolveDict(*last)) {
            previous->set("Next", firstNew);
            document.set(*last, *previous);
        }
    } else {
        root.set("First", firstNew);
    }
    root.set("Last", refs.at(&items.back()));
    std::int64_t count = 0;
    if (const CosObject* value = root.get("Count")) {
        count = std::max<std::int64_t>(0, static_cast<std::int64_t>(document.resolveNumber(*value).value_or(0)));
    }
    root.set("Count", cInt(count + static_cast<std::int64_t>(items.size())));
    if (!root.contains("Type")) {
        root.set("Type", cName("Outlines"));
    }
    document.set(rootRef, root);
}

}  // namespace quorvel::pdf
