#pragma once

#include <string_view>
#include <vector>

namespace quorvel {

// One kind of network connection as the connectivity plugin reports it; `none` means the
// device has no connection at all.
enum class ConnectionKind { wifi, mobile, ethernet, vpn, bluetooth, other, none };

// One report of the plugin. An empty report means the plugin cannot tell.
using ConnectionKinds = std::vector<ConnectionKind>;

// "wifi", "mobile", ..., "none".
std::string_view connectionKindName(ConnectionKind kind);

}  // namespace quorvel
