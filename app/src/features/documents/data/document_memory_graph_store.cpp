#include "features/documents/data/document_memory_graph_store.h"

#include <stdexcept>
#include <utility>

#include "cloud/document_reference.h"
#include "cloud/write_batch.h"
#include "features/documents/domain/document.h"
#include "shared/errors/document_decryption_failure.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kNoKeyMessage = "a sealed block was found but no document key is loaded";

cloud::DocumentReference documentReference(const std::string& documentId) {
    return cloud::CollectionReference(std::string(Document::kCollection)).doc(documentId);
}

}  // namespace

std::optional<cloud::CloudMap> memoryGraphFields(const DocumentMemoryGraph& graph, const DocumentContentSealer& sealer) {
    if (!graph.hasContent()) {
        return std::nullopt;
    }
    // Sealed as text so that the stored JSON keeps the record's key order.
    const nlohmann::json sealed = sealer.sealJson(nlohmann::json(graph.toJson().dump()));
    cloud::CloudMap fields;
    fields.emplace(std::string(kMemoryGraphField), cloud::CloudValue(sealed.get<std::string>()));
    fields.emplace(std::string(kMemoryGraphUpdatedAtField), cloud::FieldValue::serverTimestamp());
    return fields;
}

Future<bool> writeDocumentMemoryGraph(Scheduler& scheduler, cloud::DocumentDatabase& database, const DocumentContentSealer& sealer,
                                      const std::string& documentId, const DocumentMemoryGraph& graph) {
    std::optional<cloud::CloudMap> fields;
    try {
        fields = memoryGraphFields(graph, sealer);
    } catch (...) {
        return makeFailedFuture<bool>(scheduler, std::current_exception());
    }
    if (!fields) {
        return makeReadyFuture(scheduler, false);
    }
    return database.set(documentReference(documentId), std::move(*fields), cloud::SetOptions::mergeAll())
        .then([] { return true; });
}

std::optional<DocumentMemoryGraph> openStoredMemoryGraph(const cloud::CloudValue* value,
                                                         const DocumentContentSealer& sealer) {
    if (value == nullptr || value->isNull()) {
        return std::nullopt;
    }
    nlohmann::json stored = cloud::toPlainJson(*value);
    if (stored.is_string() && sealer.isSealed(stored.get_ref<const std::string&>())) {
        if (!sealer.hasKey()) {
            throw DocumentDecryptionFailure(std::string(kNoKeyMessage));
        }
        stored = sealer.openJson(stored);
    }
    if (!stored.is_object()) {
        return std::nullopt;
    }
    DocumentMemoryGraph graph = DocumentMemoryGraph::fromJson(stored);
    if (!graph.hasContent()) {
        return std::nullopt;
    }
    return graph;
}

Future<std::optional<DocumentMemoryGraph>> readDocumentMemoryGraph(cloud::DocumentDatabase& database,
                                                                   const DocumentContentSealer& sealer,
                                                                   const std::string& documentId) {
    return database.get(documentReference(documentId))
        .then([&sealer](const cloud::CloudDocumentSnapshot& snapshot) {
            if (!snapshot.exists) {
                return std::optional<DocumentMemoryGraph>();
            }
            const auto field = snapshot.data.find(std::string(kMemoryGraphField));
            return openStoredMemoryGraph(field == snapshot.data.end() ? nullptr : &field->second, sealer);
        });
}

const Provider<DocumentMemoryGraphSource> documentMemoryGraphSourceProvider(
    "documentMemoryGraphSourceProvider", [](Ref&) -> DocumentMemoryGraphSource {
        throw std::logic_error("documentMemoryGraphSourceProvider must be overridden with the app's database and sealer");
    });

const DocumentMemoryGraphFamily documentMemoryGraphProvider(
    "documentMemoryGraphProvider",
    [](Ref& ref, const std::string& documentId) {
        const DocumentMemoryGraphSource source = ref.watch(documentMemoryGraphSourceProvider);
        return readDocumentMemoryGraph(*source.database, *source.sealer, documentId);
    },
    autoDispose());

}  // namespace quorvel::documents
