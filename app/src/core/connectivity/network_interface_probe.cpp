#include "core/connectivity/network_interface_probe.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

namespace quorvel {

AddressScope ipv4AddressScope(std::uint32_t address) {
    if ((address >> 24U) == 127U) {
        return AddressScope::loopback;
    }
    if ((address >> 16U) == 0xA9FEU) {
        return AddressScope::linkLocal;
    }
    return AddressScope::routable;
}

AddressScope ipv6AddressScope(const std::array<std::uint8_t, 16>& address) {
    static constexpr std::array<std::uint8_t, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (address == kLoopback) {
        return AddressScope::loopback;
    }
    if (address[0] == 0xFEU && (address[1] & 0xC0U) == 0x80U) {
        return AddressScope::linkLocal;
    }
    return AddressScope::routable;
}

ConnectionKinds connectionKindsForAddresses(std::span<const InterfaceAddress> addresses) {
    const bool reachesOut = std::any_of(addresses.begin(), addresses.end(), [](const InterfaceAddress& address) {
        return address.up && !address.loopbackInterface && address.scope == AddressScope::routable;
    });
    return {reachesOut ? ConnectionKind::other : ConnectionKind::none};
}

namespace {

class InterfaceList {
public:
    InterfaceList() {
        if (getifaddrs(&head_) != 0) {
            throw std::system_error(errno, std::generic_category(), "getifaddrs");
        }
    }
    InterfaceList(const InterfaceList&) = delete;
    InterfaceList& operator=(const InterfaceList&) = delete;
    ~InterfaceList() {
        if (head_ != nullptr) {
            freeifaddrs(head_);
        }
    }

    const ifaddrs* head() const { return head_; }

private:
    ifaddrs* head_ = nullptr;
};

}  // namespace

std::vector<InterfaceAddress> listInterfaceAddresses() {
    const InterfaceList list;
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = list.head(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        InterfaceAddress address;
        address.interfaceName = entry->ifa_name != nullptr ? entry->ifa_name : "";
        address.loopbackInterface = (entry->ifa_flags & IFF_LOOPBACK) != 0U;
        address.up = (entry->ifa_flags & IFF_UP) != 0U;
        // memcpy: the sockaddr of the entry is only guaranteed to be as large as its family's.
        if (entry->ifa_addr->sa_family == AF_INET) {
            sockaddr_in ipv4{};
            std::memcpy(&ipv4, entry->ifa_addr, sizeof ipv4);
            address.scope = ipv4AddressScope(ntohl(ipv4.sin_addr.s_addr));
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            sockaddr_in6 ipv6{};
            std::memcpy(&ipv6, entry->ifa_addr, sizeof ipv6);
            std::array<std::uint8_t, 16> bytes{};
            std::memcpy(bytes.data(), &ipv6.sin6_addr, bytes.size());
            address.scope = ipv6AddressScope(bytes);
        } else {
            continue;  // link-layer entries carry no network address
        }
        addresses.push_back(std::move(address));
    }
    return addresses;
}

Future<ConnectionKinds> probeNetworkInterfaces(Scheduler& scheduler) {
    try {
        const auto addresses = listInterfaceAddresses();
        return makeReadyFuture(scheduler, connectionKindsForAddresses(addresses));
    } catch (...) {
        return makeFailedFuture<ConnectionKinds>(scheduler, std::current_exception());
    }
}

}  // namespace quorvel
