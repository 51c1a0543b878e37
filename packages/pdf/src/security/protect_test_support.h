#pragma once

// Shared by the protection, page label and attachment tests: running reference tools on files
// made at test time, and a temporary folder that cleans up after itself.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "cos/cos_fixture_test_support.h"

namespace quorvel::pdf::testing {

// A one-page document with Helvetica text, an Info title and a catalog entry holding strings
// nested in arrays and dictionaries; optionally the page objects live in an object stream under
// a cross-reference stream.
inline std::vector<std::uint8_t> textDocument(const std::string& text, bool objectStreams,
                                              const std::string& header = "%PDF-1.4") {
    PdfFixture pdf(header + "\n%\xE2\xE3\xCF\xD3\n");
    const std::string content = "BT /F1 24 Tf 72 700 Td (" + text + ") Tj ET";
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Custom [ (nested) << /Deep (deeper) >> ] >>");
    if (objectStreams) {
        pdf.objectStream(7, {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                             {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                                 "/Resources << /Font << /F1 5 0 R >> >> >>"},
                             {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
    } else {
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                      "/Resources << /Font << /F1 5 0 R >> >> >>");
        pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    }
    pdf.stream(4, "", content);
    pdf.object(6, "<< /Title (Secret title) /Producer <51756f7276656c> >>");
    if (objectStreams) {
        pdf.xrefStream(8, "/Root 1 0 R /Info 6 0 R");
    } else {
        pdf.classicXref("/Root 1 0 R /Info 6 0 R");
    }
    return pdf.bytes();
}

// A document of `pages` pages (objects 100 onwards) whose catalog carries `catalogEntries`, with
// extra objects by number.
inline std::vector<std::uint8_t> documentWith(std::size_t pages, const std::string& catalogEntries,
                                              const std::map<std::uint32_t, std::string>& objects = {}) {
    PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    std::string kids;
    for (std::size_t i = 0; i < pages; ++i) {
        kids += std::to_string(100 + i) + " 0 R ";
    }
    pdf.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (const auto& [number, body] : objects) {
        pdf.object(number, body);
    }
    for (std::size_t i = 0; i < pages; ++i) {
        pdf.object(static_cast<std::uint32_t>(100 + i), "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    pdf.classicXref("/Root 1 0 R");
    return pdf.bytes();
}

}  // namespace quorvel::pdf::testing
