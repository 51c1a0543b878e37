#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/async/scheduler.h"
#include "secure_store/secure_store.h"
#include "shared/services/secure_store.h"

namespace quorvel::secure_store {

// The secret store of the Linux desktop. Each value is sealed with AES-256-GCM under the
// store's own random key (StoreKeyFile) with a fresh 12-byte nonce and the entry name as
// associated data, so a value copied under another name does not open. All entries live in one
// 0600 file (store_entries_file.h), replaced safely on every change; writers of all processes
// serialise on a lock of the folder, and every call reads the files anew, so several handles
// and processes see one store.
//
// Calls run on the calling thread and answer with ready futures; a refused or damaged file
// fails the call with SecureStoreError. Reading or testing an entry never creates a file.
//
// The options are the app's one secure storage configuration: Linux has no keychain classes,
// and this store never keeps a value unsealed, so no option changes how it stores.
class DesktopSecureStore final : public SecureStore {
public:
    // `directory`: absolute; usually defaultSecureStoreDirectory(). Nothing is touched until
    // the first call.
    DesktopSecureStore(Scheduler& scheduler, std::filesystem::path directory,
                       SecureStoreOptions options = secureStoreOptions());

    const std::filesystem::path& directory() const noexcept { return directory_; }
    const SecureStoreOptions& options() const noexcept { return options_; }

    Future<std::optional<std::string>> read(const std::string& key) override;
    Future<void> write(const std::string& key, std::string value) override;
    Future<void> remove(const std::string& key) override;
    Future<bool> containsKey(const std::string& key) override;

private:
    std::optional<std::string> readNow(const std::string& key) const;
    void writeNow(const std::string& key, const std::string& value) const;
    void removeNow(const std::string& key) const;
    bool containsNow(const std::string& key) const;

    Scheduler& scheduler_;
    std::filesystem::path directory_;
    SecureStoreOptions options_;
};

}  // namespace quorvel::secure_store
