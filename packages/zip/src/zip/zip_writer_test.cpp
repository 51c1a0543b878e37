#include "zip/zip_writer.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/errors.h"
#include "zip/zip_archive.h"
#include "zip/zip_test_support.h"

namespace quorvel::zip {
namespace {

using testing::bytesOf;
using testing::thrownText;

ZipWriterOptions deterministic() {
    ZipWriterOptions options;
    options.deterministic = true;
    return options;
}

ZipWriterOptions withPassword(std::string password) {
    ZipWriterOptions options;
    options.deterministic = true;
    options.password = std::move(password);
    return options;
}

ZipEntryOptions storedOptions() {
    ZipEntryOptions options;
    options.compress = false;
    return options;
}

ZipEntryOptions at(const ZipDateTime& time) {
    ZipEntryOptions options;
    options.lastModified = time;
    return options;
}

ZipDecodeOptions decodePassword(std::string password) {
    ZipDecodeOptions options;
    options.password = std::move(password);
    return options;
}

ZipArchive archiveWith(std::vector<ZipEntry> entries) {
    ZipArchive archive;
    for (auto& entry : entries) {
        archive.addFile(std::move(entry));
    }
    return archive;
}

const ZipEntrySource& sourceOf(const ZipArchive& archive, std::string_view name) {
    const ZipEntry* entry = archive.findFile(name);
    if (entry == nullptr || entry->source() == nullptr) {
        throw std::runtime_error("no entry " + std::string(name));
    }
    return *entry->source();
}

TEST(ZipWriterTest, EmptyArchiveIsTheEndRecord) {
    ZipArchive empty;
    const Bytes bytes = encodeZip(empty);
    EXPECT_EQ(bytes, testing::endRecord(0, 0, 0, ""));
    empty.setComment("note");
    EXPECT_EQ(encodeZip(empty), testing::endRecord(0, 0, 0, "note"));
}

TEST(ZipWriterTest, EntriesRoundTripWithTheirMethods) {
    const Bytes prose = testing::prose(20000);
    const Bytes noise = testing::noise(5000);
    ZipArchive archive = archiveWith({ZipEntry("prose.txt", prose), ZipEntry("noise.bin", noise),
                                      ZipEntry("plain.txt", prose, storedOptions()), ZipEntry("empty", Bytes()),
                                      ZipEntry("dir/", Bytes())});
    const Bytes bytes = encodeZip(archive, deterministic());
    ZipArchive decoded = decodeZip(bytes);
    EXPECT_TRUE(decoded.notes().empty());
    struct Expect {
        const char* name;
        int method;
        Bytes content;
    };
    const std::vector<Expect> expected = {
        {"prose.txt", 8, prose}, {"noise.bin", 0, noise}, {"plain.txt", 0, prose}, {"empty", 0, {}}, {"dir/", 0, {}}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        ZipEntry& entry = *decoded.findFile(e.name);
        EXPECT_EQ(entry.method(), e.method);
        EXPECT_EQ(entry.content(), e.content);
        EXPECT_EQ(entry.source()->versionMadeBy, 831);
        EXPECT_EQ(entry.source()->dosDate, kDosEpochDate);
        EXPECT_EQ(entry.source()->dosTime, 0);
    }
    EXPECT_EQ(sourceOf(decoded, "empty").crc32, 0u);
    EXPECT_EQ(sourceOf(decoded, "empty").compressedSize, 0u);
    EXPECT_EQ(sourceOf(decoded, "prose.txt").externalAttributes, 0100644u << 16);
    EXPECT_EQ(sourceOf(decoded, "dir/").externalAttributes, (040755u << 16) + 0x10);
    EXPECT_EQ(sourceOf(decoded, "dir/").compressedSize, 0u);
}

TEST(ZipWriterTest, ModesGetTheirTypeBits) {
    ZipEntry file("f", bytesOf("x"));
    file.setMode(0755);
    ZipEntry folder("d/", Bytes());
    folder.setMode(0700);
    ZipEntry link("l", bytesOf("target"));
    link.setMode(0120777);
    ZipArchive archive = archiveWith({file, folder, link});
    const ZipArchive decoded = decodeZip(encodeZip(archive, deterministic()));
    EXPECT_EQ(decoded.findFile("f")->mode(), 0100755u);
    EXPECT_EQ(decoded.findFile("d/")->mode(), 040700u);
    EXPECT_EQ(sourceOf(decoded, "d/").externalAttributes & 0xFF, 0x10u);
    EXPECT_EQ(decoded.findFile("l")->mode(), 0120777u);
}

TEST(ZipWriterTest, Utf8FlagFollowsTheBytesOfNameAndComment) {
    ZipEntry commented("ascii.txt", bytesOf("x"));
    commented.setComment("Grüße");
    ZipArchive archive = archiveWith({ZipEntry("plain.txt", bytesOf("x")), ZipEntry("äöü.txt", bytesOf("x")), commented});
    const ZipArchive decoded = decodeZip(encodeZip(archive, deterministic()));
    EXPECT_EQ(sourceOf(decoded, "plain.txt").flags & kFlagUtf8, 0);
    EXPECT_EQ(sourceOf(decoded, "äöü.txt").flags & kFlagUtf8, kFlagUtf8);
    EXPECT_EQ(sourceOf(decoded, "ascii.txt").flags & kFlagUtf8, kFlagUtf8);
    EXPECT_EQ(decoded.findFile("ascii.txt")->comment(), "Grüße");
}

TEST(ZipWriterTest, HeaderTextLimits) {
    Bytes out;
    ZipWriter writer([&out](std::span<const std::uint8_t> chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); },
                     deterministic());
    ZipEntry longest(std::string(65535, 'n'), bytesOf("x"));
    writer.add(longest);
    const std::uint64_t written = writer.length();

