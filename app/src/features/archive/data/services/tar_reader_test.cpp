#include "features/archive/data/services/tar_reader.h"

#include <gtest/gtest.h>

#include "features/archive/data/services/archive_errors.h"
#include "features/archive/data/services/archive_guards.h"
#include "features/archive/data/services/archive_test_support.h"

namespace quorvel::archive {
namespace {

using testing::Bytes;
using testing::TarHeader;
using testing::bytesOf;
using testing::concat;
using testing::tarEnd;
using testing::tarEntry;
using testing::tarHeader;

std::int64_t secondsOf(const std::optional<ArchiveTime>& time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time->time_since_epoch()).count();
}

// Lists a tar stream fed in pieces of the given size.
std::vector<ArchiveEntryInfo> listTar(const Bytes& tar, std::size_t piece = 1 << 20,
                                      ArchiveLimits limits = ArchiveLimits::defaults()) {
    std::vector<ArchiveEntryInfo> entries;
    TarReaderSetup setup;
    setup.archiveSize = static_cast<std::int64_t>(tar.size());
    setup.limits = limits;
    setup.onList = [&](ArchiveEntryInfo info) { entries.push_back(std::move(info)); };
    TarReader reader(std::move(setup));
    for (std::size_t at = 0; at < tar.size(); at += piece) {
        reader.feed(std::span<const std::uint8_t>(tar).subspan(at, std::min(piece, tar.size() - at)), nullptr);
    }
    return entries;
}

ArchiveProblem listingProblem(const Bytes& tar, ArchiveLimits limits = ArchiveLimits::defaults()) {
    try {
        listTar(tar, 1 << 20, limits);
    } catch (const ArchiveFailure& failure) {
        return failure.problem();
    }
    ADD_FAILURE() << "no failure";
    return ArchiveProblem::empty;
}

TEST(TarReaderTest, PiecesOfAnySizeGiveTheSameListing) {
    const Bytes tar = concat({tarEntry({"a.txt"}, bytesOf("hello")), tarEntry({"dir/", 0, '5'}, {}),
                              tarEntry({"b.bin"}, Bytes(700, 7)), tarEnd()});
    const auto whole = listTar(tar);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[0].path, "a.txt");
    EXPECT_EQ(whole[0].size, 5);
    EXPECT_EQ(secondsOf(whole[0].modified), 1600000000);
    EXPECT_TRUE(whole[1].isDirectory);
    EXPECT_EQ(whole[2].size, 700);
    for (const std::size_t piece : {1, 7, 511, 513}) {
        EXPECT_EQ(listTar(tar, piece), whole) << piece;
    }
}

TEST(TarReaderTest, ChecksumFieldsInTheirCommonForms) {
    struct Row {
        const char* name;
        std::function<void(Bytes&)> write;
        bool accepted;
    };
    const auto sumOf = [](const Bytes& block, bool asBlanks) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < 512; ++i) {
            sum += (asBlanks && i >= 148 && i < 156) ? ' ' : block[i];
        }
        return sum;
    };
    const auto put = [](Bytes& block, const std::string& text) {
        for (std::size_t i = 0; i < 8; ++i) {
            block[148 + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
        }
    };
    const std::vector<Row> rows = {
        {"six digits, NUL, blank", [&](Bytes& b) { char t[9]; std::snprintf(t, 9, "%06o", sumOf(b, true)); put(b, std::string(t) + '\0' + ' '); }, true},
        {"seven digits, NUL", [&](Bytes& b) { char t[9]; std::snprintf(t, 9, "%07o", sumOf(b, true)); put(b, t); }, true},
        {"leading blanks", [&](Bytes& b) { char t[9]; std::snprintf(t, 9, "%7o", sumOf(b, true)); put(b, t); }, true},
        {"sum over the stored bytes", [&](Bytes& b) { put(b, "0000000"); char t[9]; std::snprintf(t, 9, "%07o", sumOf(b, false)); put(b, t); }, false},
    };
    for (const auto& row : rows) {
        Bytes block = tarHeader({"x.txt"});
        row.write(block);
        const Bytes tar = concat({block, tarEnd()});
        if (row.accepted) {
            EXPECT_EQ(listTar(tar).size(), 1u) << row.name;
        } else {
            EXPECT_EQ(listingProblem(tar), ArchiveProblem::corrupt) << row.name;
        }
    }
}

