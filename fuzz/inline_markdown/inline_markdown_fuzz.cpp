// A model answer (arbitrary bytes) through the inline markdown parser. Nothing may throw, and
// every span's text must occur in the normalised text: spans only ever drop markers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/assistant/inline_markdown.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string normalised = normaliseMarkdownBlocks(input);
    std::size_t total = 0;
    for (const MarkdownSpan& span : splitInlineMarkdown(normalised)) {
        if (span.text.empty() || normalised.find(span.text) == std::string::npos) {
            std::abort();
        }
        total += span.text.size();
    }
    if (total > normalised.size()) {
        std::abort();
    }
    TextStyle base;
    base.color = 0xFF000000;
    parseInlineMarkdown(input, base);
    return 0;
}
