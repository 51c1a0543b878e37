#pragma once

#include <string_view>

#include "cloud/document_database.h"
#include "core/async/stream.h"
#include "features/documents/domain/document_server_state.h"

namespace quorvel::documents {

// The live server state of one document: one value per change of its record in "documents"
// (a deleted or missing record gives the default state). Errors of the listener come through as
// error events. Cancelling the subscription stops the listener. `documentId` must be one path
// segment (std::invalid_argument otherwise).
Stream<DocumentServerState> watchDocumentServerState(cloud::DocumentDatabase& database, std::string_view documentId);

}  // namespace quorvel::documents
