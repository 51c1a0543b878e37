#include "features/archive/data/services/file_archiver.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "features/archive/data/services/archive_test_support.h"

namespace quorvel::archive {
namespace {

using testing::Bytes;
using testing::TarHeader;
using testing::ZipSpec;
using testing::bytesOf;
using testing::concat;
using testing::tarEnd;
using testing::tarEntry;

constexpr std::uint32_t kUnixLink = 0xA1FF0000;  // file type 0xA000 in the upper attributes

class FileArchiverTest : public ::testing::Test {
protected:
    std::string put(const std::string& name, const Bytes& bytes) {
        testing::writeFile(folder_.path() / name, bytes);
        return folder_ / name;
    }

    // The failure of an extraction into "out", which must leave nothing behind.
    ArchiveFailure extractFailure(const std::string& archive, const FileArchiver& archiver = FileArchiver(),
                                  std::optional<std::set<std::string>> only = std::nullopt) {
        ArchiveCancelToken token;
        try {
            archiver.extract(archive, folder_ / "out", token, std::nullopt, false, {}, only);
        } catch (const ArchiveFailure& failure) {
            EXPECT_EQ(leftovers(), std::vector<std::string>{}) << failure.what();
            return failure;
        }
        ADD_FAILURE() << "extracted " << archive;
        return ArchiveFailure(ArchiveProblem::empty);
    }

