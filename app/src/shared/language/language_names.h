#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The native name of an app language by its canonical code ("de" -> "Deutsch"); any other
// code comes back unchanged.
std::string localeDisplayName(std::string_view languageCode);

// The flag emoji of the region that stands for an app language ("en" -> the British flag);
// any other code gets the globe "🌐".
std::string localeFlag(std::string_view languageCode);

}  // namespace quorvel
