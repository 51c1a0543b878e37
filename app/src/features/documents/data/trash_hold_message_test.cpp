#include "features/documents/data/trash_hold_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::documents {
namespace {

using cloud::CloudMap;

const DocumentDateTime kNow{std::chrono::seconds(1'740'000'000)};  // 2025-02-19 21:20:00 UTC

cloud::CloudTimestamp at(DocumentDateTime time) {
    return cloud::CloudTimestamp::fromTimePoint(time);
}

TEST(TrashHoldMessageTest, TheFirstHoldThatAppliesNamesTheDocument) {
    const FixedOffsetTimeZone zone(std::chrono::hours(-5));
    const DocumentDateTime end = kNow + std::chrono::hours(24 * 10) + std::chrono::microseconds(5'000);
    struct Row {
        const char* name;
        CloudMap record;
        std::optional<std::string> message;
    };
    const std::vector<Row> rows = {
        {"nothing holds it", {{"title", "Lease"}}, std::nullopt},
        {"all at once: the organisation first",
         {{"title", "Lease"},
          {"hold", CloudMap{{"active", true}}},
          {"retention", CloudMap{{"retainUntil", at(end)}}},
          {"metadata", CloudMap{{"legalHold", true}}}},
         "Cannot delete \"Lease\" while your organization's legal hold is active"},
        {"retention before the personal hold",
         {{"retention", CloudMap{{"retainUntil", at(end)}}}, {"metadata", CloudMap{{"legalHold", true}}}},
         "Cannot delete \"This document\" before its retention period ends (2025-03-01 16:20:00.005)"},
        {"retention with microseconds",
         {{"title", "Lease"}, {"retention", CloudMap{{"retainUntil", at(end + std::chrono::microseconds(7))}}}},
         "Cannot delete \"Lease\" before its retention period ends (2025-03-01 16:20:00.005007)"},
        {"retention over", {{"title", "Lease"}, {"retention", CloudMap{{"retainUntil", at(kNow)}}}}, std::nullopt},
        {"inactive organisation hold", {{"title", "Lease"}, {"hold", CloudMap{{"active", false}}}}, std::nullopt},
        {"personal hold before the archive",
         {{"title", "Lease"}, {"metadata", CloudMap{{"legalHold", true}, {"immutableArchive", true}}}},
         "Cannot delete \"Lease\" while legal hold is active"},
        {"immutable archive", {{"title", "Lease"}, {"metadata", CloudMap{{"immutableArchive", true}}}},
         "Cannot delete \"Lease\" while immutable archive is active"},
        {"flags that are not true", {{"metadata", CloudMap{{"legalHold", "yes"}, {"immutableArchive", false}}}},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(trashHoldMessage(row.record, kNow, zone), row.message);
    }
}

}  // namespace
}  // namespace quorvel::documents
