#include "core/config/device_identity.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/async/manual_scheduler.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel {
namespace {

class DeviceIdentityTest : public ::testing::Test {
protected:
    DeviceIdentity identity() {
        return DeviceIdentity(storeHandle, scheduler, [this] {
            std::array<std::uint8_t, 16> bytes{};
            bytes.fill(static_cast<std::uint8_t>(++draws));
            return bytes;
        });
    }

    std::optional<PreferenceValue> stored() {
        const auto& values = store.backing().values();
        const auto found = values.find("pebblink_device_id");
        return found == values.end() ? std::nullopt : std::optional<PreferenceValue>(found->second);
    }

    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
    std::shared_ptr<PreferencesStore> storeHandle{std::shared_ptr<PreferencesStore>(), &store};
    int draws = 0;
};

TEST_F(DeviceIdentityTest, CreatesTheIdOnceAndKeepsIt) {
    DeviceIdentity device = identity();
    Future<std::string> first = device.getDeviceId();
    Future<std::string> concurrent = device.getDeviceId();
    scheduler.runUntilIdle();
    ASSERT_TRUE(first.hasValue());
    EXPECT_EQ(first.value(), "01010101-0101-4101-8101-010101010101");
    EXPECT_EQ(concurrent.value(), first.value());
    EXPECT_EQ(stored(), PreferenceValue(first.value()));
    EXPECT_EQ(store.callCount(PreferencesOperation::Set), 1U);

    // Another object over the same store finds it.
    DeviceIdentity later = identity();
    Future<std::string> again = later.getDeviceId();
    scheduler.runUntilIdle();
    EXPECT_EQ(again.value(), first.value());
    EXPECT_EQ(draws, 1);
}

TEST_F(DeviceIdentityTest, UnusableStoredValueIsReplaced) {
    for (const PreferenceValue& unusable : {PreferenceValue(std::string()), PreferenceValue(std::int64_t{7})}) {
        static_cast<void>(store.backing().set("pebblink_device_id", unusable));
        DeviceIdentity device = identity();
        Future<std::string> id = device.getDeviceId();
        scheduler.runUntilIdle();
        ASSERT_TRUE(id.hasValue());
        EXPECT_EQ(id.value().size(), 36U);
        EXPECT_EQ(stored(), PreferenceValue(id.value()));
    }
}

TEST_F(DeviceIdentityTest, FailedStoreRemovesTheKeyFailsAndIsRetried) {
    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    DeviceIdentity device = identity();
    Future<std::string> failed = device.getDeviceId();
    scheduler.runUntilIdle();
    ASSERT_TRUE(failed.hasFailed());
    EXPECT_THROW(failed.value(), DeviceIdentityError);
    try {
        failed.value();
    } catch (const DeviceIdentityError& error) {
        EXPECT_STREQ(error.what(), "Failed to persist the Pebblink device ID.");
    }
    EXPECT_EQ(store.callCount(PreferencesOperation::Remove), 1U);
    EXPECT_EQ(stored(), std::nullopt);

    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Succeed);
    Future<std::string> retried = device.getDeviceId();
    scheduler.runUntilIdle();
    ASSERT_TRUE(retried.hasValue());
    EXPECT_EQ(stored(), PreferenceValue(retried.value()));
}

TEST(RandomUuidTest, VersionFourInCanonicalForm) {
    const std::string fixed = randomUuidV4([] {
        std::array<std::uint8_t, 16> bytes{};
        bytes.fill(0xFF);
        return bytes;
    });
    EXPECT_EQ(fixed, "ffffffff-ffff-4fff-bfff-ffffffffffff");

    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string id = randomUuidV4();
        ASSERT_EQ(id.size(), 36U);
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 64U);
}

}  // namespace
}  // namespace quorvel
