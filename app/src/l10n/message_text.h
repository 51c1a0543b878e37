#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Placeholders in catalog texts: "{name}" with name an identifier ([A-Za-z_][A-Za-z0-9_]*).
// The catalog has no literal braces, so every brace belongs to a placeholder.

// The placeholder names of `text`, in order, repeats included. Throws std::invalid_argument
// on a brace that does not form a placeholder.
std::vector<std::string> placeholderNames(std::string_view text);

// `text` with every placeholder replaced by what `valueOf` returns for its name. The text
// must be well formed (see placeholderNames).
std::string fillPlaceholders(std::string_view text, const std::function<std::string(std::string_view name)>& valueOf);

bool isMessageIdentifier(std::string_view name);

}  // namespace quorvel
