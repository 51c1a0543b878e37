#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "write/pdf_edit_document.h"

namespace quorvel::pdf {

// One entry of the catalog's /PageLabels tree: the pages from startPage on are labelled
// prefix + a number in the style, counting from start.
struct PdfPageLabelRange {
    // Roman numerals and letter labels are written out only up to this number (a hostile /St must
    // not make megabyte labels); larger numbers are written in decimal.
    static constexpr std::int64_t kMaxSpelledNumber = 100'000;

    std::int64_t startPage = 0;
    std::optional<std::string> style;  // /S: D, R, r, A, a or another name
    std::string prefix;                // /P decoded
    std::int64_t start = 1;            // /St

    // The label of the page `offset` pages after startPage: prefix + the number offset + start
    // in the style (nothing for no style or an unknown one).
    std::string labelAt(std::int64_t offset) const;

    friend bool operator==(const PdfPageLabelRange&, const PdfPageLabelRange&) = default;

private:
    static std::string roman(std::int64_t n);
    static std::string letters(std::int64_t n);
};

class PdfPageLabels {
public:
    // The usable ranges of /PageLabels, sorted by startPage (stable: equal keys keep tree order);
    // empty when there is none. Malformed entries are skipped; a missing catalog propagates.
    static std::vector<PdfPageLabelRange> ranges(const PdfEditDocument& document);
    // One label per page: from the last range starting at or before the page, else the page
    // number from 1.
    static std::vector<std::string> labels(const PdfEditDocument& document);
};

}  // namespace quorvel::pdf
