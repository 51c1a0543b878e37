#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::pdf {

// Built-in metrics of the standard fonts a form appearance may name, in thousandths of an em.
// A small value: it refers to one of a few constant records (Courier, Times, Helvetica and
// Helvetica with the bold widths), so copies are cheap and compare by the record they use.
class StandardMetrics {
public:
    enum class Family { courier, times, helvetica };

    // The metrics for a font name, matched case-insensitively by fragments ("Helv", "TiRo",
    // "Cour", "MonoBold", "Times-Bold", ...); Helvetica when nothing matches.
    static StandardMetrics forName(std::string_view fontName);

    // The WinAnsiEncoding code of a UTF-8 text made of exactly one code point; none for an empty
    // text, several code points, malformed UTF-8 or a character outside WinAnsi.
    static std::optional<std::uint8_t> winAnsiCode(std::string_view text);

    // The advance width of a WinAnsi code. Codes 0-31 and 127 have no glyph and measure 0.
    static double width(const StandardMetrics& metrics, std::uint8_t code) noexcept;

    Family family() const noexcept;
    // True when the Helvetica-Bold widths are used (there is no separate bold table otherwise).
    bool boldWidths() const noexcept;
    // The width of every code for a monospaced family.
    std::optional<int> fixedWidth() const noexcept;
    int ascent() const noexcept;
    int descent() const noexcept;

    friend bool operator==(const StandardMetrics& a, const StandardMetrics& b) noexcept {
        return a.record_ == b.record_;
    }

private:
    struct Record;
    explicit StandardMetrics(const Record* record) noexcept : record_(record) {}
    static const Record& recordFor(Family family, bool boldWidths) noexcept;

    const Record* record_;
};

}  // namespace quorvel::pdf
