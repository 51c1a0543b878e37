#include "core/offline_queue/pending_queue_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

LocalTimeMicros fixedTime() {
    return *parseLocalDateTime("2024-03-05T14:07:09.250");
}

// The decoder with its warnings collected.
class PendingQueueCodecTest : public ::testing::Test {
protected:
    std::vector<PendingOperation> decode(std::string_view text) {
        return decodePendingQueue(text, [this](std::string_view message, std::string_view error) {
            warnings.emplace_back(message);
            errors.emplace_back(error);
        });
    }

    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

TEST_F(PendingQueueCodecTest, AnUploadIsStoredInItsFixedForm) {
    PendingOperation upload = PendingOperation::documentUpload("7", fixedTime());
    upload.retryCount = 2;

    EXPECT_EQ(encodePendingQueue({upload}),
              R"([{"id":"document-upload-7","type":"fileUpload","description":"Upload document 7",)"
              R"("payload":{"documentId":"7"},"createdAt":"2024-03-05T14:07:09.250","retryCount":2}])");
    EXPECT_EQ(encodePendingQueue({}), "[]");
}

TEST_F(PendingQueueCodecTest, WhatIsStoredReadsBackUnchanged) {
    PendingOperation call;
    call.id = "call-1";
    call.type = QueuedOperationType::cloudFunction;
    call.description = "Notify";
    call.payload = nlohmann::ordered_json::parse(R"({"z":1,"a":[true,null,"x"],"m":{"k":2.5}})");
    call.createdAt = *parseLocalDateTime("2023-12-31T23:59:59.000001");
    call.retryCount = 5;
    const std::vector<PendingOperation> queue{PendingOperation::documentUpload("d-1", fixedTime()), call};

    const std::string stored = encodePendingQueue(queue);

    EXPECT_EQ(decode(stored), queue);
    EXPECT_NE(stored.find(R"({"z":1,"a":)"), std::string::npos);  // payload keys keep their order
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(PendingQueueCodecTest, TextThatIsNotJsonGivesAnEmptyQueueAndAWarning) {
    for (const char* text : {"", "[{", "not json", "[1,]"}) {
        warnings.clear();
        EXPECT_THAT(decode(text), IsEmpty()) << text;
        EXPECT_THAT(warnings, ElementsAre("OfflineQueue: stored queue is not JSON")) << text;
    }
}

TEST_F(PendingQueueCodecTest, JsonThatIsNotAnArrayGivesAnEmptyQueueSilently) {
    for (const char* text : {"{}", "3", "null", R"("[]")"}) {
        EXPECT_THAT(decode(text), IsEmpty()) << text;
    }
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(PendingQueueCodecTest, NestingPastTheLimitCountsAsNotJson) {
    const std::string deep = std::string(kMaxStoredQueueNesting + 1, '[') + std::string(kMaxStoredQueueNesting + 1, ']');
    EXPECT_THAT(decode(deep), IsEmpty());
    EXPECT_THAT(warnings, ElementsAre("OfflineQueue: stored queue is not JSON"));

    // Brackets inside texts do not count.
    const std::string quoted = "[\"" + std::string(kMaxStoredQueueNesting + 1, '[') + "\"]";
    warnings.clear();
    EXPECT_THAT(decode(quoted), IsEmpty());
    EXPECT_THAT(warnings, ElementsAre("OfflineQueue: skipped an unreadable entry"));
}

TEST_F(PendingQueueCodecTest, EachUnreadableEntryIsSkippedAndTheOthersKept) {
    const std::string good = R"({"id":"a","type":"fileUpload","description":"d","payload":{"documentId":"a"},)"
                             R"("createdAt":"2024-03-05T14:07:09.250","retryCount":1})";
    struct Row {
        const char* name;
        std::string entry;
    };
    const std::vector<Row> rows = {
        {"payload missing", R"({"id":"b","type":"fileUpload","description":"d","createdAt":"2024-03-05"})"},
        {"payload a list", R"({"id":"b","type":"fileUpload","description":"d","payload":[],"createdAt":"2024-03-05"})"},
        {"unknown type", R"({"id":"b","type":"email","description":"d","payload":{},"createdAt":"2024-03-05"})"},
        {"id a number", R"({"id":2,"type":"fileUpload","description":"d","payload":{},"createdAt":"2024-03-05"})"},
        {"description missing", R"({"id":"b","type":"fileUpload","payload":{},"createdAt":"2024-03-05"})"},
        {"createdAt not a date", R"({"id":"b","type":"fileUpload","description":"d","payload":{},"createdAt":"soon"})"},
        {"createdAt a number", R"({"id":"b","type":"fileUpload","description":"d","payload":{},"createdAt":5})"},
        {"retryCount a fraction",
         R"({"id":"b","type":"fileUpload","description":"d","payload":{},"createdAt":"2024-03-05","retryCount":1.5})"},
        {"retryCount a text",
         R"({"id":"b","type":"fileUpload","description":"d","payload":{},"createdAt":"2024-03-05","retryCount":"3"})"},
        {"retryCount too large", R"({"id":"b","type":"fileUpload","description":"d","payload":{},)"
                                 R"("createdAt":"2024-03-05","retryCount":18446744073709551615})"},
        {"not an object", R"(["id","b"])"},
        {"null", "null"},
    };
    for (const auto& row : rows) {
        warnings.clear();
        const auto queue = decode("[" + good + "," + row.entry + "," + good + "]");
        ASSERT_EQ(queue.size(), 2U) << row.name;
        EXPECT_EQ(queue[0].id, "a") << row.name;
        EXPECT_EQ(queue[0].retryCount, 1) << row.name;
        EXPECT_THAT(warnings, ElementsAre("OfflineQueue: skipped an unreadable entry")) << row.name;
    }
}

TEST_F(PendingQueueCodecTest, AnAbsentOrNullRetryCountIsZero) {
    const auto queue = decode(
        R"([{"id":"a","type":"cloudFunction","description":"d","payload":{},"createdAt":"2024-03-05T10:00:00"},)"
        R"({"id":"b","type":"fileUpload","description":"d","payload":{},"createdAt":"2024-03-05","retryCount":null}])");
    ASSERT_EQ(queue.size(), 2U);
    EXPECT_EQ(queue[0].type, QueuedOperationType::cloudFunction);
    EXPECT_EQ(queue[0].retryCount, 0);
    EXPECT_EQ(queue[1].retryCount, 0);
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(PendingQueueCodecTest, TextsThatAreNotUtf8AreStoredReplaced) {
    const auto upload = PendingOperation::documentUpload(std::string("bad\xff"), fixedTime());
    const auto queue = decode(encodePendingQueue({upload}));
    ASSERT_EQ(queue.size(), 1U);
    EXPECT_EQ(queue[0].id, "document-upload-bad\xef\xbf\xbd");
}

}  // namespace
}  // namespace quorvel
