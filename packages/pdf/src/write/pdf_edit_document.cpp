#include "write/pdf_edit_document.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

constexpr std::string_view kDefaultHeader = "%PDF-1.7";

std::optional<PageBox> boxOf(const PdfEditDocument& document, const std::optional<CosObject>& value) {
    if (!value) {
        return std::nullopt;
    }
    const auto array = document.resolveArray(*value);
    if (!array || array->size() < 4) {
        return std::nullopt;
    }
    PageBox box{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = document.resolveNumber((*array)[i]);
        if (!n || !std::isfinite(*n)) {
            return std::nullopt;
        }
        box[i] = *n;
    }
    return PageBox{std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
                   std::max(box[1], box[3])};
}

}  // namespace

PdfEditDocument PdfEditDocument::fromCos(std::shared_ptr<CosDocument> document) {
    if (!document) {
        throw std::invalid_argument("document");
    }
    PdfEditDocument out;
    out.trailer_ = document->trailer();
    std::int64_t next = std::max<std::int64_t>(1, document->size());
    for (const std::uint32_t n : document->objectNumbers()) {
        next = std::max<std::int64_t>(next, static_cast<std::int64_t>(n) + 1);
    }
    out.next_ = static_cast<std::uint32_t>(std::min<std::int64_t>(next, 0xFFFFFFF0));
    out.source_ = std::move(document);
    return out;
}

PdfEditDocument PdfEditDocument::open(Bytes bytes, const std::optional<std::string>& password) {
    return fromCos(std::make_shared<CosDocument>(CosDocument::open(std::move(bytes), password)));
}

PdfEditDocument PdfEditDocument::createEmpty() {
    PdfEditDocument out;
    const CosRef catalog = out.add(CosDict{});
    const CosRef pages = out.add(cDict({{"Type", cName("Pages")}, {"Kids", CosArray{}}, {"Count", cInt(0)}}));
    out.set(catalog, cDict({{"Type", cName("Catalog")}, {"Pages", pages}}));
    out.trailer_.set("Root", catalog);
    return out;
}

std::string PdfEditDocument::header() const {
    if (!source_) {
        return std::string(kDefaultHeader);
    }
    const Bytes& bytes = source_->bytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), CosDocument::kHeaderSearchBytes));
    const auto at = text.find("%PDF-");
    if (at == std::string_view::npos) {
        return std::string(kDefaultHeader);
    }
    std::size_t end = at + 5;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) {
        ++end;
    }
    return end == at + 5 ? std::string(kDefaultHeader) : std::string(text.substr(at, end - at));
}

std::optional<CosObject> PdfEditDocument::object(std::uint32_t number) const {
    if (const auto it = changed_.find(number); it != changed_.end()) {
        return it->second;
    }
    if (source_) {
        return source_->object(number);
    }
    return std::nullopt;
}

std::optional<CosObject> PdfEditDocument::resolve(const CosObject& value) const {
    if (!value.isRef()) {
        return value;
    }
    std::optional<CosObject> current = value;
    for (int step = 0; step < CosDocument::kMaxResolveSteps && current && current->isRef(); ++step) {
        current = object(current->asRef().number);
    }
    if (!current || current->isRef()) {
        return std::nullopt;
    }
    return current;
}

std::optional<CosDict> PdfEditDocument::resolveDict(const CosObject& value) const {
    return dictOf(resolve(value));
}

std::optional<CosArray> PdfEditDocument::resolveArray(const CosObject& value) const {
    return arrayOf(resolve(value));
}

std::optional<double> PdfEditDocument::resolveNumber(const CosObject& value) const {
    return numberOf(resolve(value));
}

CosRef PdfEditDocument::add(CosObject object) {
    const std::uint32_t number = next_;
    setObject(number, std::move(object));
    return {number, 0};
}

void PdfEditDocument::set(CosRef ref, CosObject object) { setObject(ref.number, std::move(object)); }

void PdfEditDocument::setObject(std::uint32_t number, CosObject object) {
    if (number == 0) {
        throw std::invalid_argument("object number 0 is reserved");
    }
    const auto [it, inserted] = changed_.insert_or_assign(number, std::move(object));
    (void)it;
    if (inserted) {
        touched_.push_back(number);
    }
    if (number >= next_) {
        next_ = number + 1;
    }
}

