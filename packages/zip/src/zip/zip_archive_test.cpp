#include "zip/zip_archive.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/errors.h"
#include "zip/zip_test_support.h"

namespace quorvel::zip {
namespace {

using testing::append;
using testing::buildZip;
using testing::bytesOf;
using testing::RawArchive;
using testing::RawEntry;
using testing::thrownText;

using Notes = std::vector<std::string>;

RawEntry stored(std::string name, std::string_view text) {
    RawEntry e;
    e.name = std::move(name);
    e.data = bytesOf(text);
    return e;
}

RawEntry deflated(std::string name, const Bytes& content) {
    RawEntry e;
    e.name = std::move(name);
    e.method = 8;
    e.data = deflateRaw(content);
    e.crc = crc32(content);
    e.size = content.size();
    return e;
}

std::vector<std::string> namesOf(const ZipArchive& archive) {
    std::vector<std::string> names;
    for (const ZipEntry& entry : archive) {
        names.push_back(entry.name());
    }
    return names;
}

ZipDecodeOptions maxEntries(std::uint64_t count) {
    ZipDecodeOptions options;
    options.limits.maxEntries = count;
    return options;
}

ZipDecodeOptions password(std::string text) {
    ZipDecodeOptions options;
    options.password = std::move(text);
    return options;
}

std::string decodeFailure(const Bytes& bytes, const ZipDecodeOptions& options = {}) {
    return thrownText<ZipException>([&] { decodeZip(bytes, options); });
}

Bytes signedDescriptor(std::uint32_t crc, std::uint64_t compressed, std::uint64_t size) {
    Bytes out;
    testing::put32(out, 0x08074b50);
    testing::put32(out, crc);
    testing::put32(out, compressed);
    testing::put32(out, size);
    return out;
}

TEST(ZipArchiveTest, EndRecordAloneIsAnEmptyArchive) {
    const Bytes bytes = buildZip({});
    ASSERT_EQ(bytes.size(), 22u);
    const ZipArchive archive = decodeZip(bytes);
    EXPECT_TRUE(archive.entries().empty());
    EXPECT_TRUE(archive.notes().empty());
    EXPECT_EQ(archive.comment(), "");
}

TEST(ZipArchiveTest, ReadsEntriesCommentsAndFolders) {
    RawArchive raw;
    raw.entries = {stored("a.txt", "hello"), deflated("dir/b.txt", testing::prose(5000)), stored("dir/", "")};
    raw.entries[0].comment = "first";
    raw.comment = "archive note";
    ZipArchive archive = decodeZip(buildZip(raw));
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"a.txt", "dir/b.txt", "dir/"}));
    EXPECT_TRUE(archive.notes().empty());
    EXPECT_EQ(archive.comment(), "archive note");
    EXPECT_EQ(archive.entries()[0].comment(), "first");
    EXPECT_EQ(testing::textOf(archive.findFile("a.txt")->content()), "hello");
    EXPECT_EQ(archive.findFile("dir/b.txt")->content(), testing::prose(5000));
    EXPECT_TRUE(archive.findFile("dir/")->isDirectory());
    EXPECT_EQ(archive.findFile("A.TXT"), nullptr);
    EXPECT_EQ(archive.entries()[1].toString(), "ZipEntry(dir/b.txt, 5000 bytes)");
    EXPECT_EQ(archive.entries()[1].method(), 8);
    EXPECT_TRUE(archive.entries()[1].compress());
    EXPECT_FALSE(archive.entries()[0].compress());
}

TEST(ZipArchiveTest, BytesThatHoldNoEndRecordAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes commentPastEnd = testing::endRecord(0, 0, 0, "", 5);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", bytesOf("just some text, no archive here")},
        {"comment length past the end", commentPastEnd},
        {"end record cut short", Bytes(commentPastEnd.begin(), commentPastEnd.begin() + 21)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeFailure(c.bytes), "ZipFormatException: not a ZIP archive (no end record)");
    }
}