TEST(TarReaderTest, NumberFieldsBinaryOctalAndOutOfRange) {
    Bytes binary = tarHeader({"big.bin"});
    std::fill(binary.begin() + 124, binary.begin() + 136, 0);
    binary[124] = 0x80;
    binary[134] = 0x02;  // 512 in the last bytes
    testing::sealTarChecksum(binary);
    auto entries = listTar(concat({binary, Bytes(512, 1), tarEnd()}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].size, 512);

    Bytes octal = tarHeader({"o.bin"});
    const std::string text = "00000001000";
    std::copy(text.begin(), text.end(), octal.begin() + 124);
    testing::sealTarChecksum(octal);
    EXPECT_EQ(listTar(concat({octal, Bytes(512, 1), tarEnd()}))[0].size, 512);

    Bytes huge = tarHeader({"huge.bin"});
    std::fill(huge.begin() + 124, huge.begin() + 136, 0xFF);
    testing::sealTarChecksum(huge);
    EXPECT_EQ(listingProblem(concat({huge, tarEnd()})), ArchiveProblem::corrupt);

    Bytes nine = tarHeader({"nine.bin"});
    nine[130] = '9';
    testing::sealTarChecksum(nine);
    EXPECT_EQ(listingProblem(concat({nine, tarEnd()})), ArchiveProblem::corrupt);

    const Bytes paxSize = concat({tarEntry({"pax", 0, 'x'}, testing::paxData({{"size", "-4"}})),
                                  tarEntry({"n.bin"}, {}), tarEnd()});
    EXPECT_EQ(listingProblem(paxSize), ArchiveProblem::corrupt);
    const Bytes paxTime = concat({tarEntry({"pax", 0, 'x'}, testing::paxData({{"mtime", "99999999999999999"}})),
                                  tarEntry({"n.bin"}, {}), tarEnd()});
    EXPECT_EQ(listingProblem(paxTime), ArchiveProblem::corrupt);
}

TEST(TarReaderTest, PrefixOnlyWithUstarMagic) {
    TarHeader withMagic{"file.txt"};
    withMagic.prefix = "dir";
    TarHeader withoutMagic = withMagic;
    withoutMagic.ustar = false;
    EXPECT_EQ(listTar(concat({tarEntry(withMagic, {}), tarEnd()}))[0].path, "dir/file.txt");
    EXPECT_EQ(listTar(concat({tarEntry(withoutMagic, {}), tarEnd()}))[0].path, "file.txt");
}

TEST(TarReaderTest, ExtendedHeadersApplyToTheNextEntryOnly) {
    const Bytes tar = concat({
        tarEntry({"PaxHeader", 0, 'x'}, testing::paxData({{"path", "long/pax name.txt"}, {"mtime", "1700000000.5"}})),
        tarEntry({"short.txt"}, bytesOf("a")),
        tarEntry({"after.txt"}, bytesOf("b")),
        tarEntry({"././@LongLink", 0, 'L'}, concat({bytesOf("gnu/long name.txt"), Bytes(3, 0)})),
        tarEntry({"PaxHeader", 0, 'x'}, testing::paxData({{"path", "ignored.txt"}})),
        tarEntry({"cut.txt"}, {}),
        tarEntry({"global", 0, 'g'}, testing::paxData({{"path", "global.txt"}})),
        tarEntry({"PaxHeader", 0, 'x'}, testing::paxData({{"mtime", "abc"}})),
        tarEntry({"notime.txt"}, {}),
        tarEnd(),
    });
    const auto entries = listTar(tar);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].path, "long/pax name.txt");
    EXPECT_EQ(secondsOf(entries[0].modified), 1700000000);
    EXPECT_EQ(entries[1].path, "after.txt");
    EXPECT_EQ(secondsOf(entries[1].modified), 1600000000);
    EXPECT_EQ(entries[2].path, "gnu/long name.txt");
    EXPECT_EQ(entries[3].path, "notime.txt");
    EXPECT_FALSE(entries[3].modified.has_value());
}

