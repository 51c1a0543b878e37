#include "write/pdf_builder.h"

#include <stdexcept>
#include <string>

#include "cos/cos_filters.h"
#include "cos/pdf_errors.h"
#include "forms/common/cos_build.h"
#include "write/pdf_object_copier.h"

namespace quorvel::pdf {

namespace {

CosStream textStream(std::string_view text) {
    return CosStream(CosDict{}, Bytes(text.begin(), text.end()));
}

CosArray reals(std::initializer_list<double> values) {
    CosArray out;
    for (const double v : values) {
        out.push(CosObject::real(v));
    }
    return out;
}

}  // namespace

PdfDocumentBuilder::PdfDocumentBuilder() : document_(PdfEditDocument::createEmpty()) {}

PdfDocumentBuilder::PdfDocumentBuilder(PdfEditDocument document) : document_(std::move(document)) {}

PdfPage PdfDocumentBuilder::addPage(double width, double height) {
    if (!(width > 0) || !(height > 0)) {
        throw std::invalid_argument("page size must be positive");
    }
    const CosRef page = document_.add(cDict({{"Type", cName("Page")},
                                             {"MediaBox", reals({0, 0, width, height})},
                                             {"Resources", CosDict{}}}));
    // Appending to the root's kids keeps adding pages linear; a root that is not a reference to a
    // dictionary gets the whole tree rebuilt instead.
    const CosObject* rootEntry = document_.catalog().get("Pages");
    std::optional<CosDict> root = rootEntry != nullptr && rootEntry->isRef() ? document_.resolveDict(*rootEntry)
                                                                             : std::nullopt;
    if (root) {
        const CosRef rootRef = rootEntry->asRef();
        CosArray kids = root->get("Kids") != nullptr ? document_.resolveArray(*root->get("Kids")).value_or(CosArray{})
                                                     : CosArray{};
        kids.push(page);
        const double count = root->get("Count") != nullptr ? document_.resolveNumber(*root->get("Count")).value_or(0) : 0;
        const bool rootRotates = root->contains("Rotate");
        const bool rootCrops = root->contains("CropBox");
        root->set("Kids", std::move(kids));
        root->set("Count", CosObject::integer(static_cast<std::int64_t>(count) + 1));
        document_.set(rootRef, std::move(*root));
        CosDict dict = document_.resolveDict(page).value_or(CosDict{});
        dict.set("Parent", rootRef);
        // A blank page must not inherit the root's rotation or crop box.
        if (rootRotates) {
            dict.set("Rotate", cInt(0));
        }
        if (rootCrops) {
            dict.set("CropBox", reals({0, 0, width, height}));
        }
        document_.set(page, std::move(dict));
        document_.invalidatePages();
    } else {
        std::vector<CosRef> refs = document_.pageRefs();
        refs.push_back(page);
        document_.setPages(refs);
    }
    PageState& state = pages_.try_emplace(page).first->second;
    state.isNew = true;
    return PdfPage(page, state.canvas);
}

PdfPage PdfDocumentBuilder::pageAt(std::size_t index) {
    const auto& refs = document_.pageRefs();
    if (index >= refs.size()) {
        throw std::out_of_range("page index");
    }
    const CosRef ref = refs[index];
    return PdfPage(ref, canvasFor(ref).canvas);
}

PdfDocumentBuilder::PageState& PdfDocumentBuilder::canvasFor(CosRef page) {
    if (const auto it = pages_.find(page); it != pages_.end()) {
        return it->second;
    }
    PdfResourceNames names;
    const CosDict dict = document_.resolveDict(page).value_or(CosDict{});
    if (const auto resources = document_.inherited(dict, "Resources")) {
        for (const auto& [category, value] : document_.resolveDict(*resources).value_or(CosDict{})) {
            auto& taken = names[category];
            for (const auto& entry : document_.resolveDict(value).value_or(CosDict{})) {
                taken.insert(entry.first);
            }
        }
    }
    return pages_.try_emplace(page, PageState{PdfCanvas(std::move(names)), false, std::nullopt}).first->second;
}

CosDict PdfDocumentBuilder::mergedResources(const CosDict& page, const PageState& state) const {
    CosDict merged;
    if (const auto inherited = document_.inherited(page, "Resources")) {
        merged = document_.resolveDict(*inherited).value_or(CosDict{});
    }
    for (const auto& [category, entries] : state.canvas.resources()) {
        const CosObject* current = merged.get(category);
        CosDict categoryDict = current != nullptr ? document_.resolveDict(*current).value_or(CosDict{}) : CosDict{};
        for (const auto& [name, value] : entries) {
            categoryDict.set(name, value);
        }
        merged.set(category, std::move(categoryDict));
    }
    return merged;
}

void PdfDocumentBuilder::flushPage(CosRef page, PageState& state) {
    const Bytes content = state.canvas.contentBytes();
    if (!state.isNew && !state.contentRef && content.empty() && state.canvas.resources().empty()) {
        return;  // an existing page nobody drew on stays as it is
    }
    CosDict dict = document_.resolveDict(page).value_or(CosDict{});
    if (state.contentRef) {
        document_.set(*state.contentRef, makeStream(content));
    } else {
        const CosRef stream = document_.add(makeStream(content));
        state.contentRef = stream;
        CosArray existing;
        if (!state.isNew) {
            if (const CosObject* contents = dict.get("Contents")) {
                if (auto array = document_.resolveArray(*contents)) {
                    existing = std::move(*array);
                } else if (contents->isRef()) {
                    existing.push(*contents);
                }
            }
        }
        if (existing.empty()) {
            dict.set("Contents", stream);
        } else {
            // The old content runs in a saved state so its leftovers cannot move what is drawn now.
            CosArray wrapped;
            wrapped.push(document_.add(textStream("q\n")));
            for (const CosObject& element : existing) {
                wrapped.push(element);
            }
            wrapped.push(document_.add(textStream("\nQ\n")));
            wrapped.push(stream);
            dict.set("Contents", std::move(wrapped));
        }
    }
    if (!state.canvas.resources().empty() || !dict.contains("Resources")) {
        dict.set("Resources", mergedResources(dict, state));
    }
    document_.set(page, std::move(dict));
}

void PdfDocumentBuilder::flush() {
    for (auto& [ref, state] : pages_) {
        flushPage(ref, state);
    }
}

Bytes PdfDocumentBuilder::save() {
    return save(PdfClock{});
}

Bytes PdfDocumentBuilder::save(PdfClock clock) {
    flush();
    PdfWriteOptions options;
    options.compressStreams = true;
    options.objectStreams = true;
    options.xrefStream = true;
    options.mergeIdentical = true;
    options.clock = std::move(clock);
    return document_.save(options);
}

void PdfDocumentBuilder::setInfo(const PdfInfo& info) {
    info.applyTo(document_);
}

StandardFontHandle PdfDocumentBuilder::standardFont(PdfStandardFont font) {
    if (font == PdfStandardFont::symbol || font == PdfStandardFont::zapfDingbats) {
        throw PdfFontException(std::string(postScriptName(font)) +
                               " is not supported; use Helvetica, Times or Courier or embed a TrueType font");
    }
    if (const auto it = fonts_.find(font); it != fonts_.end()) {
        return it->second;
    }
    const CosRef ref = document_.add(cDict({{"Type", cName("Font")},
                                            {"Subtype", cName("Type1")},
                                            {"BaseFont", cName(std::string(postScriptName(font)))},
                                            {"Encoding", cName("WinAnsiEncoding")}}));
    return fonts_.emplace(font, StandardFontHandle(font, ref)).first->second;
}

PdfImageHandle PdfDocumentBuilder::addImageBytes(std::span<const std::uint8_t> bytes) {
    return addImage(PdfImage::fromBytes(bytes));
}

PdfImageHandle PdfDocumentBuilder::addImage(const PdfImage& image) {
    CosStream stream = image.imageStream();
    if (auto mask = image.alphaStream()) {
        stream.dict().set("SMask", document_.add(std::move(*mask)));
    }
    return PdfImageHandle{document_.add(std::move(stream)), image.width, image.height};
}

PdfFormXObject PdfDocumentBuilder::importPageAsForm(const PdfEditDocument& source, std::size_t pageIndex) {
    const auto key = std::make_pair(&source, pageIndex);
    if (const auto it = forms_.find(key); it != forms_.end()) {
        return it->second;
    }
    if (&source == &document_) {
        flush();
    }
    const CosDict page = source.pageDict(pageIndex);
    PdfObjectCopier copier(source, document_);

    CosObject resources = CosDict{};
    if (const auto inherited = source.inherited(page, "Resources")) {
        resources = copier.copy(source.resolveDict(*inherited).value_or(CosDict{}));
    }

    Bytes content;
    if (const CosObject* contents = page.get("Contents")) {
        std::vector<CosObject> elements;
        if (auto array = source.resolveArray(*contents)) {
            elements.assign(array->begin(), array->end());
        } else {
            elements.push_back(*contents);
        }
        const CosFilters::Resolver resolver = [&source](const CosObject& value) {
            return source.resolve(value).value_or(CosObject());
        };
        for (const CosObject& element : elements) {
            const auto resolved = source.resolve(element);
            if (resolved && resolved->isStream()) {
                const Bytes data = CosFilters::decode(resolved->asStream(), resolver);
                content.insert(content.end(), data.begin(), data.end());
                content.push_back('\n');
            }
        }
    }

    const PageBox box = source.cropBox(pageIndex);
    const auto [x0, y0, x1, y1] = box;
    const double w = x1 - x0;
    const double h = y1 - y0;
    CosArray matrix;
    double width = w;
    double height = h;
    switch (source.rotation(pageIndex)) {
        case 90:
            matrix = reals({0, -1, 1, 0, -y0, x1});
            width = h;
            height = w;
            break;
        case 180:
            matrix = reals({-1, 0, 0, -1, x1, y1});
            break;
        case 270:
            matrix = reals({0, 1, -1, 0, y1, -x0});
            width = h;
            height = w;
            break;
        default:
            matrix = reals({1, 0, 0, 1, -x0, -y0});
            break;
    }
    CosDict dict = cDict({{"Type", cName("XObject")},
                          {"Subtype", cName("Form")},
                          {"FormType", cInt(1)},
                          {"BBox", reals({x0, y0, x1, y1})},
                          {"Matrix", std::move(matrix)},
                          {"Resources", std::move(resources)}});
    if (const CosObject* group = page.get("Group")) {
        dict.set("Group", copier.copy(*group));
    }
    const CosRef ref = document_.add(makeStream(std::move(content), std::move(dict)));
    const PdfFormXObject form{ref, width, height};
    forms_.emplace(key, form);
    return form;
}

}  // namespace quorvel::pdf
