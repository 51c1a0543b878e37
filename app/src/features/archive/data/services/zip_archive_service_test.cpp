#include "features/archive/data/services/zip_archive_service.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/zip_archive.h"
#include "zip/zip_test_support.h"
#include "zip/zip_writer.h"

namespace quorvel::archive {
namespace {

using Bytes = std::vector<std::uint8_t>;
using zip::testing::bytesOf;
using zip::testing::RawArchive;
using zip::testing::RawEntry;

const ZipArchiveService kService;

constexpr char kUnreadable[] = "The ZIP is damaged, unsupported, or requires a different password.";

template <class Body>
std::string refusal(Body&& body) {
    try {
        body();
    } catch (const ZipArchiveException& e) {
        return e.message();
    }
    return "accepted";
}

RawEntry storedEntry(std::string name, std::string_view text) {
    RawEntry e;
    e.name = std::move(name);
    e.data = bytesOf(text);
    return e;
}

Bytes archiveOf(std::vector<RawEntry> entries) {
    RawArchive raw;
    raw.entries = std::move(entries);
    return zip::testing::buildZip(raw);
}

std::vector<std::string> pathsOf(const std::vector<ExtractedZipFile>& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) {
        paths.push_back(file.path);
    }
    return paths;
}

TEST(ZipArchiveServiceTest, CreatedArchivesExtractUnderSafeUniqueNames) {
    const std::vector<ZipSourceFile> files = {
        {"a.txt", bytesOf("one")},
        {"A.TXT", bytesOf("two")},
        {"a.txt", bytesOf("three")},
        {".env", bytesOf("KEY=1")},
        {".env", bytesOf("KEY=2")},
        {"archive.tar.gz", zip::testing::noise(3000)},
        {"archive.tar.gz", zip::testing::noise(3000, 2)},
        {"folder\\sub\\file.txt", zip::testing::prose(50000)},
    };
    const Bytes bytes = kService.create(files);
    const std::vector<ExtractedZipFile> extracted = kService.extract(bytes);
    EXPECT_EQ(pathsOf(extracted), (std::vector<std::string>{"a.txt", "A (2).TXT", "a (3).txt", ".env", ".env (2)",
                                                            "archive.tar.gz", "archive.tar (2).gz",
                                                            "folder/sub/file.txt"}));
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(extracted[i].bytes, files[i].bytes) << extracted[i].path;
    }
    const ZipInspection inspection = kService.inspect(bytes);
    ASSERT_EQ(inspection.entries.size(), files.size());
    EXPECT_EQ(inspection.entries[7], (ZipEntryInfo{"folder/sub/file.txt", 50000}));
    EXPECT_EQ(inspection.totalBytes, 3 + 3 + 5 + 5 + 5 + 3000 + 3000 + 50000u);
}

TEST(ZipArchiveServiceTest, CreateRefusals) {
    EXPECT_EQ(refusal([] { kService.create({}); }), "Add at least one file to create a ZIP.");
    std::vector<ZipSourceFile> many(10001, ZipSourceFile{"/not/even/looked/at", {}});
    EXPECT_EQ(refusal([&] { kService.create(many); }), "This ZIP contains too many files.");
    many.pop_back();
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].name = "f" + std::to_string(i);
    }
    EXPECT_EQ(kService.inspect(kService.create(many)).entries.size(), 10000u);
    EXPECT_EQ(refusal([] { kService.create({{"/etc/passwd", {}}}); }), "The archive contains an unsafe path.");
    EXPECT_EQ(refusal([] { kService.create({{"a/../b", {}}}); }),
              "The archive contains a path traversal entry and was blocked.");
}

