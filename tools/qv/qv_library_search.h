#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/callable_port.h"
#include "cloud/document_database.h"
#include "core/async/manual_scheduler.h"
#include "core/async/scheduler.h"
#include "core/document_keys/document_keys.h"
#include "features/documents/data/document_repository.h"

namespace qv {

// The signed-in session's library services, as qv library assembles them; all borrowed.
struct LibrarySession {
    quorvel::ManualScheduler& scheduler;
    const quorvel::WallClock& clock;
    quorvel::cloud::DocumentDatabase& database;
    quorvel::cloud::AuthPort& auth;
    const quorvel::DocumentKeys& keys;
    quorvel::documents::DocumentRepository& repository;
    quorvel::cloud::CallablePort& functions;
    const quorvel::documents::DocumentContentSealer& sealer;
};

// qv library ... save-version ID FILE [--note TEXT] | versions ID | search TEXT | index ID.
// The AI calls of search and index go to the local scripted gateway, whose script file the
// environment variable QUORVEL_AI_GATEWAY_SCRIPT may name.
// The exit code, or none when args is none of these commands.
std::optional<int> runLibrarySearchCommand(const LibrarySession& session, const std::vector<std::string>& args);

}  // namespace qv
