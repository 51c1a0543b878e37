#pragma once

// Shared pieces of the writer tests: a small document, a fixed clock and a temporary folder.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/cos_fixture_test_support.h"
#include "write/pdf_writer.h"

namespace quorvel::pdf::writer_testing {

inline constexpr const char* kPageText = "BT /F1 12 Tf 10 10 Td (Hello writer) Tj ET";

// Catalog (with a dangling /Extra), pages, one page with content and font, an Info dictionary and
// one object nothing refers to. `id` is the trailer's /ID array content, when wanted.
inline testing::PdfFixture smallDocument(const std::optional<std::string>& id = std::nullopt) {
    testing::PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Extra 99 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3,
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> "
                "/Contents 4 0 R >>")
        .stream(4, "", kPageText)
        .object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .object(6, "<< /Title (Marker title) >>")
        .object(7, "<< /Unreachable true >>")
        .classicXref("/Root 1 0 R /Info 6 0 R" + (id ? " /ID [" + *id + "]" : std::string()));
    return pdf;
}

inline PdfClock fixedClock(std::int64_t seconds) {
    return [seconds] { return std::chrono::system_clock::time_point(std::chrono::seconds(seconds)); };
}

inline bool contains(const Bytes& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

using testing::ScratchDir;
using testing::writeBytesTo;

}  // namespace quorvel::pdf::writer_testing
