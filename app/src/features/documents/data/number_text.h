#pragma once

#include <string>

namespace quorvel::documents {

// Shortest round-trip form of a number, always with a fraction or exponent: "1.0", "1.5", "0.95".
std::string roundTripNumberText(double value);

}  // namespace quorvel::documents
