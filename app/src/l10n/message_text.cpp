#include "l10n/message_text.h"

#include <stdexcept>

namespace quorvel {

namespace {

bool isIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool isIdentifierPart(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

// Walks the text once; `onLiteral` sees the text between placeholders, `onPlaceholder` the
// names.
template <class Literal, class Placeholder>
void scan(std::string_view text, Literal onLiteral, Placeholder onPlaceholder) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t brace = text.find_first_of("{}", pos);
        if (brace == std::string_view::npos) {
            onLiteral(text.substr(pos));
            return;
        }
        onLiteral(text.substr(pos, brace - pos));
        if (text[brace] == '}') {
            throw std::invalid_argument("unmatched '}' at byte " + std::to_string(brace));
        }
        const std::size_t close = text.find('}', brace + 1);
        if (close == std::string_view::npos) {
            throw std::invalid_argument("unclosed '{' at byte " + std::to_string(brace));
        }
        const std::string_view name = text.substr(brace + 1, close - brace - 1);
        if (!isMessageIdentifier(name)) {
            throw std::invalid_argument("\"{" + std::string(name) + "}\" is not a placeholder");
        }
        onPlaceholder(name);
        pos = close + 1;
    }
}

}  // namespace

bool isMessageIdentifier(std::string_view name) {
    if (name.empty() || !isIdentifierStart(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!isIdentifierPart(c)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> placeholderNames(std::string_view text) {
    std::vector<std::string> names;
    scan(
        text, [](std::string_view) {}, [&](std::string_view name) { names.emplace_back(name); });
    return names;
}

std::string fillPlaceholders(std::string_view text, const std::function<std::string(std::string_view name)>& valueOf) {
    std::string out;
    out.reserve(text.size());
    scan(
        text, [&](std::string_view literal) { out += literal; }, [&](std::string_view name) { out += valueOf(name); });
    return out;
}

}  // namespace quorvel
