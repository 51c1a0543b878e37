#pragma once

#include <memory>

#include "core/providers/provider.h"
#include "features/documents/data/cloud_document_service.h"

namespace quorvel::documents {

// The starter files of new-document kinds. They come with the workspaces; until the app overrides
// this, blank documents cannot be made ("Could not prepare the new document.").
extern const Provider<StarterBytesSource> cloudDocumentStarterBytesProvider;

// The app's CloudDocumentService: the app's document repository, uploads queued in the app's
// offline queue, new files beside the offline cache in the application documents folder.
extern const Provider<std::shared_ptr<CloudDocumentService>> cloudDocumentServiceProvider;

}  // namespace quorvel::documents
