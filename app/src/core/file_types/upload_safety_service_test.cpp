#include "core/file_types/upload_safety_service.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "core/file_types/file_test_support.h"
#include "core/file_types/in_memory_quarantine_store.h"

namespace quorvel::file_types {
namespace {

using testing::ByteList;
using testing::bytesOf;
using O = UploadSafetyOutcome;
using S = UploadSafetyService;

// A ZIP-like head with `text` at byte `offset`.
ByteList zipWith(std::string_view text, std::size_t offset) {
    ByteList bytes = bytesOf("PK\x03\x04");
    bytes.resize(offset, 'x');
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.resize(bytes.size() + 8, 'x');
    return bytes;
}

TEST(UploadSafetyServiceTest, QuarantinesExecutablesAndScriptNamesElseAsksTheSignatureCheck) {
    const ByteList png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    struct Row {
        std::string label;
        ByteList bytes;
        std::string extension;
        UploadSafetyResult expected;
    };
    const std::string quarantined(S::kQuarantinedMessage);
    const Row rows[] = {
        {"MZ as pdf", bytesOf("MZ\x90"), "pdf", {O::quarantined, quarantined, "pdf"}},
        {"MZ as text", bytesOf("MZ"), ".TXT", {O::quarantined, quarantined, "txt"}},
        {"a single M", bytesOf("M"), "txt", {O::allowed, std::nullopt, "txt"}},
        {"powershell in a docx", zipWith("powershell", 100), "docx", {O::quarantined, quarantined, "docx"}},
        {"powershell in a pptx", zipWith("powershell", 100), "pptx", {O::allowed, std::nullopt, "pptx"}},
        {".exe in a zip", zipWith("run.exe", 40), "zip", {O::quarantined, quarantined, "zip"}},
        {".exe in an xlsx", zipWith("a.exe", 40), "xlsx", {O::quarantined, quarantined, "xlsx"}},
        {"other letter case", zipWith("PowerShell EXE", 40), "docx", {O::allowed, std::nullopt, "docx"}},
        {".exe after byte 512", zipWith(".exe", 600), "zip",
         {O::rejected, std::string(FileSignatureValidator::kUnsupportedFormat), "zip"}},
        {".exe ending at byte 512", zipWith(".exe", 508), "docx", {O::quarantined, quarantined, "docx"}},
        {".exe crossing byte 512", zipWith(".exe", 509), "docx", {O::allowed, std::nullopt, "docx"}},
        {"valid png with a dotted capital extension", png, ".PNG", {O::allowed, std::nullopt, "png"}},
        {"rejected with the check's sentence", bytesOf("GIF89a"), "png",
         {O::rejected, std::string(FileSignatureValidator::kNotPng), "png"}},
    };
    const S service;
    const testing::TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(service.evaluate(row.bytes, row.extension), row.expected);
        const auto path = folder / "upload";
        testing::writeFile(path, row.bytes);
        EXPECT_EQ(service.evaluateFile(row.extension, path), row.expected);
    }
}

TEST(UploadSafetyServiceTest, ExtensionsAndFailures) {
    const S service;
    // This service's own results carry every dot removed; the signature check's keep its form.
    EXPECT_EQ(service.evaluate(bytesOf("MZ"), "t.a.r").extension, "tar");
    EXPECT_EQ(service.evaluate(bytesOf("x"), " .txt").extension, "txt");
    EXPECT_EQ(service.evaluate(bytesOf("PK"), "docx", ExtensionSet{"pdf"}),
              (UploadSafetyResult{O::rejected, std::string(FileSignatureValidator::kUnsupportedFormat), "docx"}));
    const testing::TempFolder folder;
    EXPECT_EQ(service.evaluateFile(".PDF", folder / "gone.pdf"),
              (UploadSafetyResult{O::rejected, std::string(FileSignatureValidator::kEmptyOrUnreadable), "pdf"}));
}

TEST(UploadSafetyServiceTest, HandsDesignFilesToItsDecoder) {
    const S service([](std::span<const std::uint8_t>) -> std::optional<std::string> { return "Not a design."; });
    EXPECT_EQ(service.evaluate(bytesOf("{}"), "qvdesign"),
              (UploadSafetyResult{O::rejected, "Not a design.", "qvdesign"}));
}

struct QuarantineFixture : ::testing::Test {
    ManualScheduler scheduler;
    InMemoryQuarantineStore store{scheduler};
    AppLogBuffer ring;
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
    std::vector<std::string> traces;
    DebugTraceSink trace = [this](std::string_view line) { traces.emplace_back(line); };

    Future<void> record(std::optional<std::string> message, std::string_view userId) {
        return S::recordQuarantineEntry(scheduler, store, 1234, ".DocX", std::move(message), userId, logger, trace);
    }
};

TEST_F(QuarantineFixture, WritesTheRecordUnderTheUser) {
    auto done = record(std::nullopt, "user-1");
    scheduler.runUntilIdle();
    ASSERT_TRUE(done.hasValue());
    ASSERT_EQ(store.records().size(), 1U);
    const auto& stored = store.records()[0];
    EXPECT_EQ(stored.collectionPath, "users/user-1/quarantine");
    EXPECT_EQ(stored.record.fields, (nlohmann::json{{"extension", ".DocX"},
                                                    {"byteLength", 1234},
                                                    {"message", "Quarantined by upload safety checks"},
                                                    {"status", "quarantined"}}));
    EXPECT_EQ(stored.record.serverTimestampFields, std::vector<std::string>{"createdAt"});

    auto withMessage = record("looks unsafe", "user-1");
    scheduler.runUntilIdle();
    EXPECT_EQ(store.records().at(1).record.fields["message"], "looks unsafe");
}

TEST_F(QuarantineFixture, UnusableUserIdsWriteNothingAndWarn) {
    for (const std::string_view id : {"", "a/b", "..", "__reserved__"}) {
        SCOPED_TRACE(std::string(id));
        auto done = record(std::nullopt, id);
        scheduler.runUntilIdle();
        EXPECT_TRUE(done.hasValue());
    }
    EXPECT_TRUE(store.records().empty());
    const auto entries = ring.recent();
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_TRUE(entries[0].ends_with(" W " + std::string(S::kUnusableUserIdWarning))) << entries[0];
}

TEST_F(QuarantineFixture, AFailedWriteOnlyLeavesATrace) {
    store.setRefusing(true);
    auto done = record(std::nullopt, "user-1");
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
    ASSERT_EQ(traces.size(), 1U);
    EXPECT_EQ(traces[0], "Failed to record quarantine entry: permission-denied");
    EXPECT_TRUE(ring.recent().empty());
}

}  // namespace
}  // namespace quorvel::file_types
