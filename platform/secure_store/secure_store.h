#pragma once

#include <optional>
#include <string>

#include "core/async/future.h"

namespace quorvel::secure_store {

// Port of the device's secret store: text values by entry name, kept so that other users of
// the machine cannot read them. Every handle reads and writes the same store; callers decide
// what a failure means (SecureStoreError, or the adapter's own error). Entry names are
// non-empty; an empty one fails the call. Use on the scheduler's thread.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The value, or nothing when the entry is absent.
    virtual Future<std::optional<std::string>> read(const std::string& key) = 0;
    // Creates or replaces the entry.
    virtual Future<void> write(const std::string& key, std::string value) = 0;
    // Deletes the entry; deleting an absent entry succeeds.
    virtual Future<void> remove(const std::string& key) = 0;
    virtual Future<bool> containsKey(const std::string& key) = 0;
};

}  // namespace quorvel::secure_store
