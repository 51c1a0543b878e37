#pragma once

#include <string>
#include <vector>

#include "cloud/cloud_value.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/document_access_audit_record.h"

namespace quorvel::documents {

// The exports of the audit screen (DocumentAccessAuditService::exportJson / exportCsv).

// {"schemaVersion": 1, "exportedAt", "eventCount", "events": [...]}, two blanks per level.
std::string accessAuditJson(const std::vector<DocumentAccessAuditRecord>& records, WallClock::TimePoint exportedAt,
                            const LocalTimeZone& zone);
// "timestamp,actorId,documentId,action,outcome,orgId,details" and one line per record, each
// ending in a line feed.
std::string accessAuditCsv(const std::vector<DocumentAccessAuditRecord>& records, const LocalTimeZone& zone);

// A record's time: local time without a zone, or UTC with "Z" when the record had no stored time.
std::string accessAuditTimeText(const DocumentAccessAuditRecord& record, const LocalTimeZone& zone);
// A map as plain text: "{key: value, key: {nested: 1}, list: [a, b]}".
std::string accessAuditPlainText(const cloud::CloudValue& value);
// The text between double quotes, every double quote inside doubled.
std::string accessAuditCsvCell(const std::string& text);

}  // namespace quorvel::documents