    ZipEntry tooLong(std::string(65536, 'n'), bytesOf("x"));
    EXPECT_EQ(thrownText<ZipException>([&] { writer.add(tooLong); }),
              "ZipLimitException(an entry name or comment of 65536 / 0 bytes does not fit a ZIP header)");
    EXPECT_EQ(writer.length(), written);  // nothing emitted
    // The name stays recorded.
    EXPECT_THROW(writer.add(tooLong), std::invalid_argument);

    ZipEntry longComment("c", bytesOf("x"));
    longComment.setComment(std::string(65536, 'c'));
    EXPECT_EQ(thrownText<ZipException>([&] { writer.add(longComment); }),
              "ZipLimitException(an entry name or comment of 1 / 65536 bytes does not fit a ZIP header)");

    ZipEntry again(std::string(65535, 'n'), bytesOf("y"));
    try {
        writer.add(again);
        FAIL() << "written twice";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("written twice"), std::string::npos);
    }
    EXPECT_EQ(writer.length(), written);

    // The archive comment is cut, not refused.
    writer.close(std::string(70000, 'k'));
    const ZipArchive decoded = decodeZip(out);
    EXPECT_EQ(decoded.comment(), std::string(65535, 'k'));
    EXPECT_EQ(decoded.entries().size(), 1u);
}

TEST(ZipWriterTest, ClosedWriterRefusesMore) {
    ZipWriter writer([](std::span<const std::uint8_t>) {});
    EXPECT_EQ(writer.close(), 22u);
    ZipEntry entry("a", bytesOf("x"));
    EXPECT_EQ(thrownText<std::logic_error>([&] { writer.add(entry); }), "ZipWriter is closed");
    EXPECT_EQ(thrownText<std::logic_error>([&] { writer.close(); }), "ZipWriter is closed");
}

TEST(ZipWriterTest, FirstMimetypeEntryIsStored) {
    const std::string type = "application/vnd.oasis.opendocument.text";
    const std::string repeated = type + type + type + type;
    ZipArchive first = archiveWith({ZipEntry::string("mimetype", repeated), ZipEntry::string("content.xml", repeated)});
    ZipArchive decoded = decodeZip(encodeZip(first, deterministic()));
    EXPECT_EQ(decoded.findFile("mimetype")->method(), 0);
    EXPECT_EQ(decoded.findFile("content.xml")->method(), 8);
    // Stored right after the first local header, as ODF and EPUB readers expect.
    const Bytes bytes = encodeZip(first, deterministic());
    EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 38), "mimetype");
    EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 38 + static_cast<std::ptrdiff_t>(repeated.size())),
              repeated);

    ZipArchive later = archiveWith({ZipEntry::string("a", "x"), ZipEntry::string("mimetype", repeated)});
    EXPECT_EQ(decodeZip(encodeZip(later, deterministic())).findFile("mimetype")->method(), 8);

    // Taken over deflated from another archive, it is read and stored.
    testing::RawEntry deflatedType;
    deflatedType.name = "mimetype";
    deflatedType.method = 8;
    deflatedType.data = deflateRaw(bytesOf(repeated));
    deflatedType.crc = crc32(std::string_view(repeated));
    deflatedType.size = repeated.size();
    testing::RawArchive raw;
    raw.entries = {deflatedType};
    ZipArchive source = decodeZip(testing::buildZip(raw));
    ZipArchive copy = decodeZip(encodeZip(source, deterministic()));
    EXPECT_EQ(copy.findFile("mimetype")->method(), 0);
    EXPECT_EQ(testing::textOf(copy.findFile("mimetype")->content()), repeated);
}

