#include "features/documents/data/number_text.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace quorvel::documents {
namespace {

TEST(RoundTripNumberText, WholeNumbersKeepAFractionAndOthersTheirShortestForm) {
    struct Case {
        const char* name;
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {"whole", 1.0, "1.0"},
        {"negative whole", -2.0, "-2.0"},
        {"fraction", 1.5, "1.5"},
        {"short fraction", 0.95, "0.95"},
        {"exponent", 1e300, "1e+300"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"infinity", std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(roundTripNumberText(row.value), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::documents
