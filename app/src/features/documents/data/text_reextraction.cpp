#include "features/documents/data/text_reextraction.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include <unicode/unistr.h>

#include "core/design_format/design_layer_text.h"
#include "features/documents/data/office_text_extractor.h"
#include "features/documents/data/plain_text_units.h"

namespace quorvel::documents {

namespace {

constexpr std::array<std::string_view, 7> kPictureKeys = {"png", "jpg", "jpeg", "gif", "webp", "heic", "bmp"};
constexpr std::array<std::string_view, 7> kTextKeys = {"txt", "md", "markdown", "csv", "tsv", "json", "log"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string formatKey(std::string_view extension) {
    std::string key(extension);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    if (const auto dot = key.find('.'); dot != std::string::npos) {
        key.erase(dot, 1);
    }
    return key;
}

std::u16string toUnits(std::string_view utf8) {
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

std::string toUtf8(std::u16string_view units) {
    const icu::UnicodeString text(false, units.data(), static_cast<std::int32_t>(units.size()));
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<std::string> bounded(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::u16string units = toUnits(*text);
    std::u16string_view kept = trimUnits(units);
    if (kept.empty()) {
        return std::nullopt;
    }
    if (kept.size() > kMaxReextractedTextUnits) {
        kept = kept.substr(0, kMaxReextractedTextUnits);
        // A pair cut in half would not survive the way back to UTF-8.
        if (U16_IS_LEAD(kept.back())) {
            kept.remove_suffix(1);
        }
    }
    return toUtf8(kept);
}

std::string_view asChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<std::string> reextractDocumentTextNow(std::span<const std::uint8_t> bytes, std::string_view extension,
                                                    const TextReextractionReaders& readers) {
    const std::string key = formatKey(extension);
    std::optional<std::string> text;
    if (key == "pdf") {
        if (!readers.pdfText) {
            throw TextReextractionUnavailable("No PDF text reader is installed");
        }
        text = readers.pdfText(bytes, kReextractionPdfDescription);
    } else if (isOneOf(kPictureKeys, key)) {
        return std::nullopt;
    } else if (isOneOf(kTextKeys, key)) {
        // The decoder replaces malformed sequences with U+FFFD.
        text = toUtf8(toUnits(asChars(bytes)));
    } else if (key == "qvdesign") {
        text = design_format::designLayerTextOfBytes(bytes);
    } else {
        text = OfficeTextExtractor::extractFromBytes(asChars(bytes), key);
    }
    return bounded(text);
}

Future<std::optional<std::string>> reextractDocumentText(Scheduler& worker, std::vector<std::uint8_t> bytes,
                                                         std::string extension, TextReextractionReaders readers) {
    auto promise = std::make_shared<Promise<std::optional<std::string>>>(worker);
    Future<std::optional<std::string>> result = promise->future();
    worker.post([promise, bytes = std::move(bytes), extension = std::move(extension),
                 readers = std::move(readers)] {
        try {
            promise->setValue(reextractDocumentTextNow(bytes, extension, readers));
        } catch (...) {
            promise->setException(std::current_exception());
        }
    });
    return result;
}

}  // namespace quorvel::documents
