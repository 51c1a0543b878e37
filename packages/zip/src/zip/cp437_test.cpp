#include "zip/cp437.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace quorvel::zip {
namespace {

TEST(Cp437Test, SampleCharacters) {
    EXPECT_EQ(decodeCp437("\x80"), "\u00C7");
    EXPECT_EQ(decodeCp437("\xE1"), "\u00DF");
    EXPECT_EQ(decodeCp437("A"), "A");
    EXPECT_EQ(decodeCp437("\xFF"), "\u00A0");
    // Control codes stay control codes, not the PC's graphic symbols.
    EXPECT_EQ(decodeCp437(std::string_view("\x00\x01\x1F", 3)), std::string("\x00\x01\x1F", 3));
    EXPECT_EQ(decodeCp437("caf\x82.txt"), "caf\u00E9.txt");
}

// Python's cp437 codec is an independent table of the same code page.
TEST(Cp437Test, UpperHalfMatchesPython) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen("python3 -c \"import sys; sys.stdout.buffer.write(bytes(range(128,256)).decode('cp437')"
              ".encode('utf-8'))\" 2>/dev/null",
              "r"),
        pclose);
    std::string expected;
    if (pipe) {
        std::array<char, 512> chunk{};
        std::size_t n = 0;
        while ((n = fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) {
            expected.append(chunk.data(), n);
        }
    }
    if (expected.empty()) {
        GTEST_SKIP() << "python3 not available";
    }
    std::array<std::uint8_t, 128> upper{};
    for (std::size_t i = 0; i < upper.size(); ++i) {
        upper[i] = static_cast<std::uint8_t>(0x80 + i);
    }
    EXPECT_EQ(decodeCp437(upper), expected);
}

}  // namespace
}  // namespace quorvel::zip
