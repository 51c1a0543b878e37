#include "features/documents/presentation/widgets/presence_initials.h"

#include <vector>

#include "shared/utils/display_initial.h"

namespace quorvel::documents {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The words of `text`, split at runs of blanks; at most `limit`.
std::vector<std::string_view> firstWords(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size() && words.size() < limit) {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at])) {
            ++at;
        }
        if (at > start) {
            words.push_back(text.substr(start, at - start));
        }
    }
    return words;
}

}  // namespace

std::string presenceInitials(const std::optional<std::string>& displayName, std::string_view fallbackName) {
    const std::string_view name = displayName ? std::string_view(*displayName) : fallbackName;
    const std::vector<std::string_view> words = firstWords(name, 2);
    if (words.empty()) {
        return "?";
    }
    std::string initials;
    for (const std::string_view word : words) {
        initials += displayInitial(word);
    }
    return initials;
}

}  // namespace quorvel::documents
