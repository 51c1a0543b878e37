#include "features/documents/data/access_event.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace quorvel::documents {

namespace {

using Json = nlohmann::ordered_json;

std::int64_t floorMillis(DocumentDateTime time) {
    return std::chrono::floor<std::chrono::milliseconds>(time).time_since_epoch().count();
}

const std::string& requiredText(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) {
        throw AccessEventFormatError(std::string("outbox event without text \"") + key + "\"");
    }
    return found->get_ref<const std::string&>();
}

}  // namespace

PendingAccessEvent PendingAccessEvent::retried() const {
    PendingAccessEvent copy = *this;
    ++copy.attempts;
    return copy;
}

Json PendingAccessEvent::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["actorId"] = actorId;
    json["documentId"] = documentId;
    json["action"] = action;
    json["outcome"] = outcome;
    json["clientTimestampMs"] = floorMillis(time);
    if (orgId) {
        json["orgId"] = *orgId;
    }
    if (details) {
        json["details"] = accessEventJsonSafe(*details);
    }
    json["attempts"] = attempts;
    return json;
}

PendingAccessEvent PendingAccessEvent::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw AccessEventFormatError("outbox event is not an object");
    }
    PendingAccessEvent event;
    event.id = requiredText(json, "id");
    event.actorId = requiredText(json, "actorId");
    event.documentId = requiredText(json, "documentId");
    event.action = requiredText(json, "action");
    event.outcome = requiredText(json, "outcome");
    const auto millis = json.find("clientTimestampMs");
    if (millis == json.end() || !millis->is_number_integer()) {
        throw AccessEventFormatError("outbox event without integer \"clientTimestampMs\"");
    }
    const std::int64_t ms = millis->get<std::int64_t>();
    // Only times the cloud database can store; beyond them the conversion would overflow too.
    if (ms < cloud::CloudTimestamp::kMinMicros / 1000 || ms > cloud::CloudTimestamp::kMaxMicros / 1000) {
        throw AccessEventFormatError("outbox event with a time out of range");
    }
    event.time = DocumentDateTime(std::chrono::milliseconds(ms));
    if (const auto org = json.find("orgId"); org != json.end() && !org->is_null()) {
        if (!org->is_string()) {
            throw AccessEventFormatError("outbox event with a non-text \"orgId\"");
        }
        event.orgId = org->get<std::string>();
    }
    if (const auto details = json.find("details"); details != json.end() && details->is_object()) {
        event.details = cloud::fromPlainJson(*details).as<cloud::CloudMap>();
    }
    if (const auto attempts = json.find("attempts"); attempts != json.end() && !attempts->is_null()) {
        if (!attempts->is_number_integer() || attempts->get<std::int64_t>() < 0 ||
            attempts->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            throw AccessEventFormatError("outbox event with an unusable \"attempts\"");
        }
        event.attempts = attempts->get<int>();
    }
    return event;
}

Json accessEventJsonValue(const cloud::CloudValue& value) {
    const auto& storage = value.storage();
    if (value.isNull()) {
        return nullptr;
    }
    if (const auto* flag = std::get_if<bool>(&storage)) {
        return *flag;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&storage)) {
        return *integer;
    }
    if (const auto* real = std::get_if<double>(&storage)) {
        return *real;
    }
    if (const auto* text = std::get_if<std::string>(&storage)) {
        return *text;
    }
    if (const auto* time = std::get_if<cloud::CloudTimestamp>(&storage)) {
        return formatDocumentDateTime(time->toTimePoint());
    }
    if (const auto* list = std::get_if<cloud::CloudArray>(&storage)) {
        Json items = Json::array();
        for (const auto& item : *list) {
            items.push_back(accessEventJsonValue(item));
        }
        return items;
    }
    if (const auto* map = std::get_if<cloud::CloudMap>(&storage)) {
        return accessEventJsonSafe(*map);
    }
    if (const auto* reference = std::get_if<cloud::DocumentReference>(&storage)) {
        return reference->path();
    }
    if (value.isSentinel()) {
        return "FieldValue";
    }
    // Bytes: their plain JSON text (base64).
    return cloud::toPlainJson(value).get<std::string>();
}

Json accessEventJsonSafe(const cloud::CloudMap& details) {
    Json json = Json::object();
    for (const auto& [key, value] : details) {
        json[key] = accessEventJsonValue(value);
    }
    return json;
}

}  // namespace quorvel::documents
