#include "cloud_local/storage/download_request.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::cloud_local {
namespace {

using namespace std::string_literals;

TEST(RequestHeadTest, ReadsRequestLineAndFields) {
    const std::string bytes =
        "GET /v0/b/b/o/a?alt=media HTTP/1.1\r\nHost: 127.0.0.1:80\r\nX-Empty:\r\nCONNECTION:  Keep-Alive \t\r\n\r\nNEXT";
    const HeadParse parsed = parseRequestHead(bytes);
    ASSERT_EQ(parsed.status, HeadStatus::complete);
    EXPECT_EQ(parsed.consumed, bytes.size() - 4);
    EXPECT_EQ(parsed.head.method, "GET");
    EXPECT_EQ(parsed.head.target, "/v0/b/b/o/a?alt=media");
    EXPECT_EQ(parsed.head.minorVersion, 1);
    EXPECT_EQ(parsed.head.header("host"), "127.0.0.1:80");
    EXPECT_EQ(parsed.head.header("x-empty"), "");
    EXPECT_EQ(parsed.head.header("connection"), "Keep-Alive");
    EXPECT_FALSE(parsed.head.header("content-length"));
}

TEST(RequestHeadTest, SortsOutIncompleteMalformedAndOversizedHeads) {
    struct Case {
        const char* name;
        std::string bytes;
        HeadStatus status;
    };
    const Case cases[] = {
        {"nothing yet", "", HeadStatus::incomplete},
        {"no blank line yet", "GET / HTTP/1.1\r\nHost: x\r\n", HeadStatus::incomplete},
        {"HTTP/1.0", "HEAD /x HTTP/1.0\r\n\r\n", HeadStatus::complete},
        {"bare LF lines", "GET / HTTP/1.1\nHost: x\n\n", HeadStatus::incomplete},
        {"stray LF inside", "GET / HTTP/1.1\nHost: x\r\n\r\n", HeadStatus::malformed},
        {"stray CR inside", "GET / HT\rTP/1.1\r\n\r\n", HeadStatus::malformed},
        {"empty request line", "\r\n\r\n", HeadStatus::malformed},
        {"no version", "GET /\r\n\r\n", HeadStatus::malformed},
        {"HTTP/2.0", "GET / HTTP/2.0\r\n\r\n", HeadStatus::malformed},
        {"lower-case version", "GET / http/1.1\r\n\r\n", HeadStatus::malformed},
        {"absolute target", "GET http://127.0.0.1/ HTTP/1.1\r\n\r\n", HeadStatus::malformed},
        {"asterisk target", "OPTIONS * HTTP/1.1\r\n\r\n", HeadStatus::malformed},
        {"two blanks", "GET  / HTTP/1.1\r\n\r\n", HeadStatus::malformed},
        {"blank in target", "GET /a b HTTP/1.1\r\n\r\n", HeadStatus::malformed},
        {"raw UTF-8 in target", "GET /\xc3\xa4 HTTP/1.1\r\n\r\n", HeadStatus::malformed},
        {"bad method", "G(T / HTTP/1.1\r\n\r\n", HeadStatus::malformed},
        {"field without colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", HeadStatus::malformed},
        {"blank before colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", HeadStatus::malformed},
        {"folded field", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", HeadStatus::malformed},
        {"NUL in value", "GET / HTTP/1.1\r\nA: b\0c\r\n\r\n"s, HeadStatus::malformed},
        {"over the limit without end", "GET / HTTP/1.1\r\nA: " + std::string(kMaxRequestHeadBytes, 'a'),
         HeadStatus::tooLarge},
        {"over the limit with end", "GET / HTTP/1.1\r\nA: " + std::string(kMaxRequestHeadBytes, 'a') + "\r\n\r\n",
         HeadStatus::tooLarge},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseRequestHead(c.bytes).status, c.status) << c.name;
    }
}

TEST(RequestHeadTest, AHeadJustAtTheLimitIsAccepted) {
    const std::string start = "GET / HTTP/1.1\r\nA: ";
    const std::string bytes = start + std::string(kMaxRequestHeadBytes - start.size() - 4, 'a') + "\r\n\r\n";
    ASSERT_EQ(bytes.size(), kMaxRequestHeadBytes);
    EXPECT_EQ(parseRequestHead(bytes).status, HeadStatus::complete);
    EXPECT_EQ(parseRequestHead("x" + bytes).status, HeadStatus::tooLarge) << "one byte more";
}

TEST(DownloadTargetTest, ReadsDownloadAddresses) {
    struct Case {
        const char* name;
        const char* target;
        int status;
        const char* bucket;
        const char* path;
        const char* token;
    };
    const Case cases[] = {
        {"plain", "/v0/b/bkt/o/users%2Fu1%2Fa.pdf?alt=media&token=abc", 200, "bkt", "users/u1/a.pdf", "abc"},
        {"blanks and unicode", "/v0/b/bkt/o/Scan%20M%C3%A4rz.pdf?token=t&alt=media", 200, "bkt", "Scan März.pdf", "t"},
        {"plus stays a plus", "/v0/b/bkt/o/a+b.txt?alt=media", 200, "bkt", "a+b.txt", nullptr},
        {"first alt and token win", "/v0/b/bkt/o/a?alt=media&alt=json&token=1&token=2", 200, "bkt", "a", "1"},
        {"encoded bucket", "/v0/b/my%2Dbucket/o/a?alt=media", 200, "my-bucket", "a", nullptr},
        {"no alt", "/v0/b/bkt/o/a?token=t", 400, "", "", nullptr},
        {"other alt", "/v0/b/bkt/o/a?alt=json&token=t", 400, "", "", nullptr},
        {"bad escape in path", "/v0/b/bkt/o/a%2?alt=media", 400, "", "", nullptr},
        {"bad escape in query", "/v0/b/bkt/o/a?alt=media&token=%zz", 400, "", "", nullptr},
        {"broken UTF-8", "/v0/b/bkt/o/%C3?alt=media", 400, "", "", nullptr},
        {"encoded traversal", "/v0/b/bkt/o/..%2F..%2Fcloud.sqlite?alt=media&token=t", 400, "", "", nullptr},
        {"encoded dot-dot", "/v0/b/bkt/o/%2E%2E?alt=media", 400, "", "", nullptr},
        {"encoded NUL", "/v0/b/bkt/o/a%00b?alt=media", 400, "", "", nullptr},
        {"raw traversal", "/v0/b/bkt/o/../../cloud.sqlite?alt=media", 404, "", "", nullptr},
        {"raw slash in object", "/v0/b/bkt/o/users/u1/a.pdf?alt=media", 404, "", "", nullptr},
        {"no object", "/v0/b/bkt/o/?alt=media", 404, "", "", nullptr},
        {"no bucket", "/v0/b//o/a?alt=media", 404, "", "", nullptr},
        {"other version", "/v1/b/bkt/o/a?alt=media", 404, "", "", nullptr},
        {"root", "/", 404, "", "", nullptr},
        {"metadata listing", "/v0/b/bkt/o?alt=media", 404, "", "", nullptr},
    };
    for (const auto& c : cases) {
        const DownloadTarget parsed = parseDownloadTarget(c.target);
        EXPECT_EQ(parsed.status, c.status) << c.name;
        if (c.status == 200 && parsed.status == 200) {
            EXPECT_EQ(parsed.bucket, c.bucket) << c.name;
            EXPECT_EQ(parsed.path, c.path) << c.name;
            EXPECT_EQ(parsed.token, c.token ? std::optional<std::string>(c.token) : std::nullopt) << c.name;
        }
    }
}

}  // namespace
}  // namespace quorvel::cloud_local
