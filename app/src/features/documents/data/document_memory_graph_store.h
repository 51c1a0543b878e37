#pragma once

// The memory graph in a document's cloud record: the field "memoryGraph" holds the graph's JSON
// text sealed with the signed-in user's document text key, beside "memoryGraphUpdatedAt" (server
// time). A graph without entities and relationships is never stored.

#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"
#include "cloud/document_database.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/providers/future_provider.h"
#include "core/providers/provider.h"
#include "features/documents/data/document_memory_graph.h"
#include "features/documents/domain/document_content_sealer.h"

namespace quorvel::documents {

inline constexpr std::string_view kMemoryGraphField = "memoryGraph";
inline constexpr std::string_view kMemoryGraphUpdatedAtField = "memoryGraphUpdatedAt";

// The two fields of a merging write of the graph: the sealed JSON text and the server time. None
// when the graph holds no entity and no relationship. Throws DocumentKeysUnavailable (from the
// sealer) when no document text key is loaded: the graph is never stored in the clear.
std::optional<cloud::CloudMap> memoryGraphFields(const DocumentMemoryGraph& graph, const DocumentContentSealer& sealer);

// Merges the graph into "documents"/<documentId>. Completes with false, writing nothing, when the
// graph has nothing to store; fails with DocumentKeysUnavailable or the database's failure.
Future<bool> writeDocumentMemoryGraph(Scheduler& scheduler, cloud::DocumentDatabase& database, const DocumentContentSealer& sealer,
                                      const std::string& documentId, const DocumentMemoryGraph& graph);

// The graph in a record's "memoryGraph" value (null pointer: the field is missing). A sealed value
// is opened with the key loaded now, an unsealed one is read as it is. None when the value is not a
// JSON object or the graph has neither entities nor relationships. Throws DocumentDecryptionFailure
// when a sealed value meets a device without a key or cannot be opened.
std::optional<DocumentMemoryGraph> openStoredMemoryGraph(const cloud::CloudValue* value,
                                                         const DocumentContentSealer& sealer);

// Reads "documents"/<documentId> and opens its graph as above. Read errors and the cipher's
// failures are passed on, not caught.
Future<std::optional<DocumentMemoryGraph>> readDocumentMemoryGraph(cloud::DocumentDatabase& database,
                                                                   const DocumentContentSealer& sealer,
                                                                   const std::string& documentId);

// Where the memory graph panel reads graphs: the app's cloud database and the document keys'
// sealer, both borrowed for the app's lifetime. Must be overridden.
struct DocumentMemoryGraphSource {
    cloud::DocumentDatabase* database = nullptr;
    const DocumentContentSealer* sealer = nullptr;

    friend bool operator==(const DocumentMemoryGraphSource&, const DocumentMemoryGraphSource&) = default;
};
extern const Provider<DocumentMemoryGraphSource> documentMemoryGraphSourceProvider;

// The stored graph of a document, by document id, for the memory graph panel
// (readDocumentMemoryGraph over the source above). Auto-disposed.
using DocumentMemoryGraphFamily = FutureProviderFamily<std::optional<DocumentMemoryGraph>, std::string>;
extern const DocumentMemoryGraphFamily documentMemoryGraphProvider;

}  // namespace quorvel::documents