std::vector<std::uint32_t> PdfEditDocument::objectNumbers() const {
    std::vector<std::uint32_t> out = touched_;
    std::unordered_set<std::uint32_t> seen(touched_.begin(), touched_.end());
    if (source_) {
        for (const std::uint32_t n : source_->objectNumbers()) {
            if (seen.insert(n).second) {
                out.push_back(n);
            }
        }
    }
    return out;
}

CosRef PdfEditDocument::catalogRef() const {
    const CosObject* root = trailer_.get("Root");
    if (root == nullptr || !root->isRef()) {
        throw PdfFormatException("trailer /Root is not a ref");
    }
    return root->asRef();
}

CosDict PdfEditDocument::catalog() const {
    const CosObject* root = trailer_.get("Root");
    if (root != nullptr) {
        if (auto dict = resolveDict(*root)) {
            return *dict;
        }
    }
    throw PdfFormatException("no document catalog");
}

void PdfEditDocument::setCatalogEntry(const std::string& key, std::optional<CosObject> value) {
    const CosRef ref = catalogRef();
    set(ref, withEntries(catalog(), {{key, std::move(value)}}));
    if (key == "Pages") {
        invalidatePages();
    }
}

std::optional<CosRef> PdfEditDocument::infoRef() const {
    const CosObject* info = trailer_.get("Info");
    if (info != nullptr && info->isRef()) {
        return info->asRef();
    }
    return std::nullopt;
}

void PdfEditDocument::setInfo(const CosDict& info) {
    if (const auto ref = infoRef()) {
        set(*ref, info);
        return;
    }
    trailer_.set("Info", add(info));
}

std::vector<CosRef> PdfEditDocument::collectPages(PageTreeCheck* check) const {
    std::vector<CosRef> out;
    std::unordered_set<std::uint32_t> visited;
    PageTreeCheck local;
    PageTreeCheck& found = check != nullptr ? *check : local;
    std::optional<CosObject> root;
    try {
        const CosDict cat = catalog();
        if (const CosObject* pages = cat.get("Pages")) {
            root = *pages;
        }
    } catch (const PdfFormatException&) {
        found.unreadable += 1;
    }
    // Depth-first with an explicit stack: (node, depth), kids pushed in reverse.
    std::vector<std::pair<CosObject, int>> stack;
    if (root) {
        stack.emplace_back(*root, 0);
    }
    while (!stack.empty()) {
        auto [node, depth] = std::move(stack.back());
        stack.pop_back();
        if (depth > kMaxPageTreeDepth) {
            found.unreadable += 1;
            continue;
        }
        if (node.isRef() && !visited.insert(node.asRef().number).second) {
            found.unreadable += 1;
            continue;
        }
        const auto dict = resolveDict(node);
        if (!dict) {
            found.unreadable += 1;
            continue;
        }
        const auto type = dict->name("Type");
        const CosObject* kidsValue = dict->get("Kids");
        const bool isNode = type == "Pages" || (!type && kidsValue != nullptr);
        if (!isNode) {
            if (node.isRef()) {
                out.push_back(node.asRef());
                found.pages += 1;
            } else {
                found.unreadable += 1;
            }
            continue;
        }
        const auto kids = kidsValue != nullptr ? resolveArray(*kidsValue) : std::nullopt;
        if (!kids) {
            if (kidsValue != nullptr) {
                found.unreadable += 1;
            }
            continue;
        }
        for (auto it = kids->items().rbegin(); it != kids->items().rend(); ++it) {
            stack.emplace_back(*it, depth + 1);
        }
    }
    if (out.empty() && source_ && changed_.empty()) {
        // A tree without pages: the parsed file's own fallback scan for page objects.
        try {
            for (const CosPage& page : source_->pages()) {
                if (page.ref.number != 0) {
                    out.push_back(page.ref);
                }
            }
        } catch (const PdfException&) {
        }
    }
    return out;
}

std::size_t PdfEditDocument::pageCount() const { return pageRefs().size(); }

const std::vector<CosRef>& PdfEditDocument::pageRefs() const {
    if (!pages_) {
        pages_ = collectPages(nullptr);
    }
    return *pages_;
}

void PdfEditDocument::invalidatePages() { pages_.reset(); }

