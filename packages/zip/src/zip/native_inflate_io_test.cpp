#include "zip/native_inflate_io.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/deflate_test_support.h"

namespace quorvel::zip {
namespace {

using testing::sampleText;

TEST(InflateVerifiedNativeTest, AcceptsTheExactContent) {
    for (const std::size_t size : {0u, 1u, 70000u, 3000000u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto content = sampleText(size, static_cast<std::uint32_t>(size));
        const auto stream = deflateRaw(content);
        std::vector<std::uint8_t> buffer(size + 16, 0xEE);
        ASSERT_TRUE(inflateVerifiedNative(stream, buffer, crc32(content)));
        EXPECT_TRUE(std::equal(content.begin(), content.end(), buffer.begin()));
    }
}

TEST(InflateVerifiedNativeTest, RejectsEveryMismatch) {
    const auto content = sampleText(50000, 1);
    const auto stream = testing::zlibDeflateRaw(content, 6);
    const std::uint32_t crc = crc32(content);
    auto withExtraByte = stream;
    withExtraByte.push_back(0);
    const std::vector<std::uint8_t> cut(stream.begin(), stream.end() - 1);
    auto damaged = stream;
    damaged[damaged.size() / 2] ^= 0x10;

    struct Case {
        std::string name;
        std::vector<std::uint8_t> stream;
        std::size_t bufferSize;
        std::uint32_t crc;
    };
    const std::vector<Case> cases = {
        {"wrong CRC-32", stream, content.size() + 16, crc ^ 1},
        {"extra byte after the stream", withExtraByte, content.size() + 16, crc},
        {"stream cut", cut, content.size() + 16, crc},
        {"damaged stream", damaged, content.size() + 16, crc},
        {"one byte too many expected", stream, content.size() + 17, crc},
        {"one byte too few expected", stream, content.size() + 15, crc},
        {"buffer shorter than 16 bytes", {0x03, 0x00}, 15, 0},
        {"empty stream", {}, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> buffer(c.bufferSize);
        EXPECT_FALSE(inflateVerifiedNative(c.stream, buffer, c.crc));
    }
}

}  // namespace
}  // namespace quorvel::zip
