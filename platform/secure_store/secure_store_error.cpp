#include "secure_store/secure_store_error.h"

namespace quorvel::secure_store {

SecureStoreError::SecureStoreError(const std::string& message) : std::runtime_error("SecureStoreError: " + message) {}

}  // namespace quorvel::secure_store
