#include "features/archive/data/services/system_archive_reader.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "features/archive/data/services/archive_test_support.h"

namespace quorvel::archive {
namespace {

using testing::bytesOf;

// Answers each run from a script keyed by the first argument.
class ScriptedRunner : public ArchiveProcessRunner {
public:
    std::map<std::string, ArchiveProcessResult> answers;
    mutable std::vector<std::vector<std::string>> calls;

    ArchiveProcessResult run(const std::string&, const std::vector<std::string>& arguments,
                             const std::optional<Environment>& environment, std::size_t,
                             std::chrono::milliseconds, const std::function<bool()>&,
                             const std::function<void(const std::string&)>& onStderrLine) const override {
        EXPECT_TRUE(environment && environment->at("LC_ALL") == "C.UTF-8");
        calls.push_back(arguments);
        const auto answer = answers.find(arguments.front());
        if (answer == answers.end()) {
            return ArchiveProcessResult{1, {}, "unexpected", false, false};
        }
        if (onStderrLine) {
            onStderrLine(answer->second.stderrText);
        }
        return answer->second;
    }
};

ArchiveProcessResult output(const std::string& text, int exitCode = 0) {
    return ArchiveProcessResult{exitCode, bytesOf(text), "", false, false};
}

class SystemArchiveReaderTest : public ::testing::Test {
protected:
    SystemArchiveReaderTest() {
        testing::writeFile(folder_.path() / "tool", {});
        archive_ = folder_ / "in.7z";
        testing::writeFile(archive_, bytesOf("7z bytes"));
        runner_.answers["--version"] = output("bsdtar 3.6.2 - libarchive 3.6.2 liblzma/5.4.1");
    }

    SystemArchiveReader reader(ArchiveLimits limits = ArchiveLimits::defaults()) const {
        SystemArchiveReader::Setup setup;
        setup.limits = limits;
        setup.runner = &runner_;
        setup.toolCandidates = std::vector<std::string>{folder_ / "missing", folder_ / "tool"};
        return SystemArchiveReader(setup);
    }

    ArchiveFailure listFailure(ArchiveFormat format = ArchiveFormat::sevenZip) const {
        try {
            reader().list(archive_, nullptr, format);
        } catch (const ArchiveFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "listed";
        return ArchiveFailure(ArchiveProblem::empty);
    }

    testing::TempFolder folder_;
    std::string archive_;
    ScriptedRunner runner_;
};

TEST_F(SystemArchiveReaderTest, ToolMissingNamesWhatWasFound) {
    runner_.answers["--version"] = output("bsdtar 3.3.2 - libarchive 3.3.2");
    EXPECT_EQ(listFailure(ArchiveFormat::rar).detail(), "bsdtar (3, 3, 2) cannot read rar");
    runner_.answers["--version"] = output("tar (GNU tar) 1.34");
    const ArchiveFailure failure = listFailure();
    EXPECT_EQ(failure.problem(), ArchiveProblem::toolMissing);
    EXPECT_EQ(failure.detail(), "no bsdtar");
    EXPECT_FALSE(failure.path().has_value());
}

TEST_F(SystemArchiveReaderTest, JudgesRuns) {
    struct Row {
        const char* name;
        ArchiveProcessResult result;
        ArchiveProblem problem;
        std::optional<std::string> detail;
    };
    const std::vector<Row> rows = {
        {"truncated", {0, {}, "", false, true}, ArchiveProblem::tooManyEntries, std::nullopt},
        {"timed out", {0, {}, "", true, false}, ArchiveProblem::toolCannotRead, "bsdtar timed out"},
        {"password", {1, {}, "  bsdtar: Passphrase required\n", false, false}, ArchiveProblem::passwordProtected,
         "bsdtar: Passphrase required"},
        {"damaged", {1, {}, "Truncated 7-Zip file\n", false, false}, ArchiveProblem::corrupt, "Truncated 7-Zip file"},
    };
    for (const auto& row : rows) {
        runner_.answers["-tv"] = row.result;
        const ArchiveFailure failure = listFailure();
        EXPECT_EQ(failure.problem(), row.problem) << row.name;
        EXPECT_EQ(failure.detail(), row.detail) << row.name;
    }
}

TEST_F(SystemArchiveReaderTest, ListingReportsRiskWithoutFailing) {
    runner_.answers["-tv"] = output("-rw-r--r--  0 0 0 5 Dec 17  2020 ../x\n-rw-r--r--  0 0 0 5 Dec 17  2020 ok\n");
    runner_.answers["-t"] = output("../x\nok\n");
    const ArchiveListing listing = reader().list(archive_, nullptr, ArchiveFormat::sevenZip);
    EXPECT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.problem, ArchiveProblem::unsafePath);
    EXPECT_EQ(listing.archiveBytes, 8);
    EXPECT_EQ(runner_.calls.back(), (std::vector<std::string>{"-t", "-f", archive_}));

    try {
        reader().extract(archive_, nullptr, ArchiveFormat::sevenZip, folder_ / "out", {}, std::nullopt);
        ADD_FAILURE();
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::unsafePath);
        EXPECT_EQ(failure.path(), "../x");
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "out"));
}

