// Arbitrary bytes, read as (possibly malformed) UTF-8 search text, through the text toolkit:
// the folds must keep the length, the date lexicons must report spans inside the query,
// the Arabic matching offsets must lead back into the source, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "core/text/arabic_matching.h"
#include "core/text/date_query.h"
#include "core/text/external_request.h"
#include "core/text/query_fold.h"
#include "core/text/script_direction.h"
#include "core/text/spelled_numbers.h"
#include "core/text/windows1252.h"
#include "regex/regex.h"
#include "regex/utf16.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = regex::toUtf16(bytes);

    check(text::foldQueryText(std::u16string_view(text)).size() == text.size());
    check(text::foldSameLength(std::u16string_view(text)).size() == text.size());
    const std::u16string pattern = text::foldQueryPattern(std::u16string_view(text));
    check(pattern.size() == text.size());
    try {
        const regex::Regex compiled(regex::toUtf8(pattern), {.unicode = true});
        (void)compiled.matches(std::u16string_view(text));
    } catch (const regex::RegexError&) {
    }

    for (const text::FoundDateHit& found : text::findDateHits(bytes)) {
        std::visit(
            [&text](const auto& hit) { check(hit.start <= hit.end && hit.end <= text.size()); }, found.hit);
    }

    for (const char* language : {"en", "de", "tr", "zh", "ko", "ar"}) {
        (void)text::SpelledNumbers::parse(std::u16string_view(text), language);
    }

    (void)text::ScriptDirection::of(std::u16string_view(text));
    (void)text::cleanExternalRequest(bytes);
    (void)text::decodeWindows1252(bytes);

    const text::MatchingText matching = text::matchingText(std::u16string_view(text));
    if (matching.starts) {
        check(matching.starts->size() == matching.text.size() && matching.ends->size() == matching.text.size());
        for (std::size_t i = 0; i < matching.text.size(); ++i) {
            check((*matching.starts)[i] < (*matching.ends)[i] && (*matching.ends)[i] <= text.size());
        }
    }
    return 0;
}
