#pragma once

// Small one-page files for the editor tests: catalog 1, page tree 2, page 3; further objects
// from 4 are the test's own.
#include <string>

#include "cos/cos_fixture_test_support.h"
#include "cos/cos_object.h"
#include "forms/common/doc_editor.h"

namespace quorvel::pdf::testing {

inline PdfFixture onePageFile(const std::string& pageEntries, const std::string& treeEntries = "") {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 " + treeEntries + " >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] " + pageEntries + " >>");
    return pdf;
}

inline DocEditor editorOf(PdfFixture& pdf) {
    pdf.classicXref("/Root 1 0 R");
    return DocEditor::open(pdf.bytes());
}

inline std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace quorvel::pdf::testing
