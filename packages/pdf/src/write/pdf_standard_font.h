#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// The 14 standard Type 1 fonts every PDF reader has.
enum class PdfStandardFont {
    helvetica,
    helveticaOblique,
    helveticaBold,
    helveticaBoldOblique,
    courier,
    courierOblique,
    courierBold,
    courierBoldOblique,
    timesRoman,
    timesBold,
    timesItalic,
    timesBoldItalic,
    symbol,
    zapfDingbats,
};

inline constexpr std::size_t kStandardFontCount = 14;

// The PostScript name ("Helvetica", "Times-BoldItalic", ...), written as BaseFont.
std::string_view postScriptName(PdfStandardFont font) noexcept;
// True for the four Courier faces (every glyph 600 wide).
bool isCourier(PdfStandardFont font) noexcept;
// The WinAnsiEncoding byte of a code point: 32-126 and 160-255 as themselves, the 27
// Windows-1252 characters as 128-159; none otherwise.
std::optional<std::uint8_t> winAnsiByte(char32_t codePoint) noexcept;
// The advance width in thousandths of an em, or none without a WinAnsi byte. PdfFontException
// "<name> has no metrics in this writer" for Symbol and ZapfDingbats.
std::optional<int> widthOf(PdfStandardFont font, char32_t codePoint);

// Per em: from the top of a line to its baseline, and the line's height (font bounding box).
double standardBaselinePerEm(PdfStandardFont font) noexcept;
double standardLineHeightPerEm(PdfStandardFont font) noexcept;

// The same for a TrueType/OpenType program from its head and hhea tables: (ascender + lineGap)
// and (ascender - descender + lineGap) per unitsPerEm; none when the tables cannot be read.
std::optional<double> trueTypeBaselinePerEm(std::span<const std::uint8_t> font) noexcept;
std::optional<double> trueTypeLineHeightPerEm(std::span<const std::uint8_t> font) noexcept;

// A standard font registered with a document: its face and the font dictionary's reference.
class StandardFontHandle {
public:
    StandardFontHandle(PdfStandardFont font, CosRef ref) noexcept : font_(font), ref_(ref) {}

    PdfStandardFont font() const noexcept { return font_; }
    std::string_view postScriptName() const noexcept { return pdf::postScriptName(font_); }
    const CosRef& ref() const noexcept { return ref_; }

    // A literal string of the WinAnsi bytes of UTF-8 text. PdfFontException "U+XXXX cannot be
    // shown with <name> (WinAnsi); embed a TrueType font" for the first character without a byte.
    CosString encode(std::string_view text) const;
    // Width in points: the widths of the characters ("?" for those without one) times size / 1000,
    // plus the character spacing once per character.
    double measure(std::string_view text, double size, double characterSpacing = 0) const;

private:
    PdfStandardFont font_;
    CosRef ref_;
};

}  // namespace quorvel::pdf
