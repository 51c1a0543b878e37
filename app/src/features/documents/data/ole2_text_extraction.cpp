#include "features/documents/data/ole2_text_extraction.h"

#include <cstdint>
#include <exception>

#include "features/documents/data/ole2_bytes.h"
#include "features/documents/data/ole2_presentation_text.h"
#include "features/documents/data/ole2_word_text.h"
#include "features/documents/data/ole2_workbook_text.h"
#include "features/documents/data/plain_text_sanitizer.h"
#include "features/documents/data/plain_text_units.h"
#include "regex/utf16.h"

namespace quorvel::documents {

namespace {

bool endsRun(std::uint8_t byte) { return (byte < 32 && byte != 9 && byte != 10 && byte != 13) || byte == 127; }

void flushRun(std::u16string& out, std::u16string& run, bool lineBreak) {
    if (run.size() > kOle2FallbackMinRun && !isGarbageLine(std::u16string_view(run))) {
        out.append(run);
        if (lineBreak) {
            out.push_back(u'\n');
        }
    }
    run.clear();
}

// The readers are bounds-checked, but a failure on hostile bytes (allocation, say) must only move
// the choice on to the next reader.
template <typename Reader>
std::optional<std::u16string> guarded(Reader&& reader) {
    try {
        return reader();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> extractOleTextFallback(std::string_view bytes) {
    std::u16string out;
    std::u16string run;
    for (const char byte : bytes) {
        const auto value = static_cast<std::uint8_t>(byte);
        if (endsRun(value)) {
            flushRun(out, run, true);
        } else {
            run.push_back(windows1252Unit(value));
        }
    }
    flushRun(out, run, false);
    const std::u16string_view trimmed = trimUnits(out);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return regex::toUtf8(trimmed);
}

std::optional<std::string> extractOleText(std::string_view bytes) {
    if (auto word = guarded([&] { return extractOle2WordText(bytes); }); word.has_value() && !word->empty()) {
        return regex::toUtf8(*word);
    }
    if (auto workbook = guarded([&] { return extractOle2XlsText(bytes); });
        workbook.has_value() && !workbook->empty()) {
        return regex::toUtf8(*workbook);
    }
    if (auto slides = extractOle2PptText(bytes); slides.has_value() && !slides->empty()) {
        return regex::toUtf8(*slides);
    }
    try {
        return extractOleTextFallback(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> legacyWordText(std::string_view bytes) {
    try {
        auto text = extractOle2WordText(bytes, true);
        if (!text.has_value()) {
            return std::nullopt;
        }
        return regex::toUtf8(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace quorvel::documents
