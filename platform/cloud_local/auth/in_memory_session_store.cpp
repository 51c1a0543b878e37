#include "cloud_local/auth/in_memory_session_store.h"

namespace quorvel::cloud_local {

std::optional<StoredSession> InMemorySessionStore::load() const { return session_; }

void InMemorySessionStore::save(const StoredSession& session) { session_ = session; }

void InMemorySessionStore::clear() { session_.reset(); }

}  // namespace quorvel::cloud_local