TEST(ZipArchiveTest, DataAroundTheArchiveIsNoted) {
    RawArchive raw;
    raw.entries = {stored("a.txt", "alpha"), deflated("b.bin", testing::prose(3000))};
    raw.prefix = bytesOf("MZ a program stub in front of the archive");
    raw.suffix = bytesOf("trailing bytes");
    ZipArchive archive = decodeZip(buildZip(raw));
    EXPECT_EQ(archive.notes(), (Notes{"data before the archive", "data after the archive"}));
    EXPECT_EQ(testing::textOf(archive.findFile("a.txt")->content()), "alpha");
    EXPECT_EQ(archive.findFile("b.bin")->content(), testing::prose(3000));
}

TEST(ZipArchiveTest, EndRecordInsideTheCommentIsTriedFirstAndLeavesNothingBehind) {
    RawArchive raw;
    raw.entries = {stored("a.txt", "alpha")};
    // A record that claims one header 46 bytes before it: "data before the archive" is noted,
    // then the header is not there.
    const Bytes fake = testing::endRecord(1, 46, 0, "");
    raw.comment = "see: " + testing::textOf(fake);
    ZipArchive archive = decodeZip(buildZip(raw));
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"a.txt"}));
    EXPECT_TRUE(archive.notes().empty());
    EXPECT_TRUE(archive.duplicates().empty());
    EXPECT_EQ(archive.comment().size(), 5 + fake.size());
}

// Nine end records, all failing, the farthest valid: only the eight nearest the end are tried
// and the nearest one's failure is the one reported.
TEST(ZipArchiveTest, AtMostEightEndRecordsAreTried) {
    const auto build = [](bool withLocalEntry) {
        Bytes bytes;
        if (withLocalEntry) {
            bytes = testing::localHeader(stored("found.txt", "recovered"));
            append(bytes, bytesOf("recovered"));
        }
        append(bytes, testing::endRecord(0, 0, bytes.size(), ""));  // valid, ninth from the end
        for (int i = 0; i < 7; ++i) {
            append(bytes, testing::endRecord(0, 0, bytes.size() + 1, ""));  // outside the file
        }
        append(bytes, testing::endRecord(0, 1000000, 0, ""));  // larger than the file
        return bytes;
    };
    EXPECT_EQ(decodeFailure(build(false)), "ZipFormatException: central directory larger than the file");

    ZipArchive archive = decodeZip(build(true));
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"found.txt"}));
    EXPECT_EQ(archive.notes(), (Notes{"central directory unreadable"}));
    EXPECT_EQ(testing::textOf(archive.findFile("found.txt")->content()), "recovered");
}

TEST(ZipArchiveTest, DirectoryDamageIsReported) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string text;
    };
    const auto junkThen = [](std::size_t junk, const Bytes& record) {
        Bytes bytes(junk, 0x20);
        append(bytes, record);
        return bytes;
    };
    RawArchive split;
    split.thisDisk = 1;
    split.entryCount = 0;
    Bytes splitBytes = buildZip(split);
    splitBytes[splitBytes.size() - 22 + 8] = 1;  // entries on this disk differ from the total
    RawArchive zip64Missing;
    zip64Missing.zip64End = true;
    zip64Missing.zip64RecordedOffset = 5;
    RawArchive zip64Huge;
    zip64Huge.zip64End = true;
    zip64Huge.zip64EntryCount = std::uint64_t{0x200000} << 32;
    Bytes zip64Gone = buildZip(zip64Missing);
    zip64Gone[0] = 'X';  // no record where the locator points, none found by the search
    RawArchive padded;
    padded.entries = {stored("a", "x")};
    padded.directorySize = 47;
    padded.centralPadding = Bytes(1, 0);
    const std::vector<Case> cases = {
        {"larger than the file", junkThen(10, testing::endRecord(0, 11, 0, "")),
         "ZipFormatException: central directory larger than the file"},
        {"outside the file", junkThen(10, testing::endRecord(0, 0, 11, "")),
         "ZipFormatException: central directory outside the file"},
        {"too small", junkThen(10, testing::endRecord(1, 10, 0, "")),
         "ZipFormatException: central directory too small"},
        {"bad header", junkThen(46, testing::endRecord(1, 46, 0, "")),
         "ZipFormatException: damaged central directory"},
        {"ZIP64 record missing", zip64Gone, "ZipFormatException: ZIP64 end record missing"},
        {"64-bit value too large", buildZip(zip64Huge), "ZipFormatException: 64-bit field out of range"},
        {"split", splitBytes, "ZipUnsupportedException: archive split across disks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeFailure(c.bytes), c.text);
    }
}

