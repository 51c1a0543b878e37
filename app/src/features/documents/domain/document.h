#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/cloud_snapshot.h"
#include "cloud/cloud_value.h"
#include "features/documents/domain/document_content_sealer.h"
#include "features/documents/domain/document_date_time.h"
#include "features/documents/domain/document_type.h"

namespace quorvel::documents {

// An open-ended map of a document (extracted data, metadata, one suggested action): text keys,
// any JSON values. Compared and hashed entry by entry.
using DocumentMap = nlohmann::json::object_t;

// A stored record that cannot be read: a missing required key, a value of the wrong type, an
// unknown type or status name, a date that does not parse. Nothing is built from it.
class DocumentFormatError : public std::runtime_error {
public:
    explicit DocumentFormatError(const std::string& message) : std::runtime_error(message) {}
};

// Fields to replace in Document::copyWith; an absent one keeps the document's own. For an optional
// field, a change that holds none clears it: `.folderId = clearedValue<std::string>()`.
template <class T>
using OptionalFieldChange = std::optional<std::optional<T>>;

template <class T>
OptionalFieldChange<T> clearedValue() {
    return std::optional<T>();
}

struct DocumentChanges {
    std::optional<std::string> id{};
    std::optional<std::string> userId{};
    std::optional<std::string> title{};
    std::optional<DocumentType> type{};
    std::optional<DocumentStatus> status{};
    std::optional<DocumentDateTime> createdAt{};
    OptionalFieldChange<std::string> description{};
    OptionalFieldChange<std::string> folderId{};
    OptionalFieldChange<DocumentDateTime> updatedAt{};
    OptionalFieldChange<std::string> rawText{};
    OptionalFieldChange<std::string> aiSummary{};
    OptionalFieldChange<std::string> aiExplanation{};
    std::optional<std::vector<std::string>> imagePaths{};
    OptionalFieldChange<std::string> pdfPath{};
    OptionalFieldChange<std::string> storagePath{};
    std::optional<std::vector<std::string>> tags{};
    OptionalFieldChange<DocumentMap> extractedData{};
    OptionalFieldChange<DocumentMap> metadata{};
    OptionalFieldChange<std::string> category{};
    OptionalFieldChange<std::string> mimeType{};
    OptionalFieldChange<DocumentDateTime> expiryDate{};
    std::optional<bool> expiryReminderSent{};
    std::optional<std::vector<std::string>> relatedDocumentIds{};
    std::optional<std::vector<DocumentMap>> suggestedActions{};
    std::optional<bool> isShared{};
    std::optional<std::vector<std::string>> shareIds{};
    std::optional<bool> isInVault{};
    OptionalFieldChange<std::int64_t> fileSize{};
    std::optional<bool> isFavorite{};
    std::optional<bool> isDeleted{};
    OptionalFieldChange<DocumentDateTime> deletedAt{};
    std::optional<bool> autoProcessed{};
    OptionalFieldChange<double> autoProcessConfidence{};
    OptionalFieldChange<std::string> integrityHash{};
    OptionalFieldChange<DocumentDateTime> lastVerifiedAt{};
    std::optional<std::int64_t> version{};
};

// One library document: the unit the library lists, opens, edits, moves, trashes, shares and
// searches. A value; the fields are in the order of the text form, of equality and of hashing.
//
// Two stored forms: the device's JSON (snake_case keys, texts in the clear, read strictly) and the
// cloud record in "documents" (camelCase fields, record id = `id`, read leniently) whose raw text,
// AI summary, AI explanation and the memory record under "quorvelMemory" in extractedData and
// metadata are sealed through a DocumentContentSealer.
struct Document {
    static constexpr std::string_view kCollection = "documents";
    static constexpr std::string_view kUntitledTitle = "Untitled document";
    // The key of the memory record inside extractedData and metadata.
    static constexpr std::string_view kMemoryKey = "quorvelMemory";
    // Days a trashed document stays before it is deleted for good.
    static constexpr std::int64_t kTrashRetentionDays = 30;
    // An expiry at most this many whole days ahead is "expiring soon".
    static constexpr std::int64_t kExpiringSoonDays = 30;

