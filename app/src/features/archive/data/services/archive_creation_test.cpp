#include "features/archive/data/services/archive_creation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "zip/zip_archive.h"
#include "zip/zip_entry.h"
#include "zip/zlib_gzip.h"

namespace quorvel::archive {
namespace {
namespace fs = std::filesystem;

TEST(UniqueTopNames, RepeatsIgnoreCaseAndNumberBeforeTheExtension) {
    struct Row {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {{"Report.pdf", "report.pdf", "REPORT.pdf"}, {"Report.pdf", "report 2.pdf", "REPORT 3.pdf"}},
        {{".env", ".env"}, {".env", ".env 2"}},
        {{"archive.tar.gz", "archive.tar.gz"}, {"archive.tar.gz", "archive.tar 2.gz"}},
        {{"a", "a 2", "a"}, {"a", "a 2", "a 3"}},
    };
    for (const auto& row : rows) {
        UniqueTopNames names;
        std::vector<std::string> got;
        for (const auto& name : row.names) {
            got.push_back(names.take(name));
        }
        EXPECT_EQ(got, row.expected) << row.names.front();
    }
}

class ArchiveCreationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quorvel-create-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string file(const std::string& relative, const std::string& content) {
        const fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string dir(const std::string& relative) {
        fs::create_directories(root / relative);
        return (root / relative).string();
    }
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    ArchiveResult create(const std::vector<std::string>& sources, const std::string& destination, ArchiveFormat format,
                         CompressionLevel level = CompressionLevel::balanced) {
        return ArchiveCreator().create(sources, destination, format, level, token,
                                       [this](const ArchiveProgress& p) { reports.push_back(p); });
    }

    static std::vector<std::string> names(const std::vector<CreationItem>& items) {
        std::vector<std::string> out;
        for (const auto& item : items) {
            out.push_back(item.name);
        }
        return out;
    }

    static std::vector<std::uint8_t> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ArchiveProblem problemOf(const std::function<void()>& run) {
        try {
            run();
        } catch (const ArchiveFailure& failure) {
            return failure.problem();
        }
        ADD_FAILURE() << "no ArchiveFailure";
        return ArchiveProblem::io;
    }

