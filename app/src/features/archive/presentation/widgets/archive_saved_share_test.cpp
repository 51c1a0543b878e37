#include "features/archive/presentation/widgets/archive_saved_share.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quorvel::archive {
namespace {

struct ShareCase {
    const char* name;
    std::int64_t unpacked;
    std::int64_t packed;
    const char* expected;
};

TEST(ArchiveSavedShareTest, IsTheSavedPercentClampedAndRounded) {
    constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
    const ShareCase cases[] = {
        {"nothing unpacked", 0, 0, "—"},
        {"nothing unpacked, bytes packed", 0, 120, "—"},
        {"a quarter kept", 1000, 250, "75%"},
        {"archive larger than contents", 1000, 1200, "0%"},
        {"same size", 1000, 1000, "0%"},
        {"empty archive bytes", 1000, 0, "100%"},
        {"half rounds up", 200, 1, "100%"},  // 99.5
        {"exact half in integers", 1000, 5, "100%"},  // 99.5
        {"rounds down", 1000, 6, "99%"},  // 99.4
        {"huge sizes", kHuge, kHuge / 4, "75%"},
    };
    for (const ShareCase& row : cases) {
        EXPECT_EQ(archiveSavedShareText(row.unpacked, row.packed), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::archive
