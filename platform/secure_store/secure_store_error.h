#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::secure_store {

// The secret store cannot be used: a refused key file, a damaged store file, a file-system
// error. The text says what and where, never a value or a key.
class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const std::string& message);
};

}  // namespace quorvel::secure_store
