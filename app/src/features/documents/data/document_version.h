#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"
#include "core/async/scheduler.h"

namespace quorvel::documents {

// One record of a document's version history ("documents/<id>/versions/<record id>").
struct DocumentVersion {
    std::string id;
    std::string documentId;
    std::int64_t versionNumber = 0;
    WallClock::TimePoint savedAt{};
    std::string savedBy;
    std::optional<std::string> savedByName;
    std::optional<std::string> changeDescription;
    std::optional<std::string> fileUrl;
    std::optional<std::int64_t> fileSize;
    std::optional<std::string> label;

    // Reads a stored record. "documentId" and "savedBy" must be text and "versionNumber" a number;
    // the optional fields must be text (or a number for "fileSize") when present. A "savedAt" that
    // is not a time stamp reads as `now`. Throws DocumentVersionFormatError otherwise.
    static DocumentVersion fromMap(std::string id, const cloud::CloudMap& data, WallClock::TimePoint now);
    // The stored fields; "label" only when set. The chain fields are written by the repository.
    cloud::CloudMap toMap() const;

    friend bool operator==(const DocumentVersion&, const DocumentVersion&) = default;
};

// A version record with a field of the wrong kind.
class DocumentVersionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a document's stored version is not the one a save expected (somebody saved in
// between). Callers catch it by type and show their own message.
class DocumentVersionConflict : public std::runtime_error {
public:
    DocumentVersionConflict(std::string documentId, std::int64_t expectedVersion, std::int64_t foundVersion);

    const std::string& documentId() const noexcept { return documentId_; }
    std::int64_t expectedVersion() const noexcept { return expectedVersion_; }
    std::int64_t foundVersion() const noexcept { return foundVersion_; }

private:
    std::string documentId_;
    std::int64_t expectedVersion_;
    std::int64_t foundVersion_;
};

// Field names of version records.
namespace version_fields {
inline constexpr std::string_view kDocumentId = "documentId";
inline constexpr std::string_view kVersionNumber = "versionNumber";
inline constexpr std::string_view kSavedAt = "savedAt";
inline constexpr std::string_view kSavedBy = "savedBy";
inline constexpr std::string_view kSavedByName = "savedByName";
inline constexpr std::string_view kChangeDescription = "changeDescription";
inline constexpr std::string_view kFileUrl = "fileUrl";
inline constexpr std::string_view kFileSize = "fileSize";
inline constexpr std::string_view kLabel = "label";
inline constexpr std::string_view kContentSha256 = "contentSha256";
inline constexpr std::string_view kPrevChainHash = "prevChainHash";
inline constexpr std::string_view kChainHash = "chainHash";
inline constexpr std::string_view kChainScheme = "chainScheme";
}  // namespace version_fields

// The integrity chain over a document's saved versions: each link hashes the content with the
// link before it, so a rewritten history shows.
namespace version_chain {
// Mixed into every link and stored beside it; changing it starts a new scheme.
inline constexpr std::string_view kScheme = "qv-chain-1";
// The record id of version `versionNumber`: "v" + the number.
std::string entryIdFor(std::int64_t versionNumber);
// Lower-case hex SHA-256 over the scheme and the fields, each ended by a line feed.
std::string linkHash(std::string_view contentSha256, std::string_view documentId, std::string_view previousHead,
                     std::string_view savedBy, std::int64_t versionNumber);
}  // namespace version_chain

}  // namespace quorvel::documents
