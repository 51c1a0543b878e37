#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/async/task.h"
#include "features/documents/data/document_version.h"

namespace quorvel::documents {

// The version history of library documents: the records under "documents/<id>/versions".
// Everything is borrowed and must outlive the service and the futures it gave.
class VersionHistoryService {
public:
    // How many records a history keeps after a prune (the newest by version number).
    static constexpr std::size_t kKeptVersions = 25;
    // A label is cut to this many characters.
    static constexpr std::size_t kMaxLabelChars = 120;
    static constexpr std::string_view kNotAuthenticated = "Not authenticated";

    VersionHistoryService(Scheduler& scheduler, const WallClock& clock, cloud::DocumentDatabase& database,
                          cloud::AuthPort& auth);

    // "documents/<documentId>/versions".
    static cloud::CollectionReference versionsCol(const std::string& documentId);

    // Every record, highest version number first; a failed read or a malformed record fails.
    Future<std::vector<DocumentVersion>> getVersions(std::string documentId);
    // The same list per snapshot; malformed records are left out.
    Stream<std::vector<DocumentVersion>> watchVersions(std::string documentId);
    // Adds an entry without a file of its own (a file replaced in place), then prunes. Fails with
    // std::logic_error "Not authenticated" when nobody is signed in. The entry's savedAt is the
    // local time of the call; the stored one is the server's.
    Future<DocumentVersion> saveVersion(std::string changeDescription, std::string documentId,
                                        std::optional<std::int64_t> fileSize, std::optional<std::string> fileUrl,
                                        std::int64_t versionNumber);
    // Sets the trimmed label (cut to 120 characters), or removes it when nothing is left.
    Future<void> nameVersion(std::string documentId, std::string versionId, std::string label);
    // Deletes the records after the newest 25, in batches the database accepts. Storage objects
    // stay.
    Future<void> pruneOldVersions(std::string documentId);

    // The label as stored: trimmed and cut to 120 UTF-16 code units; empty means none.
    static std::string cleanLabel(std::string_view label);

private:
    Task<DocumentVersion> saveVersionTask(std::string changeDescription, std::string documentId,
                                          std::optional<std::int64_t> fileSize, std::optional<std::string> fileUrl,
                                          std::int64_t versionNumber);
    Task<void> pruneTask(std::string documentId);
    cloud::CloudQuery historyQuery(const std::string& documentId) const;

    Scheduler& scheduler_;
    const WallClock& clock_;
    cloud::DocumentDatabase& database_;
    cloud::AuthPort& auth_;
};

}  // namespace quorvel::documents