    fs::path root;
    ArchiveCancelToken token;
    std::vector<ArchiveProgress> reports;
};

TEST_F(ArchiveCreationTest, CollectLeavesOutJunkInsideFoldersButNotChosenDirectly) {
    const auto folder = dir("pack");
    file("pack/.DS_Store", "x");
    file("pack/Thumbs.db", "x");
    file("pack/sub/desktop.ini", "x");
    file("pack/._resource", "x");
    file("pack/._meta/inner.txt", "x");
    const auto direct = file("Thumbs.db", "x");
    std::vector<std::string> skipped;
    const auto items = ArchiveCreator::collect({folder, direct}, {}, skipped);
    EXPECT_EQ(names(items), (std::vector<std::string>{"pack/", "pack/sub/", "Thumbs.db"}));
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(items[0].mode, 0755);
    EXPECT_EQ(items[2].mode, 0644);
}

TEST_F(ArchiveCreationTest, CollectSkipsLinksByNameAndSortsByPath) {
    const auto folder = dir("pack");
    file("pack/b.txt", "bb");
    file("pack/a/z.txt", "z");
    fs::create_symlink(at("pack/b.txt"), at("pack/link"));
    fs::create_symlink(at("pack"), at("toplink"));
    std::vector<std::string> skipped;
    const auto items = ArchiveCreator::collect({folder, at("toplink")}, {}, skipped);
    EXPECT_EQ(names(items), (std::vector<std::string>{"pack/", "pack/a/", "pack/a/z.txt", "pack/b.txt"}));
    EXPECT_EQ(items[3].size, 2);
    EXPECT_EQ(skipped, (std::vector<std::string>{"pack/link", "toplink"}));
}

TEST_F(ArchiveCreationTest, ArchiveInsideItsOwnSourceFolderLeavesItselfOut) {
    const auto folder = dir("pack");
    file("pack/a.txt", "a");
    const auto destination = at("pack/out.zip");
    file("pack/out.zip.quorvel-partial", "stale");
    const auto result = create({folder}, destination, ArchiveFormat::zip);
    auto archive = zip::decodeZip(read(destination));
    std::vector<std::string> entryNames;
    for (const auto& entry : archive.entries()) {
        entryNames.push_back(entry.name());
    }
    EXPECT_EQ(entryNames, (std::vector<std::string>{"pack/", "pack/a.txt"}));
    EXPECT_EQ(result.entries, 2);
    EXPECT_FALSE(fs::exists(destination + ".quorvel-partial"));
}

TEST_F(ArchiveCreationTest, RefusalsBeforeAnythingIsWritten) {
    const auto a = file("a.txt", "a");
    const auto b = file("b.txt", "b");
    const auto folder = dir("folder");
    const auto taken = file("taken.zip", "");
    struct Row {
        const char* label;
        std::vector<std::string> sources;
        std::string destination;
        ArchiveFormat format;
        ArchiveProblem problem;
    };
    const Row rows[] = {
        {"7z", {a}, at("o.7z"), ArchiveFormat::sevenZip, ArchiveProblem::unsupportedMethod},
        {"rar", {a}, at("o.rar"), ArchiveFormat::rar, ArchiveProblem::unsupportedMethod},
        {"no sources", {}, at("o.zip"), ArchiveFormat::zip, ArchiveProblem::empty},
        {"destination exists", {a}, taken, ArchiveFormat::zip, ArchiveProblem::destinationExists},
        {"source missing", {at("gone.txt")}, at("o.zip"), ArchiveFormat::zip, ArchiveProblem::sourceMissing},
        {"gzip of two files", {a, b}, at("o.gz"), ArchiveFormat::gzip, ArchiveProblem::gzipNeedsOneFile},
        {"gzip of a folder", {folder}, at("o.gz"), ArchiveFormat::gzip, ArchiveProblem::gzipNeedsOneFile},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(problemOf([&] { create(row.sources, row.destination, row.format); }), row.problem) << row.label;
        if (row.destination != taken) {
            EXPECT_FALSE(fs::exists(row.destination)) << row.label;
        }
        EXPECT_FALSE(fs::exists(row.destination + ".quorvel-partial")) << row.label;
    }
}

TEST_F(ArchiveCreationTest, OnlyLinksLeaveNothingToArchive) {
    fs::create_symlink(at("nowhere"), at("dangling"));
    EXPECT_EQ(problemOf([&] { create({at("dangling")}, at("o.tar"), ArchiveFormat::tar); }), ArchiveProblem::empty);
}

TEST_F(ArchiveCreationTest, EmptyFolderGivesOneFolderEntry) {
    const auto result = create({dir("empty")}, at("o.zip"), ArchiveFormat::zip);
    EXPECT_EQ(result.entries, 1);
    EXPECT_EQ(result.bytesIn, 0);
    auto archive = zip::decodeZip(read(at("o.zip")));
    ASSERT_EQ(archive.entries().size(), 1U);
    EXPECT_EQ(archive.entries()[0].name(), "empty/");
}

TEST_F(ArchiveCreationTest, GzipOfOneFileIsOneMemberWithNamedProgress) {
    const std::string content(3000000, 'q');
    const auto source = file("big.log", content);
    const auto result = create({source}, at("big.log.gz"), ArchiveFormat::gzip);
    const auto bytes = read(at("big.log.gz"));
    EXPECT_EQ(result.bytesOut, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(result.bytesIn, 3000000);
    const auto plain = zip::gzipDecode(bytes);
    EXPECT_EQ(plain.size(), content.size());
    ASSERT_GE(reports.size(), 4U);
    EXPECT_EQ(reports[0].current, "big.log");
    EXPECT_EQ(reports[0].bytesDone, 1048576);
    EXPECT_EQ(reports.back().entriesDone, 1);
    EXPECT_EQ(reports.back().bytesDone, 3000000);
    EXPECT_EQ(reports.back().current, std::nullopt);
}

TEST_F(ArchiveCreationTest, ProgressCountsBytesAndEntries) {
    const auto folder = dir("p");
    file("p/a.txt", "12345");
    create({folder}, at("o.tar"), ArchiveFormat::tar);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (ArchiveProgress{5, 5, 2, 2, std::nullopt}));
    EXPECT_EQ(reports[reports.size() - 2].current, "p/a.txt");
}

TEST_F(ArchiveCreationTest, CancelledRunLeavesNothing) {
    const auto folder = dir("p");
    file("p/a.txt", std::string(3000000, 'a'));
    file("p/b.txt", "b");
    for (const auto format : {ArchiveFormat::zip, ArchiveFormat::tarGz, ArchiveFormat::gzip}) {
        ArchiveCancelToken cancelToken;
        const auto destination = at("out-" + std::string(archiveFormatName(format)));
        const std::vector<std::string> sources = format == ArchiveFormat::gzip ? std::vector{at("p/a.txt")}
                                                                               : std::vector{folder};
        EXPECT_THROW(ArchiveCreator().create(sources, destination, format, CompressionLevel::fast, cancelToken,
                                             [&](const ArchiveProgress&) { cancelToken.cancel(); }),
                     ArchiveCancelled)
            << archiveFormatName(format);
        EXPECT_FALSE(fs::exists(destination));
        EXPECT_FALSE(fs::exists(destination + ".quorvel-partial"));
    }
}

TEST_F(ArchiveCreationTest, DestinationAppearingDuringTheRunIsLeftAlone) {
    const auto source = file("a.txt", "abc");
    const auto destination = at("o.zip");
    try {
        ArchiveCreator().create({source}, destination, ArchiveFormat::zip, CompressionLevel::fast, token,
                                [&](const ArchiveProgress&) {
                                    if (!fs::exists(destination)) {
                                        std::ofstream(destination) << "theirs";
                                    }
                                });
        FAIL() << "no failure";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::destinationExists);
        EXPECT_EQ(failure.path(), destination);
    }
    const auto kept = read(destination);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "theirs");
    EXPECT_FALSE(fs::exists(destination + ".quorvel-partial"));
}