TEST(TarReaderTest, ExtendedHeaderSizeLimit) {
    const Bytes atLimit = concat({tarHeader({"pax", kTarMaxExtendedHeaderBytes, 'x'}),
                                  Bytes(static_cast<std::size_t>(kTarMaxExtendedHeaderBytes), 'a'),
                                  tarEntry({"f"}, {}), tarEnd()});
    EXPECT_EQ(listTar(atLimit).size(), 1u);
    EXPECT_EQ(listingProblem(concat({tarHeader({"pax", kTarMaxExtendedHeaderBytes + 1, 'x'}), tarEnd()})),
              ArchiveProblem::corrupt);
}

TEST(TarReaderTest, PaxRecords) {
    EXPECT_EQ(parseTarPax(testing::paxData({{"path", "a=b"}, {"path", "c"}})),
              (std::map<std::string, std::string>{{"path", "c"}}));
    EXPECT_TRUE(parseTarPax(bytesOf("9 =x\n")).empty());
    EXPECT_TRUE(parseTarPax(bytesOf("abc path=x\n")).empty());
    EXPECT_TRUE(parseTarPax(bytesOf("99 path=x\n")).empty());
    EXPECT_THROW(parseTarPax(bytesOf("1\xc3\xa9 path=x\n")), ArchiveDataError);
}

TEST(TarReaderTest, EntryLimitInListing) {
    ArchiveLimits limits;
    limits.maxEntries = 2;
    const Bytes two = concat({tarEntry({"a"}, {}), tarEntry({"b"}, {}), tarEnd()});
    EXPECT_EQ(listTar(two, 1 << 20, limits).size(), 2u);
    EXPECT_EQ(listingProblem(concat({tarEntry({"a"}, {}), tarEntry({"b"}, {}), tarEntry({"c"}, {}), tarEnd()}), limits),
              ArchiveProblem::tooManyEntries);
}

TEST(TarReaderTest, OneZeroBlockEndsTheArchive) {
    const Bytes tar = concat({tarEntry({"a"}, bytesOf("x")), Bytes(512, 0), Bytes(512, 0xAB)});
    EXPECT_EQ(listTar(tar).size(), 1u);
}

TEST(TarReaderTest, ListsLinksAsLinksWithSizeZero) {
    const auto entries = listTar(concat({tarEntry({"../outside", 0, '2'}, {}), tarEnd()}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].isLink);
    EXPECT_TRUE(entries[0].unsafe);
    EXPECT_EQ(entries[0].size, 0);
}

class TarExtractTest : public ::testing::Test {
protected:
    struct Outcome {
        std::vector<std::string> skipped;
        std::int64_t entries = 0;
        std::int64_t bytes = 0;
        bool cleanEnd = false;
    };

    Outcome extract(const Bytes& tar, ArchiveEntrySelector include = {}) {
        Outcome outcome;
        TarReaderSetup setup;
        setup.archiveSize = static_cast<std::int64_t>(tar.size());
        setup.checkLimits = [this](std::int64_t size, std::int64_t entries, std::int64_t expanded) {
            checkArchiveLimits(limits_, size, entries, expanded);
        };
        setup.limits = limits_;
        setup.root = root();
        setup.skipped = &outcome.skipped;
        setup.target = [this](const std::string& base, std::string_view name) { return targets_.target(base, name); };
        setup.include = std::move(include);
        TarReader reader(std::move(setup));
        reader.feed(tar, nullptr);
        outcome.cleanEnd = reader.cleanEnd();
        reader.close();
        outcome.entries = reader.entryCount();
        outcome.bytes = reader.bytesWritten();
        return outcome;
    }

