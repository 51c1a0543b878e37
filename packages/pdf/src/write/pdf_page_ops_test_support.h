#pragma once

// Documents for the page-operation tests: small files written from object text.
#include <cstdint>
#include <string>

#include "cos/cos_fixture_test_support.h"
#include "cos/cos_object.h"
#include "write/pdf_edit_document.h"

namespace quorvel::pdf::testing {

inline PdfEditDocument openFixture(const PdfFixture& pdf) {
    const std::string& text = pdf.text();
    return PdfEditDocument::open(Bytes(text.begin(), text.end()));
}

// Three pages under one Pages node that holds their Resources (one font), MediaBox and Rotate;
// the middle page has its own MediaBox. The first page has a link to the second page and a
// text-field widget (without /P), a popup whose parent is that link, and a note whose /Parent
// is an annotation of the third page; the form's DR uses the same font. Bookmarks: "One" → page 0 with an XYZ
// view, "Two" → page 2 with a child "Child" → page 1 through a go-to action.
inline PdfEditDocument sourceDocument() {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 12 0 R /Outlines 13 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 /Resources << /Font << /F1 10 0 R >> >> "
                  "/MediaBox [0 0 300 400] /Rotate 90 >>");
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Annots [8 0 R 9 0 R 20 0 R 21 0 R] >>");
    pdf.object(5, "<< /Type /Page /Parent 2 0 R /Contents 18 0 R /MediaBox [0 0 200 200] >>");
    pdf.object(6, "<< /Type /Page /Parent 2 0 R /Contents 19 0 R /Annots [22 0 R] >>");
    pdf.stream(7, "", "BT /F1 12 Tf 20 20 Td (page one) Tj ET");
    pdf.object(8, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 4 0 R /Dest [5 0 R /Fit] >>");
    pdf.object(9, "<< /Type /Annot /Subtype /Widget /Rect [20 20 120 40] /Parent 11 0 R >>");
    pdf.object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(11, "<< /FT /Tx /T (name) /V (value) /Kids [9 0 R] >>");
    pdf.object(12, "<< /Fields [11 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 10 0 R >> >> >>");
    pdf.object(13, "<< /Type /Outlines /First 14 0 R /Last 15 0 R /Count 2 >>");
    pdf.object(14, "<< /Title (One) /Parent 13 0 R /Next 15 0 R /Dest [4 0 R /XYZ 0 400 null] >>");
    pdf.object(15, "<< /Title (Two) /Parent 13 0 R /Prev 14 0 R /Dest [6 0 R /Fit] /First 16 0 R /Last 16 0 R "
                   "/Count 1 >>");
    pdf.object(16, "<< /Title (Child) /Parent 15 0 R /A << /S /GoTo /D [5 0 R /Fit] >> >>");
    pdf.object(17, "<< /Title (Source) /Author (Me) /Trapped /False /Rev 3 /Shop (Corner) /Extra [1 2] >>");
    pdf.stream(18, "", "BT /F1 12 Tf 20 20 Td (page two) Tj ET");
    pdf.stream(19, "", "BT /F1 12 Tf 20 20 Td (page three) Tj ET");
    pdf.object(20, "<< /Type /Annot /Subtype /Popup /Rect [0 0 50 50] /Parent 8 0 R >>");
    pdf.object(21, "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /P 4 0 R /Parent 22 0 R >>");
    pdf.object(22, "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /P 6 0 R >>");
    pdf.classicXref("/Root 1 0 R /Info 17 0 R");
    return openFixture(pdf);
}

// One plain page whose content shows the text.
inline PdfEditDocument onePageDocument(const std::string& text) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                  "/Resources << /Font << /F1 5 0 R >> >> >>");
    pdf.stream(4, "", "BT /F1 12 Tf 72 720 Td (" + text + ") Tj ET");
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(6, "<< /Title (" + text + ") >>");
    pdf.classicXref("/Root 1 0 R /Info 6 0 R");
    return openFixture(pdf);
}

// The decoded-as-stored data of the page's /Contents stream.
inline std::string contentOf(const PdfEditDocument& document, std::size_t index) {
    const CosObject* contents = document.pageDict(index).get("Contents");
    if (contents == nullptr) {
        return {};
    }
    const auto stream = document.resolve(*contents);
    if (!stream || !stream->isStream()) {
        return {};
    }
    return {stream->asStream().data().begin(), stream->asStream().data().end()};
}

}  // namespace quorvel::pdf::testing
