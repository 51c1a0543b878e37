#pragma once

#include <optional>

#include "cloud_local/auth/session_store.h"

namespace quorvel::cloud_local {

// A session kept for the life of the object: tests, and clients that must not stay signed in.
class InMemorySessionStore final : public SessionStore {
public:
    std::optional<StoredSession> load() const override;
    void save(const StoredSession& session) override;
    void clear() override;

private:
    std::optional<StoredSession> session_;
};

}  // namespace quorvel::cloud_local
