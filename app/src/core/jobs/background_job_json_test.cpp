#include "core/jobs/background_job_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quorvel::jobs {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

Json validRecord() {
    return Json::parse(R"({"id":"upload-1714555800000000","type":"upload","status":"running",
        "payload":{"description":"Upload a.pdf","documentId":"d1"},"progress":35,"lastError":null,
        "attemptCount":1,"maxAttempts":3,"createdAt":"2024-05-01T09:30:00.000",
        "updatedAt":"2024-05-01T09:31:00.000","startedAt":"2024-05-01T09:30:10.000",
        "completedAt":null,"nextRetryAt":null})");
}

TEST(BackgroundJobJsonTest, WritesAllThirteenKeysInOrderWithNulls) {
    BackgroundJob job = BackgroundJob::create("Convert", Json::object(), BackgroundJobType::pdfConversion,
                                              "pdfConversion-7", JobDateTime::localFields(2024, 5, 1, 9, 30, 0, 120450));
    job.nextRetryAt = JobDateTime::parse("2024-05-01T09:30:05Z");
    EXPECT_EQ(backgroundJobToJson(job).dump(),
              R"({"id":"pdfConversion-7","type":"pdfConversion","status":"queued","payload":{"description":"Convert"},)"
              R"("progress":0,"lastError":null,"attemptCount":0,"maxAttempts":3,)"
              R"("createdAt":"2024-05-01T09:30:00.120450","updatedAt":"2024-05-01T09:30:00.120450",)"
              R"("startedAt":null,"completedAt":null,"nextRetryAt":"2024-05-01T09:30:05.000Z"})");
}

TEST(BackgroundJobJsonTest, ReadsWhatItWrites) {
    const BackgroundJob job = backgroundJobFromJson(validRecord());
    EXPECT_EQ(job.id, "upload-1714555800000000");
    EXPECT_EQ(job.status, BackgroundJobStatus::running);
    EXPECT_EQ(job.startedAt, JobDateTime::localFields(2024, 5, 1, 9, 30, 10));
    EXPECT_FALSE(job.completedAt);
    EXPECT_EQ(backgroundJobFromJson(backgroundJobToJson(job)), job);
    EXPECT_EQ(backgroundJobToJson(job).dump(), validRecord().dump());
}

struct ReadRow {
    const char* name;
    std::function<void(Json&)> edit;
    std::function<void(const BackgroundJob&)> check;
};

TEST(BackgroundJobJsonTest, ToleratesWhatOlderRecordsLack) {
    const ReadRow rows[] = {
        {"maxAttempts absent reads 3", [](Json& r) { r.erase("maxAttempts"); },
         [](const BackgroundJob& j) { EXPECT_EQ(j.maxAttempts, 3); }},
        {"maxAttempts 5.0 reads 5", [](Json& r) { r["maxAttempts"] = 5.0; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.maxAttempts, 5); }},
        {"progress 42.9 reads 42", [](Json& r) { r["progress"] = 42.9; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.progress, 42); }},
        {"negative fraction truncates toward zero", [](Json& r) { r["attemptCount"] = -1.7; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.attemptCount, -1); }},
        {"null counts take defaults", [](Json& r) { r["progress"] = nullptr; r["attemptCount"] = nullptr; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.progress, 0); EXPECT_EQ(j.attemptCount, 0); }},
        {"payload list reads empty", [](Json& r) { r["payload"] = Json::array({1, 2}); },
         [](const BackgroundJob& j) { EXPECT_EQ(j.payload, Json::object()); }},
        {"payload absent reads empty", [](Json& r) { r.erase("payload"); },
         [](const BackgroundJob& j) { EXPECT_EQ(j.payload, Json::object()); }},
        {"startedAt null reads none", [](Json& r) { r["startedAt"] = nullptr; },
         [](const BackgroundJob& j) { EXPECT_FALSE(j.startedAt); }},
        {"startedAt with Z reads UTC", [](Json& r) { r["startedAt"] = "2024-05-01T07:30:10Z"; },
         [](const BackgroundJob& j) { ASSERT_TRUE(j.startedAt); EXPECT_TRUE(j.startedAt->isUtc()); }},
        {"a number date is read as its text", [](Json& r) { r["completedAt"] = 20240502; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.completedAt, JobDateTime::localFields(2024, 5, 2)); }},
        {"lastError text", [](Json& r) { r["lastError"] = "Network down"; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.lastError, "Network down"); }},
        {"cancelled is accepted", [](Json& r) { r["status"] = "cancelled"; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.status, BackgroundJobStatus::cancelled); }},
        {"unknown keys are ignored", [](Json& r) { r["extra"] = true; },
         [](const BackgroundJob& j) { EXPECT_EQ(j.type, BackgroundJobType::upload); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Json record = validRecord();
        row.edit(record);
        row.check(backgroundJobFromJson(record));
    }
}

TEST(BackgroundJobJsonTest, MissingRequiredFieldsAreFormatErrorsNamingTheKey) {
    for (const char* key : {"id", "type", "status", "createdAt", "updatedAt"}) {
        for (const Json& bad : {Json(), Json(""), Json(7)}) {
            SCOPED_TRACE(std::string(key) + " = " + bad.dump());
            Json record = validRecord();
            if (bad.is_null()) {
                record.erase(key);
            } else {
                record[key] = bad;
            }
            try {
                backgroundJobFromJson(record);
                ADD_FAILURE() << "read a record without " << key;
            } catch (const BackgroundJobFormatError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "Background job is missing required field \"" + std::string(key) + "\".");
            }
        }
    }
}

TEST(BackgroundJobJsonTest, ValuesOfTheWrongKindAreRefused) {
    const std::pair<const char*, std::function<void(Json&)>> invalid[] = {
        {"status paused", [](Json& r) { r["status"] = "paused"; }},
        {"type in other case", [](Json& r) { r["type"] = "Upload"; }},
        {"progress as text", [](Json& r) { r["progress"] = "35"; }},
        {"progress beyond int", [](Json& r) { r["progress"] = 1e20; }},
        {"attemptCount beyond int", [](Json& r) { r["attemptCount"] = 4294967296ULL; }},
        {"maxAttempts as bool", [](Json& r) { r["maxAttempts"] = true; }},
        {"lastError as number", [](Json& r) { r["lastError"] = 3; }},
        {"not an object", [](Json& r) { r = Json::array(); }},
    };
    for (const auto& [name, edit] : invalid) {
        SCOPED_TRACE(name);
        Json record = validRecord();
        edit(record);
        EXPECT_THROW(backgroundJobFromJson(record), std::invalid_argument);
    }
    const std::pair<const char*, std::function<void(Json&)>> badDates[] = {
        {"createdAt not a date", [](Json& r) { r["createdAt"] = "yesterday"; }},
        {"startedAt as object", [](Json& r) { r["startedAt"] = Json::object(); }},
        {"nextRetryAt as bool", [](Json& r) { r["nextRetryAt"] = false; }},
    };
    for (const auto& [name, edit] : badDates) {
        SCOPED_TRACE(name);
        Json record = validRecord();
        edit(record);
        EXPECT_THROW(backgroundJobFromJson(record), BackgroundJobFormatError);
    }
}

}  // namespace
}  // namespace quorvel::jobs
