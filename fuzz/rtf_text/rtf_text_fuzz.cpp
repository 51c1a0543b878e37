// Feeds arbitrary bytes to the plain text and RTF extraction and to the line filter behind them.
// Nothing may throw; a result is never blank, and sanitising it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/documents/data/plain_text_extraction.h"
#include "features/documents/data/plain_text_sanitizer.h"
#include "features/documents/data/rtf_text_extraction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto plain = quorvel::documents::extractPlainText(bytes);
    if (plain.has_value()) {
        const auto clean = quorvel::documents::sanitizeExtractedText(*plain);
        if (clean.has_value()) {
            if (clean->empty() || quorvel::documents::sanitizeExtractedText(*clean) != clean) {
                std::abort();
            }
        }
    }
    const std::string rtf = quorvel::documents::extractRtfText(bytes);
    if (rtf.size() > 4 * size + 4) {
        std::abort();
    }
    (void)quorvel::documents::isGarbageLine(bytes);
    return 0;
}
