#include "features/documents/presentation/widgets/presence_initials.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::documents {
namespace {

TEST(PresenceInitialsTest, FirstLettersOfTheFirstTwoWords) {
    struct Row {
        const char* name;
        std::optional<std::string> displayName;
        const char* fallback;
        const char* initials;
    };
    const Row rows[] = {
        {"three words", "mary dud lee", "Another person", "MD"},
        {"no display name takes the fallback", std::nullopt, "Another person", "AP"},
        {"an empty display name is kept", "", "Another person", "?"},
        {"blank display name", "   \t ", "Another person", "?"},
        {"runs of blanks and padding", "  ada   \n lovelace ", "x", "AL"},
        {"one word", "zoë", "x", "Z"},
        {"a whole grapheme", "e\xcc\x81mile", "x", "E\xcc\x81"},
        {"no name at all", std::nullopt, "", "?"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(presenceInitials(row.displayName, row.fallback), row.initials) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::documents
