#include "zip/zip_names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/zip_test_support.h"

namespace quorvel::zip {
namespace {

using testing::bytesOf;

TEST(ZipNamesTest, TextOfNamesAndComments) {
    struct Case {
        const char* label;
        std::string raw;
        bool flag;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"ASCII with control codes", "a\x01\x7F", false, "a\x01\x7F"},
        {"UTF-8 without the flag", "\xE2\x82\xAC 5", false, "\xE2\x82\xAC 5"},
        {"code page 437 without the flag", "\x80\xE1\xFF", false, "\xC3\x87\xC3\x9F\xC2\xA0"},
        {"overlong form is no UTF-8", "\xC0\xAF", false, "\xE2\x94\x94\xC2\xBB"},
        {"malformed with the flag", "a\xC0\xAF", true, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate with the flag", "\xED\xA0\x80", true, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut sequence with the flag", "\xE2\x82", true, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decodeZipText(bytesOf(c.raw), c.flag), c.text);
    }
}

// Replacement follows the maximal-subpart practice, as python's decoder does.
TEST(ZipNamesTest, LenientUtf8MatchesPython) {
    if (testing::run(testing::python() + " -c 'pass'").exitCode != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    testing::TempDir dir;
    std::vector<Bytes> samples;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        Bytes sample = testing::noise(1 + seed % 9, seed);
        // Bias towards lead and continuation bytes so that partial sequences are common.
        for (auto& b : sample) {
            b = static_cast<std::uint8_t>(b % 3 == 0 ? 0x80 + b % 0x40 : b | 0xC0);
        }
        samples.push_back(sample);
    }
    Bytes joined;
    for (const Bytes& sample : samples) {
        testing::put16(joined, sample.size());
        testing::append(joined, sample);
    }
    testing::writeFile(dir.file("samples.bin"), joined);
    const auto result = testing::runPython(dir, R"(
import sys
data = open('samples.bin', 'rb').read()
out, i = [], 0
while i < len(data):
    n = data[i] | data[i + 1] << 8
    out.append(data[i + 2:i + 2 + n].decode('utf-8', 'replace').encode('utf-8'))
    i += 2 + n
sys.stdout.buffer.write(b'\n'.join(out))
)");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::string expected;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        expected += (i == 0 ? "" : "\n") + decodeUtf8Lenient(samples[i]);
    }
    EXPECT_EQ(result.output, expected);
}

}  // namespace
}  // namespace quorvel::zip
