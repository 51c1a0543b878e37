#include "features/documents/data/document_status_badge.h"

namespace quorvel::documents {

std::optional<DocumentStatusBadge> badgeForStatus(DocumentStatus status) {
    switch (status) {
        case DocumentStatus::completed:
        case DocumentStatus::analyzed:
            return std::nullopt;
        case DocumentStatus::pending:
            return DocumentStatusBadge::draft;
        case DocumentStatus::processing:
            return DocumentStatusBadge::processing;
        case DocumentStatus::failed:
            return DocumentStatusBadge::failed;
        case DocumentStatus::localOnly:
            return DocumentStatusBadge::local;
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
