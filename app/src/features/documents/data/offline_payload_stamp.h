#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvel::documents {

// Which revision of a record the payload in a document folder belongs to: the record's integrity
// hash and version when the payload was completed, or the SHA-256 of a main file written in place
// (no version).
struct OfflinePayloadStamp {
    std::optional<std::string> integrityHash;
    std::optional<std::int64_t> version;

    // {"integrity_hash": text or null, "version": integer or null}, in that order.
    nlohmann::ordered_json toJson() const;
    // None unless an object; a hash that is not text or a version that is not a number (or does
    // not fit 64 bits) reads as absent; a real version is truncated toward zero.
    static std::optional<OfflinePayloadStamp> fromJson(const nlohmann::ordered_json& value);

    // Whether the payload is current for a record with this hash and version: the same
    // non-empty hash; else, with a stamped version, a record that is older, or as old when
    // either hash is missing or empty.
    bool isAtOrPast(const std::optional<std::string>& recordHash, std::int64_t recordVersion) const;

    friend bool operator==(const OfflinePayloadStamp&, const OfflinePayloadStamp&) = default;
};

}  // namespace quorvel::documents
