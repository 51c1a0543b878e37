#include "core/connectivity/network_interface_probe.h"

#include "core/async/manual_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

constexpr std::uint32_t ipv4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (a << 24U) | (b << 16U) | (c << 8U) | d;
}

TEST(AddressScopeTest, Ipv4) {
    struct Row {
        const char* name;
        std::uint32_t address;
        AddressScope scope;
    };
    const Row rows[] = {
        {"127.0.0.1", ipv4(127, 0, 0, 1), AddressScope::loopback},
        {"127.255.0.9", ipv4(127, 255, 0, 9), AddressScope::loopback},
        {"169.254.10.1", ipv4(169, 254, 10, 1), AddressScope::linkLocal},
        {"169.253.10.1", ipv4(169, 253, 10, 1), AddressScope::routable},
        {"192.168.1.20", ipv4(192, 168, 1, 20), AddressScope::routable},
        {"10.0.0.1", ipv4(10, 0, 0, 1), AddressScope::routable},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ipv4AddressScope(row.address), row.scope) << row.name;
    }
}

TEST(AddressScopeTest, Ipv6) {
    using Bytes = std::array<std::uint8_t, 16>;
    struct Row {
        const char* name;
        Bytes address;
        AddressScope scope;
    };
    const Row rows[] = {
        {"::1", Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressScope::loopback},
        {"fe80::1", Bytes{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressScope::linkLocal},
        {"febf::1", Bytes{0xfe, 0xbf, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressScope::linkLocal},
        {"fec0::1", Bytes{0xfe, 0xc0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, AddressScope::routable},
        {"2001:db8::5", Bytes{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, AddressScope::routable},
        {"::", Bytes{}, AddressScope::routable},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ipv6AddressScope(row.address), row.scope) << row.name;
    }
}

TEST(ConnectionKindsForAddressesTest, OnlyAnUpNonLoopbackInterfaceWithARoutableAddressCounts) {
    const InterfaceAddress loopback{"lo", true, true, AddressScope::loopback};
    const InterfaceAddress routableOnLoopback{"lo", true, true, AddressScope::routable};
    const InterfaceAddress linkLocal{"eth0", false, true, AddressScope::linkLocal};
    const InterfaceAddress down{"eth1", false, false, AddressScope::routable};
    const InterfaceAddress usable{"wlan0", false, true, AddressScope::routable};
    struct Row {
        const char* name;
        std::vector<InterfaceAddress> addresses;
        ConnectionKind expected;
    };
    const std::vector<Row> rows = {
        {"nothing listed", {}, ConnectionKind::none},
        {"only the loopback interface", {loopback}, ConnectionKind::none},
        {"a routable address on the loopback interface", {routableOnLoopback}, ConnectionKind::none},
        {"only link-local elsewhere", {loopback, linkLocal}, ConnectionKind::none},
        {"an interface that is down", {loopback, down}, ConnectionKind::none},
        {"a usable interface", {loopback, linkLocal, usable}, ConnectionKind::other},
    };
    for (const auto& row : rows) {
        EXPECT_THAT(connectionKindsForAddresses(row.addresses), ElementsAre(row.expected)) << row.name;
    }
}

TEST(ProbeNetworkInterfacesTest, AnswersOneKindAtOnceOnThisMachine) {
    ManualScheduler scheduler;
    const auto answer = probeNetworkInterfaces(scheduler);
    ASSERT_TRUE(answer.isReady());
    ASSERT_EQ(answer.value().size(), 1U);
    EXPECT_TRUE(answer.value().front() == ConnectionKind::other || answer.value().front() == ConnectionKind::none);
}

}  // namespace
}  // namespace quorvel
