#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/connectivity/connection_kind.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// Where an address reaches: only this machine, only the local link, or further.
enum class AddressScope { loopback, linkLocal, routable };

// One IPv4 or IPv6 address of one network interface, as the system lists it.
struct InterfaceAddress {
    std::string interfaceName;
    bool loopbackInterface = false;
    bool up = false;
    AddressScope scope = AddressScope::routable;
};

// 127.0.0.0/8 is loopback, 169.254.0.0/16 link-local. `address` in host byte order.
AddressScope ipv4AddressScope(std::uint32_t address);
// ::1 is loopback, fe80::/10 link-local. `address` in network byte order.
AddressScope ipv6AddressScope(const std::array<std::uint8_t, 16>& address);

// {other} when an interface that is up and is not the loopback interface has an address that
// is neither loopback nor link-local; {none} otherwise.
ConnectionKinds connectionKindsForAddresses(std::span<const InterfaceAddress> addresses);

// The IPv4 and IPv6 addresses of this machine's interfaces (getifaddrs). Throws
// std::system_error when the system cannot list them.
std::vector<InterfaceAddress> listInterfaceAddresses();

// The interface probe: connectionKindsForAddresses of listInterfaceAddresses, without any
// plugin. Answers at once; fails when the system cannot list its interfaces.
Future<ConnectionKinds> probeNetworkInterfaces(Scheduler& scheduler);

}  // namespace quorvel