TEST_F(SystemArchiveReaderTest, DeclaredBombIsRefusedBeforeTheRun) {
    runner_.answers["-tv"] = output("-rw-r--r--  0 0 0 900000000 Dec 17  2020 big\n");
    runner_.answers["-t"] = output("big\n");
    try {
        reader().extract(archive_, nullptr, ArchiveFormat::sevenZip, folder_ / "out", {}, std::nullopt);
        ADD_FAILURE();
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::unsafeRatio);
        EXPECT_EQ(failure.path(), archive_);
    }
    EXPECT_EQ(runner_.calls.back().front(), "-t");
}

// Runs against the system's bsdtar with archives made by 7z; skipped when either is missing.
class RealBsdtarTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/bsdtar") || !std::filesystem::exists("/usr/bin/7z")) {
            GTEST_SKIP() << "bsdtar or 7z is not installed";
        }
    }

    std::string make7z(const std::string& name) {
        const std::string archive = folder_ / name;
        const std::string command = "cd '" + (folder_ / "src") + "' && 7z a -bd -snl '" + archive + "' . >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return archive;
    }

    testing::TempFolder folder_;
};

TEST_F(RealBsdtarTest, ExtractsPlainFilesAndSkipsLinks) {
    testing::writeFile(folder_.path() / "src/docs/A.txt", bytesOf("upper"));
    testing::writeFile(folder_.path() / "src/docs/sub/b.bin", testing::Bytes(3000, 9));
    testing::writeFile(folder_.path() / "src/top.txt", bytesOf("top"));
    std::filesystem::create_symlink("../top.txt", folder_.path() / "src/docs/link");
    const std::string archive = make7z("in.7z");

    SystemArchiveReader::Setup setup;
    const SystemArchiveReader reader(setup);
    const ArchiveListing listing = reader.list(archive, nullptr, ArchiveFormat::sevenZip);
    EXPECT_EQ(listing.fileCount(), 3);
    EXPECT_EQ(listing.problem, std::nullopt);

    std::vector<ArchiveProgress> progress;
    ArchiveCancelToken token;
    const ExtractResult result = reader.extract(archive, &token, ArchiveFormat::sevenZip, folder_ / "out",
                                                [&](const ArchiveProgress& p) { progress.push_back(p); }, std::nullopt);
    EXPECT_EQ(result.entries, 3);
    EXPECT_EQ(result.bytes, 3008);
    EXPECT_EQ(result.skipped, std::vector<std::string>{"docs/link"});
    EXPECT_EQ(testing::readFile(folder_.path() / "out/docs/sub/b.bin"), testing::Bytes(3000, 9));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "out/docs/link"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().bytesDone, 3008);

    const ExtractResult selected = reader.extract(archive, &token, ArchiveFormat::sevenZip, folder_ / "only",
                                                  {}, std::set<std::string>{"docs/sub"});
    EXPECT_EQ(selected.entries, 1);
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "only/docs/sub/b.bin"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "only/top.txt"));

    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".quorvel-partial"), std::string::npos);
    }
}

TEST_F(RealBsdtarTest, CancelledExtractionLeavesNothing) {
    testing::writeFile(folder_.path() / "src/a.txt", bytesOf("a"));
    const std::string archive = make7z("in.7z");
    ArchiveCancelToken token;
    token.cancel();
    SystemArchiveReader::Setup setup;
    EXPECT_THROW(SystemArchiveReader(setup).extract(archive, &token, ArchiveFormat::sevenZip, folder_ / "out", {},
                                                    std::nullopt),
                 ArchiveCancelled);
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "out"));
}

TEST(IoArchiveProcessRunnerTest, OutputLimitAndStderrLines) {
    const auto& runner = IoArchiveProcessRunner::standard();
    const auto exact = runner.run("/usr/bin/head", {"-c", "100000", "/dev/zero"}, std::nullopt, 100000,
                                  std::chrono::seconds(20), {}, {});
    EXPECT_FALSE(exact.truncated);
    EXPECT_EQ(exact.stdoutBytes.size(), 100000u);
    EXPECT_EQ(exact.exitCode, 0);
    const auto over = runner.run("/usr/bin/head", {"-c", "100001", "/dev/zero"}, std::nullopt, 100000,
                                 std::chrono::seconds(20), {}, {});
    EXPECT_TRUE(over.truncated);
    EXPECT_LE(over.stdoutBytes.size(), 100000u);

    std::vector<std::string> lines;
    const auto failed = runner.run("/bin/sh", {"-c", "printf 'x a\\nx b\\n' >&2; exit 3"}, std::nullopt, 1000,
                                   std::chrono::seconds(20), {}, [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"x a", "x b"}));
    EXPECT_EQ(failed.stderrText, "x a\nx b\n");
}

TEST(IoArchiveProcessRunnerTest, StopRequestEndsTheProgram) {
    const auto result = IoArchiveProcessRunner::standard().run("/bin/sleep", {"30"}, std::nullopt, 1000,
                                                               std::chrono::seconds(60), [] { return true; }, {});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(result.timedOut);
}

}  // namespace
}  // namespace quorvel::archive
