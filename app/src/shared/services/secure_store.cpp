#include "shared/services/secure_store.h"

namespace quorvel {

SecureStoreOptions secureStoreOptions() { return SecureStoreOptions{}; }

}  // namespace quorvel