    // Anything in the folder besides the archives the test wrote.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("in", 0) != 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    testing::TempFolder folder_;
};

TEST_F(FileArchiverTest, ExtractsZipWithNamesCleanedAndLinksSkipped) {
    const std::string archive = put("in.zip", testing::zipOf({
                                                  {"docs\\report.pdf", bytesOf("pdf"), 8},
                                                  {"what?.txt", bytesOf("q")},
                                                  {"Report.pdf", bytesOf("1")},
                                                  {"report.pdf", bytesOf("2"), 8},
                                                  {"folder/", {}},
                                                  {"link", bytesOf("target"), 0, 0, kUnixLink, 0x031E},
                                              }));
    ArchiveCancelToken token;
    std::vector<ArchiveProgress> progress;
    const ExtractResult result = FileArchiver().extract(archive, folder_ / "out", token, std::nullopt, false,
                                                        [&](const ArchiveProgress& p) { progress.push_back(p); });
    EXPECT_EQ(result.path, folder_ / "out");
    EXPECT_EQ(result.entries, 5);
    EXPECT_EQ(result.bytes, 6);
    EXPECT_EQ(result.skipped, std::vector<std::string>{"link"});
    testing::TempFolder check;
    std::vector<std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path() / "out")) {
        tree.push_back(std::filesystem::relative(entry.path(), folder_.path() / "out").generic_string());
    }
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(tree, (std::vector<std::string>{"Report.pdf", "docs", "docs/report.pdf", "folder", "report (2).pdf",
                                              "what_.txt"}));
    EXPECT_EQ(testing::readFile(folder_.path() / "out/report (2).pdf"), bytesOf("2"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().entriesTotal, 6);
    EXPECT_EQ(progress.back().current, "report.pdf");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out"});
}

TEST_F(FileArchiverTest, ZipRefusalsLeaveNothing) {
    struct Row {
        const char* name;
        std::vector<ZipSpec> entries;
        ArchiveProblem problem;
        std::optional<std::string> path;
    };
    ZipSpec encrypted{"secret.txt", bytesOf("x")};
    encrypted.flags = 1;
    ZipSpec badCrc{"crc.txt", bytesOf("abc")};
    badCrc.crc = 1;
    ZipSpec longer{"long.txt", bytesOf("abcd"), 8};
    longer.uncompressedSize = 3;
    ZipSpec shorter{"short.txt", bytesOf("abcd"), 8};
    shorter.uncompressedSize = 5;
    ZipSpec badLocal{"b.txt", bytesOf("b")};
    badLocal.badLocalSignature = true;
    const std::vector<Row> rows = {
        {"parent path", {{"ok.txt", bytesOf("a")}, {"../evil.txt", bytesOf("x")}}, ArchiveProblem::unsafePath, "../evil.txt"},
        {"absolute", {{"/etc/passwd", bytesOf("x")}}, ArchiveProblem::unsafePath, "/etc/passwd"},
        {"drive letter", {{"C:boot.ini", bytesOf("x")}}, ArchiveProblem::unsafePath, "C:boot.ini"},
        {"backslash parent", {{"a\\..\\b", bytesOf("x")}}, ArchiveProblem::unsafePath, "a\\..\\b"},
        {"encrypted", {encrypted}, ArchiveProblem::encrypted, "secret.txt"},
        {"method 12", {{"m.txt", bytesOf("x"), 12}}, ArchiveProblem::unsupportedMethod, "m.txt"},
        {"wrong crc", {badCrc}, ArchiveProblem::checksumMismatch, "crc.txt"},
        {"inflates beyond its size", {longer}, ArchiveProblem::tooLarge, "long.txt"},
        {"inflates short of its size", {shorter}, ArchiveProblem::corrupt, "short.txt"},
        {"damaged local header", {{"a.txt", bytesOf("a")}, badLocal}, ArchiveProblem::corrupt, "b.txt"},
    };
    for (const auto& row : rows) {
        const std::string archive = put("in.zip", testing::zipOf(row.entries));
        const ArchiveFailure failure = extractFailure(archive);
        EXPECT_EQ(failure.problem(), row.problem) << row.name;
        EXPECT_EQ(failure.path(), row.path) << row.name;
    }
}

TEST_F(FileArchiverTest, ZipFolderWithOtherMethodIsFineAndSelectionSkipsEncrypted) {
    ZipSpec encrypted{"secret.txt", bytesOf("x")};
    encrypted.flags = 1;
    const std::string archive =
        put("in.zip", testing::zipOf({{"dir/", {}, 12}, encrypted, {"dir/a.txt", bytesOf("a")}}));
    ArchiveCancelToken token;
    const auto result =
        FileArchiver().extract(archive, folder_ / "out", token, std::nullopt, false, {}, std::set<std::string>{"dir"});
    EXPECT_EQ(result.entries, 2);
    std::filesystem::remove_all(folder_.path() / "out");
    EXPECT_EQ(extractFailure(archive, FileArchiver(), std::set<std::string>{"./"}).problem(), ArchiveProblem::empty);
}

TEST_F(FileArchiverTest, ZipDirectoryDamage) {
    EXPECT_EQ(extractFailure(put("in.zip", Bytes(21, 0))).problem(), ArchiveProblem::corrupt);
    EXPECT_EQ(extractFailure(put("in.zip", Bytes(70000, 0))).problem(), ArchiveProblem::corrupt);
    // The longest comment still lets the end record be found.
    const std::string comment(65535, 'c');
    const std::string archive = put("in.zip", testing::zipOf({{"a.txt", bytesOf("a")}}, comment));
    EXPECT_EQ(FileArchiver().list(archive).entries.size(), 1u);
    // No entries: an empty folder.
    ArchiveCancelToken token;
    const std::string empty = put("in-empty.zip", testing::zipOf({}));
    EXPECT_EQ(FileArchiver().extract(empty, folder_ / "out", token).entries, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "out"));
}

TEST_F(FileArchiverTest, ZipEntryCountAgainstViewerLimits) {
    std::vector<ZipSpec> many(50001, ZipSpec{"f", {}});
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].name = "f" + std::to_string(i);
    }
    const std::string archive = put("in.zip", testing::zipOf(many));
    EXPECT_EQ(extractFailure(archive, FileArchiver(ArchiveLimits::viewer())).problem(), ArchiveProblem::tooManyEntries);
    try {
        FileArchiver(ArchiveLimits::viewer()).list(archive);
        ADD_FAILURE() << "listed";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::tooManyEntries);
    }
}

