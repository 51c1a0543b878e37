#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/document_memory_record.h"
#include "features/documents/domain/document.h"
#include "regex/regex.h"

namespace quorvel::documents {

// Builds a document's memory record from its title and raw text with fixed vocabularies and
// patterns, on the device: no network, no model. Holds only its compiled patterns, the clock
// ("now" for the generation time, renewals and future dates) and the local zone (calendar dates
// are local midnights). Never fails for any input.
class DocumentMemoryService {
public:
    // Amounts kept per record.
    static constexpr std::size_t kMaxAmounts = 12;
    // Entries kept per entity list.
    static constexpr std::size_t kMaxEntities = 8;
    // Characters of text taken on each side of a date or amount for its context.
    static constexpr std::size_t kContextRadius = 24;

    // Both outlive the service.
    DocumentMemoryService(const WallClock& clock, const LocalTimeZone& zone);

    // The process-wide instance over the system clock and the process's time zone.
    static const DocumentMemoryService& shared();

    // `type` is the type known so far (`other` asks for detection); missing raw text counts as
    // empty. `extractedData`, when present and not empty, earns the tag "extracted".
    DocumentMemoryRecord buildMemory(DocumentType type, std::optional<std::int64_t> fileSize,
                                     std::optional<std::string> mimeType, std::optional<std::string> rawText,
                                     std::string_view title,
                                     const std::optional<DocumentMap>& extractedData = std::nullopt) const;

    const LocalTimeZone& zone() const { return zone_; }

private:
    const WallClock& clock_;
    const LocalTimeZone& zone_;
    regex::Regex numericDate_;
    regex::Regex monthDate_;
    regex::Regex numericDateWhole_;
    regex::Regex monthDateWhole_;
    regex::Regex amount_;
    regex::Regex email_;
    regex::Regex phone_;
    regex::Regex documentNumber_;
};

}  // namespace quorvel::documents
