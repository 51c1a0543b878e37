#include "core/bounded_archive/inflate_capped.h"

#include <gtest/gtest.h>

#include <string>

#include "core/bounded_archive/bounded_archive_test_support.h"
#include "zip/errors.h"

namespace quorvel::bounded_archive {
namespace {

using testing::bytesOf;
using testing::rawDeflate;

std::string limitText(std::span<const std::uint8_t> raw, std::uint64_t cap) {
    try {
        inflateCapped(raw, cap);
    } catch (const zip::ZipLimitException& e) {
        return e.message();
    }
    return "nothing thrown";
}

TEST(InflateCapped, GivesTheWholeStreamWithinItsCap) {
    // More compressed input than one step, and more output than one block.
    const zip::Bytes data = zip::testing::noise(3 * kInflateInputStep + 17);
    const zip::Bytes raw = rawDeflate(data);
    ASSERT_GT(raw.size(), kInflateInputStep);
    EXPECT_EQ(inflateCapped(raw, data.size()), data);
}

TEST(InflateCapped, RefusesTheFirstBlockThatWouldPassTheCap) {
    const zip::Bytes data = zip::testing::prose(200000);
    const zip::Bytes raw = rawDeflate(data);
    EXPECT_EQ(limitText(raw, data.size() - 1), "entry inflates past its limit");
    // A bomb: far more output than input, refused long before it is all inflated.
    const zip::Bytes zeros(64 * 1024 * 1024, 0);
    EXPECT_EQ(limitText(rawDeflate(zeros), 1000), "entry inflates past its limit");
}

TEST(InflateCapped, CapOfZeroAcceptsOnlyAnEmptyStream) {
    EXPECT_EQ(limitText(rawDeflate(bytesOf("a")), 0), "entry inflates past its limit");
    EXPECT_TRUE(inflateCapped(rawDeflate({}), 0).empty());
}

TEST(InflateCapped, IgnoresBytesAfterTheStream) {
    zip::Bytes raw = rawDeflate(bytesOf("hello"));
    raw.push_back(0xFF);
    raw.push_back(0x00);
    EXPECT_EQ(inflateCapped(raw, 100), bytesOf("hello"));
}

TEST(InflateCapped, ReportsDamagedStreams) {
    struct Case {
        const char* name;
        zip::Bytes raw;
        const char* message;
    };
    zip::Bytes truncated = rawDeflate(zip::testing::prose(5000));
    truncated.resize(truncated.size() / 2);
    const Case cases[] = {
        {"reserved block type", {0x07, 0x00}, "corrupt DEFLATE stream"},
        {"cut in half", truncated, "truncated DEFLATE stream"},
        {"no input", {}, "truncated DEFLATE stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            inflateCapped(c.raw, 1000000);
            ADD_FAILURE() << "nothing thrown";
        } catch (const zip::ZipFormatException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

}  // namespace
}  // namespace quorvel::bounded_archive
