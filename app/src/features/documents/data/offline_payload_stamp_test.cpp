#include "features/documents/data/offline_payload_stamp.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace quorvel::documents {
namespace {

struct CurrencyCase {
    const char* name;
    OfflinePayloadStamp stamp;
    std::optional<std::string> recordHash;
    std::int64_t recordVersion;
    bool current;
};

TEST(OfflinePayloadStampTest, IsAtOrPastARecord) {
    const CurrencyCase cases[] = {
        {"same hash, newer record version", {"a", 3}, "a", 5, true},
        {"other hash, same version", {"a", 3}, "b", 3, false},
        {"record without hash, same version", {"a", 3}, std::nullopt, 3, true},
        {"record with empty hash, same version", {"a", 3}, "", 3, true},
        {"stamp without hash, same version", {std::nullopt, 3}, "b", 3, true},
        {"no version, other hash", {"a", std::nullopt}, "b", 0, false},
        {"no version, same hash", {"a", std::nullopt}, "a", 9, true},
        {"older record", {"a", 3}, "b", 2, true},
        {"newer record, other hash", {"a", 3}, "b", 4, false},
        {"empty hashes never match", {"", 3}, "", 4, false},
        {"nothing stamped", {std::nullopt, std::nullopt}, std::nullopt, 0, false},
    };
    for (const CurrencyCase& row : cases) {
        EXPECT_EQ(row.stamp.isAtOrPast(row.recordHash, row.recordVersion), row.current) << row.name;
    }
}

TEST(OfflinePayloadStampTest, JsonFormKeepsOrderAndReadsLeniently) {
    EXPECT_EQ((OfflinePayloadStamp{"h", 4}).toJson().dump(), R"({"integrity_hash":"h","version":4})");
    EXPECT_EQ((OfflinePayloadStamp{}).toJson().dump(), R"({"integrity_hash":null,"version":null})");

    using Json = nlohmann::ordered_json;
    EXPECT_EQ(OfflinePayloadStamp::fromJson(Json::parse(R"({"integrity_hash":"h","version":4.9})")),
              (OfflinePayloadStamp{"h", 4}));
    EXPECT_EQ(OfflinePayloadStamp::fromJson(Json::parse(R"({"integrity_hash":7,"version":"4"})")),
              OfflinePayloadStamp{});
    EXPECT_EQ(OfflinePayloadStamp::fromJson(Json::parse(R"({"version":1e300})")), OfflinePayloadStamp{});
    EXPECT_EQ(OfflinePayloadStamp::fromJson(Json::parse(R"(["h",4])")), std::nullopt);
    EXPECT_EQ(OfflinePayloadStamp::fromJson(Json()), std::nullopt);
}

}  // namespace
}  // namespace quorvel::documents
