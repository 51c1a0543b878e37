// Incremental inflation: partial reads, damaged streams and streams with nothing to decode.
#include "cos/inflate_session.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "cos/filter_test_support.h"
#include "cos/pdf_errors.h"
#include "zip/zlib_gzip.h"

namespace quorvel::pdf {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(InflateSession, DecodesOnlyAsFarAsAsked) {
    const Bytes data = testing::sampleData(300000, 1);
    InflateSession session(zip::zlibEncode(data));
    ASSERT_TRUE(session.ensure(100));
    EXPECT_GE(session.available(), 100u);
    EXPECT_LT(session.available(), data.size());
    EXPECT_TRUE(std::equal(session.prefix().begin(), session.prefix().end(), data.begin()));
    ASSERT_TRUE(session.ensure(data.size()));
    EXPECT_FALSE(session.ensure(data.size() + 1));
    EXPECT_EQ(session.available(), data.size());
    EXPECT_EQ(session.finish(), data);
}

TEST(InflateSession, KeepsTheOutputBeforeDamage) {
    const Bytes data = testing::sampleData(50000, 2);
    Bytes compressed = zip::zlibEncode(data);
    compressed.resize(compressed.size() / 2);
    InflateSession session(compressed);
    EXPECT_FALSE(session.ensure(data.size()));
    const std::size_t got = session.available();
    EXPECT_GT(got, 0u);
    const Bytes& all = session.finish();
    EXPECT_EQ(all.size(), got);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), data.begin()));
}

TEST(InflateSession, FailsOnlyInFinishWhenNothingDecodes) {
    InflateSession session(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_FALSE(session.ensure(1));
    EXPECT_EQ(session.available(), 0u);
    try {
        session.finish();
        ADD_FAILURE() << "no error";
    } catch (const PdfFormatException& e) {
        EXPECT_EQ(e.message().rfind("corrupt Flate stream: ", 0), 0u) << e.message();
    }
}

TEST(InflateSession, EmptyDataIsAnEmptyStream) {
    InflateSession session(Bytes{});
    EXPECT_TRUE(session.ensure(0));
    EXPECT_FALSE(session.ensure(1));
    EXPECT_TRUE(session.finish().empty());
}

}  // namespace
}  // namespace quorvel::pdf
