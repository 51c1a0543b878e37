#pragma once

#include <optional>

#include "features/documents/domain/document_type.h"

namespace quorvel::documents {

// The badge kinds of a document card.
enum class DocumentStatusBadge { completed, draft, processing, failed, local };

// The badge a card shows for a status: none for a finished document (completed, analyzed),
// draft while pending, local while it exists only on this device.
std::optional<DocumentStatusBadge> badgeForStatus(DocumentStatus status);

}  // namespace quorvel::documents
