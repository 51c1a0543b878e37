#include "core/telemetry/outcome_event_writer.h"

#include <utility>

namespace quorvel {

namespace {

constexpr std::string_view kCreatedAtField = "createdAt";

}  // namespace

std::string_view outcomeEventSourceName(OutcomeEventSource source) {
    switch (source) {
    case OutcomeEventSource::agent: return "agent";
    case OutcomeEventSource::workflow: return "workflow";
    case OutcomeEventSource::memory: return "memory";
    case OutcomeEventSource::pack: return "pack";
    case OutcomeEventSource::ledgerine: return "ledgerine";
    case OutcomeEventSource::nextAction: return "nextAction";
    }
    return "agent";
}

std::string_view outcomeEventStatusName(OutcomeEventStatus status) {
    switch (status) {
    case OutcomeEventStatus::success: return "success";
    case OutcomeEventStatus::failed: return "failed";
    case OutcomeEventStatus::skipped: return "skipped";
    case OutcomeEventStatus::queued: return "queued";
    }
    return "skipped";
}

Future<std::optional<std::string>> OutcomeEventWriter::write(OutcomeEvent event) const {
    const auto none = [this] { return makeReadyFuture(scheduler_, std::optional<std::string>()); };
    if (event.userId.empty()) {
        return none();
    }
    try {
        OutcomeEventStore* store = store_ ? store_() : nullptr;
        if (store == nullptr) {
            return none();
        }
        NewCloudRecord record;
        record.fields["userId"] = std::move(event.userId);
        record.fields["source"] = outcomeEventSourceName(event.source);
        record.fields["actionType"] = std::move(event.actionType);
        record.fields["status"] = outcomeEventStatusName(event.status);
        record.fields["summary"] = std::move(event.summary);
        record.fields["documentIds"] = std::move(event.documentIds);
        if (event.skillId) {
            record.fields["skillId"] = std::move(*event.skillId);
        }
        if (event.metadata.is_object() && !event.metadata.empty()) {
            record.fields["metadata"] = std::move(event.metadata);
        }
        record.serverTimestampFields.emplace_back(kCreatedAtField);

        return store->add(cloud::CollectionReference(std::string(kOutcomeEventsCollection)), std::move(record))
            .then([](const std::string& id) { return std::optional<std::string>(id); })
            .recover([](std::exception_ptr) { return std::optional<std::string>(); });
    } catch (...) {
        return none();
    }
}

}  // namespace quorvel