TEST_F(FileArchiverTest, ZipListingFlagsEntries) {
    ZipSpec encrypted{"secret.txt", bytesOf("xyz")};
    encrypted.flags = 1;
    const std::string archive = put("in.zip", testing::zipOf({{"dir/", {}},
                                                              {"link", bytesOf("target"), 0, 0, kUnixLink, 0x031E},
                                                              encrypted,
                                                              {"m.txt", bytesOf("x"), 12},
                                                              {"./a.txt", bytesOf("hello"), 8}}));
    const ArchiveListing listing = FileArchiver().list(archive);
    ASSERT_EQ(listing.entries.size(), 5u);
    EXPECT_EQ(listing.entries[0].path, "dir");
    EXPECT_TRUE(listing.entries[0].isDirectory);
    EXPECT_EQ(listing.entries[0].compressedSize, 0);
    EXPECT_TRUE(listing.entries[1].isLink);
    EXPECT_EQ(listing.entries[1].size, 6);
    EXPECT_TRUE(listing.entries[2].encrypted);
    EXPECT_TRUE(listing.entries[3].unsupportedMethod);
    EXPECT_EQ(listing.entries[4].path, "a.txt");
    EXPECT_EQ(listing.expandedBytes(), 9);
    EXPECT_EQ(listing.fileCount(), 3);
    EXPECT_TRUE(listing.hasEncrypted());
    EXPECT_EQ(listing.problem, std::nullopt);

    const std::string unsafe = put("in-unsafe.zip", testing::zipOf({{"../x.txt", bytesOf("x")}, {"ok", {}}}));
    const ArchiveListing unsafeListing = FileArchiver().list(unsafe);
    EXPECT_EQ(unsafeListing.entries.size(), 2u);
    EXPECT_TRUE(unsafeListing.entries[0].unsafe);
    EXPECT_EQ(unsafeListing.problem, ArchiveProblem::unsafePath);
}

TEST_F(FileArchiverTest, ZipLegacyNamesAndDosTimes) {
    ZipSpec flagged{std::string("bad\xff.txt"), bytesOf("a")};
    flagged.flags = 0x0800;
    const std::string archive = put("in.zip", testing::zipOf({flagged, {std::string("\x82t\x82.txt"), bytesOf("b")}}));
    const ArchiveListing listing = FileArchiver().list(archive);
    EXPECT_EQ(listing.entries[0].path, "bad\uFFFD.txt");
    EXPECT_EQ(listing.entries[1].path, "\u00e9t\u00e9.txt");  // code page 437
    std::tm fields{};
    fields.tm_year = 80;
    fields.tm_mon = 0;
    fields.tm_mday = 1;
    fields.tm_isdst = -1;
    EXPECT_EQ(listing.entries[0].modified, std::chrono::system_clock::from_time_t(std::mktime(&fields)));
}

TEST_F(FileArchiverTest, TarAndTarGzExtraction) {
    const Bytes tar = concat({tarEntry(TarHeader("docs/a.txt"), bytesOf("alpha")),
                              tarEntry(TarHeader("sym", 0, '2'), {}), tarEnd()});
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, Bytes>>{{"in.tar", tar},
                                                                               {"in.tar.gz", testing::gzipOf(tar)}}) {
        const std::string archive = put(name, bytes);
        ArchiveCancelToken token;
        std::vector<ArchiveProgress> progress;
        const auto result = FileArchiver().extract(archive, folder_ / "out", token, std::nullopt, false,
                                                   [&](const ArchiveProgress& p) { progress.push_back(p); });
        EXPECT_EQ(result.entries, 2) << name;
        EXPECT_EQ(result.skipped, std::vector<std::string>{"sym"}) << name;
        EXPECT_EQ(testing::readFile(folder_.path() / "out/docs/a.txt"), bytesOf("alpha")) << name;
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().bytesDone, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(progress.back().current, "sym");
        std::filesystem::remove_all(folder_.path() / "out");
        std::filesystem::remove(archive);
    }
}