CosDict PdfEditDocument::pageDict(std::size_t index) const {
    const auto& refs = pageRefs();
    if (index >= refs.size()) {
        throw std::out_of_range("page index");
    }
    return resolveDict(refs[index]).value_or(CosDict{});
}

std::optional<CosObject> PdfEditDocument::inherited(const CosDict& page, std::string_view key) const {
    std::optional<CosDict> current = page;
    std::unordered_set<std::uint32_t> visited;
    for (int depth = 0; current && depth <= kMaxPageTreeDepth; ++depth) {
        if (const CosObject* value = current->get(key)) {
            return *value;
        }
        const CosObject* parent = current->get("Parent");
        if (parent == nullptr || (parent->isRef() && !visited.insert(parent->asRef().number).second)) {
            return std::nullopt;
        }
        current = resolveDict(*parent);
    }
    return std::nullopt;
}

PageBox PdfEditDocument::mediaBox(std::size_t index) const {
    const CosDict page = pageDict(index);
    return boxOf(*this, inherited(page, "MediaBox")).value_or(PageBox{0, 0, 612, 792});
}

PageBox PdfEditDocument::cropBox(std::size_t index) const {
    const PageBox media = mediaBox(index);
    const auto crop = boxOf(*this, inherited(pageDict(index), "CropBox"));
    if (!crop) {
        return media;
    }
    const PageBox clipped{std::max(media[0], (*crop)[0]), std::max(media[1], (*crop)[1]),
                          std::min(media[2], (*crop)[2]), std::min(media[3], (*crop)[3])};
    if (clipped[0] >= clipped[2] || clipped[1] >= clipped[3]) {
        return media;
    }
    return clipped;
}

int PdfEditDocument::rotation(std::size_t index) const {
    const auto value = inherited(pageDict(index), "Rotate");
    if (!value) {
        return 0;
    }
    const auto number = resolveNumber(*value);
    if (!number || !std::isfinite(*number)) {
        return 0;
    }
    const long long rounded = std::llround(std::fmod(*number, 360.0));
    const int normalised = static_cast<int>(((rounded % 360) + 360) % 360);
    return normalised - normalised % 90;
}

void PdfEditDocument::setPages(const std::vector<CosRef>& pages) {
    static constexpr std::string_view kInheritable[] = {"Resources", "MediaBox", "CropBox", "Rotate"};
    const CosDict cat = catalog();
    const CosObject* oldNode = cat.get("Pages");
    const bool reuse = oldNode != nullptr && oldNode->isRef() &&
                       std::none_of(pages.begin(), pages.end(),
                                    [&](const CosRef& page) { return page.number == oldNode->asRef().number; });
    // Inherited values are read through the old tree before anything changes.
    std::vector<CosDict> updated;
    updated.reserve(pages.size());
    for (const CosRef& page : pages) {
        CosDict dict = resolveDict(page).value_or(CosDict{});
        for (const std::string_view key : kInheritable) {
            if (!dict.contains(key)) {
                if (auto value = inherited(dict, key)) {
                    dict.set(std::string(key), *value);
                }
            }
        }
        updated.push_back(std::move(dict));
    }
    const CosRef node = reuse ? oldNode->asRef() : add(CosObject());
    CosArray kids;
    kids.reserve(pages.size());
    for (const CosRef& page : pages) {
        kids.push(page);
    }
    set(node, cDict({{"Type", cName("Pages")}, {"Kids", kids}, {"Count", cInt(static_cast<std::int64_t>(pages.size()))}}));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        updated[i].set("Parent", node);
        if (!updated[i].contains("Type")) {
            updated[i].set("Type", cName("Page"));
        }
        // A page stored as a stream keeps its data.
        const auto current = object(pages[i].number);
        if (current && current->isStream()) {
            CosStream stream = current->asStream();
            stream.dict() = updated[i];
            set(pages[i], stream);
        } else {
            set(pages[i], updated[i]);
        }
    }
    if (!reuse) {
        setCatalogEntry("Pages", node);
    }
    pages_ = pages;
}

PageTreeCheck PdfEditDocument::checkPageTree() const {
    PageTreeCheck check;
    (void)collectPages(&check);
    return check;
}

}  // namespace quorvel::pdf
