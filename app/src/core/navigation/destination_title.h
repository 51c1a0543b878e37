#pragma once

#include "core/navigation/app_destination.h"

#include <string>
#include <string_view>

namespace quorvel::navigation {

// The destination's English title translated into the language by the UI text translations; the
// English title itself when there is no translation.
std::string destinationTitle(const AppDestination& destination, std::string_view languageCode);

}  // namespace quorvel::navigation
