#pragma once

// The settings the start-up step gives the cloud document database client, from the answer of
// canOwnFirestoreCache. Settings left empty keep the client's defaults.

#include <cstdint>
#include <optional>

namespace quorvel::files {

// The client's value for a cache without a size limit.
inline constexpr std::int64_t kFirestoreCacheSizeUnlimited = -1;

struct FirestoreSettings {
    std::optional<bool> persistenceEnabled;
    std::optional<std::int64_t> cacheSizeBytes;

    friend bool operator==(const FirestoreSettings&, const FirestoreSettings&) = default;
};

// Offline persistence as given, the cache unlimited, everything else at the client's default.
inline FirestoreSettings firestoreSettings(bool persistenceEnabled) {
    return FirestoreSettings{persistenceEnabled, kFirestoreCacheSizeUnlimited};
}

}  // namespace quorvel::files
