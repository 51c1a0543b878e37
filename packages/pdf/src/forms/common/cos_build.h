#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// One change of a dictionary: a value sets the key, none removes it.
using CosEntry = std::pair<std::string, std::optional<CosObject>>;
using CosEntries = std::vector<CosEntry>;

// A new dictionary with the entries applied: an existing key keeps its place, a new key is
// appended, an entry without a value removes its key. The input is unchanged.
CosDict withEntries(const CosDict& dict, const CosEntries& entries);
inline CosDict dictWith(const CosDict& dict, const CosEntries& entries) { return withEntries(dict, entries); }

// Makers of small objects.
CosDict cDict(std::initializer_list<CosDict::Entry> entries);
CosArray cNums(std::span<const double> numbers);
CosArray cNums(std::initializer_list<double> numbers);
CosObject cInt(std::int64_t n);
CosObject cName(std::string text);
std::string fmt(double number);

// The editable document's makers.
inline CosObject cosInt(std::int64_t n) { return CosObject::integer(n); }
inline CosObject cosReal(double v) { return CosObject::real(v); }
inline CosObject cosName(std::string text) { return CosObject::name(std::move(text)); }
inline CosObject cosNumbers(std::span<const double> numbers) { return cNums(numbers); }
CosDict cosDict(const std::vector<CosDict::Entry>& entries);

// Colour operator text: each component and a blank, then g/G (1), rg/RG (3) or k/K (4);
// any other count gives the empty text.
std::string colorOps(std::span<const double> components, bool stroke);

// The affine matrix [a b c d e f]: (x, y) maps to (a·x + c·y + e, b·x + d·y + f).
struct PdfMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static PdfMatrix identity() { return {}; }
    static PdfMatrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    // The first six numbers of a list, or none when there are fewer.
    static std::optional<PdfMatrix> fromList(std::span<const double> values);

    // The product with `first` applied first, then `second`.
    static PdfMatrix multiply(const PdfMatrix& first, const PdfMatrix& second);
    std::pair<double, double> apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    bool closeTo(const PdfMatrix& other, double tolerance = 1e-6) const;
    std::array<double, 6> values() const { return {a, b, c, d, e, f}; }

    friend bool operator==(const PdfMatrix&, const PdfMatrix&) = default;
};

}  // namespace quorvel::pdf
