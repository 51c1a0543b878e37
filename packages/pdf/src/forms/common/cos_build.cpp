#include "forms/common/cos_build.h"

#include <cmath>

#include "cos/cos_serializer.h"

namespace quorvel::pdf {

CosDict withEntries(const CosDict& dict, const CosEntries& entries) {
    CosDict out = dict;
    for (const auto& [key, value] : entries) {
        if (value) {
            out.set(key, *value);
        } else {
            out.remove(key);
        }
    }
    return out;
}

CosDict cDict(std::initializer_list<CosDict::Entry> entries) {
    CosDict out;
    for (const auto& [key, value] : entries) {
        out.set(key, value);
    }
    return out;
}

CosArray cNums(std::span<const double> numbers) {
    CosArray out;
    out.reserve(numbers.size());
    for (const double n : numbers) {
        out.push(CosObject::real(n));
    }
    return out;
}

CosArray cNums(std::initializer_list<double> numbers) {
    return cNums(std::span<const double>(numbers.begin(), numbers.size()));
}

CosObject cInt(std::int64_t n) { return CosObject::integer(n); }

CosObject cName(std::string text) { return CosObject::name(std::move(text)); }

std::string fmt(double number) { return CosSerializer::formatNumber(number); }

CosDict cosDict(const std::vector<CosDict::Entry>& entries) {
    CosDict out;
    for (const auto& [key, value] : entries) {
        out.set(key, value);
    }
    return out;
}

std::string colorOps(std::span<const double> components, bool stroke) {
    const char* op = nullptr;
    switch (components.size()) {
        case 1: op = stroke ? "G" : "g"; break;
        case 3: op = stroke ? "RG" : "rg"; break;
        case 4: op = stroke ? "K" : "k"; break;
        default: return {};
    }
    std::string out;
    for (const double c : components) {
        out += CosSerializer::formatNumber(c) + " ";
    }
    return out + op;
}

std::optional<PdfMatrix> PdfMatrix::fromList(std::span<const double> values) {
    if (values.size() < 6) {
        return std::nullopt;
    }
    return PdfMatrix{values[0], values[1], values[2], values[3], values[4], values[5]};
}

PdfMatrix PdfMatrix::multiply(const PdfMatrix& m, const PdfMatrix& n) {
    return {m.a * n.a + m.b * n.c,       m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d,       m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

bool PdfMatrix::closeTo(const PdfMatrix& other, double tolerance) const {
    const auto mine = values();
    const auto theirs = other.values();
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!(std::fabs(mine[i] - theirs[i]) < tolerance)) {
            return false;
        }
    }
    return true;
}

}  // namespace quorvel::pdf