TEST(ZipWriterTest, UnchangedDecodedEntriesAreCopiedAsTheyWere) {
    // Compressed by another encoder, with odd stamps: the copy keeps every byte.
    const Bytes content = testing::prose(30000, 11);
    testing::RawEntry foreign;
    foreign.name = "foreign.txt";
    foreign.method = 8;
    foreign.data = deflateRaw(content);
    foreign.data.insert(foreign.data.begin(), {0x00, 0x00, 0x00, 0xFF, 0xFF});  // an empty stored block first
    foreign.crc = crc32(content);
    foreign.size = content.size();
    foreign.dosDate = static_cast<std::uint16_t>((2021 - 1980) * 512 + 7 * 32 + 14);
    foreign.dosTime = static_cast<std::uint16_t>(9 * 2048 + 30 * 32 + 29);
    testing::RawEntry plain;
    plain.name = "plain.txt";
    plain.data = bytesOf("stored bytes");
    testing::RawArchive raw;
    raw.entries = {foreign, plain};
    ZipArchive original = decodeZip(testing::buildZip(raw));

    const Bytes copied = encodeZip(original, deterministic());
    ZipArchive copy = decodeZip(copied);
    const auto kept = *copy.findFile("foreign.txt")->compressedData();
    EXPECT_EQ(Bytes(kept.begin(), kept.end()), foreign.data);
    EXPECT_EQ(sourceOf(copy, "foreign.txt").dosDate, foreign.dosDate);
    EXPECT_EQ(sourceOf(copy, "foreign.txt").dosTime, foreign.dosTime);
    EXPECT_EQ(sourceOf(copy, "foreign.txt").crc32, crc32(content));
    EXPECT_EQ(copy.findFile("plain.txt")->method(), 0);
    // Copying the copy changes nothing.
    EXPECT_EQ(encodeZip(copy, deterministic()), copied);
}

TEST(ZipWriterTest, CheckedEntriesAreCopiedWithoutReadingThemAgain) {
    testing::RawArchive raw;
    testing::RawEntry e;
    e.name = "s.txt";
    e.data = testing::prose(4000);
    raw.entries = {e};
    ZipArchive unread = decodeZip(testing::buildZip(raw));
    encodeZip(unread, deterministic());
    EXPECT_EQ(unread.inflatedBytes(), 4000u);  // read once to compare its CRC-32

    ZipArchive checked = decodeZip(testing::buildZip(raw));
    ZipEntry& entry = checked.entries()[0];
    const auto bytes = entry.readWith([](std::span<const std::uint8_t> s) { return Bytes(s.begin(), s.end()); });
    ASSERT_TRUE(entry.verifyContent(bytes));
    encodeZip(checked, deterministic());
    EXPECT_EQ(checked.inflatedBytes(), 0u);
}

