#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "secure_store/secret_bytes.h"

namespace quorvel::secure_store {

// The desktop store's own key: 32 random bytes in a file that only the current user may read.
// Before the key is used the file is checked: a regular file (not a link), owned by the
// current user, with no permission for group or others, exactly 32 bytes long. A key file that
// fails a check is refused (SecureStoreError) and left untouched.
class StoreKeyFile {
public:
    static constexpr std::string_view kFileName = "secure_store.key";
    static constexpr std::size_t kKeyBytes = 32;

    // The key of `directory`'s key file; SecureStoreError when it is missing or refused.
    static SecretBytes load(const std::filesystem::path& directory);
    // As load, but first creates the key file from fresh random bytes when there is none. The
    // file appears complete or not at all: it is written and flushed under a temporary name and
    // then linked to its name, which fails when another process created it first (whose key is
    // then used).
    static SecretBytes loadOrCreate(const std::filesystem::path& directory);
};

}  // namespace quorvel::secure_store
