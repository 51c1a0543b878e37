// Arbitrary bytes, read as (possibly malformed) UTF-8 document text, through the keyword index's
// word splitting and amount reading: every word has at least two units and no separator, a
// document gives at most the capped number of distinct words, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "features/search/data/keyword_amount.h"
#include "features/search/data/keyword_tokens.h"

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

    for (const std::string& word : search::KeywordTokens::splitWords(bytes)) {
        check(word.size() >= 2);
        check(word.find_first_of(" \t\n-_/.,;:!?()[]{}") == std::string::npos);
        check(search::KeywordTokens::indexToken(word, nullptr).has_value());
    }

    documents::Document document;
    document.title = std::string(bytes.substr(0, size / 3));
    document.rawText = std::string(bytes);
    document.tags = {std::string(bytes.substr(size / 2))};
    const auto words = search::KeywordTokens::documentWords(document);
    check(words.size() <= search::KeywordTokens::kMaxWords);
    check(std::set<std::string>(words.begin(), words.end()).size() == words.size());

    const std::string normalized = search::KeywordAmount::normalizeText(bytes);
    check(normalized.find_first_not_of("0123456789.,") == std::string::npos);
    static_cast<void>(search::KeywordAmount::parseText(bytes));
    static_cast<void>(search::KeywordTokens::isBlank(bytes));
    return 0;
}
