#include "zip/zlib_gzip.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "zip/checksums.h"
#include "zip/deflate_test_support.h"
#include "zip/errors.h"

namespace quorvel::zip {
namespace {

using testing::bytesOf;
using testing::sampleText;
using testing::zlibDeflateRaw;
using testing::zlibInflate;

std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

struct MemberOptions {
    std::uint8_t method = 8;
    std::uint8_t flags = 0;
    std::vector<std::uint8_t> extra = {};
    std::string name = {};
    std::string comment = {};
    std::uint16_t headerCrc = 0;
    std::uint32_t crcXor = 0;
    std::uint32_t sizeDelta = 0;
};

// A gzip member built field by field (the flags say which optional fields are written).
std::vector<std::uint8_t> gzipMember(const std::vector<std::uint8_t>& content, const MemberOptions& o = {}) {
    std::vector<std::uint8_t> m = {0x1F, 0x8B, o.method, o.flags, 0x12, 0x34, 0x56, 0x78, 0x00, 0x03};
    if ((o.flags & 0x04) != 0) {
        m.push_back(static_cast<std::uint8_t>(o.extra.size()));
        m.push_back(static_cast<std::uint8_t>(o.extra.size() >> 8));
        m.insert(m.end(), o.extra.begin(), o.extra.end());
    }
    if ((o.flags & 0x08) != 0) {
        m.insert(m.end(), o.name.begin(), o.name.end());
        m.push_back(0);
    }
    if ((o.flags & 0x10) != 0) {
        m.insert(m.end(), o.comment.begin(), o.comment.end());
        m.push_back(0);
    }
    if ((o.flags & 0x02) != 0) {
        m.push_back(static_cast<std::uint8_t>(o.headerCrc));
        m.push_back(static_cast<std::uint8_t>(o.headerCrc >> 8));
    }
    const auto deflated = zlibDeflateRaw(content, 6);
    m.insert(m.end(), deflated.begin(), deflated.end());
    putLe32(m, crc32(content) ^ o.crcXor);
    putLe32(m, static_cast<std::uint32_t>(content.size()) + o.sizeDelta);
    return m;
}

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ZlibEncodeTest, EmptyInput) {
    EXPECT_EQ(zlibEncode(std::vector<std::uint8_t>{}),
              (std::vector<std::uint8_t>{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

TEST(ZlibEncodeTest, ZlibReadsItWithItsChecks) {
    for (const std::size_t size : {1u, 1000u, 300000u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto content = sampleText(size, static_cast<std::uint32_t>(size));
        const auto stream = zlibEncode(content);
        const auto zlib = zlibInflate(stream, content.size(), 15);  // checks header and Adler-32
        EXPECT_TRUE(zlib.ok);
        EXPECT_EQ(zlib.bytes, content);
        EXPECT_EQ(zlib.consumed, stream.size());
    }
}

TEST(GzipDecodeTest, MembersAndHeaderFields) {
    const auto a = sampleText(70000, 1);
    const auto b = bytesOf("second member\n");
    struct Case {
        std::string name;
        std::vector<std::uint8_t> file;
        std::vector<std::uint8_t> content;
    };
    std::vector<std::uint8_t> trailing18(18, 0x00);
    const std::vector<Case> cases = {
        {"plain", gzipMember(a), a},
        {"empty content", gzipMember({}), {}},
        {"name and comment", gzipMember(a, {.flags = 0x18, .name = "a.txt", .comment = "note"}), a},
        {"extra field", gzipMember(a, {.flags = 0x04, .extra = {'A', 'B', 2, 0, 7, 7}}), a},
        {"text flag", gzipMember(a, {.flags = 0x01}), a},
        {"wrong header CRC is not compared", gzipMember(a, {.flags = 0x02, .headerCrc = 0xBEEF}), a},
        {"two members", concat(gzipMember(a), gzipMember(b)), concat(a, b)},
        {"18 other bytes after the member", concat(gzipMember(b), trailing18), b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gzipDecode(c.file), c.content);
    }
}

TEST(GzipDecodeTest, Failures) {
    const auto a = sampleText(5000, 2);
    const auto good = gzipMember(a);
    auto unterminatedName = gzipMember({}, {.flags = 0x08, .name = "x"});
    unterminatedName.resize(11);  // header and the name without its zero byte
    unterminatedName.resize(20, 'n');
    struct Case {
        std::string name;
        std::vector<std::uint8_t> file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "ZipFormatException: truncated gzip member"},
        {"17 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 17),
         "ZipFormatException: truncated gzip member"},
        {"not gzip", std::vector<std::uint8_t>(30, 'x'), "ZipFormatException: not a gzip file"},
        {"method", gzipMember(a, {.method = 9}), "ZipUnsupportedException: gzip compression method"},
        {"reserved flags", gzipMember(a, {.flags = 0x20}), "ZipFormatException: gzip reserved flags set"},
        {"name not terminated", unterminatedName, "ZipFormatException: truncated gzip header"},
        {"extra field past the end",
         concat({0x1F, 0x8B, 8, 0x04, 0, 0, 0, 0, 0, 0, 0xFF, 0x00}, std::vector<std::uint8_t>(10, 0)),
         "ZipFormatException: truncated gzip"},
        {"trailer cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1),
         "ZipFormatException: truncated gzip trailer"},
        {"CRC-32", gzipMember(a, {.crcXor = 1}), "ZipFormatException: gzip CRC-32 mismatch"},
        {"length", gzipMember(a, {.sizeDelta = 1}), "ZipFormatException: gzip length mismatch"},
        {"1 byte after the member", concat(good, {0x1F}), "ZipFormatException: truncated gzip member"},
        {"17 bytes after the member", concat(good, std::vector<std::uint8_t>(17, 0)),
         "ZipFormatException: truncated gzip member"},
        {"bad second member", concat(good, gzipMember(a, {.crcXor = 4})), "ZipFormatException: gzip CRC-32 mismatch"},
        {"corrupt data", concat({0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0, 0x07}, std::vector<std::uint8_t>(10, 0)),
         "ZipFormatException: corrupt DEFLATE stream: reserved block type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { gzipDecode(c.file); }), c.message);
    }
}

// The gzip program writes its own headers (with the file name) and is an independent encoder.
TEST(GzipDecodeTest, ReadsTheGzipProgramsOutput) {
    const auto dir = std::filesystem::temp_directory_path() / ("quorvel_gzip_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto content = sampleText(200000, 3);
    std::ofstream(dir / "doc.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    const std::string command = "gzip -c -9 '" + (dir / "doc.txt").string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::uint8_t> file;
    if (pipe) {
        std::array<std::uint8_t, 65536> chunk{};
        std::size_t n = 0;
        while ((n = fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) {
            file.insert(file.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    std::filesystem::remove_all(dir);
    if (file.empty()) {
        GTEST_SKIP() << "gzip not available";
    }
    ASSERT_NE(file[3] & 0x08, 0) << "gzip stores the file name";
    EXPECT_EQ(gzipDecode(file), content);
}

}  // namespace
}  // namespace quorvel::zip