    std::string root() const { return folder_.path().string(); }

    testing::TempFolder folder_;
    ArchiveTargets targets_;
    ArchiveLimits limits_;
};

TEST_F(TarExtractTest, WritesFilesFoldersAndSkipsLinks) {
    TarHeader empty{"empty.txt"};
    empty.mtime = 1500000000;
    const Bytes tar = concat({tarEntry({"docs/a.txt"}, bytesOf("alpha")), tarEntry({"folder/", 0, '5'}, {}),
                              tarEntry({"../outside", 0, '2'}, {}), tarEntry(empty, {}),
                              tarEntry({"docs/a.txt"}, bytesOf("again")), tarEnd()});
    const Outcome outcome = extract(tar);
    EXPECT_TRUE(outcome.cleanEnd);
    EXPECT_EQ(outcome.entries, 5);
    EXPECT_EQ(outcome.bytes, 10);
    EXPECT_EQ(outcome.skipped, std::vector<std::string>{"../outside"});
    EXPECT_EQ(folder_.tree(), (std::vector<std::string>{"docs", "docs/a (2).txt", "docs/a.txt", "empty.txt", "folder"}));
    EXPECT_EQ(testing::readFile(folder_.path() / "docs/a (2).txt"), bytesOf("again"));
    EXPECT_EQ(std::filesystem::file_size(folder_.path() / "empty.txt"), 0u);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                  std::filesystem::last_write_time(folder_.path() / "empty.txt").time_since_epoch())
                  .count(),
              std::chrono::duration_cast<std::chrono::seconds>(
                  std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1500000000)))
                      .time_since_epoch())
                  .count());
}

TEST_F(TarExtractTest, IncludeSkipsOtherEntriesWithoutCounting) {
    const Bytes tar = concat({tarEntry({"docs/a.txt"}, bytesOf("a")), tarEntry({"docs/b.txt"}, bytesOf("b")),
                              tarEntry({"../evil"}, bytesOf("x")), tarEnd()});
    const Outcome outcome = extract(tar, archiveEntrySelector({"docs/a.txt"}));
    EXPECT_EQ(outcome.entries, 1);
    EXPECT_EQ(folder_.tree(), (std::vector<std::string>{"docs", "docs/a.txt"}));
}

TEST_F(TarExtractTest, UnsafeNameFailsNamingTheEntry) {
    try {
        extract(concat({tarEntry({"../evil.txt"}, bytesOf("x")), tarEnd()}));
        FAIL() << "extracted";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::unsafePath);
        EXPECT_EQ(failure.path(), "../evil.txt");
    }
    EXPECT_TRUE(folder_.tree().empty());
}

TEST_F(TarExtractTest, BytesBeyondTheLimitAreNeverWritten) {
    limits_.maxExpandedBytes = 1000;
    EXPECT_THROW(extract(concat({tarEntry({"a"}, Bytes(600, 1)), tarEntry({"b"}, Bytes(600, 2)), tarEnd()})),
                 ArchiveFailure);
    EXPECT_EQ(std::filesystem::file_size(folder_.path() / "a"), 600u);
    EXPECT_LE(std::filesystem::file_size(folder_.path() / "b"), 400u);
}

TEST_F(TarExtractTest, StreamsThatStopAreSeenByTheCaller) {
    const Bytes entry = tarEntry({"a.txt"}, Bytes(700, 1));
    EXPECT_FALSE(extract(Bytes(entry.begin(), entry.begin() + 600)).cleanEnd);
}

TEST_F(TarExtractTest, CancelledTokenStopsFeeding) {
    ArchiveCancelToken token;
    token.cancel();
    TarReaderSetup setup;
    setup.onList = [](ArchiveEntryInfo) {};
    TarReader reader(std::move(setup));
    EXPECT_THROW(reader.feed(tarEntry({"a"}, {}), &token), ArchiveCancelled);
}

}  // namespace
}  // namespace quorvel::archive
