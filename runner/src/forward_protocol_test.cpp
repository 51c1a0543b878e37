#include "forward_protocol.h"

#include <gtest/gtest.h>

namespace quorvel::runner {
namespace {

TEST(ForwardProtocol, FrameLayout) {
    const auto bytes = encodeFrame({kDriveShareLinkTag, "ab"});
    const std::vector<std::uint8_t> expected{0x41, 0x9C, 0x3E, 0x5A, 0, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'};
    EXPECT_EQ(bytes, expected);
}

TEST(ForwardProtocol, ReassemblesFramesFromPieces) {
    auto stream = encodeFrame({kFileListTag, "/a.pdf\n/b.pdf"});
    const auto second = encodeFrame({kActivateTag, ""});
    stream.insert(stream.end(), second.begin(), second.end());

    FrameReader reader;
    std::vector<ForwardFrame> frames;
    for (std::uint8_t byte : stream) {
        ASSERT_EQ(reader.feed(std::span(&byte, 1), frames), FrameReader::Status::ok);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], (ForwardFrame{kFileListTag, "/a.pdf\n/b.pdf"}));
    EXPECT_EQ(frames[1], (ForwardFrame{kActivateTag, ""}));
    EXPECT_EQ(reader.bufferedBytes(), 0u);
}

TEST(ForwardProtocol, RefusesOversizedFramesBeforeBuffering) {
    std::vector<std::uint8_t> header{0x40, 0x9C, 0x3E, 0x5A, 0, 0, 0, 0};
    const std::uint32_t count = kMaxFrameDataBytes + 1;
    for (int i = 0; i < 4; ++i) {
        header.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
    }
    FrameReader reader;
    std::vector<ForwardFrame> frames;
    EXPECT_EQ(reader.feed(header, frames), FrameReader::Status::oversized);
    EXPECT_TRUE(frames.empty());
    // Failed readers take nothing more.
    const auto good = encodeFrame({kActivateTag, ""});
    EXPECT_EQ(reader.feed(good, frames), FrameReader::Status::oversized);
    EXPECT_TRUE(frames.empty());
}

TEST(ForwardProtocol, LimitsFramesPerConnection) {
    std::vector<std::uint8_t> stream;
    for (std::size_t i = 0; i <= kMaxFramesPerConnection; ++i) {
        const auto frame = encodeFrame({kActivateTag, ""});
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    FrameReader reader;
    std::vector<ForwardFrame> frames;
    EXPECT_EQ(reader.feed(stream, frames), FrameReader::Status::tooManyFrames);
    EXPECT_EQ(frames.size(), kMaxFramesPerConnection);
}

}  // namespace
}  // namespace quorvel::runner
