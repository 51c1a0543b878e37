#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quorvel::documents {

// The kind of a library document, stored by name in both stored forms.
enum class DocumentType { letter, form, contract, invoice, receipt, id, certificate, other };

// The processing state of a library document, stored by name in both stored forms. localOnly: the
// document so far exists only on this device and waits for its upload.
enum class DocumentStatus { pending, processing, analyzed, completed, failed, localOnly };

inline constexpr std::array kAllDocumentTypes{DocumentType::letter,   DocumentType::form,    DocumentType::contract,
                                              DocumentType::invoice,  DocumentType::receipt, DocumentType::id,
                                              DocumentType::certificate, DocumentType::other};
inline constexpr std::array kAllDocumentStatuses{DocumentStatus::pending,   DocumentStatus::processing,
                                                 DocumentStatus::analyzed,  DocumentStatus::completed,
                                                 DocumentStatus::failed,    DocumentStatus::localOnly};

// The member's name ("invoice", "localOnly").
std::string_view documentTypeName(DocumentType type);
std::string_view documentStatusName(DocumentStatus status);

// The member of exactly that name (case-sensitive), else nothing.
std::optional<DocumentType> documentTypeNamed(std::string_view name);
std::optional<DocumentStatus> documentStatusNamed(std::string_view name);

}  // namespace quorvel::documents
