#include "features/documents/data/trash_permanent_delete_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::documents {
namespace {

using Status = PermanentDeleteStatus;

TEST(PermanentDeleteResultTest, ParseReadsEntriesWithAnIdAndSkipsTheRest) {
    const nlohmann::json answer = nlohmann::json::parse(R"({"results": [
        {"documentId": "a", "status": "deleted"},
        {"documentId": "b", "status": "not_found"},
        {"documentId": "c", "status": "refused", "reason": "retention"},
        {"documentId": "d", "status": "exploded", "reason": 7},
        {"documentId": "e"},
        {"documentId": "", "status": "deleted"},
        {"documentId": 5, "status": "deleted"},
        {"status": "deleted"},
        "not a map"
    ]})");

    const auto results = PermanentDeleteResult::parse(answer);

    const std::map<std::string, PermanentDeleteResult> expected = {
        {"a", {Status::deleted, std::nullopt}},
        {"b", {Status::notFound, std::nullopt}},
        {"c", {Status::refused, "retention"}},
        {"d", {Status::failed, std::nullopt}},
        {"e", {Status::failed, std::nullopt}},
    };
    EXPECT_EQ(results, expected);
}

TEST(PermanentDeleteResultTest, ParseGivesNothingForAnswersWithoutAResultsList) {
    for (const char* text : {"null", "[]", "{}", R"({"results": {}})", R"({"results": "deleted"})", "\"ok\""}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(PermanentDeleteResult::parse(nlohmann::json::parse(text)).empty());
    }
}

TEST(PermanentDeleteResultTest, MessagesNameTheTitle) {
    struct Row {
        PermanentDeleteResult result;
        std::string message;
    };
    const std::vector<Row> rows = {
        {{Status::refused, "organization_hold"}, "Cannot delete \"Lease\" while your organization's legal hold is active"},
        {{Status::refused, "personal_hold"}, "Cannot delete \"Lease\" while legal hold is active"},
        {{Status::refused, "retention"}, "Cannot delete \"Lease\" before its retention period ends"},
        {{Status::refused, "not_in_trash"}, "Move \"Lease\" to the Trash before deleting it forever"},
        {{Status::refused, "not_owner"}, "Cannot delete \"Lease\" right now"},
        {{Status::refused, std::nullopt}, "Cannot delete \"Lease\" right now"},
        {{Status::failed, "retention"}, "Could not delete \"Lease\" just now. Try again."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(PermanentDeleteResult::messageFor(row.result, "Lease"), row.message);
    }
}

}  // namespace
}  // namespace quorvel::documents
