#include "core/connectivity/connectivity_status.h"

namespace quorvel {

std::string_view connectivityStatusName(ConnectivityStatus status) {
    switch (status) {
        case ConnectivityStatus::connected:
            return "connected";
        case ConnectivityStatus::disconnected:
            return "disconnected";
        case ConnectivityStatus::unknown:
            break;
    }
    return "unknown";
}

}  // namespace quorvel
