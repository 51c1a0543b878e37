#include "features/documents/presentation/widgets/sync_badge_kind.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvel::documents {
namespace {

TEST(SyncBadgeKindTest, WhatTheDotShows) {
    const auto failed = AsyncValue<bool>::error(std::make_exception_ptr(std::runtime_error("unreadable")));
    struct Row {
        const char* name;
        AsyncValue<bool> cached;
        bool online;
        std::optional<SyncBadgeKind> shown;
    };
    const Row rows[] = {
        {"pending online", AsyncValue<bool>::loading(), true, std::nullopt},
        {"pending offline", AsyncValue<bool>::loading(), false, std::nullopt},
        {"cached online", AsyncValue<bool>::data(true), true, SyncBadgeKind::availableOffline},
        {"cached offline", AsyncValue<bool>::data(true), false, SyncBadgeKind::availableOffline},
        {"not cached online", AsyncValue<bool>::data(false), true, std::nullopt},
        {"not cached offline", AsyncValue<bool>::data(false), false, SyncBadgeKind::notAvailableOffline},
        {"lookup failed online", failed, true, std::nullopt},
        {"lookup failed offline", failed, false, SyncBadgeKind::notAvailableOffline},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(syncBadgeFor(row.cached, row.online), row.shown) << row.name;
    }
}

TEST(SyncBadgeKindTest, ColoursFollowTheTheme) {
    EXPECT_EQ(syncBadgeColor(SyncBadgeKind::availableOffline, Brightness::dark), 0xFF22C55EU);
    EXPECT_EQ(syncBadgeColor(SyncBadgeKind::availableOffline, Brightness::light), 0xFF16A34AU);
    EXPECT_EQ(syncBadgeColor(SyncBadgeKind::notAvailableOffline, Brightness::dark), 0xFFF59E0BU);
    EXPECT_EQ(syncBadgeColor(SyncBadgeKind::notAvailableOffline, Brightness::light), 0xFFD97706U);
    EXPECT_NE(syncBadgeIcon(SyncBadgeKind::availableOffline), syncBadgeIcon(SyncBadgeKind::notAvailableOffline));
}

}  // namespace
}  // namespace quorvel::documents