TEST(ZipArchiveTest, HeaderNamesThatRunPastTheDirectoryAreDamage) {
    RawEntry e = stored("name.txt", "x");
    e.flags = 0x0008;  // keeps the local walk from recovering it: no signed descriptor follows
    RawArchive raw;
    raw.entries = {e};
    Bytes bytes = buildZip(raw);
    // The header's name length now reaches past the end of the directory.
    const std::size_t central = testing::localHeader(e).size() + e.data.size();
    ASSERT_EQ(testing::readLe32(bytes, central), 0x02014b50u);
    bytes[central + 28] = static_cast<std::uint8_t>(bytes[central + 28] + 100);
    EXPECT_EQ(decodeFailure(bytes), "ZipFormatException: damaged central directory");
}

TEST(ZipArchiveTest, DataInsideTheDirectoryIsNoted) {
    RawArchive raw;
    raw.entries = {stored("a", "x")};
    raw.centralPadding = Bytes(7, 0);
    const ZipArchive archive = decodeZip(buildZip(raw));
    EXPECT_EQ(archive.notes(), (Notes{"data inside the central directory"}));
}

TEST(ZipArchiveTest, RepeatedNamesKeepTheFirstEntry) {
    RawArchive raw;
    raw.entries = {stored("a.txt", "first"), stored("b.txt", "b"), stored("a.txt", "second")};
    ZipArchive archive = decodeZip(buildZip(raw));
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(archive.duplicates(), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(testing::textOf(archive.findFile("a.txt")->content()), "first");
    // The dropped entry's bytes belong to no entry.
    EXPECT_EQ(archive.notes(), (Notes{"bytes no entry accounts for"}));
}

TEST(ZipArchiveTest, AddFileAppendsOrReplacesInPlace) {
    RawArchive raw;
    raw.entries = {stored("a", "1"), stored("b", "2"), stored("c", "3")};
    ZipArchive archive = decodeZip(buildZip(raw));
    archive.addFile(ZipEntry::string("b", "new"));
    archive.addFile(ZipEntry::string("d", "4"));
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(testing::textOf(archive.findFile("b")->content()), "new");
    EXPECT_EQ(testing::textOf(archive.findFile("d")->content()), "4");

    ZipArchive built;
    EXPECT_EQ(built.limits(), ZipLimits{});
    EXPECT_FALSE(built.password());
    built.addFile(ZipEntry::string("x", "1"));
    built.addFile(ZipEntry::string("x", "2"));
    ASSERT_EQ(built.entries().size(), 1u);
    EXPECT_EQ(testing::textOf(built.entries()[0].content()), "2");
}

TEST(ZipArchiveTest, EntryCountLimit) {
    RawArchive raw;
    raw.entries = {stored("a", "1"), stored("b", "2")};
    const Bytes two = buildZip(raw);
    EXPECT_EQ(decodeZip(two, maxEntries(2)).entries().size(), 2u);
    // Refused at once, without walking the (intact) local headers.
    EXPECT_EQ(decodeFailure(two, maxEntries(1)), "ZipLimitException(more than 1 entries)");
}

TEST(ZipArchiveTest, DefaultLimitRefusesOneEntryMoreThanAMillion) {
    // A ZIP64 directory that claims 1048577 headers and is large enough to hold them.
    const std::uint64_t count = ZipLimits::kDefaultMaxEntries + 1;
    Bytes bytes(count * 46, 0);
    append(bytes, testing::zip64EndRecord(count, count * 46, 0));
    append(bytes, testing::zip64Locator(count * 46));
    append(bytes, testing::endRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, ""));
    EXPECT_EQ(decodeFailure(bytes), "ZipLimitException(more than 1048576 entries)");
}

