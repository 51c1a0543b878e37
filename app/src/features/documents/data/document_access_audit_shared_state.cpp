#include "features/documents/data/document_access_audit_shared_state.h"

namespace quorvel::documents {

DocumentAccessAuditSharedState& DocumentAccessAuditSharedState::processWide() {
    // The one documented process-wide instance: every audit service of the app shares it.
    static DocumentAccessAuditSharedState state;
    return state;
}

}  // namespace quorvel::documents
