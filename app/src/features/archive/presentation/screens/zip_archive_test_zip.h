#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::archive::testing {

// A ZIP of the named texts written by the ZIP package's own writer, deterministic. Kept out of
// the widget tests' sources: the package's writer has a member named like Qt's emit keyword.
std::vector<std::uint8_t> zipOfTexts(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace quorvel::archive::testing
