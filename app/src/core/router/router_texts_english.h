#pragma once

// The English texts of the router's catalog entries, for use without the message catalog (tests,
// developer tools). They match the "en" texts of l10n/catalog/router.json.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::router {

// The English text of a key with "{name}" placeholders filled from args (a missing argument
// leaves its placeholder); the key itself for an unknown key.
std::string englishRouterText(std::string_view key, const std::map<std::string, std::string>& args);

// Every key with its English text (placeholders unfilled).
const std::vector<std::pair<std::string_view, std::string_view>>& englishRouterTexts();

}  // namespace quorvel::router
