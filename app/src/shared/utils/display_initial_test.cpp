#include "shared/utils/display_initial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(DisplayInitialTest, FirstGraphemeInUpperCase) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain", "anna", "A"},
        {"leading blanks and an accented letter", "  \u00e9lodie", "\u00c9"},
        {"decomposed accent stays with its letter", "e\u0301lodie", "E\u0301"},
        {"emoji with skin tone is one character", "\U0001F44D\U0001F3FD team", "\U0001F44D\U0001F3FD"},
        {"flag is one character", "\U0001F1F3\U0001F1EC Lagos", "\U0001F1F3\U0001F1EC"},
        {"non-Latin script", "\u043e\u043b\u044f", "\u041e"},
        {"sharp s upper-cases to two letters", "\u00dfen", "SS"},
        {"empty", "", "?"},
        {"blank", " \t\u00A0\n", "?"},
        {"digit", "7even", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayInitial(c.input), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