    std::string id{};
    std::string userId{};
    std::string title{};
    DocumentType type = DocumentType::other;
    DocumentStatus status = DocumentStatus::completed;
    DocumentDateTime createdAt{};
    std::optional<std::string> description{};
    std::optional<std::string> folderId{};  // none: the library root
    std::optional<DocumentDateTime> updatedAt{};
    std::optional<std::string> rawText{};
    std::optional<std::string> aiSummary{};
    std::optional<std::string> aiExplanation{};
    std::vector<std::string> imagePaths{};
    std::optional<std::string> pdfPath{};
    std::optional<std::string> storagePath{};
    std::vector<std::string> tags{};
    std::optional<DocumentMap> extractedData{};
    std::optional<DocumentMap> metadata{};
    std::optional<std::string> category{};
    std::optional<std::string> mimeType{};
    std::optional<DocumentDateTime> expiryDate{};
    bool expiryReminderSent = false;
    std::vector<std::string> relatedDocumentIds{};
    std::vector<DocumentMap> suggestedActions{};
    bool isShared = false;
    std::vector<std::string> shareIds{};
    bool isInVault = false;
    std::optional<std::int64_t> fileSize{};
    bool isFavorite = false;
    bool isDeleted = false;
    std::optional<DocumentDateTime> deletedAt{};
    bool autoProcessed = false;
    std::optional<double> autoProcessConfidence{};
    std::optional<std::string> integrityHash{};  // SHA-256 of the main file, lower-case hex
    std::optional<DocumentDateTime> lastVerifiedAt{};
    std::int64_t version = 0;  // last saved version; only grows

    // ---- Device JSON form --------------------------------------------------------------------

    // Keys in the record's order; "always" keys even when empty or false, the others only when
    // present. Dates as formatDocumentDateTime text.
    nlohmann::ordered_json toJson() const;
    // Strict: throws DocumentFormatError for a missing required key, an unknown type or status
    // name, a date that does not parse or a value of the wrong type. Dates without a zone are
    // local time in `zone` (the process's zone in the overloads without one).
    static Document fromJson(const nlohmann::json& json, const LocalTimeZone& zone);
    static Document fromJson(const nlohmann::json& json);
    static Document fromJson(const nlohmann::ordered_json& json);

    // ---- Cloud form ----------------------------------------------------------------------------

    // The 35 fields the repository writes (absent values as null; the id is the record id). The
    // three texts and the memory record are sealed; throws DocumentKeysUnavailable (from the
    // sealer) when a plain text or memory value must be sealed and no key is loaded.
    cloud::CloudMap toFirestore(const DocumentContentSealer& sealer) const;

    // The owner's read of a fetched record: sealed values are opened. `now` stands in for a
    // missing creation time. Throws DocumentDecryptionFailure when a sealed value meets a device
    // without a key or cannot be opened, DocumentFormatError when "version" is neither a number
    // nor null.
    static Document fromFirestore(const cloud::CloudDocumentSnapshot& snapshot, const DocumentContentSealer& sealer,
                                  DocumentDateTime now);
    // A collaborator's read of another owner's record: sealed values are dropped, never opened.
    static Document fromSharedFirestore(const cloud::CloudDocumentSnapshot& snapshot,
                                        const DocumentContentSealer& sealer, DocumentDateTime now);
    // The lenient reader behind both: missing or mistyped fields take their fallbacks.
    static Document fromData(std::string id, const cloud::CloudMap& data, const DocumentContentSealer& sealer,
                             DocumentDateTime now, bool openSealed = true);

    // ---- Derived values (whole days: microseconds / 86,400,000,000, truncated) ----------------

    bool isExpired(DocumentDateTime now) const;
    // 1 to 30 whole days until the expiry date.
    bool isExpiringSoon(DocumentDateTime now) const;
    std::optional<std::int64_t> daysUntilExpiry(DocumentDateTime now) const;
    // In the trash for 30 whole days or more.
    bool isTrashExpired(DocumentDateTime now) const;
    std::optional<std::int64_t> daysUntilPermanentDelete(DocumentDateTime now) const;
    // "Unknown", "1023 B", "1.0 KB", "1.5 MB".
    std::string fileSizeDisplay() const;

    // A copy with the given fields replaced.
    Document copyWith(const DocumentChanges& changes) const;

    // "Document(id: …, userId: …, …)", for logs.
    std::string toString() const;

    std::size_t hash() const;

    friend bool operator==(const Document&, const Document&) = default;
};

}  // namespace quorvel::documents

template <>
struct std::hash<quorvel::documents::Document> {
    std::size_t operator()(const quorvel::documents::Document& document) const { return document.hash(); }
};