TEST_F(FileArchiverTest, TarEndings) {
    const Bytes entry = tarEntry(TarHeader("a.txt"), Bytes(700, 'a'));
    struct Row {
        const char* name;
        Bytes bytes;
        bool ok;
    };
    const std::vector<Row> rows = {
        {"inside the data", Bytes(entry.begin(), entry.begin() + 800), false},
        {"inside a header", Bytes(entry.begin(), entry.begin() + 300), false},
        {"inside the padding", Bytes(entry.begin(), entry.begin() + 1300), true},
        {"after the padding", entry, true},
    };
    for (const auto& row : rows) {
        const std::string archive = put("in.tar", row.bytes);
        ArchiveCancelToken token;
        if (row.ok) {
            EXPECT_NO_THROW(FileArchiver().extract(archive, folder_ / "out", token)) << row.name;
            std::filesystem::remove_all(folder_.path() / "out");
        } else {
            EXPECT_EQ(extractFailure(archive).problem(), ArchiveProblem::corrupt) << row.name;
        }
    }
}

TEST_F(FileArchiverTest, TarUnsafeEntryRemovesThePartialFolder) {
    const std::string archive =
        put("in.tar", concat({tarEntry(TarHeader("ok.txt"), bytesOf("x")), tarEntry(TarHeader("../evil.txt"), bytesOf("e")), tarEnd()}));
    const ArchiveFailure failure = extractFailure(archive);
    EXPECT_EQ(failure.problem(), ArchiveProblem::unsafePath);
    EXPECT_EQ(failure.path(), "../evil.txt");
    EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "evil.txt"));
}

TEST_F(FileArchiverTest, MalformedGzipIsCorruptWithTheArchivePath) {
    Bytes gz = testing::gzipOf(Bytes(5000, 'z'));
    gz[gz.size() / 2] ^= 0xFF;
    gz[12] ^= 0xFF;
    const std::string archive = put("in.gz", gz);
    const ArchiveFailure failure = extractFailure(archive);
    EXPECT_EQ(failure.problem(), ArchiveProblem::corrupt);
    EXPECT_EQ(failure.path(), archive);
    EXPECT_TRUE(failure.detail().has_value());
}

TEST_F(FileArchiverTest, GzExtractionAndLimits) {
    const std::string archive = put("in-report.pdf.gz", testing::gzipOf(bytesOf("pdf bytes")));
    ArchiveCancelToken token;
    const auto result = FileArchiver().extract(archive, folder_ / "out.pdf", token);
    EXPECT_EQ(result.entries, 1);
    EXPECT_EQ(testing::readFile(folder_.path() / "out.pdf"), bytesOf("pdf bytes"));

    const ArchiveListing listing = FileArchiver().list(archive);
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.entries[0].path, "in-report.pdf");
    EXPECT_EQ(listing.entries[0].size, 9);
    EXPECT_EQ(listing.entries[0].compressedSize, listing.archiveBytes);
    EXPECT_TRUE(listing.entries[0].modified.has_value());

    ArchiveLimits noEntries;
    noEntries.maxEntries = 0;
    std::filesystem::remove(folder_.path() / "out.pdf");
    try {
        FileArchiver(noEntries).extract(archive, folder_ / "out", token);
        ADD_FAILURE();
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::tooManyEntries);
    }
    const std::string emptyGz = put("in-empty.gz", testing::gzipOf({}));
    EXPECT_EQ(FileArchiver(noEntries).extract(emptyGz, folder_ / "out", token).bytes, 0);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out"});
}

TEST_F(FileArchiverTest, GzListingStopsCountingAtTheLimit) {
    ArchiveLimits limits;
    limits.maxExpandedBytes = 100000;
    const std::string archive = put("in.gz", testing::gzipOf(Bytes(3000000, 0)));
    const ArchiveListing listing = FileArchiver(limits).list(archive);
    EXPECT_TRUE(listing.expandedIsLowerBound);
    EXPECT_EQ(listing.problem, ArchiveProblem::tooLarge);
    EXPECT_GT(listing.entries[0].size, limits.maxExpandedBytes);
    EXPECT_LT(listing.entries[0].size, 3000000);
}