TEST(ZipArchiveServiceTest, BytesThatAreNoArchive) {
    struct Case {
        const char* label;
        Bytes bytes;
        std::string message;
    };
    Bytes damaged = bytesOf("PK\x03\x04 and then nothing that makes sense");
    const std::vector<Case> cases = {
        {"empty", {}, "The selected ZIP is empty."},
        {"text", bytesOf("hello world"), "The selected file is not a valid ZIP."},
        {"central header first", bytesOf("PK\x01\x02xxxxxxxxxxxxxxxxxxxxxx"), "The selected file is not a valid ZIP."},
        {"damaged", damaged, kUnreadable},
        {"empty archive", zip::testing::endRecord(0, 0, 0, ""), "This ZIP does not contain any files."},
        {"only folders", archiveOf({storedEntry("a/", ""), storedEntry("a/b/", "")}),
         "This ZIP does not contain any files."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(refusal([&] { kService.inspect(c.bytes); }), c.message);
        EXPECT_EQ(refusal([&] { kService.extract(c.bytes); }), c.message);
    }
    EXPECT_EQ(refusal([] { kService.inspect(std::shared_ptr<const Bytes>()); }), "The selected ZIP is empty.");
}

TEST(ZipArchiveServiceTest, InspectionChecksInOrder) {
    RawEntry link = storedEntry("/etc/passwd", "target");
    link.versionMadeBy = 0x0314;
    link.externalAttributes = 0120777u << 16;
    RawEntry big = storedEntry("big.bin", "x");
    big.size = 0xC0000000u;
    RawEntry big2 = big;
    big2.name = "big2.bin";
    struct Case {
        const char* label;
        Bytes bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"symbolic link before its path", archiveOf({storedEntry("ok.txt", "x"), link}),
         "Symbolic links are not extracted for security reasons."},
        {"unsafe name", archiveOf({storedEntry("a/.../b", "x")}), "The archive contains an unsafe name."},
        {"sizes past 2 GiB", archiveOf({big, big2}), "The archive expands beyond the 2 GB safety limit."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(refusal([&] { kService.inspect(c.bytes); }), c.message);
    }
}

TEST(ZipArchiveServiceTest, EntryCountIsCheckedBeforeAnyName) {
    zip::ZipArchive archive;
    zip::ZipEntryOptions stored;
    stored.compress = false;
    for (int i = 0; i < 9999; ++i) {
        archive.addFile(zip::ZipEntry("f" + std::to_string(i), Bytes(), stored));
    }
    // Folders count too.
    archive.addFile(zip::ZipEntry("dir/", Bytes()));
    EXPECT_EQ(kService.inspect(zip::encodeZip(archive)).entries.size(), 9999u);
    archive.addFile(zip::ZipEntry("/unsafe", Bytes(), stored));
    EXPECT_EQ(refusal([&] { kService.inspect(zip::encodeZip(archive)); }),
              "This archive has more than 10,000 entries and was blocked.");
}

TEST(ZipArchiveServiceTest, RatioAgainstTheArchiveSize) {
    const auto archiveDeclaring = [](std::uint64_t size) {
        RawEntry e = storedEntry("claims.bin", "x");
        e.size = size;
        RawArchive raw;
        raw.entries = {e};
        raw.comment = std::string(1000 - zip::testing::buildZip(raw).size(), ' ');
        Bytes bytes = zip::testing::buildZip(raw);
        EXPECT_EQ(bytes.size(), 1000u);
        return bytes;
    };
    EXPECT_EQ(kService.inspect(archiveDeclaring(1000000)).totalBytes, 1000000u);
    EXPECT_EQ(refusal([&] { kService.inspect(archiveDeclaring(1000001)); }),
              "The archive has an unsafe compression ratio and was blocked.");
}

TEST(ZipArchiveServiceTest, DuplicatePathsAreListedAsTheyAreAndExtractedUnique) {
    const Bytes bytes = archiveOf({storedEntry("Docs\\Read.me", "1"), storedEntry("docs/read.me", "2")});
    const ZipInspection inspection = kService.inspect(bytes);
    EXPECT_EQ(inspection.entries[0].path, "Docs/Read.me");
    EXPECT_EQ(inspection.entries[1].path, "docs/read.me");
    EXPECT_EQ(pathsOf(kService.extract(bytes)), (std::vector<std::string>{"Docs/Read.me", "docs/read (2).me"}));
}

TEST(ZipArchiveServiceTest, Passwords) {
    const std::vector<ZipSourceFile> files = {{"secret.txt", zip::testing::prose(5000)}, {"tiny", bytesOf("t")}};
    const Bytes locked = kService.create(files, std::string("  pw  "));
    // Blank means none: names and sizes still read, the content does not.
    EXPECT_EQ(kService.inspect(locked, std::string("   ")).totalBytes, 5001u);
    EXPECT_EQ(refusal([&] { kService.extract(locked, std::string("   ")); }), kUnreadable);
    EXPECT_EQ(refusal([&] { kService.inspect(locked, std::string("wrong")); }), kUnreadable);
    const auto extracted = kService.extract(locked, std::string("pw"));
    ASSERT_EQ(extracted.size(), 2u);
    EXPECT_EQ(extracted[0].bytes, files[0].bytes);

    zip::ZipDecodeOptions options;
    options.password = "pw";
    const zip::ZipArchive archive = zip::decodeZip(locked, options);
    EXPECT_TRUE(archive.entries()[0].isEncrypted());
    // A blank password creates a plain archive.
    EXPECT_FALSE(zip::decodeZip(kService.create(files, std::string(" "))).entries()[0].isEncrypted());
}

TEST(ZipArchiveServiceTest, DamagedContentFailsOnlyOnExtraction) {
    RawEntry bad = storedEntry("bad.txt", "content");
    bad.crc = 1;
    const Bytes bytes = archiveOf({storedEntry("good.txt", "fine"), bad});
    EXPECT_EQ(kService.inspect(bytes).entries.size(), 2u);
    EXPECT_EQ(refusal([&] { kService.extract(bytes); }), kUnreadable);
}

}  // namespace
}  // namespace quorvel::archive
