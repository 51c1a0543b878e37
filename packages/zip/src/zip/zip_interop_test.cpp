// Archives written by other tools open in ours with the same bytes, and ours pass their tests.
// Each test skips when its tool is not installed.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/errors.h"
#include "zip/zip_archive.h"
#include "zip/zip_test_support.h"
#include "zip/zip_writer.h"

namespace quorvel::zip {
namespace {

using testing::bytesOf;
using testing::readFile;
using testing::run;
using testing::TempDir;
using testing::writeFile;

using Files = std::map<std::string, Bytes>;

bool havePython() { return run(testing::python() + " -c 'import zipfile'").exitCode == 0; }

// A small tree: text, noise, an empty file, a nested folder and a non-ASCII name.
Files sampleFiles() {
    return {
        {"prose.txt", testing::prose(70000, 21)},
        {"noise.bin", testing::noise(40000, 22)},
        {"empty.txt", {}},
        {"nested/deeper/note.md", bytesOf("# note\n")},
        {"grüße.txt", bytesOf("non-ASCII name\n")},
    };
}

void writeTree(const TempDir& dir, const std::string& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = dir.path() / folder / name;
        std::filesystem::create_directories(path.parent_path());
        writeFile(path.string(), bytes);
    }
}

// Every file of the tree is in the archive with the same bytes (folders are skipped).
void expectFiles(ZipArchive& archive, const Files& files) {
    std::size_t seen = 0;
    for (ZipEntry& entry : archive) {
        if (entry.isDirectory()) {
            continue;
        }
        ++seen;
        const auto it = files.find(entry.name());
        ASSERT_NE(it, files.end()) << entry.name();
        EXPECT_EQ(entry.content(), it->second) << entry.name();
    }
    EXPECT_EQ(seen, files.size());
}

ZipArchive ourArchive(const Files& files) {
    ZipArchive archive;
    archive.addFile(ZipEntry::string("mimetype", "application/x-quorvel-test"));
    archive.addFile(ZipEntry("folder/", Bytes()));
    for (const auto& [name, bytes] : files) {
        archive.addFile(ZipEntry(name, bytes));
    }
    archive.setComment("written by quorvel");
    return archive;
}

ZipDecodeOptions password(std::string text) {
    ZipDecodeOptions options;
    options.password = std::move(text);
    return options;
}

TEST(ZipInteropTest, InfoZipArchivesOpen) {
    if (!testing::haveTool("zip")) {
        GTEST_SKIP() << "zip is not installed";
    }
    TempDir dir;
    const Files files = sampleFiles();
    writeTree(dir, "tree", files);
    const std::string cd = "cd '" + dir.path().string() + "/tree' && ";
    struct Case {
        const char* options;
        const char* archive;
    };
    const std::vector<Case> cases = {
        {"-X", "deflated.zip"},
        {"-0", "stored.zip"},
        {"-fz", "zip64.zip"},
        {"-9", "best.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        ASSERT_EQ(run(cd + "zip -q -r " + c.options + " ../" + c.archive + " .").exitCode, 0);
        ZipArchive archive = decodeZip(readFile(dir.file(c.archive)));
        EXPECT_TRUE(archive.notes().empty()) << archive.notes().front();
        expectFiles(archive, files);
    }
}

TEST(ZipInteropTest, InfoZipStreamWithDataDescriptorsOpensAlsoWithoutItsDirectory) {
    if (!testing::haveTool("zip")) {
        GTEST_SKIP() << "zip is not installed";
    }
    TempDir dir;
    const Bytes content = testing::prose(100000, 31);
    writeFile(dir.file("in.txt"), content);
    // Piped output is not seekable: sizes go into ZIP64 data descriptors.
    ASSERT_EQ(run("cd '" + dir.path().string() + "' && zip -q - - < in.txt | cat > stream.zip").exitCode, 0);
    Bytes bytes = readFile(dir.file("stream.zip"));
    ZipArchive archive = decodeZip(bytes);
    ASSERT_EQ(archive.entries().size(), 1u);
    EXPECT_EQ(archive.entries()[0].source()->flags & kFlagDataDescriptor, kFlagDataDescriptor);
    EXPECT_EQ(archive.entries()[0].content(), content);

    static constexpr std::uint8_t kCentral[] = {0x50, 0x4B, 0x01, 0x02};
    *std::search(bytes.begin(), bytes.end(), std::begin(kCentral), std::end(kCentral)) = 'X';
    ZipArchive recovered = decodeZip(bytes);
    EXPECT_EQ(recovered.notes(), (std::vector<std::string>{"central directory unreadable"}));
    ASSERT_EQ(recovered.entries().size(), 1u);
    EXPECT_EQ(recovered.entries()[0].content(), content);
}

TEST(ZipInteropTest, TraditionalEncryptionFromInfoZipAnd7z) {
    const bool zip = testing::haveTool("zip");
    const bool sevenZip = testing::haveTool("7z");
    if (!zip && !sevenZip) {
        GTEST_SKIP() << "neither zip nor 7z is installed";
    }
    TempDir dir;
    const Files files = {{"secret.txt", testing::prose(30000, 41)}, {"tiny.txt", bytesOf("abc")}};
    writeTree(dir, "tree", files);
    const std::string cd = "cd '" + dir.path().string() + "/tree' && ";
    // Info-ZIP keeps the password's UTF-8 bytes; 7z takes only code-page passwords here.
    std::vector<std::pair<std::string, std::string>> archives;
    if (zip) {
        ASSERT_EQ(run(cd + "zip -q -P 'pässwort' ../infozip.zip secret.txt tiny.txt").exitCode, 0);
        archives.emplace_back("infozip.zip", "pässwort");
    }
    if (sevenZip) {
        ASSERT_EQ(run(cd + "7z a -tzip -mem=ZipCrypto -p'passwort' ../7z.zip secret.txt tiny.txt").exitCode, 0);
        archives.emplace_back("7z.zip", "passwort");
    }
    for (const auto& [name, secret] : archives) {
        SCOPED_TRACE(name);
        const Bytes bytes = readFile(dir.file(name));
        ZipArchive archive = decodeZip(bytes, password(secret));
        expectFiles(archive, files);
        ZipArchive locked = decodeZip(bytes);
        EXPECT_EQ(testing::thrownText<ZipException>([&] { locked.findFile("tiny.txt")->content(); }),
                  "ZipEncryptedException: tiny.txt is encrypted");
        try {
            // Two entries: a wrong password passes both check bytes about once in 65536 times.
            decodeZip(bytes, password("wrong"));
            ADD_FAILURE() << "wrong password accepted";
        } catch (const ZipEncryptedException& e) {
            EXPECT_TRUE(e.wrongPassword());
        }
    }
}

TEST(ZipInteropTest, SevenZipAesArchivesOpen) {
    if (!testing::haveTool("7z")) {
        GTEST_SKIP() << "7z is not installed";
    }
    TempDir dir;
    const Files files = sampleFiles();
    writeTree(dir, "tree", files);
    ASSERT_EQ(run("cd '" + dir.path().string() + "/tree' && 7z a -tzip -mem=AES256 -p'key 42' ../aes.zip .").exitCode, 0);
    const Bytes bytes = readFile(dir.file("aes.zip"));
    ZipArchive archive = decodeZip(bytes, password("key 42"));
    expectFiles(archive, files);
    for (const ZipEntry& entry : archive) {
        if (!entry.isDirectory()) {
            EXPECT_EQ(entry.method(), 99) << entry.name();
        }
    }
    EXPECT_THROW(decodeZip(bytes, password("key 43")), ZipEncryptedException);
}

TEST(ZipInteropTest, SevenZipMethodsWeDoNotReadAreNamed) {
    if (!testing::haveTool("7z")) {
        GTEST_SKIP() << "7z is not installed";
    }
    TempDir dir;
    writeFile(dir.file("prose.txt"), testing::prose(50000, 51));
    struct Case {
        const char* method;
        std::string text;
    };
    for (const Case& c : {Case{"Deflate64", "ZipUnsupportedException: prose.txt: compression method 9"},
                          Case{"BZip2", "ZipUnsupportedException: prose.txt: compression method 12"}}) {
        SCOPED_TRACE(c.method);
        const std::string out = std::string(c.method) + ".zip";
        ASSERT_EQ(run("cd '" + dir.path().string() + "' && 7z a -tzip -mm=" + c.method + " " + out + " prose.txt")
                      .exitCode,
                  0);
        ZipArchive archive = decodeZip(readFile(dir.file(out)));
        EXPECT_EQ(testing::thrownText<ZipException>([&] { archive.entries()[0].content(); }), c.text);
    }
}

TEST(ZipInteropTest, PythonZip64ArchivesOpen) {
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TempDir dir;
    const Files files = sampleFiles();
    writeTree(dir, "tree", files);
    // Lowered thresholds make python write ZIP64 extra fields and end records for small data.
    const auto result = testing::runPython(dir, R"(
import os, zipfile
def add_tree(z):
    for root, _, names in os.walk('tree'):
        for name in sorted(names):
            path = os.path.join(root, name)
            z.write(path, os.path.relpath(path, 'tree'))
with zipfile.ZipFile('allow.zip', 'w', zipfile.ZIP_DEFLATED, allowZip64=True) as z:
    add_tree(z)
    with z.open('forced.txt', 'w', force_zip64=True) as f:
        f.write(b'forced ZIP64 local header\n')
with zipfile.ZipFile('lowered.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    add_tree(z)
    zipfile.ZIP64_LIMIT = 16
    zipfile.ZIP_FILECOUNT_LIMIT = 2
class Unseekable:
    def __init__(self, f): self.f = f
    def write(self, b): return self.f.write(b)
    def flush(self): self.f.flush()
with open('descriptors.zip', 'wb') as raw:
    with zipfile.ZipFile(Unseekable(raw), 'w', zipfile.ZIP_DEFLATED) as z:
        add_tree(z)
print('ok')
)");
    ASSERT_EQ(result.output, "ok\n");

    Files withForced = files;
    withForced["forced.txt"] = bytesOf("forced ZIP64 local header\n");
    ZipArchive allow = decodeZip(readFile(dir.file("allow.zip")));
    expectFiles(allow, withForced);

    const Bytes lowered = readFile(dir.file("lowered.zip"));
    ASSERT_EQ(testing::readLe32(lowered, lowered.size() - 42), 0x07064b50u);  // really ZIP64
    ZipArchive zip64 = decodeZip(lowered);
    EXPECT_TRUE(zip64.notes().empty());
    expectFiles(zip64, files);

    ZipArchive described = decodeZip(readFile(dir.file("descriptors.zip")));
    EXPECT_TRUE(described.notes().empty()) << described.notes().front();
    expectFiles(described, files);
}

TEST(ZipInteropTest, OurArchivesPassOtherTools) {
    TempDir dir;
    const Files files = sampleFiles();
    ZipArchive archive = ourArchive(files);
    writeFile(dir.file("ours.zip"), encodeZip(archive));
    bool tested = false;
    if (testing::haveTool("unzip")) {
        tested = true;
        const auto result = run("unzip -t '" + dir.file("ours.zip") + "'");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("No errors detected"), std::string::npos) << result.output;
    }
    if (testing::haveTool("7z")) {
        tested = true;
        const auto result = run("7z t '" + dir.file("ours.zip") + "'");
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }
    if (havePython()) {
        tested = true;
        writeTree(dir, "tree", files);
        const auto result = testing::runPython(dir, R"(
import os, zipfile
with zipfile.ZipFile('ours.zip') as z:
    assert z.testzip() is None
    assert z.comment == b'written by quorvel'
    assert z.infolist()[0].filename == 'mimetype' and z.infolist()[0].compress_type == 0
    for info in z.infolist():
        if info.is_dir() or info.filename == 'mimetype':
            continue
        with open(os.path.join('tree', info.filename), 'rb') as f:
            assert z.read(info) == f.read(), info.filename
print('ok')
)");
        EXPECT_EQ(result.output, "ok\n");
    }
    if (!tested) {
        GTEST_SKIP() << "no unzip, 7z or python3 to test with";
    }
}

TEST(ZipInteropTest, OurAesArchivesOpenIn7zWithThePassword) {
    if (!testing::haveTool("7z")) {
        GTEST_SKIP() << "7z is not installed";
    }
    TempDir dir;
    const Files files = sampleFiles();
    ZipArchive archive = ourArchive(files);
    ZipWriterOptions options;
    options.password = "grüne Tür 7";
    writeFile(dir.file("aes.zip"), encodeZip(archive, options));
    const std::string quoted = "'" + dir.file("aes.zip") + "'";
    const auto tested = run("7z t -p'grüne Tür 7' " + quoted);
    EXPECT_EQ(tested.exitCode, 0) << tested.output;
    EXPECT_NE(run("7z t -p'wrong' " + quoted).exitCode, 0);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const auto extracted = run("7z x -so -p'grüne Tür 7' " + quoted + " '" + name + "' 2>/dev/null");
        EXPECT_EQ(bytesOf(extracted.output), bytes);
    }
}

TEST(ZipInteropTest, OurZip64EndRecordsReadInPython) {
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TempDir dir;
    ZipArchive archive;
    ZipEntryOptions stored;
    stored.compress = false;
    for (int i = 0; i < 65536; ++i) {
        archive.addFile(ZipEntry("e" + std::to_string(i), bytesOf(std::to_string(i)), stored));
    }
    ZipWriterOptions options;
    options.deterministic = true;
    writeFile(dir.file("many.zip"), encodeZip(archive, options));
    const auto result = testing::runPython(dir, R"(
import zipfile
with zipfile.ZipFile('many.zip') as z:
    names = z.namelist()
    assert len(names) == 65536, len(names)
    assert z.read('e65535') == b'65535'
print('ok')
)");
    EXPECT_EQ(result.output, "ok\n");
}

TEST(ZipInteropTest, PythonArchivesCopyThroughOurWriterUnchanged) {
    if (!havePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TempDir dir;
    const Files files = sampleFiles();
    writeTree(dir, "tree", files);
    const auto made = testing::runPython(dir, R"(
import os, zipfile
with zipfile.ZipFile('theirs.zip', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for root, _, names in os.walk('tree'):
        for name in sorted(names):
            path = os.path.join(root, name)
            z.write(path, os.path.relpath(path, 'tree'))
print('ok')
)");
    ASSERT_EQ(made.output, "ok\n");
    const Bytes theirs = readFile(dir.file("theirs.zip"));
    ZipArchive archive = decodeZip(theirs);
    const Bytes copy = encodeZip(archive);
    writeFile(dir.file("copy.zip"), copy);
    const auto compared = testing::runPython(dir, R"(
import zipfile
a, b = zipfile.ZipFile('theirs.zip'), zipfile.ZipFile('copy.zip')
assert b.testzip() is None
for x, y in zip(a.infolist(), b.infolist()):
    assert (x.filename, x.CRC, x.compress_size, x.date_time) == (y.filename, y.CRC, y.compress_size, y.date_time), x.filename
    assert a.read(x) == b.read(y)
print('ok')
)");
    EXPECT_EQ(compared.output, "ok\n");
}

}  // namespace
}  // namespace quorvel::zip
