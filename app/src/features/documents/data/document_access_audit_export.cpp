#include "features/documents/data/document_access_audit_export.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "features/documents/data/access_event.h"
#include "features/documents/data/offline_local_time.h"

namespace quorvel::documents {

namespace {

// A real as the app prints numbers: integral values keep one decimal ("2.0"), others the
// shortest text that reads back the same.
std::string realText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::ostringstream out;
        out.precision(1);
        out << std::fixed << value;
        return out.str();
    }
    for (int precision = 1; precision <= 17; ++precision) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            return buffer;
        }
    }
    return std::to_string(value);
}

}  // namespace

std::string accessAuditTimeText(const DocumentAccessAuditRecord& record, const LocalTimeZone& zone) {
    return record.timeIsUtc ? formatDocumentDateTime(record.time) : formatLocalTimestamp(record.time, zone);
}

std::string accessAuditPlainText(const cloud::CloudValue& value) {
    const auto& storage = value.storage();
    if (value.isNull()) {
        return "null";
    }
    if (const auto* flag = std::get_if<bool>(&storage)) {
        return *flag ? "true" : "false";
    }
    if (const auto* integer = std::get_if<std::int64_t>(&storage)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&storage)) {
        return realText(*real);
    }
    if (const auto* text = std::get_if<std::string>(&storage)) {
        return *text;
    }
    if (const auto* list = std::get_if<cloud::CloudArray>(&storage)) {
        std::string out = "[";
        for (std::size_t i = 0; i < list->size(); ++i) {
            out += (i == 0 ? "" : ", ") + accessAuditPlainText((*list)[i]);
        }
        return out + "]";
    }
    if (const auto* map = std::get_if<cloud::CloudMap>(&storage)) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : *map) {
            out += (first ? "" : ", ") + key + ": " + accessAuditPlainText(item);
            first = false;
        }
        return out + "}";
    }
    const nlohmann::ordered_json converted = accessEventJsonValue(value);
    return converted.is_string() ? converted.get<std::string>() : converted.dump();
}

std::string accessAuditCsvCell(const std::string& text) {
    std::string cell = "\"";
    for (const char c : text) {
        cell += c;
        if (c == '"') {
            cell += '"';
        }
    }
    return cell + "\"";
}

std::string accessAuditJson(const std::vector<DocumentAccessAuditRecord>& records, WallClock::TimePoint exportedAt,
                            const LocalTimeZone& zone) {
    using Json = nlohmann::ordered_json;
    Json events = Json::array();
    for (const auto& record : records) {
        Json event = Json::object();
        event["id"] = record.id;
        event["actorId"] = record.actorId;
        event["documentId"] = record.documentId;
        event["action"] = documentAccessActionName(record.action);
        event["outcome"] = documentAccessOutcomeName(record.outcome);
        event["timestamp"] = accessAuditTimeText(record, zone);
        if (record.orgId) {
            event["orgId"] = *record.orgId;
        }
        if (record.details) {
            event["details"] = accessEventJsonSafe(*record.details);
        }
        events.push_back(std::move(event));
    }
    Json root = Json::object();
    root["schemaVersion"] = 1;
    root["exportedAt"] = formatDocumentDateTime(exportedAt);
    root["eventCount"] = records.size();
    root["events"] = std::move(events);
    return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string accessAuditCsv(const std::vector<DocumentAccessAuditRecord>& records, const LocalTimeZone& zone) {
    std::string csv = "timestamp,actorId,documentId,action,outcome,orgId,details\n";
    for (const auto& record : records) {
        csv += accessAuditTimeText(record, zone);
        csv += ',' + accessAuditCsvCell(record.actorId);
        csv += ',' + accessAuditCsvCell(record.documentId);
        csv += ',' + std::string(documentAccessActionName(record.action));
        csv += ',' + std::string(documentAccessOutcomeName(record.outcome));
        csv += ',' + accessAuditCsvCell(record.orgId.value_or(""));
        csv += ',' + accessAuditCsvCell(record.details ? accessAuditPlainText(*record.details) : "");
        csv += '\n';
    }
    return csv;
}

}  // namespace quorvel::documents
