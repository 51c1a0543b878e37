#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The app language of a language tag: the tag trimmed, cut before the first "-", "_", "." or
// "@", lower-cased; when that is two or three letters a-z, its supported language
// (supportedLanguageCode: "no" and "nn" read as "nb", "in" as "id"), else nothing.
// "pt_BR" gives "pt"; "sw", "" and "x1" give nothing.
std::optional<std::string> appLanguageForTag(std::optional<std::string_view> tag);

}  // namespace quorvel
