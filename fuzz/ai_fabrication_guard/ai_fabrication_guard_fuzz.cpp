// A model answer and its source text (arbitrary bytes, split at the first NUL byte) through
// the fabrication guard. Nothing may throw; an answer checked against itself invents nothing,
// and redaction leaves an answer without invented numbers as it was (apart from malformed
// UTF-8, which comes back as U+FFFD).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "regex/utf16.h"
#include "shared/utils/ai_fabrication_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view output = input.substr(0, split);
    const std::string_view source = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    AiFabricationGuard::inventedNumbers(output, source);
    AiFabricationGuard::redactInventedNumbers(output, source, "de");
    if (!AiFabricationGuard::inventedNumbers(output, output).empty()) {
        std::abort();
    }
    const std::string clean = regex::toUtf8(regex::toUtf16(output));
    if (AiFabricationGuard::redactInventedNumbers(clean, clean, "en") != clean) {
        std::abort();
    }
    return 0;
}
