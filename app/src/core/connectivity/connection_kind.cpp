#include "core/connectivity/connection_kind.h"

namespace quorvel {

std::string_view connectionKindName(ConnectionKind kind) {
    switch (kind) {
        case ConnectionKind::wifi:
            return "wifi";
        case ConnectionKind::mobile:
            return "mobile";
        case ConnectionKind::ethernet:
            return "ethernet";
        case ConnectionKind::vpn:
            return "vpn";
        case ConnectionKind::bluetooth:
            return "bluetooth";
        case ConnectionKind::other:
            return "other";
        case ConnectionKind::none:
            break;
    }
    return "none";
}

}  // namespace quorvel
