#pragma once

#include <string>

#include "cloud/cloud_value.h"
#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_content_sealer.h"
#include "features/documents/domain/organizer_document.h"

namespace quorvel::documents {

// Turns library documents into the reduced view the library organizer and the document agents
// work on, from a loaded Document or straight from a cloud record's fields, so the organizer can
// scan the whole library without building full records. The view never carries a vault
// document's text and marks what must not be touched (vault, locked, local-only). Everything
// given is borrowed and must outlive the gateway.
class LibraryOrganizeGateway {
public:
    // A record without "title" is called this.
    static constexpr std::string_view kUntitledTitle = "Untitled";

    LibraryOrganizeGateway(const DocumentContentSealer& sealer, const WallClock& clock, const LocalTimeZone& zone);

    static OrganizerDocument organizerDocumentFrom(const Document& document);

    // Lenient: missing or mistyped fields take fallbacks and never fail the read. A sealed
    // "rawText" is opened with the loaded key; one that cannot be opened (no key, wrong key) reads
    // as no text. A "createdAt" that is neither a timestamp nor ISO-8601 text reads as now.
    // A record is locked by metadata "immutableArchive", a legal hold, or metadata "legalHold".
    OrganizerDocument organizerDocumentFromData(const std::string& id, const cloud::CloudMap& data) const;

private:
    std::string openOrEmpty(const cloud::CloudValue* value) const;
    DocumentDateTime dateOf(const cloud::CloudValue* value) const;
    bool lockedData(const cloud::CloudMap& data) const;

    const DocumentContentSealer& sealer_;
    const WallClock& clock_;
    const LocalTimeZone& zone_;
};

}  // namespace quorvel::documents
