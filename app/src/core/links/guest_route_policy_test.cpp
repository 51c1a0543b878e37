#include "core/links/guest_route_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::links {
namespace {

struct GuestRow {
    const char* location;
    bool blocked;
    std::optional<GuestCapability> capability;
};

TEST(GuestRoutePolicyTest, BlockedLocationsAndTheirCapabilities) {
    using enum GuestCapability;
    const GuestRow rows[] = {
        // Every pattern, as written.
        {"/tools/ai-generator", true, aiFeatures},
        {"/tools/corpus-chat", true, aiFeatures},
        {"/tools/stellaro", true, aiFeatures},
        {"/tools/vault", true, vault},
        {"/tools/organization", true, organizations},
        {"/tools/drive", true, cloudStorage},
        {"/drive", true, cloudStorage},
        {"/tools/schedule", true, scheduling},
        {"/tools/email-connect", true, std::nullopt},
        {"/transfers", true, carrowel},
        {"/cellarine/room-1", true, aiFeatures},
        // Prefix matching.
        {"/tools/vault/setup", true, vault},
        {"/tools/vault?tab=keys", true, vault},
        {"/drive-archive", true, cloudStorage},
        {"/tools/drive/folder/1", true, cloudStorage},
        {"/transfers/outbox", true, carrowel},
        {"/tools/stellaro-beta", true, aiFeatures},
        // The parameter pattern needs the slash.
        {"/cellarine/", true, aiFeatures},
        {"/cellarine", false, std::nullopt},
        // Transfer import links stay open to guests.
        {"/transfers/import/abc", false, carrowel},
        {"/transfers/import/x?target=vault", false, carrowel},
        {"/transfers/import/", true, carrowel},
        // Open locations.
        {"/tools/pdf", false, std::nullopt},
        {"/tools/scan", false, std::nullopt},
        {"/viewer", false, std::nullopt},
        {"/tools", false, std::nullopt},
        {"/Drive", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.location);
        EXPECT_EQ(isGuestBlockedLocation(row.location), row.blocked);
        EXPECT_EQ(guestCapabilityFor(row.location), row.capability);
    }
}

TEST(GuestRoutePolicyTest, TransferImportPath) {
    EXPECT_TRUE(isTransferImportPath("/transfers/import/a"));
    EXPECT_FALSE(isTransferImportPath("/transfers/import/"));
    EXPECT_FALSE(isTransferImportPath("/transfers/import"));
    EXPECT_FALSE(isTransferImportPath("/x/transfers/import/a"));
}

}  // namespace
}  // namespace quorvel::links