TEST(ZipArchiveTest, Zip64EndRecordIsFoundEvenBehindAStub) {
    RawArchive raw;
    raw.entries = {stored("a.txt", "alpha"), deflated("b.txt", testing::prose(2000))};
    raw.zip64End = true;
    ZipArchive plain = decodeZip(buildZip(raw));
    EXPECT_EQ(namesOf(plain), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(plain.notes().empty());

    // The recorded offsets do not count the stub; the record is found by its stated size.
    raw.prefix = Bytes(300, 0x90);
    ZipArchive shifted = decodeZip(buildZip(raw));
    EXPECT_EQ(shifted.notes(), (Notes{"data before the archive"}));
    EXPECT_EQ(shifted.findFile("b.txt")->content(), testing::prose(2000));
}

TEST(ZipArchiveTest, NamesDecodeAsUtf8OrCodePage437) {
    struct Case {
        const char* label;
        std::string raw;
        std::uint16_t flags;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"ASCII", "plain.txt", 0, "plain.txt"},
        {"valid UTF-8 without the flag", "na\xC3\xAFve.txt", 0, "na\xC3\xAFve.txt"},
        {"code page 437", "\x80\xE1.txt", 0, "\xC3\x87\xC3\x9F.txt"},
        {"malformed UTF-8 with the flag", "bad\xFF.txt", 0x0800, "bad\xEF\xBF\xBD.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RawEntry e = stored(c.raw, "x");
        e.flags = c.flags;
        RawArchive raw;
        raw.entries = {e};
        const ZipArchive archive = decodeZip(buildZip(raw));
        ASSERT_EQ(archive.entries().size(), 1u);
        EXPECT_EQ(archive.entries()[0].name(), c.name);
        EXPECT_TRUE(archive.notes().empty());
    }
}

TEST(ZipArchiveTest, UnicodePathFieldReplacesTheNameOnlyWhenItsChecksumFits) {
    const std::string rawName = "\x84.txt";  // "ä.txt" in code page 437
    const std::string unicodeName = "\xC3\xA4-unicode.txt";
    const auto withField = [&](std::uint32_t crc) {
        RawEntry e = stored(rawName, "x");
        testing::put16(e.centralExtra, 0x7075);
        testing::put16(e.centralExtra, 5 + unicodeName.size());
        e.centralExtra.push_back(1);
        testing::put32(e.centralExtra, crc);
        append(e.centralExtra, unicodeName);
        RawArchive raw;
        raw.entries = {e};
        return decodeZip(buildZip(raw));
    };
    const ZipArchive matching = withField(crc32(std::string_view(rawName)));
    EXPECT_EQ(matching.entries()[0].name(), unicodeName);
    EXPECT_EQ(matching.notes(), (Notes{"name from a Unicode Path field: " + unicodeName}));

    const ZipArchive stale = withField(crc32(std::string_view("other")));
    EXPECT_EQ(stale.entries()[0].name(), "\xC3\xA4.txt");
    EXPECT_TRUE(stale.notes().empty());
}

TEST(ZipArchiveTest, LocalHeaderProblemsAreNotedAndKept) {
    RawEntry renamed = stored("a.txt", "alpha");
    renamed.localName = "other.txt";
    RawEntry missing = stored("b.txt", "beta");
    missing.writeLocal = false;
    missing.localOffset = 0x10000;
    RawArchive raw;
    raw.entries = {renamed, missing};
    ZipArchive archive = decodeZip(buildZip(raw));
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(archive.notes(), (Notes{"local header names another file: a.txt", "local header missing: b.txt"}));
    EXPECT_EQ(testing::textOf(archive.findFile("a.txt")->content()), "alpha");
    EXPECT_EQ(thrownText<ZipException>([&] { archive.findFile("b.txt")->content(); }),
              "ZipFormatException: b.txt: local header missing");
}

TEST(ZipArchiveTest, DataRunningPastTheDirectoryIsAProblemOfTheEntry) {
    RawEntry e = stored("a.txt", "alpha");
    RawArchive raw;
    raw.entries = {e};
    Bytes bytes = buildZip(raw);
    // Compressed size in the central header: 5 -> 200.
    const std::size_t central = testing::localHeader(e).size() + 5;
    bytes[central + 20] = 200;
    ZipArchive archive = decodeZip(bytes);
    EXPECT_EQ(archive.notes(),
              (Notes{"data runs past the end of the archive: a.txt", "bytes no entry accounts for"}));
    EXPECT_FALSE(archive.entries()[0].compressedData());
    EXPECT_EQ(thrownText<ZipException>([&] { archive.entries()[0].content(); }),
              "ZipFormatException: a.txt: data runs past the end of the archive");
}

TEST(ZipArchiveTest, OverlapsAndGaps) {
    struct Case {
        const char* name;
        std::vector<RawEntry> entries;
        Bytes between;  // after the first entry's data
        Notes notes;
    };
    RawEntry described = stored("d.txt", "described");
    described.flags = 0x0008;
    const auto descriptorOf = [](std::size_t length) { return Bytes(length, 0xEE); };
    const std::vector<Case> cases = {
        {"touching", {stored("a", "1"), stored("b", "2")}, {}, {}},
        {"one stray byte", {stored("a", "1"), stored("b", "2")}, Bytes(1, 0), {"bytes no entry accounts for"}},
        {"descriptor slack", {described, stored("b", "2")}, descriptorOf(24), {}},
        {"past the slack", {described, stored("b", "2")}, descriptorOf(25), {"bytes no entry accounts for"}},
        {"stray bytes at the end", {stored("a", "1")}, Bytes(3, 0), {"bytes no entry accounts for"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawArchive raw;
        raw.entries = c.entries;
        raw.entries[0].afterData = c.between;
        const ZipArchive archive = decodeZip(buildZip(raw));
        EXPECT_EQ(archive.notes(), c.notes);
    }

    // Two headers naming the same data; the local walk cannot help (no signed descriptor).
    RawEntry shared = stored("a", "payload");
    shared.flags = 0x0008;
    RawEntry again = shared;
    again.name = "b";
    again.writeLocal = false;
    again.localOffset = 0;
    RawArchive overlapping;
    overlapping.entries = {shared, again};
    EXPECT_EQ(decodeFailure(buildZip(overlapping)), "ZipFormatException: entries overlap");
}

TEST(ZipArchiveTest, OverlappingEntriesAreRecoveredFromTheLocalHeaders) {
    RawEntry shared = stored("a", "payload");
    RawEntry again = shared;
    again.name = "b";
    again.writeLocal = false;
    again.localOffset = 0;
    RawArchive raw;
    raw.entries = {shared, again};
    ZipArchive archive = decodeZip(buildZip(raw));
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"a"}));
    EXPECT_EQ(archive.notes(), (Notes{"central directory unreadable"}));
}

