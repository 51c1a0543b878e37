#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/documents/domain/document.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// What a graph entity stands for; stored by name, an unknown name reads as `obligation`.
enum class DocumentMemoryEntityType { person, company, date, obligation, amount, signature, renewalTerm, invoiceStatus };

// How two documents are linked; stored by name, an unknown name reads as `relatedDocument`.
enum class DocumentMemoryRelationshipType {
    contractToInvoice,
    invoiceToPayment,
    paymentToReceipt,
    documentToMessage,
    renewal,
    signatureRequired,
    approvalRequired,
    relatedDocument,
};

// The level of a grant on the graph; stored by name, an unknown name reads as `viewer`.
enum class DocumentMemoryGraphAccessRole { owner, admin, editor, viewer };

std::string_view documentMemoryEntityTypeName(DocumentMemoryEntityType type);
std::string_view documentMemoryRelationshipTypeName(DocumentMemoryRelationshipType type);
std::string_view documentMemoryGraphAccessRoleName(DocumentMemoryGraphAccessRole role);

// The member of exactly that name, else the default named above.
DocumentMemoryEntityType documentMemoryEntityTypeNamed(std::string_view name);
DocumentMemoryRelationshipType documentMemoryRelationshipTypeNamed(std::string_view name);
DocumentMemoryGraphAccessRole documentMemoryGraphAccessRoleNamed(std::string_view name);

// The JSON readers below accept any value: a missing, blank or mistyped field takes its default
// and nothing throws, because the stored graph may have been written by any version of the app.
// Text fields that are not blank are kept untrimmed; confidences are clamped to 0..1; dates are
// ISO-8601 texts (without a zone: local time), an unreadable required date reads as the epoch.

// One fact a document contributes to the graph.
struct DocumentMemoryEntity {
    std::string id{};
    DocumentMemoryEntityType type = DocumentMemoryEntityType::obligation;
    std::string label{};
    std::string sourceDocumentId{};
    std::optional<std::string> sourceField{};
    std::optional<std::string> normalizedValue{};
    double confidence = 0;  // 0 to 1
    DocumentDateTime updatedAt{};
    DocumentMap metadata{};

    // Keys in field order; "sourceField" and "normalizedValue" only when present.
    nlohmann::ordered_json toJson() const;
    static DocumentMemoryEntity fromJson(const nlohmann::json& json);

    friend bool operator==(const DocumentMemoryEntity&, const DocumentMemoryEntity&) = default;
};

// A typed link between two documents.
struct DocumentMemoryRelationship {
    std::string id{};
    DocumentMemoryRelationshipType type = DocumentMemoryRelationshipType::relatedDocument;
    std::string fromDocumentId{};
    std::string toDocumentId{};
    std::vector<std::string> sourceEntityIds{};
    std::optional<std::string> reason{};
    double confidence = 0;  // 0 to 1
    DocumentDateTime updatedAt{};
    DocumentMap metadata{};

    // Keys in field order; "reason" only when present.
    nlohmann::ordered_json toJson() const;
    static DocumentMemoryRelationship fromJson(const nlohmann::json& json);

    friend bool operator==(const DocumentMemoryRelationship&, const DocumentMemoryRelationship&) = default;
};

// A grant of access to one document's part of the graph.
struct DocumentMemoryGraphPermission {
    std::string documentId{};
    std::string userId{};
    std::optional<std::string> organizationId{};
    DocumentMemoryGraphAccessRole role = DocumentMemoryGraphAccessRole::viewer;
    std::optional<DocumentDateTime> expiresAt{};

    // Keys in field order; "organizationId" and "expiresAt" only when present.
    nlohmann::ordered_json toJson() const;
    static DocumentMemoryGraphPermission fromJson(const nlohmann::json& json);

    friend bool operator==(const DocumentMemoryGraphPermission&, const DocumentMemoryGraphPermission&) = default;
};

// The facts one library document contributes to the user's knowledge graph. Stored sealed in the
// document's cloud record under "memoryGraph" (see document_memory_graph_store.h).
struct DocumentMemoryGraph {
    DocumentDateTime generatedAt{};
    std::vector<DocumentMemoryEntity> entities{};
    std::vector<DocumentMemoryRelationship> relationships{};
    std::vector<DocumentMemoryGraphPermission> permissions{};

    // Whether there is anything worth storing: permissions alone do not count.
    bool hasContent() const { return !entities.empty() || !relationships.empty(); }

    // "generatedAt", "entities", "relationships", "permissions".
    nlohmann::ordered_json toJson() const;
    // Lists keep only their JSON-object items.
    static DocumentMemoryGraph fromJson(const nlohmann::json& json);

    friend bool operator==(const DocumentMemoryGraph&, const DocumentMemoryGraph&) = default;
};

}  // namespace quorvel::documents
