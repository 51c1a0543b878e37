#include "forms/common/doc_editor.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "content/content_lexer.h"
#include "cos/cos_filters.h"
#include "cos/pdf_errors.h"
#include "zip/zlib_gzip.h"

namespace quorvel::pdf {

namespace {

std::uint32_t firstFreeNumber(const CosDocument& document) {
    const std::int64_t size = document.size();
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(size, 1, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

DocEditor::DocEditor(std::shared_ptr<CosDocument> document) : document_(std::move(document)) {
    if (!document_) {
        throw std::invalid_argument("document");
    }
    next_ = firstFreeNumber(*document_);
}

DocEditor DocEditor::open(Bytes bytes) {
    try {
        return DocEditor(std::make_shared<CosDocument>(CosDocument::open(std::move(bytes))));
    } catch (const CosFormatException&) {
        throw;
    } catch (const PdfPasswordException&) {
        throw;
    } catch (...) {
        throw PdfFormatException("unreadable PDF (" + failureKindName(std::current_exception()) + ")");
    }
}

std::optional<CosObject> DocEditor::object(std::uint32_t number) const {
    if (const auto it = changes_.find(number); it != changes_.end()) {
        return it->second;
    }
    return document_->object(number);
}

std::optional<CosObject> DocEditor::resolve(const CosObject& value) const {
    if (!value.isRef()) {
        return value;
    }
    std::optional<CosObject> current = value;
    for (int step = 0; step < kMaxResolveSteps; ++step) {
        current = resolveObjectAt(current->asRef());
        if (!current || !current->isRef()) {
            return current;
        }
    }
    return std::nullopt;
}

std::optional<CosDict> DocEditor::dictOf(const CosObject& value) const {
    return pdf::dictOf(resolve(value));
}

std::optional<CosArray> DocEditor::arrayOf(const CosObject& value) const {
    return pdf::arrayOf(resolve(value));
}

std::optional<double> DocEditor::numberOf(const CosObject& value) const {
    return pdf::numberOf(resolve(value));
}

std::optional<std::string> DocEditor::nameOf(const CosObject& value) const {
    return pdf::nameOf(resolve(value));
}

std::optional<CosString> DocEditor::stringOf(const CosObject& value) const {
    return pdf::stringOf(resolve(value));
}

std::optional<bool> DocEditor::boolOf(const CosObject& value) const {
    return pdf::boolOf(resolve(value));
}

std::optional<std::vector<double>> DocEditor::numbers(const CosObject& value, std::size_t minLength) const {
    const auto array = arrayOf(value);
    if (!array || array->size() < minLength) {
        return std::nullopt;
    }
    std::vector<double> out;
    out.reserve(array->size());
    for (const CosObject& item : *array) {
        out.push_back(item.isNumber() ? item.asNumber().value : numberOf(item).value_or(0.0));
    }
    return out;
}

CosFilters::Resolver DocEditor::resolver() const {
    return [this](const CosObject& value) { return resolve(value).value_or(CosObject()); };
}

std::optional<Bytes> DocEditor::streamData(const CosObject& value) const {
    const auto resolved = resolve(value);
    if (!resolved || !resolved->isStream()) {
        return std::nullopt;
    }
    return CosFilters::decode(resolved->asStream(), resolver());
}

const CosPage& DocEditor::page(std::size_t index) const {
    const auto& list = pages();
    if (index >= list.size()) {
        throw std::out_of_range("page index");
    }
    return list[index];
}

PageBox DocEditor::pageBox(std::size_t index) const { return page(index).cropBox; }

CosDict DocEditor::pageDict(std::size_t index) const {
    const CosPage& p = page(index);
    if (p.ref.number != 0) {
        if (const auto it = changes_.find(p.ref.number); it != changes_.end()) {
            if (it->second.isDict()) {
                return it->second.asDict();
            }
        }
    }
    return p.dict;
}

std::vector<CosObject> DocEditor::annotEntries(std::size_t index) const {
    const CosDict dict = pageDict(index);
    const CosObject* annots = dict.get("Annots");
    if (annots == nullptr) {
        return {};
    }
    const auto array = arrayOf(*annots);
    if (!array) {
        return {};
    }
    return array->items();
}

CosRef DocEditor::catalogRef() const {
    const CosObject* root = document_->trailer().get("Root");
    if (root == nullptr || !root->isRef()) {
        throw PdfFormatException("trailer /Root is not a ref");
    }
    return root->asRef();
}

CosDict DocEditor::catalog() const {
    const CosObject* root = document_->trailer().get("Root");
    const auto dict = root != nullptr ? dictOf(*root) : std::nullopt;
    if (!dict) {
        throw PdfFormatException("no document catalog");
    }
    return *dict;
}

void DocEditor::updateCatalog(const CosEntries& entries) { updateDict(catalogRef(), entries); }

CosRef DocEditor::reserve() { return add(CosObject::null()); }

CosRef DocEditor::add(CosObject object) {
    if (next_ == std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("no free object number");
    }
    const CosRef ref{next_, 0};
    changes_[next_] = std::move(object);
    ++next_;
    return ref;
}

CosRef DocEditor::addStream(const CosDict& entries, std::span<const std::uint8_t> bytes) {
    CosDict dict = entries;
    dict.remove("DecodeParms");
    dict.remove("DP");
    dict.remove("F");
    dict.set("Filter", CosObject::name("FlateDecode"));
    return add(CosStream(std::move(dict), zip::zlibEncode(bytes)));
}

CosRef DocEditor::addStream(const CosDict& entries, std::string_view bytes) {
    return addStream(entries,
                     std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void DocEditor::replace(const CosRef& ref, CosObject object) { changes_[ref.number] = std::move(object); }

void DocEditor::updateDict(const CosRef& ref, const CosEntries& entries) {
    const auto current = resolveObjectAt(ref);
    if (current && current->isDict()) {
        replace(ref, withEntries(current->asDict(), entries));
    } else if (current && current->isStream()) {
        const CosStream& stream = current->asStream();
        replace(ref, CosStream(withEntries(stream.dict(), entries), stream.sharedData()));
    } else {
        throw std::logic_error("object " + std::to_string(ref.number) + " is not a dictionary");
    }
}

Bytes DocEditor::save(PdfClock clock) const {
    if (changes_.empty()) {
        return document_->bytes();
    }
    IncrementalUpdate update(*document_, std::move(clock));
    for (const auto& [number, object] : changes_) {
        // New objects take the update's own numbering, which runs from the same /Size.
        if (number == update.nextNumber()) {
            update.add(object);
        } else {
            update.replace(number, object);
        }
    }
    return update.build();
}

// ---- Page operations ----

CosRef DocEditor::pageRef(std::size_t index) const { return page(index).ref; }

void DocEditor::updatePage(std::size_t index, const CosEntries& entries) { updateDict(pageRef(index), entries); }

void DocEditor::setAnnots(std::size_t index, std::vector<CosObject> elements) {
    const CosDict dict = pageDict(index);
    const CosObject* raw = dict.get("Annots");
    if (raw != nullptr && raw->isRef() && arrayOf(*raw)) {
        replace(raw->asRef(), CosArray(std::move(elements)));
        return;
    }
    if (elements.empty()) {
        updatePage(index, {{"Annots", std::nullopt}});
    } else {
        updatePage(index, {{"Annots", CosObject(CosArray(std::move(elements)))}});
    }
}

void DocEditor::addAnnot(std::size_t index, const CosRef& annot) {
    std::vector<CosObject> elements = annotEntries(index);
    elements.emplace_back(annot);
    setAnnots(index, std::move(elements));
}

void DocEditor::removeAnnotRefs(std::size_t index, const std::unordered_set<std::uint32_t>& numbers) {
    std::vector<CosObject> kept;
    for (CosObject& element : annotEntries(index)) {
        if (!element.isRef() || numbers.count(element.asRef().number) == 0) {
            kept.push_back(std::move(element));
        }
    }
    setAnnots(index, std::move(kept));
}

PageResources DocEditor::resources(std::size_t index) const {
    const CosDict dict = pageDict(index);
    const CosObject* own = dict.get("Resources");
    std::optional<CosDict> resolved = own != nullptr ? dictOf(*own) : std::nullopt;
    return PageResources::from(*this, resolved ? *resolved : page(index).resources);
}

std::vector<CosObject> DocEditor::contentRefs(std::size_t index) const {
    const CosDict dict = pageDict(index);
    const CosObject* raw = dict.get("Contents");
    if (raw == nullptr) {
        return {};
    }
    if (const auto array = arrayOf(*raw)) {
        return array->items();
    }
    return {*raw};
}

Bytes DocEditor::pageContent(std::size_t index) const {
    const CosDict dict = pageDict(index);
    const CosObject* raw = dict.get("Contents");
    const auto contents = raw != nullptr ? resolve(*raw) : std::nullopt;
    if (!contents) {
        return {};
    }
    std::vector<CosObject> elements;
    if (contents->isArray()) {
        elements = contents->asArray().items();
    } else {
        elements.push_back(*contents);
    }
    Bytes out;
    const auto through = resolver();
    for (const CosObject& element : elements) {
        const auto stream = resolve(element);
        if (!stream || !stream->isStream()) {
            continue;
        }
        try {
            const Bytes data = CosFilters::decode(stream->asStream(), through);
            out.insert(out.end(), data.begin(), data.end());
        } catch (const std::exception&) {
            // A broken stream contributes nothing but its line feed.
        }
        out.push_back('\n');
    }
    return out;
}

void DocEditor::appendContent(std::size_t index, std::string_view operators) {
    appendContentWith(index, operators, nullptr);
}

void DocEditor::appendContent(std::size_t index, std::string_view operators, const PageResources& resources) {
    appendContentWith(index, operators, &resources);
}

void DocEditor::appendContentWith(std::size_t index, std::string_view operators, const PageResources* resources) {
    const std::vector<CosObject> existing = contentRefs(index);
    std::size_t open = 0;
    try {
        for (const ContentOp& op : ContentLexer::parse(pageContent(index))) {
            if (op.op == "q") {
                ++open;
            } else if (op.op == "Q" && open > 0) {
                --open;
            }
        }
    } catch (const std::exception&) {
        open = 0;
    }
    const CosRef head = addStream(CosDict(), std::string_view("q\n"));
    std::string tail;
    tail.reserve(2 * (open + 1) + operators.size() + 1);
    for (std::size_t i = 0; i <= open; ++i) {
        tail += "Q\n";
    }
    tail.append(operators);
    tail.push_back('\n');
    const CosRef last = addStream(CosDict(), tail);

    CosArray contents;
    contents.reserve(existing.size() + 2);
    contents.push(head);
    for (const CosObject& element : existing) {
        contents.push(element);
    }
    contents.push(last);
    CosEntries entries{{"Contents", CosObject(std::move(contents))}};
    if (resources != nullptr) {
        entries.emplace_back("Resources", CosObject(resources->build()));
    }
    updatePage(index, entries);
}

}  // namespace quorvel::pdf
