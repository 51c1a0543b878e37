#include "features/documents/data/access_event_sink.h"

#include "shared/utils/text_trim.h"

namespace quorvel::documents {

cloud::CloudMap AccessEventSink::recordData(const PendingAccessEvent& event, std::string_view platform) {
    cloud::CloudMap data{
        {"schemaVersion", 1},
        {"actorId", event.actorId},
        {"documentId", event.documentId},
        {"action", event.action},
        {"outcome", event.outcome},
        {"timestamp", cloud::FieldValue::serverTimestamp()},
        {"clientTimestamp", cloud::CloudTimestamp::fromTimePoint(event.time)},
    };
    if (event.orgId && !trimWhiteSpace(*event.orgId).empty()) {
        data["orgId"] = *event.orgId;
    }
    cloud::CloudMap device{{"platform", platform}, {"source", "quorvel_app"}};
    if (event.attempts > 0) {
        device["deliveryAttempts"] = event.attempts + 1;
    }
    data["deviceMetadata"] = std::move(device);
    if (event.details && !event.details->empty()) {
        data["details"] = *event.details;
    }
    return data;
}

}  // namespace quorvel::documents