TEST_F(FileArchiverTest, GzipBombIsRefusedByRatio) {
    ArchiveLimits limits;
    limits.ratioFloorBytes = 1000000;
    limits.maxRatio = 100;
    const std::string archive = put("in.gz", testing::gzipOf(Bytes(20000000, 0)));
    EXPECT_EQ(extractFailure(archive, FileArchiver(limits)).problem(), ArchiveProblem::unsafeRatio);
}

TEST_F(FileArchiverTest, TarListings) {
    const Bytes tar = concat({tarEntry(TarHeader("a.txt"), bytesOf("abc")), tarEntry(TarHeader("b.txt"), Bytes(900, 1))});
    const Bytes cut(tar.begin(), tar.begin() + 1600);  // inside the second entry's data
    const ArchiveListing plain = FileArchiver().list(put("in.tar", cut));
    ASSERT_EQ(plain.entries.size(), 2u);
    EXPECT_EQ(plain.entries[0].compressedSize, 3);
    const ArchiveListing gz = FileArchiver().list(put("in.tgz", testing::gzipOf(tar)));
    EXPECT_EQ(gz.entries[0].compressedSize, std::nullopt);
    EXPECT_EQ(gz.format, ArchiveFormat::tarGz);
}

TEST_F(FileArchiverTest, SourceFormatAndDestinationChecks) {
    ArchiveCancelToken token;
    const auto problemOf = [&](const std::string& archive, const std::string& into) {
        try {
            FileArchiver().extract(archive, into, token);
        } catch (const ArchiveFailure& failure) {
            return failure.problem();
        }
        return ArchiveProblem::empty;
    };
    EXPECT_EQ(problemOf(put("in.txt", bytesOf("x")), folder_ / "out"), ArchiveProblem::corrupt);
    EXPECT_EQ(problemOf(folder_ / "missing.zip", folder_ / "out"), ArchiveProblem::sourceMissing);
    std::filesystem::create_directory(folder_.path() / "in-dir.zip");
    EXPECT_EQ(problemOf(folder_ / "in-dir.zip", folder_ / "out"), ArchiveProblem::sourceMissing);
    const std::string archive = put("in.zip", testing::zipOf({{"a", bytesOf("a")}}));
    std::filesystem::create_symlink(folder_.path() / "nowhere", folder_.path() / "in-taken");
    EXPECT_EQ(problemOf(archive, folder_ / "in-taken"), ArchiveProblem::destinationExists);
}

TEST_F(FileArchiverTest, CancelledRunLeavesNothing) {
    const std::string archive = put("in.tar", concat({tarEntry(TarHeader("a"), Bytes(3000000, 1)), tarEnd()}));
    ArchiveCancelToken token;
    int reports = 0;
    EXPECT_THROW(FileArchiver().extract(archive, folder_ / "out", token, std::nullopt, false,
                                        [&](const ArchiveProgress&) {
                                            if (++reports == 1) {
                                                token.cancel();
                                            }
                                        }),
                 ArchiveCancelled);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(FileArchiverTest, DestinationTakenDuringTheRunIsLeftAlone) {
    const std::string archive = put("in.zip", testing::zipOf({{"a", Bytes(10, 1)}}));
    ArchiveCancelToken token;
    try {
        FileArchiver().extract(archive, folder_ / "out", token, std::nullopt, false, [&](const ArchiveProgress&) {
            std::filesystem::create_directory(folder_.path() / "out");
        });
        ADD_FAILURE();
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::destinationExists);
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out"});
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path() / "out"));
}

TEST_F(FileArchiverTest, MarksTheExtractedPath) {
    const std::string archive = put("in.zip", testing::zipOf({{"a", bytesOf("a")}}));
    std::vector<std::string> marked;
    const FileArchiver archiver(ArchiveLimits::defaults(), [&](const std::string& source, bool every,
                                                               const std::string& created) {
        marked = {source, every ? "every" : "programs", created};
    });
    ArchiveCancelToken token;
    archiver.extract(archive, folder_ / "out", token, std::nullopt, true);
    EXPECT_EQ(marked, (std::vector<std::string>{archive, "every", folder_ / "out"}));
}

}  // namespace
}  // namespace quorvel::archive
