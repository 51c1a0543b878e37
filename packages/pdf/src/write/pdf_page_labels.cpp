#include "write/pdf_page_labels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cos/pdf_text.h"
#include "write/pdf_trees.h"

namespace quorvel::pdf {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

std::string PdfPageLabelRange::labelAt(std::int64_t offset) const {
    const std::int64_t n = offset + start;
    if (style == "D") {
        return prefix + std::to_string(n);
    }
    if (style == "R") {
        return prefix + roman(n);
    }
    if (style == "r") {
        return prefix + lowered(roman(n));
    }
    if (style == "A") {
        return prefix + letters(n);
    }
    if (style == "a") {
        return prefix + lowered(letters(n));
    }
    return prefix;
}

std::string PdfPageLabelRange::roman(std::int64_t n) {
    if (n < 1 || n > kMaxSpelledNumber) {
        return std::to_string(n);
    }
    static constexpr std::array<std::pair<std::int64_t, const char*>, 13> kNumerals{{
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
    }};
    std::string out;
    for (const auto& [value, text] : kNumerals) {
        while (n >= value) {
            out += text;
            n -= value;
        }
    }
    return out;
}

std::string PdfPageLabelRange::letters(std::int64_t n) {
    if (n < 1 || n > kMaxSpelledNumber) {
        return std::to_string(n);
    }
    const auto count = static_cast<std::size_t>((n - 1) / 26 + 1);
    return std::string(count, static_cast<char>('A' + (n - 1) % 26));
}

std::vector<PdfPageLabelRange> PdfPageLabels::ranges(const PdfEditDocument& document) {
    const CosDict catalog = document.catalog();
    const CosObject* root = catalog.get("PageLabels");
    if (root == nullptr) {
        return {};
    }
    auto pairs = PdfTrees::readNumberTree(document, *root);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<PdfPageLabelRange> out;
    out.reserve(pairs.size());
    for (const auto& [key, value] : pairs) {
        const auto dict = document.resolveDict(value);
        if (!dict) {
            continue;
        }
        PdfPageLabelRange range;
        range.startPage = key;
        if (const CosObject* s = dict->get("S")) {
            if (const auto name = document.resolve(*s); name && name->isName()) {
                range.style = name->asName().text;
            }
        }
        if (const CosObject* p = dict->get("P")) {
            if (const auto text = document.resolve(*p); text && text->isString()) {
                range.prefix = PdfText::decodeBytes(text->asString().bytes);
            }
        }
        if (const CosObject* st = dict->get("St")) {
            if (const auto number = document.resolveNumber(*st)) {
                range.start = CosNumber::ofReal(*number).intValue();
            }
        }
        out.push_back(std::move(range));
    }
    return out;
}

std::vector<std::string> PdfPageLabels::labels(const PdfEditDocument& document) {
    const std::vector<PdfPageLabelRange> all = ranges(document);
    const std::size_t count = document.pageCount();
    std::vector<std::string> out;
    out.reserve(count);
    // Ranges are sorted, so the range in force only moves forward with the page.
    std::size_t next = 0;
    const PdfPageLabelRange* current = nullptr;
    for (std::size_t page = 0; page < count; ++page) {
        const auto index = static_cast<std::int64_t>(page);
        while (next < all.size() && all[next].startPage <= index) {
            current = &all[next++];
        }
        out.push_back(current == nullptr ? std::to_string(page + 1) : current->labelAt(index - current->startPage));
    }
    return out;
}

}  // namespace quorvel::pdf
