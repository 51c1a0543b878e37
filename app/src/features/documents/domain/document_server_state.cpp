#include "features/documents/domain/document_server_state.h"

namespace quorvel::documents {

namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;

const CloudMap* mapField(const CloudMap& data, std::string_view name) {
    const auto found = data.find(std::string(name));
    return found == data.end() ? nullptr : found->second.tryAs<CloudMap>();
}

const CloudValue* entry(const CloudMap* map, std::string_view name) {
    if (map == nullptr) {
        return nullptr;
    }
    const auto found = map->find(std::string(name));
    return found == map->end() ? nullptr : &found->second;
}

bool isTrue(const CloudValue* value) { return value != nullptr && *value == CloudValue(true); }

const std::string* textOf(const CloudValue* value) {
    return value == nullptr ? nullptr : value->tryAs<std::string>();
}

std::optional<DocumentDateTime> dateOf(const CloudValue* value, const LocalTimeZone& zone) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* timestamp = value->tryAs<CloudTimestamp>()) {
        return timestamp->toTimePoint();
    }
    if (const auto* text = value->tryAs<std::string>()) {
        return parseDocumentDateTime(*text, zone);
    }
    return std::nullopt;
}

DocumentScanStatus scanStatusOf(const CloudValue* value) {
    const std::string* text = textOf(value);
    if (text == nullptr) {
        return DocumentScanStatus::pending;
    }
    for (const DocumentScanStatus status :
         {DocumentScanStatus::clean, DocumentScanStatus::quarantined, DocumentScanStatus::unavailable}) {
        if (*text == documentScanStatusName(status)) {
            return status;
        }
    }
    return DocumentScanStatus::pending;
}

}  // namespace

std::string_view documentScanStatusName(DocumentScanStatus status) {
    switch (status) {
        case DocumentScanStatus::pending: return "pending";
        case DocumentScanStatus::clean: return "clean";
        case DocumentScanStatus::quarantined: return "quarantined";
        case DocumentScanStatus::unavailable: return "unavailable";
    }
    return "pending";
}

DocumentServerState DocumentServerState::fromData(const CloudMap* data, const LocalTimeZone& zone) {
    DocumentServerState state;
    if (data == nullptr) {
        return state;
    }
    const CloudMap* hold = mapField(*data, "hold");
    state.legalHold = isTrue(entry(hold, "active"));
    if (const CloudValue* ids = entry(hold, "holdIds")) {
        if (const auto* array = ids->tryAs<CloudArray>()) {
            for (const CloudValue& id : *array) {
                if (const auto* text = id.tryAs<std::string>()) {
                    state.holdIds.push_back(*text);
                }
            }
        }
    }
    const CloudMap* metadata = mapField(*data, "metadata");
    state.metadataHold = isTrue(entry(metadata, "legalHold")) || isTrue(entry(metadata, "immutableArchive"));
    state.retainUntil = dateOf(entry(mapField(*data, "retention"), "retainUntil"), zone);
    const CloudMap* scan = mapField(*data, "securityScan");
    state.scanStatus = scanStatusOf(entry(scan, "status"));
    if (const std::string* reason = textOf(entry(scan, "reason"))) {
        state.scanReason = *reason;
    }
    return state;
}

DocumentServerState DocumentServerState::fromData(const CloudMap* data) {
    static const SystemLocalTimeZone systemZone;
    return fromData(data, systemZone);
}

bool DocumentServerState::retainedAt(DocumentDateTime time) const { return retainUntil && time < *retainUntil; }

bool DocumentServerState::isScanBlocking() const {
    return scanStatus == DocumentScanStatus::quarantined || scanStatus == DocumentScanStatus::unavailable;
}

}  // namespace quorvel::documents