TEST(ZipArchiveTest, LocalWalkMeasuresEntriesWithDataDescriptors) {
    const Bytes text = testing::prose(20000, 4);
    RawEntry inflated = deflated("deflated.txt", text);
    inflated.flags = 0x0008;
    inflated.crc = 0;
    inflated.size = 0;
    inflated.afterData = signedDescriptor(crc32(text), inflated.data.size(), text.size());
    RawEntry zip64Form = deflated("zip64.txt", bytesOf("short text, ZIP64 descriptor"));
    zip64Form.flags = 0x0008;
    testing::put32(zip64Form.afterData, 0x08074b50);
    testing::put32(zip64Form.afterData, crc32(std::string_view("short text, ZIP64 descriptor")));
    testing::put64(zip64Form.afterData, zip64Form.data.size());
    testing::put64(zip64Form.afterData, 28);
    RawEntry plain = stored("stored.txt", "stored with a descriptor");
    plain.flags = 0x0008;
    plain.afterData = signedDescriptor(crc32(plain.data), plain.data.size(), plain.data.size());
    plain.crc = 0;
    RawArchive raw;
    raw.entries = {inflated, zip64Form, plain, stored("last.txt", "end")};
    Bytes bytes = buildZip(raw);
    // Break the directory: its first header loses its signature.
    static constexpr std::uint8_t kCentralSignature[] = {0x50, 0x4B, 0x01, 0x02};
    const auto directory = std::search(bytes.begin(), bytes.end(), std::begin(kCentralSignature),
                                       std::end(kCentralSignature));
    ASSERT_NE(directory, bytes.end());
    *directory = 'X';

    ZipArchive archive = decodeZip(bytes);
    EXPECT_EQ(namesOf(archive), (std::vector<std::string>{"deflated.txt", "zip64.txt", "stored.txt", "last.txt"}));
    EXPECT_EQ(archive.notes(), (Notes{"central directory unreadable"}));
    // The deflated contents were inflated and counted while measuring; reading them again is free.
    const std::uint64_t measured = archive.inflatedBytes();
    EXPECT_EQ(measured, text.size() + 28);
    EXPECT_EQ(archive.findFile("deflated.txt")->content(), text);
    EXPECT_EQ(testing::textOf(archive.findFile("zip64.txt")->content()), "short text, ZIP64 descriptor");
    EXPECT_EQ(archive.inflatedBytes(), measured);
    EXPECT_EQ(testing::textOf(archive.findFile("stored.txt")->content()), "stored with a descriptor");
    EXPECT_EQ(testing::textOf(archive.findFile("last.txt")->content()), "end");
}

