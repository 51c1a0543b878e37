#include "core/file_types/utf8_text_scan.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvel::file_types {
namespace {

using namespace std::string_view_literals;

// Feeds the text in chunks of `chunk` bytes.
Utf8TextScan scanInChunks(std::string_view text, std::size_t chunk) {
    Utf8TextScan scan;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        const std::string_view part = text.substr(at, chunk);
        scan.feed(std::span(reinterpret_cast<const std::uint8_t*>(part.data()), part.size()));
    }
    scan.finish();
    return scan;
}

TEST(Utf8TextScanTest, JudgesSequencesWholeWhereverChunksEnd) {
    struct Row {
        std::string label;
        std::string_view text;
        bool valid;
        bool zero;
    };
    const Row rows[] = {
        {"ascii", "plain", true, false},
        {"two, three and four byte characters", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true, false},
        {"byte order mark", "\xEF\xBB\xBFok", true, false},
        {"overlong slash", "\xC0\xAF", false, false},
        {"surrogate", "\xED\xA0\x80", false, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, false},
        {"cut at the end", "ok\xF0\x9F\x98", false, false},
        {"stray continuation", "\x80", false, false},
        {"zero byte", "a\0b"sv, true, true},
    };
    for (const Row& row : rows) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
            SCOPED_TRACE(row.label + ", chunks of " + std::to_string(chunk));
            const Utf8TextScan scan = scanInChunks(row.text, chunk);
            EXPECT_EQ(scan.sawZeroByte(), row.zero);
            if (!row.zero) {
                EXPECT_EQ(scan.validUtf8(), row.valid);
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::file_types
