#include "features/documents/data/offline_payload_stamp.h"

#include <cmath>
#include <limits>

namespace quorvel::documents {

namespace {

bool isBlank(const std::optional<std::string>& text) {
    return !text || text->empty();
}

std::optional<std::int64_t> integerOf(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // 2^63 is exact as a double; anything at or past it does not fit.
        constexpr double kLimit = 9223372036854775808.0;
        if (!std::isfinite(number) || number >= kLimit || number < -kLimit) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

}  // namespace

nlohmann::ordered_json OfflinePayloadStamp::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["integrity_hash"] = integrityHash ? nlohmann::ordered_json(*integrityHash) : nlohmann::ordered_json();
    json["version"] = version ? nlohmann::ordered_json(*version) : nlohmann::ordered_json();
    return json;
}

std::optional<OfflinePayloadStamp> OfflinePayloadStamp::fromJson(const nlohmann::ordered_json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    OfflinePayloadStamp stamp;
    if (const auto hash = value.find("integrity_hash"); hash != value.end() && hash->is_string()) {
        stamp.integrityHash = hash->get<std::string>();
    }
    if (const auto version = value.find("version"); version != value.end()) {
        stamp.version = integerOf(*version);
    }
    return stamp;
}

bool OfflinePayloadStamp::isAtOrPast(const std::optional<std::string>& recordHash, std::int64_t recordVersion) const {
    if (!isBlank(integrityHash) && !isBlank(recordHash) && *integrityHash == *recordHash) {
        return true;
    }
    if (!version) {
        return false;
    }
    if (recordVersion < *version) {
        return true;
    }
    return recordVersion == *version && (isBlank(integrityHash) || isBlank(recordHash));
}

}  // namespace quorvel::documents