TEST(ZipArchiveTest, PasswordIsCheckedWhileDecoding) {
    RawEntry aesWithoutField = stored("secret.bin", "0123456789012345678901234567890123");
    aesWithoutField.method = 99;
    aesWithoutField.flags = 0x0001;
    RawArchive raw;
    raw.entries = {aesWithoutField};
    const Bytes bytes = buildZip(raw);
    try {
        decodeZip(bytes, password("pw"));
        FAIL() << "decoded";
    } catch (const ZipEncryptedException& e) {
        EXPECT_EQ(e.message(), "wrong password");
        EXPECT_TRUE(e.wrongPassword());
    }
    ZipArchive archive = decodeZip(bytes);
    EXPECT_TRUE(archive.entries()[0].isEncrypted());
    EXPECT_EQ(archive.entries()[0].method(), 99);
    EXPECT_EQ(thrownText<ZipException>([&] { archive.entries()[0].content(); }),
              "ZipEncryptedException: secret.bin is encrypted");
}

TEST(ZipArchiveTest, ModesAndFolders) {
    struct Case {
        const char* label;
        std::string name;
        std::uint16_t versionMadeBy;
        std::uint32_t externalAttributes;
        std::optional<std::uint32_t> mode;
        bool folder;
    };
    const std::vector<Case> cases = {
        {"Unix file", "f", 0x0314, 0100644u << 16, 0100644u, false},
        {"OS X folder without slash", "d", 0x1314, 040755u << 16, 040755u, true},
        {"Unix without mode bits", "f", 0x0314, 0x20, std::nullopt, false},
        {"MS-DOS host", "f", 0x0014, 0100644u << 16, std::nullopt, false},
        {"slash makes a folder", "d/", 0x0314, 0100644u << 16, 0100644u, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RawEntry e = stored(c.name, "");
        e.versionMadeBy = c.versionMadeBy;
        e.externalAttributes = c.externalAttributes;
        RawArchive raw;
        raw.entries = {e};
        const ZipArchive archive = decodeZip(buildZip(raw));
        EXPECT_EQ(archive.entries()[0].mode(), c.mode);
        EXPECT_EQ(archive.entries()[0].isDirectory(), c.folder);
    }
}

TEST(ZipArchiveTest, ModificationTimeFromTheDosStamp) {
    struct Case {
        const char* label;
        std::uint16_t date;
        std::uint16_t time;
        std::optional<ZipDateTime> expected;
    };
    const auto date = [](int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) * 512 + m * 32 + d); };
    const auto time = [](int h, int m, int s) { return static_cast<std::uint16_t>(h * 2048 + m * 32 + s / 2); };
    const std::vector<Case> cases = {
        {"ordinary", date(2024, 5, 17), time(13, 45, 58), ZipDateTime{2024, 5, 17, 13, 45, 58}},
        {"date 0", 0, time(1, 2, 4), std::nullopt},
        {"month 13", date(2024, 13, 1), 0, std::nullopt},
        {"day 0", date(2024, 5, 0), 0, std::nullopt},
        {"hour 24", date(2023, 12, 31), time(24, 0, 0), ZipDateTime{2024, 1, 1, 0, 0, 0}},
        {"30 February", date(2023, 2, 30), 0, ZipDateTime{2023, 3, 2, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RawEntry e = stored("f", "x");
        e.dosDate = c.date;
        e.dosTime = c.time;
        RawArchive raw;
        raw.entries = {e};
        ZipArchive archive = decodeZip(buildZip(raw));
        EXPECT_EQ(archive.entries()[0].lastModified(), c.expected);
        EXPECT_TRUE(archive.entries()[0].lastModifiedKnown());
    }
}

}  // namespace
}  // namespace quorvel::zip
