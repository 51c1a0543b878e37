#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cos/cos_object.h"
#include "write/pdf_canvas.h"
#include "write/pdf_edit_document.h"
#include "write/pdf_image.h"
#include "write/pdf_info.h"
#include "write/pdf_standard_font.h"

namespace quorvel::pdf {

// A page of the builder's document and the canvas that draws on it (owned by the builder).
class PdfPage {
public:
    PdfPage(CosRef ref, PdfCanvas& canvas) noexcept : ref_(ref), canvas_(&canvas) {}

    const CosRef& ref() const noexcept { return ref_; }
    PdfCanvas& canvas() const noexcept { return *canvas_; }

private:
    CosRef ref_;
    PdfCanvas* canvas_;
};

// Builds a new document or draws on the pages of an existing one. Each page has one canvas;
// flush() turns the canvases into content streams and page resources, save() writes the file.
class PdfDocumentBuilder {
public:
    static constexpr double kDefaultPageWidth = 595.276;  // A4 in points
    static constexpr double kDefaultPageHeight = 841.89;

    // Over a new, empty document.
    PdfDocumentBuilder();
    explicit PdfDocumentBuilder(PdfEditDocument document);

    PdfEditDocument& document() noexcept { return document_; }
    const PdfEditDocument& document() const noexcept { return document_; }

    // Appends a page with MediaBox [0 0 width height] and empty resources.
    // std::invalid_argument "page size must be positive".
    PdfPage addPage(double width = kDefaultPageWidth, double height = kDefaultPageHeight);
    // The page at the index (std::out_of_range "page index").
    PdfPage pageAt(std::size_t index);

    // Writes every canvas as its page's content and merges its resources into the page.
    void flush();
    // flush(), then the whole document with compressed streams, object streams and identical
    // objects merged.
    Bytes save();
    // As save(), with the file identifier taken from the clock.
    Bytes save(PdfClock clock);

    void setInfo(const PdfInfo& info);

    // The font's handle, its font dictionary made once per document. PdfFontException for
    // Symbol and ZapfDingbats.
    StandardFontHandle standardFont(PdfStandardFont font);
    // A JPEG or PNG file as an image XObject (PdfImage::fromBytes errors).
    PdfImageHandle addImageBytes(std::span<const std::uint8_t> bytes);
    PdfImageHandle addImage(const PdfImage& image);

    // A page of `source` (which may be this builder's document) as a form XObject in this
    // document, made once per source and page. std::out_of_range "page index" outside the pages.
    PdfFormXObject importPageAsForm(const PdfEditDocument& source, std::size_t pageIndex);

private:
    struct PageState {
        PdfCanvas canvas;
        bool isNew = false;
        std::optional<CosRef> contentRef;  // the stream this canvas writes
    };

    PageState& canvasFor(CosRef page);
    void flushPage(CosRef page, PageState& state);
    CosDict mergedResources(const CosDict& page, const PageState& state) const;

    PdfEditDocument document_;
    std::map<CosRef, PageState> pages_;
    std::map<PdfStandardFont, StandardFontHandle> fonts_;
    std::map<std::pair<const PdfEditDocument*, std::size_t>, PdfFormXObject> forms_;
};

}  // namespace quorvel::pdf
