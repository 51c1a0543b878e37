#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {

// Exact-text map keyed by the English source string; looked up with a string_view.
struct UiTextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using UiTextMap = std::unordered_map<std::string, std::string, UiTextKeyHash, std::equal_to<>>;

// The translation tables of one language. Keys are English source strings exactly as the code
// writes them (case, punctuation, line breaks and surrounding blanks included).
struct UiTextLocaleTables {
    UiTextMap overrides{};    // corrections that win over every other table
    UiTextMap strings{};      // the main table
    UiTextMap moreStrings{};  // looked up after `strings`, whose value wins
    UiTextMap commonWords{};  // one-word labels
    // English template -> translated template, each with "{}" once per slot; kept in the
    // data's order.
    std::vector<std::pair<std::string, std::string>> templates{};
};

// A table file that cannot be read.
class UiTextTablesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one language's table file: a JSON object with exactly the objects "overrides",
// "strings", "moreStrings", "commonWords" and "templates", each mapping texts to texts.
// Throws UiTextTablesError on anything else.
UiTextLocaleTables parseUiTextLocaleTables(std::string_view json);

}  // namespace quorvel