TEST(ZipWriterTest, DosStampsOfTimes) {
    struct Case {
        const char* label;
        ZipDateTime time;
        std::uint16_t date;
        std::uint16_t clock;
    };
    const auto date = [](int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) * 512 + m * 32 + d); };
    const auto time = [](int h, int m, int s) { return static_cast<std::uint16_t>(h * 2048 + m * 32 + s / 2); };
    const std::vector<Case> cases = {
        {"ordinary", {2024, 5, 17, 13, 45, 59}, date(2024, 5, 17), time(13, 45, 58)},
        {"before 1980", {1979, 12, 31, 23, 59, 59}, kDosEpochDate, 0},
        {"after 2107", {2150, 8, 9, 10, 11, 12}, date(2107, 8, 9), time(10, 11, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZipArchive archive = archiveWith({ZipEntry("f", bytesOf("x"), at(c.time))});
        const ZipArchive decoded = decodeZip(encodeZip(archive));
        EXPECT_EQ(sourceOf(decoded, "f").dosDate, c.date);
        EXPECT_EQ(sourceOf(decoded, "f").dosTime, c.clock);
    }
}

TEST(ZipWriterTest, OutOfRangeStoredStampsAreMadeAnew) {
    struct Case {
        const char* label;
        std::uint16_t date;
        std::uint16_t time;
        ZipDateTime expected;
    };
    const auto date = [](int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) * 512 + m * 32 + d); };
    const std::vector<Case> cases = {
        {"30 February 2023", date(2023, 2, 30), 0, {2023, 3, 2, 0, 0, 0}},
        {"30 February 2024", date(2024, 2, 30), 0, {2024, 3, 1, 0, 0, 0}},
        {"hour 24", date(2024, 12, 31), 24 * 2048 + 5 * 32, {2025, 1, 1, 0, 5, 0}},
        {"31 April", date(2022, 4, 31), 0, {2022, 5, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::RawEntry e;
        e.name = "f";
        e.data = bytesOf("x");
        e.dosDate = c.date;
        e.dosTime = c.time;
        testing::RawArchive raw;
        raw.entries = {e};
        ZipArchive original = decodeZip(testing::buildZip(raw));
        const ZipArchive copy = decodeZip(encodeZip(original));
        const DosStamp expected = dosStampOf(c.expected);
        EXPECT_EQ(sourceOf(copy, "f").dosDate, expected.date);
        EXPECT_EQ(sourceOf(copy, "f").dosTime, expected.time);
    }
}

TEST(ZipWriterTest, EntriesWithoutTimeGetTheWritersClockOnce) {
    int asked = 0;
    ZipWriterOptions options;
    options.clock = [&asked] {
        ++asked;
        return ZipDateTime{2031, 3, 4, 5, 6, 8};
    };
    ZipArchive archive = archiveWith({ZipEntry::string("a", "1"), ZipEntry::string("b", "2")});
    const ZipArchive decoded = decodeZip(encodeZip(archive, options));
    EXPECT_EQ(asked, 1);
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(decoded.findFile(name)->source()->dosDate, dosStampOf({2031, 3, 4, 5, 6, 8}).date);
    }

    // Deterministic output does not depend on the clock.
    ZipWriterOptions early = deterministic();
    early.clock = [] { return ZipDateTime{2001, 1, 1, 0, 0, 0}; };
    ZipWriterOptions late = deterministic();
    late.clock = [] { return ZipDateTime{2099, 1, 1, 0, 0, 0}; };
    EXPECT_EQ(encodeZip(archive, early), encodeZip(archive, late));
}

TEST(ZipWriterTest, PasswordEncryptsEveryFileWithAes256) {
    const Bytes big = testing::prose(10000);
    ZipArchive archive = archiveWith({ZipEntry::string("mimetype", "application/epub+zip"), ZipEntry("big.txt", big),
                                      ZipEntry::string("tiny.txt", "19 bytes of content"), ZipEntry("dir/", Bytes())});
    const Bytes bytes = encodeZip(archive, withPassword("s3cret"));
    ZipArchive decoded = decodeZip(bytes, decodePassword("s3cret"));
    struct Expect {
        const char* name;
        int vendorVersion;
        bool crcWritten;
    };
    for (const Expect& e : {Expect{"mimetype", 1, true}, Expect{"big.txt", 1, true}, Expect{"tiny.txt", 2, false}}) {
        SCOPED_TRACE(e.name);
        const ZipEntrySource& source = sourceOf(decoded, e.name);
        EXPECT_EQ(source.method, 99);
        EXPECT_EQ(source.flags & kFlagEncrypted, kFlagEncrypted);
        ASSERT_TRUE(source.aes);
        EXPECT_EQ(source.aes->vendorVersion, e.vendorVersion);
        EXPECT_EQ(source.aes->strength, 3);
        EXPECT_EQ(source.crc32 != 0, e.crcWritten);
    }
    EXPECT_EQ(sourceOf(decoded, "big.txt").aes->method, 8);
    EXPECT_EQ(sourceOf(decoded, "mimetype").aes->method, 0);
    EXPECT_EQ(sourceOf(decoded, "tiny.txt").compressedSize, 19u + 28u);
    EXPECT_FALSE(decoded.findFile("dir/")->isEncrypted());
    EXPECT_EQ(decoded.findFile("big.txt")->content(), big);
    EXPECT_EQ(testing::textOf(decoded.findFile("tiny.txt")->content()), "19 bytes of content");
    // Version needed 51 in the first local header.
    EXPECT_EQ(testing::readLe16(bytes, 4), 51);

    EXPECT_THROW(decodeZip(bytes, decodePassword("wrong")), ZipEncryptedException);
}

