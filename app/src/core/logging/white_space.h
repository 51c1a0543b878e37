#pragma once

// Kept for code that still includes the logging header; the predicate is in text/white_space.h.
#include "text/white_space.h"

namespace quorvel {

using text::isUnicodeWhiteSpace;

}  // namespace quorvel
