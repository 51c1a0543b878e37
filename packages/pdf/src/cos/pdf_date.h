#pragma once

#include <chrono>
#include <string>

namespace quorvel::pdf {

// PDF date strings.
class PdfDate {
public:
    // "D:YYYYMMDDHHmmSSZ" for the time in UTC (fractions of a second are dropped).
    static std::string format(std::chrono::system_clock::time_point time);
};

}  // namespace quorvel::pdf
