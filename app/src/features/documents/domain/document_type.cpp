#include "features/documents/domain/document_type.h"

namespace quorvel::documents {

std::string_view documentTypeName(DocumentType type) {
    switch (type) {
        case DocumentType::letter: return "letter";
        case DocumentType::form: return "form";
        case DocumentType::contract: return "contract";
        case DocumentType::invoice: return "invoice";
        case DocumentType::receipt: return "receipt";
        case DocumentType::id: return "id";
        case DocumentType::certificate: return "certificate";
        case DocumentType::other: return "other";
    }
    return "other";
}

std::string_view documentStatusName(DocumentStatus status) {
    switch (status) {
        case DocumentStatus::pending: return "pending";
        case DocumentStatus::processing: return "processing";
        case DocumentStatus::analyzed: return "analyzed";
        case DocumentStatus::completed: return "completed";
        case DocumentStatus::failed: return "failed";
        case DocumentStatus::localOnly: return "localOnly";
    }
    return "completed";
}

std::optional<DocumentType> documentTypeNamed(std::string_view name) {
    for (const DocumentType type : kAllDocumentTypes) {
        if (documentTypeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

std::optional<DocumentStatus> documentStatusNamed(std::string_view name) {
    for (const DocumentStatus status : kAllDocumentStatuses) {
        if (documentStatusName(status) == name) {
            return status;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
