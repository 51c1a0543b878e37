#include "shared/errors/failure_codes.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/async/async_errors.h"
#include "l10n/app_localizations.h"
#include "shared/errors/error_messages_test_support.h"
#include "zip/errors.h"

namespace quorvel {
namespace {

using namespace test_messages;

std::exception_ptr fileSystemError(int code, const std::error_category& category = std::generic_category()) {
    return std::make_exception_ptr(
        std::filesystem::filesystem_error("write", std::filesystem::path("/x"), std::error_code(code, category)));
}

TEST(FailureCodesTest, FailureCodeOfEachKindOfError) {
    struct Case {
        std::string name;
        std::exception_ptr error;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"access denied", fileSystemError(EACCES), "fs:13"},
        {"not permitted reads as access denied", fileSystemError(EPERM), "fs:13"},
        {"missing", fileSystemError(ENOENT), "fs:2"},
        {"exists keeps its code", fileSystemError(EEXIST), "fs:" + std::to_string(EEXIST)},
        {"disk full", fileSystemError(ENOSPC), "fs:" + std::to_string(ENOSPC)},
        {"system category", std::make_exception_ptr(std::system_error(112, std::system_category(), "x")), "fs:112"},
        {"time-out", std::make_exception_ptr(TimeoutException(std::chrono::milliseconds(10))), "timeout"},
        {"zip format", std::make_exception_ptr(zip::ZipFormatException("damaged archive")), "format"},
        {"zip limit is no format error", std::make_exception_ptr(zip::ZipLimitException("big")), "unknown"},
        {"memory", std::make_exception_ptr(std::bad_alloc()), "memory"},
        {"internal fault", std::make_exception_ptr(std::logic_error("x")), "unknown"},
        {"other category", std::make_exception_ptr(std::system_error(std::make_error_code(std::io_errc::stream))),
         "unknown"},
        {"no error", std::exception_ptr(), "unknown"},
        {"thrown number", std::make_exception_ptr(3), "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureCodeFor(c.error), c.code) << c.name;
    }
    try {
        const auto parsed = nlohmann::json::parse("[1,");
        ADD_FAILURE() << parsed.dump();
    } catch (const std::exception& e) {
        EXPECT_EQ(failureCodeFor(e), "format");
    }
}

TEST(FailureCodesTest, SentenceOfEachFailureCode) {
    const AppLocalizations& en = lookupAppLocalizations("en");
    struct Case {
        std::string code;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"fs:1", kPermissionDenied},  {"fs:5", kPermissionDenied},   {"fs:13", kPermissionDenied},
        {"fs:30", kPermissionDenied}, {"fs:2", kNoLongerAvailable},  {"fs:3", kNoLongerAvailable},
        {"fs:16", kFileInUse},        {"fs:32", kFileInUse},         {"fs:33", kFileInUse},
        {"fs:28", kDiskFull},         {"fs:39", kDiskFull},          {"fs:112", kDiskFull},
        {"fs:17", kFileUnopenable},   {"fs:abc", kFileUnopenable},   {"fs:", kFileUnopenable},
        {"fs:-13", kFileUnopenable},  {"fs:13x", kFileUnopenable},   {"fs:99999999999999999999", kFileUnopenable},
        {"timeout", kTimeout},        {"format", kFileUnreadable},   {"memory", kNothingChanged},
        {"cancelled", kCancelled},    {"unknown", kGeneric},         {"TIMEOUT", kGeneric},
        {"", kGeneric},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(userMessageForFailureCode(c.code, &en), c.expected) << c.code;
    }
}

TEST(FailureCodesTest, RoundTripAcrossAWorkerBoundary) {
    const AppLocalizations& en = lookupAppLocalizations("en");
    struct Case {
        std::exception_ptr error;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {fileSystemError(EACCES), kPermissionDenied},
        {fileSystemError(ENOENT), kNoLongerAvailable},
        {fileSystemError(EBUSY), kFileInUse},
        {fileSystemError(ENOSPC), kDiskFull},
        {fileSystemError(EEXIST), kFileUnopenable},
        {std::make_exception_ptr(TimeoutException(std::chrono::seconds(1))), kTimeout},
        {std::make_exception_ptr(zip::ZipFormatException("x")), kFileUnreadable},
        {std::make_exception_ptr(std::bad_alloc()), kNothingChanged},
        {std::make_exception_ptr(std::runtime_error("x")), kGeneric},
    };
    for (const auto& c : cases) {
        const std::string code = failureCodeFor(c.error);
        EXPECT_EQ(userMessageForFailureCode(code, &en), c.expected) << code;
    }
}

TEST(FailureCodesTest, CurrentCatalogWhenNoneIsGiven) {
    setCurrentAppLanguage("de");
    EXPECT_EQ(userMessageForFailureCode("timeout"), lookupAppLocalizations("de").text("userErrTimeout"));
    setCurrentAppLanguage("en");
    EXPECT_EQ(userMessageForFailureCode("timeout"), kTimeout);
}

}  // namespace
}  // namespace quorvel