TEST(ZipWriterTest, ChangedEntryRevisesTheStreamOfItsBasis) {
    const Bytes before = testing::prose(200000, 12);
    ZipArchive first = archiveWith({ZipEntry("doc.xml", before)});
    ZipArchive saved = decodeZip(encodeZip(first, deterministic()));

    Bytes after = before;
    const std::string edit = "<edited paragraph/>";
    after.insert(after.begin() + 100000, edit.begin(), edit.end());
    ZipEntryOptions revision;
    revision.basis = std::make_shared<const ZipEntry>(*saved.findFile("doc.xml"));
    ZipArchive second = archiveWith({ZipEntry("doc.xml", after, revision)});
    ZipArchive revised = decodeZip(encodeZip(second, deterministic()));
    ZipEntry& entry = *revised.findFile("doc.xml");
    EXPECT_EQ(entry.content(), after);
    EXPECT_EQ(entry.method(), 8);
    const auto stored = *entry.compressedData();
    // Not what a fresh compression gives: the old stream was reused.
    EXPECT_NE(Bytes(stored.begin(), stored.end()), deflateRaw(after));

    // A basis that is not deflated gives a fresh compression.
    ZipEntryOptions plainBasis;
    plainBasis.basis = std::make_shared<const ZipEntry>("doc.xml", before, storedOptions());
    ZipArchive third = archiveWith({ZipEntry("doc.xml", after, plainBasis)});
    ZipArchive fresh = decodeZip(encodeZip(third, deterministic()));
    const auto freshStored = *fresh.findFile("doc.xml")->compressedData();
    EXPECT_EQ(Bytes(freshStored.begin(), freshStored.end()), deflateRaw(after));
}

// Found by fuzzing: a name whose last bytes look like a ZIP64 end locator made the copy of an
// archive unreadable through its directory.
TEST(ZipWriterTest, NameEndingLikeAZip64LocatorStillReadsThroughTheDirectory) {
    std::string name = "tail";
    name += std::string("PK\x06\x07", 4) + std::string(16, '\x01');
    ZipArchive archive = archiveWith({ZipEntry::string(name, "content")});
    const Bytes bytes = encodeZip(archive, deterministic());
    ZipArchive decoded = decodeZip(bytes);
    EXPECT_TRUE(decoded.notes().empty());
    ASSERT_EQ(decoded.entries().size(), 1u);
    EXPECT_EQ(decoded.entries()[0].name(), name);
    EXPECT_EQ(testing::textOf(decoded.entries()[0].content()), "content");
}

TEST(ZipWriterTest, ManyEntriesSwitchOnZip64EndRecords) {
    ZipArchive archive;
    for (int i = 0; i < 65535; ++i) {
        archive.addFile(ZipEntry("f" + std::to_string(i), Bytes(), storedOptions()));
    }
    const Bytes bytes = encodeZip(archive, deterministic());
    const std::size_t end = bytes.size() - 22;
    EXPECT_EQ(testing::readLe32(bytes, end), 0x06054b50u);
    EXPECT_EQ(testing::readLe16(bytes, end + 8), 0xFFFF);
    EXPECT_EQ(testing::readLe16(bytes, end + 10), 0xFFFF);
    EXPECT_EQ(testing::readLe32(bytes, end - 20), 0x07064b50u);
    EXPECT_EQ(testing::readLe32(bytes, end - 76), 0x06064b50u);
    const ZipArchive decoded = decodeZip(bytes);
    EXPECT_EQ(decoded.entries().size(), 65535u);
    EXPECT_TRUE(decoded.notes().empty());

    ZipArchive fewer;
    fewer.addFile(ZipEntry::string("a", "1"));
    const Bytes small = encodeZip(fewer, deterministic());
    EXPECT_NE(testing::readLe32(small, small.size() - 42), 0x07064b50u);
}

}  // namespace
}  // namespace quorvel::zip
