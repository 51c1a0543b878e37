#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/document_database.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "features/documents/data/collaborator_access_result.h"
#include "features/documents/data/collaborator_entry.h"

namespace quorvel::documents {

// What a DocumentCollaboratorAccess works with besides its scheduler and ports. Borrowed; must
// outlive the instance; null takes the default.
struct DocumentCollaboratorAccessServices {
    // verifiedAt of written rows and the freshness test of refreshForSave (default: system clock).
    const WallClock* clock = nullptr;
};

// Opens the way to documents other users own. The signed-in user may read or save such a document
// only with a row for the pair (document, user) in "document_collaborators"; this class writes
// that row itself from a grant (an active share to the user's e-mail, or a workspace of the user
// holding the document), claiming the editor role first, then the viewer role, and the database's
// rules accept or refuse each claim.
//
// Each user of the class holds its own instance; the instance caches document owners for its
// life. Use on the scheduler's thread; the instance must outlive its running operations.
class DocumentCollaboratorAccess {
public:
    // One-time reads, queries and writes time out after this.
    static constexpr Scheduler::Duration kCloudTimeout = std::chrono::seconds(20);
    // refreshForSave keeps an editor row verified less than this long ago.
    static constexpr Scheduler::Duration kFreshEditorRow = std::chrono::minutes(5);
    static constexpr std::size_t kMaxDisplayNameChars = 120;
    static constexpr std::size_t kMaxTitleChars = 500;

    DocumentCollaboratorAccess(Scheduler& scheduler, cloud::AuthPort& auth, cloud::DocumentDatabase& database,
                               DocumentCollaboratorAccessServices services = {});
    virtual ~DocumentCollaboratorAccess() = default;
    DocumentCollaboratorAccess(const DocumentCollaboratorAccess&) = delete;
    DocumentCollaboratorAccess& operator=(const DocumentCollaboratorAccess&) = delete;

    // Creates or renews the user's row from the first grant the server accepts. An invalid
    // document id gives Refused; signed out gives Unavailable ("Not signed in"); database
    // failures and time-outs give Unavailable; other errors fail the future.
    virtual Future<CollaboratorAccessResult> ensureAccess(std::string documentId);
    // As ensureAccess, but an editor row verified less than five minutes ago is granted as it is.
    virtual Future<CollaboratorAccessResult> refreshForSave(std::string documentId);
    // The user's row for the document, or none (also when signed out). Failures reach the caller.
    virtual Future<std::optional<CollaboratorEntry>> currentEntry(std::string documentId);
    // Every row of the user, live, newest verification first (rows without one last). Signed out:
    // one empty list.
    virtual Stream<std::vector<CollaboratorEntry>> watchSharedWithMe();

    // The row's record id: "<documentId>_<uid>".
    static std::string rowId(std::string_view documentId, std::string_view uid);

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace quorvel::documents
