#pragma once

#include <string>
#include <string_view>

namespace quorvel::text {

// The language part of a locale tag: lower-cased, cut at the first '-' or '_', with the
// deprecated codes read as their current ones ("iw" as "he", "in" as "id", "ji" as "yi",
// "jw" as "jv"). "pt-BR", "pt_br" and "PT" all give "pt".
std::string languageCodeOf(std::string_view tag);

}  // namespace quorvel::text
