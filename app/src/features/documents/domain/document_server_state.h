#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_value.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// The security scan verdict of a document's file, set by the server.
enum class DocumentScanStatus { pending, clean, quarantined, unavailable };

std::string_view documentScanStatusName(DocumentScanStatus status);

// The facts about a document that only the server or organisation administrators set, read from
// the document's cloud record: holds, retention and the scan verdict. Odd values never fail the
// read; they take the defaults (no holds, no retention, scan pending).
struct DocumentServerState {
    bool legalHold = false;             // "hold" map, "active" == true
    std::vector<std::string> holdIds{};   // "hold" map, "holdIds", its texts only
    bool metadataHold = false;          // "metadata" map, "legalHold" or else "immutableArchive" == true
    std::optional<DocumentDateTime> retainUntil{};  // "retention" map, "retainUntil"
    DocumentScanStatus scanStatus = DocumentScanStatus::pending;  // "securityScan" map, "status"
    std::optional<std::string> scanReason{};                        // "securityScan" map, "reason" when text

    // The state of a record's data; none (a missing record) gives the default state. A
    // "retainUntil" may be a timestamp or ISO-8601 text (local time in `zone` without a zone).
    static DocumentServerState fromData(const cloud::CloudMap* data, const LocalTimeZone& zone);
    static DocumentServerState fromData(const cloud::CloudMap* data);

    // Whether `time` lies before the retain-until time (false without one).
    bool retainedAt(DocumentDateTime time) const;
    // Screens block opening a quarantined file and one whose scan is unavailable.
    bool isScanBlocking() const;

    friend bool operator==(const DocumentServerState&, const DocumentServerState&) = default;
};

}  // namespace quorvel::documents
