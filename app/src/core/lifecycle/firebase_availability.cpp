#include "core/lifecycle/firebase_availability.h"

#include <atomic>

namespace quorvel {
namespace {

// Process-wide by nature: the backend is one per process.
std::atomic<bool> availableFlag{false};

}  // namespace

bool firebaseAvailable() {
    return availableFlag.load();
}

void setFirebaseAvailable(bool available) {
    availableFlag.store(available);
}

}  // namespace quorvel
