#pragma once

#include <string_view>

namespace quorvel {

// Whether the device is online. `unknown` holds only until the first usable report; it is
// never entered again once a known state was reached.
enum class ConnectivityStatus { unknown, connected, disconnected };

// "unknown", "connected", "disconnected".
std::string_view connectivityStatusName(ConnectivityStatus status);

}  // namespace quorvel
