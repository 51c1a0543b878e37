#include "forms/standard_metrics.h"

#include <array>
#include <string>

#include "cos/pdf_text.h"
#include "write/pdf_standard_font.h"

namespace quorvel::pdf {

struct StandardMetrics::Record {
    Family family;
    bool boldWidths;
    std::optional<int> fixedWidth;
    int ascent;
    int descent;
    PdfStandardFont face;  // whose widths the table of codes 32-126 holds
};

namespace {

using CodeWidths = std::array<double, 256>;

// Width of a Windows-1252 byte without a character (129, 141, 143, 144, 157).
constexpr double kUnassignedWidth = 556;
// Times-Roman is narrower than Helvetica; the shared high-code widths are scaled down for it.
constexpr double kTimesHighScale = 0.9;

// The characters of codes 128-159. They all lie between U+0100 and U+2122, so winAnsiByte is
// inverted there rather than keeping a second copy of the mapping.
std::array<char32_t, 32> windows1252High() {
    std::array<char32_t, 32> out{};
    for (char32_t cp = 0x100; cp <= 0x2122; ++cp) {
        if (const auto byte = winAnsiByte(cp); byte && *byte >= 128 && *byte <= 159) {
            out[*byte - 128] = cp;
        }
    }
    return out;
}

// The unaccented letter of codes 192-255, or 0 for a letter or sign without one.
char baseLetter(std::uint8_t code) noexcept {
    using namespace std::string_view_literals;
    static constexpr std::string_view kBases =
        "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y"sv;
    static_assert(kBases.size() == 64);
    return kBases[code - 192];
}

double helveticaWidth(char32_t cp) {
    const auto width = widthOf(PdfStandardFont::helvetica, cp);
    return width ? *width : kUnassignedWidth;
}

CodeWidths buildCodeWidths(PdfStandardFont face) {
    const double highScale = face == PdfStandardFont::timesRoman ? kTimesHighScale : 1.0;
    CodeWidths out{};
    for (int code = 32; code <= 126; ++code) {
        out[static_cast<std::size_t>(code)] = *widthOf(face, static_cast<char32_t>(code));
    }
    const auto high = windows1252High();
    for (int code = 128; code <= 159; ++code) {
        const char32_t cp = high[static_cast<std::size_t>(code - 128)];
        out[static_cast<std::size_t>(code)] = (cp == 0 ? kUnassignedWidth : helveticaWidth(cp)) * highScale;
    }
    for (int code = 160; code <= 191; ++code) {
        out[static_cast<std::size_t>(code)] = helveticaWidth(static_cast<char32_t>(code)) * highScale;
    }
    for (int code = 192; code <= 255; ++code) {
        const char base = baseLetter(static_cast<std::uint8_t>(code));
        // Æ Ð × Ø Þ ß æ ð ÷ ø þ have no base letter: they take Helvetica's width of the
        // character itself, scaled like the other high codes.
        out[static_cast<std::size_t>(code)] = base != 0 ? out[static_cast<std::size_t>(base)]
                                                        : helveticaWidth(static_cast<char32_t>(code)) * highScale;
    }
    return out;
}

const CodeWidths& codeWidths(PdfStandardFont face) {
    static const std::array<CodeWidths, 3> kTables{buildCodeWidths(PdfStandardFont::helvetica),
                                                    buildCodeWidths(PdfStandardFont::helveticaBold),
                                                    buildCodeWidths(PdfStandardFont::timesRoman)};
    switch (face) {
        case PdfStandardFont::helveticaBold:
            return kTables[1];
        case PdfStandardFont::timesRoman:
            return kTables[2];
        default:
            return kTables[0];
    }
}

bool contains(std::string_view text, std::string_view part) noexcept {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

const StandardMetrics::Record& StandardMetrics::recordFor(Family family, bool boldWidths) noexcept {
    static constexpr Record kCourier{Family::courier, false, 600, 629, -157, PdfStandardFont::courier};
    static constexpr Record kTimes{Family::times, false, std::nullopt, 683, -217, PdfStandardFont::timesRoman};
    static constexpr Record kHelvetica{Family::helvetica, false, std::nullopt, 718, -207, PdfStandardFont::helvetica};
    static constexpr Record kHelveticaBold{Family::helvetica, true, std::nullopt,
                                           718, -207, PdfStandardFont::helveticaBold};
    switch (family) {
        case Family::courier:
            return kCourier;
        case Family::times:
            return kTimes;
        case Family::helvetica:
            break;
    }
    return boldWidths ? kHelveticaBold : kHelvetica;
}

StandardMetrics StandardMetrics::forName(std::string_view fontName) {
    std::string name(fontName);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const std::string_view n = name;
    const bool bold = contains(n, "bold") || n.ends_with("bo") || contains(n, "hebo");
    if (contains(n, "cour") || contains(n, "mono")) {
        return StandardMetrics(&recordFor(Family::courier, false));
    }
    if (contains(n, "times") || contains(n, "tiro") || contains(n, "tibo") ||
        (contains(n, "serif") && !contains(n, "sans"))) {
        return StandardMetrics(&recordFor(Family::times, false));
    }
    return StandardMetrics(&recordFor(Family::helvetica, bold));
}

std::optional<std::uint8_t> StandardMetrics::winAnsiCode(std::string_view text) {
    const auto codePoints = utf8CodePoints(text);
    if (codePoints.size() != 1) {
        return std::nullopt;
    }
    return winAnsiByte(codePoints.front());
}

double StandardMetrics::width(const StandardMetrics& metrics, std::uint8_t code) noexcept {
    if (metrics.record_->fixedWidth) {
        return *metrics.record_->fixedWidth;
    }
    return codeWidths(metrics.record_->face)[code];
}

StandardMetrics::Family StandardMetrics::family() const noexcept { return record_->family; }
bool StandardMetrics::boldWidths() const noexcept { return record_->boldWidths; }
std::optional<int> StandardMetrics::fixedWidth() const noexcept { return record_->fixedWidth; }
int StandardMetrics::ascent() const noexcept { return record_->ascent; }
int StandardMetrics::descent() const noexcept { return record_->descent; }

}  // namespace quorvel::pdf