// Checks what we write against the system's own tools; skipped where a tool is missing.
class ArchiveCreationToolsTest : public ArchiveCreationTest {
protected:
    static bool have(const std::string& tool) {
        return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
    }
    static int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

    std::string makeTree() {
        const auto folder = dir("tree");
        file("tree/readme.txt", std::string(200000, 'r'));
        file("tree/r\xc3\xa9sum\xc3\xa9 folder/" + std::string(120, 'n') + ".txt", "long name");
        file("tree/photo.jpg", "jpeg bytes");
        file("tree/empty.bin", "");
        dir("tree/empty dir");
        return folder;
    }
};

TEST_F(ArchiveCreationToolsTest, ZipPassesUnzipAnd7z) {
    const auto folder = makeTree();
    for (const auto level : {CompressionLevel::fast, CompressionLevel::maximum}) {
        const auto destination = at(std::string("o-") + std::string(compressionLevelName(level)) + ".zip");
        create({folder, file("solo.txt", "solo")}, destination, ArchiveFormat::zip, level);
        if (have("unzip")) {
            EXPECT_EQ(run("unzip -t '" + destination + "'"), 0);
        } else {
            GTEST_LOG_(INFO) << "unzip missing: check skipped";
        }
        if (have("7z")) {
            EXPECT_EQ(run("7z t '" + destination + "'"), 0);
        } else {
            GTEST_LOG_(INFO) << "7z missing: check skipped";
        }
    }
}

TEST_F(ArchiveCreationToolsTest, TarGzListsAndExtractsWithTar) {
    if (!have("tar")) {
        GTEST_SKIP() << "tar missing";
    }
    const auto folder = makeTree();
    const auto destination = at("o.tar.gz");
    create({folder}, destination, ArchiveFormat::tarGz);
    EXPECT_EQ(run("tar -tzf '" + destination + "'"), 0);
    const auto out = dir("unpacked");
    ASSERT_EQ(run("tar -xzf '" + destination + "' -C '" + out + "'"), 0);
    const auto longName = out + "/tree/r\xc3\xa9sum\xc3\xa9 folder/" + std::string(120, 'n') + ".txt";
    const auto bytes = read(longName);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "long name");
    EXPECT_EQ(read(out + "/tree/readme.txt").size(), 200000U);
    EXPECT_TRUE(fs::is_directory(out + "/tree/empty dir"));
}

}  // namespace
}  // namespace quorvel::archive
