#include "zip/zip_entry.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/errors.h"
#include "zip/zip_archive.h"
#include "zip/zip_crypto.h"
#include "zip/zip_test_support.h"

namespace quorvel::zip {
namespace {

using testing::buildZip;
using testing::bytesOf;
using testing::RawArchive;
using testing::RawEntry;
using testing::thrownText;

RawEntry deflatedEntry(std::string name, const Bytes& content) {
    RawEntry e;
    e.name = std::move(name);
    e.method = 8;
    e.data = deflateRaw(content);
    e.crc = crc32(content);
    e.size = content.size();
    return e;
}

RawEntry storedEntry(std::string name, const Bytes& content) {
    RawEntry e;
    e.name = std::move(name);
    e.data = content;
    return e;
}

ZipArchive archiveOf(std::vector<RawEntry> entries, const ZipDecodeOptions& options = {}) {
    RawArchive raw;
    raw.entries = std::move(entries);
    return decodeZip(buildZip(raw), options);
}

ZipDecodeOptions withLimits(const ZipLimits& limits) {
    ZipDecodeOptions options;
    options.limits = limits;
    return options;
}

ZipDecodeOptions withPassword(std::string password) {
    ZipDecodeOptions options;
    options.password = std::move(password);
    return options;
}

ZipLimits ratioLimit(std::uint64_t ratio) {
    ZipLimits limits;
    limits.maxRatio = ratio;
    return limits;
}

// An AES-256 entry around deflated content, with the CRC-32 field as given.
RawEntry aesEntry(std::string name, const Bytes& content, int vendorVersion, std::uint32_t crc,
                  const std::string& password) {
    RawEntry e;
    e.name = std::move(name);
    e.method = 99;
    e.flags = 0x0001;
    e.data = aesEncrypt(deflateRaw(content), password, secureRandomByte);
    e.crc = crc;
    e.size = content.size();
    for (const auto& extra : {&e.centralExtra, &e.localExtra}) {
        testing::put16(*extra, 0x9901);
        testing::put16(*extra, 7);
        testing::put16(*extra, static_cast<std::uint64_t>(vendorVersion));
        testing::append(*extra, "AE");
        extra->push_back(3);
        testing::put16(*extra, 8);
    }
    return e;
}

std::string readFailure(ZipArchive& archive, std::size_t index = 0) {
    return thrownText<ZipException>([&] { archive.entries()[index].content(); });
}

TEST(ZipEntryTest, EntriesMadeFromBytes) {
    ZipEntry entry("a/b.txt", bytesOf("hello"));
    EXPECT_EQ(testing::textOf(entry.content()), "hello");
    EXPECT_EQ(entry.size(), 5u);
    EXPECT_EQ(entry.method(), 8);
    EXPECT_FALSE(entry.isEncrypted());
    EXPECT_FALSE(entry.compressedData());
    EXPECT_EQ(entry.toString(), "ZipEntry(a/b.txt, 5 bytes)");
    EXPECT_FALSE(entry.lastModified());
    EXPECT_TRUE(entry.lastModifiedKnown());

    ZipEntryOptions options;
    options.compress = false;
    options.lastModified = ZipDateTime{2020, 2, 29, 10, 0, 0};
    ZipEntry plain("p", bytesOf("x"), options);
    EXPECT_EQ(plain.method(), 0);
    EXPECT_EQ(plain.lastModified(), (ZipDateTime{2020, 2, 29, 10, 0, 0}));

    const ZipEntry text = ZipEntry::string("t.txt", "Grüße");
    EXPECT_EQ(text.size(), 7u);
    EXPECT_TRUE(text.compress());

    ZipEntry nothing("n", std::shared_ptr<const Bytes>());
    EXPECT_TRUE(nothing.read()->empty());
    EXPECT_TRUE(nothing.content().empty());
}

TEST(ZipEntryTest, ReadingFailuresNameTheEntry) {
    struct Case {
        const char* label;
        RawEntry entry;
        ZipLimits limits;
        std::string text;
    };
    const Bytes thousand = testing::prose(1000);
    RawEntry strong = storedEntry("f", bytesOf("x"));
    strong.flags = 0x0041;
    RawEntry method12 = storedEntry("f", bytesOf("x"));
    method12.method = 12;
    RawEntry storedShort = storedEntry("f", bytesOf("12345"));
    storedShort.size = 10;
    RawEntry badCrc = storedEntry("f", bytesOf("12345"));
    badCrc.crc = 7;
    RawEntry deflatedBadCrc = deflatedEntry("f", thousand);
    deflatedBadCrc.crc = 7;
    RawEntry overDeclared = deflatedEntry("f", bytesOf("tiny"));
    overDeclared.size = overDeclared.data.size() * 1032 + 1025;
    RawEntry past = deflatedEntry("f", thousand);
    past.size = 999;
    RawEntry shortOf = deflatedEntry("f", thousand);
    shortOf.size = 1001;
    RawEntry huge = deflatedEntry("f", thousand);
    huge.size = 1073741825;
    RawEntry locked = storedEntry("f", Bytes(20, 1));
    locked.flags = 0x0001;
    RawEntry expanding = deflatedEntry("f", Bytes(65537, 0));
    const std::vector<Case> cases = {
        {"strong encryption", strong, {}, "ZipUnsupportedException: f: strong encryption"},
        {"unknown method", method12, {}, "ZipUnsupportedException: f: compression method 12"},
        {"stored size", storedShort, {}, "ZipFormatException: f: stored size 5 is not the declared 10"},
        {"stored CRC-32", badCrc, {}, "ZipFormatException: f: CRC-32 mismatch"},
        {"deflated CRC-32", deflatedBadCrc, {}, "ZipFormatException: f: CRC-32 mismatch"},
        {"declared beyond DEFLATE's reach", overDeclared, {},
         "ZipFormatException: f: declares " + std::to_string(*overDeclared.size) + " bytes from " +
             std::to_string(overDeclared.data.size()) + " compressed"},
        {"inflates past", past, {}, "ZipFormatException: f inflates past its declared 999 bytes"},
        {"inflates short", shortOf, {}, "ZipFormatException: f inflates to 1000 bytes, not the declared 1001"},
        {"over the entry limit", huge, {}, "ZipLimitException(f declares 1073741825 bytes)"},
        {"no password", locked, {}, "ZipEncryptedException: f is encrypted"},
        {"ratio", expanding, ratioLimit(10), "ZipLimitException(f expands more than 10 to one)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZipArchive archive = archiveOf({c.entry}, withLimits(c.limits));
        EXPECT_EQ(readFailure(archive), c.text);
        // A failed read changes nothing and counts nothing.
        EXPECT_EQ(archive.inflatedBytes(), 0u);
        EXPECT_EQ(readFailure(archive), c.text);
    }
}

TEST(ZipEntryTest, CorruptStreamReportsTheDecodersReason) {
    RawEntry corrupt = deflatedEntry("f", testing::prose(100));
    corrupt.data = {0xFF, 0xFF, 0xFF, 0xFF};
    ZipArchive archive = archiveOf({corrupt});
    const std::string text = readFailure(archive);
    EXPECT_EQ(text.rfind("ZipFormatException: f: ", 0), 0u) << text;
    EXPECT_NE(text.find("DEFLATE"), std::string::npos) << text;
}

TEST(ZipEntryTest, MissingPasswordIsNotAWrongOne) {
    RawEntry locked = storedEntry("f", Bytes(20, 1));
    locked.flags = 0x0001;
    ZipArchive archive = archiveOf({locked});
    try {
        archive.entries()[0].content();
        FAIL() << "read";
    } catch (const ZipEncryptedException& e) {
        EXPECT_FALSE(e.wrongPassword());
    }
}

TEST(ZipEntryTest, RatioLimitSparesSmallEntries) {
    ZipArchive exact = archiveOf({deflatedEntry("f", Bytes(65536, 0))}, withLimits(ratioLimit(1)));
    EXPECT_EQ(exact.entries()[0].content().size(), 65536u);
}

TEST(ZipEntryTest, BombIsRefusedWithBoundedOutput) {
    // 8 MiB of zeros deflate to about 8 KiB; the entry claims 1000 bytes.
    RawEntry bomb = deflatedEntry("bomb", Bytes(8 << 20, 0));
    bomb.size = 1000;
    ZipArchive archive = archiveOf({bomb});
    EXPECT_EQ(readFailure(archive), "ZipFormatException: bomb inflates past its declared 1000 bytes");

    RawEntry honest = bomb;
    honest.size = 8 << 20;
    ZipLimits limits;
    limits.maxEntryBytes = 1 << 20;
    ZipArchive limited = archiveOf({honest}, withLimits(limits));
    EXPECT_EQ(readFailure(limited), "ZipLimitException(bomb declares 8388608 bytes)");
}

TEST(ZipEntryTest, TotalAllowanceShrinksWithEveryRead) {
    ZipLimits limits;
    limits.maxTotalBytes = 10000;
    ZipArchive archive = archiveOf({deflatedEntry("a", testing::prose(6000)), storedEntry("b", testing::prose(3000)),
                                    storedEntry("c", testing::prose(1001))},
                                   withLimits(limits));
    ZipEntry& a = archive.entries()[0];
    EXPECT_EQ(a.read()->size(), 6000u);
    EXPECT_EQ(archive.inflatedBytes(), 6000u);
    // Reading without holding counts again: only 4000 bytes are left.
    EXPECT_EQ(thrownText<ZipException>([&] { a.read(); }), "ZipLimitException(a declares 6000 bytes)");
    EXPECT_EQ(archive.entries()[1].content().size(), 3000u);
    EXPECT_EQ(archive.inflatedBytes(), 9000u);
    EXPECT_EQ(readFailure(archive, 2), "ZipLimitException(c declares 1001 bytes)");
    // Held content counts once.
    EXPECT_EQ(archive.entries()[1].content().size(), 3000u);
    EXPECT_EQ(archive.inflatedBytes(), 9000u);
}

TEST(ZipEntryTest, AesEntriesCheckTheirCrcUnlessAeTwo) {
    const Bytes content = testing::prose(40000, 9);
    ZipArchive archive =
        archiveOf({aesEntry("ae1", content, 1, crc32(content), "pw"), aesEntry("ae2", content, 2, 0, "pw"),
                   aesEntry("ae1-bad", content, 1, 0, "pw")},
                  withPassword("pw"));
    EXPECT_EQ(archive.entries()[0].content(), content);
    EXPECT_EQ(archive.entries()[1].content(), content);
    EXPECT_EQ(readFailure(archive, 2), "ZipFormatException: ae1-bad: CRC-32 mismatch");
    // Encrypted content is never marked as checked: the writer re-encrypts it.
    EXPECT_FALSE(archive.entries()[0].isVerified());
}

TEST(ZipEntryTest, ReadSoundTakesOnlyLargeDeflatedEntries) {
    const Bytes small = testing::prose(32767, 1);
    const Bytes large = testing::prose(32768, 2);
    RawEntry corrupted = deflatedEntry("bad-crc", large);
    corrupted.crc = 1;
    ZipArchive archive =
        archiveOf({deflatedEntry("small", small), deflatedEntry("large", large), corrupted, storedEntry("stored", large)});
    EXPECT_EQ(archive.findFile("small")->readSound(1 << 20), nullptr);
    EXPECT_EQ(archive.findFile("large")->readSound(32767), nullptr);
    EXPECT_EQ(archive.findFile("bad-crc")->readSound(1 << 20), nullptr);
    EXPECT_EQ(archive.findFile("stored")->readSound(1 << 20), nullptr);

    ZipEntry& entry = *archive.findFile("large");
    const auto sound = entry.readSound(1 << 20);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(*sound, large);
    EXPECT_TRUE(entry.isVerified());
    EXPECT_TRUE(entry.verifyContent(sound));
    // Neither held nor counted.
    EXPECT_FALSE(entry.heldContent());
    EXPECT_EQ(archive.inflatedBytes(), 0u);
}

TEST(ZipEntryTest, ReadWithHandsOverTheStoredBytes) {
    const Bytes content = testing::prose(3000, 5);
    ZipArchive archive = archiveOf({deflatedEntry("d", content), storedEntry("s", content)});
    ZipEntry& deflated = archive.entries()[0];
    std::size_t seen = 0;
    const auto copied = deflated.readWith([&](std::span<const std::uint8_t> stored) {
        seen = stored.size();
        return Bytes(stored.begin(), stored.end());
    });
    EXPECT_EQ(seen, deflated.compressedData()->size());
    // Not checked: the compressed bytes are no content of the right size.
    EXPECT_FALSE(deflated.verifyContent(copied));

    ZipEntry& plain = archive.entries()[1];
    const auto result = plain.readWith([](std::span<const std::uint8_t> stored) { return Bytes(stored.begin(), stored.end()); });
    EXPECT_EQ(*result, content);
    EXPECT_FALSE(plain.verifyContent(std::make_shared<const Bytes>(*result)));  // a copy
    EXPECT_TRUE(plain.verifyContent(result));
    EXPECT_TRUE(plain.isVerified());
    EXPECT_TRUE(plain.verifyContent(result));
    EXPECT_EQ(archive.inflatedBytes(), 0u);
}

TEST(ZipEntryTest, ReadWithRefusesEncryptedAndDamagedEntries) {
    const Bytes content = testing::prose(500, 6);
    RawEntry missing = storedEntry("gone", content);
    missing.writeLocal = false;
    missing.localOffset = 0x100000;
    ZipArchive archive = archiveOf({aesEntry("locked", content, 1, crc32(content), "pw"), missing}, withPassword("pw"));
    const auto identity = [](std::span<const std::uint8_t> stored) { return Bytes(stored.begin(), stored.end()); };
    try {
        archive.entries()[0].readWith(identity);
        FAIL() << "read";
    } catch (const ZipEncryptedException& e) {
        EXPECT_EQ(e.message(), "locked is encrypted");
        EXPECT_FALSE(e.wrongPassword());
    }
    EXPECT_EQ(archive.entries()[0].content(), content);
    EXPECT_EQ(thrownText<ZipException>([&] { archive.entries()[1].readWith(identity); }),
              "ZipFormatException: gone: local header missing");

    ZipEntry fresh("new", bytesOf("abc"));
    EXPECT_EQ(testing::textOf(*fresh.readWith(identity)), "abc");
    EXPECT_FALSE(fresh.verifyContent(fresh.readWith(identity)));
}

TEST(ZipEntryTest, PrefetchedContentKeepsItsRatioCheck) {
    const Bytes zeros(100000, 0);
    RawEntry described = deflatedEntry("zeros", zeros);
    described.flags = 0x0008;
    testing::put32(described.afterData, 0x08074b50);
    testing::put32(described.afterData, crc32(zeros));
    testing::put32(described.afterData, described.data.size());
    testing::put32(described.afterData, zeros.size());
    RawArchive raw;
    raw.entries = {described};
    Bytes bytes = buildZip(raw);
    // Break the directory's only header: the entry is recovered from its local header.
    static constexpr std::uint8_t kCentralSignature[] = {0x50, 0x4B, 0x01, 0x02};
    *std::search(bytes.begin(), bytes.end(), std::begin(kCentralSignature), std::end(kCentralSignature)) = 'X';
    ZipArchive archive = decodeZip(bytes, withLimits(ratioLimit(10)));
    ASSERT_EQ(archive.notes(), (std::vector<std::string>{"central directory unreadable"}));
    EXPECT_EQ(readFailure(archive), "ZipLimitException(zeros expands more than 10 to one)");
}

}  // namespace
}  // namespace quorvel::zip
