#pragma once

#include <optional>
#include <string>

#include "cloud/cloud_value.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// Why a record may not go to the trash or be deleted for good, naming its title ("This document"
// without one): an organisation hold, retention that ends after `now`, a personal legal hold or an
// immutable archive, the first that applies. None when nothing holds it.
std::optional<std::string> trashHoldMessage(const cloud::CloudMap& record, DocumentDateTime now,
                                            const LocalTimeZone& zone);

// "2025-03-01 17:30:00.000" in `zone`, three more digits when the microseconds are not zero.
std::string formatRetentionEnd(DocumentDateTime time, const LocalTimeZone& zone);

}  // namespace quorvel::documents
