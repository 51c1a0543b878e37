#include "core/logging/log_redaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/logging/redaction_input_limit.h"
#include "regex/utf16.h"

namespace quorvel {
namespace {

struct Row {
    const char* name;
    std::string input;
    std::string expected;
};

void expectRows(const std::vector<Row>& rows, std::string (*function)(std::string_view)) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(function(row.input), row.expected);
    }
}

TEST(RedactLogLineTest, EachStep) {
    expectRows(
        {
            {"JSON web token", "auth eyJhbGciOi.eyJzdWIiOiIx.SflKxwRJSMeK done", "auth [token] done"},
            {"JSON web token needs three parts", "eyJhbGciOi.eyJzdWIiOiIx", "eyJhbGciOi.eyJzdWIiOiIx"},
            {"bearer credentials", "sent Bearer abc.def-ghi_jkl now", "sent Bearer [redacted] now"},
            {"scheme word keeps its case", "basic QWxhZGRpbjpvcGVu", "basic [redacted]"},
            {"short credential stays", "Token abc12", "Token abc12"},
            {"Google API key", "key AIzaSyA1234567890abcdefghij", "key [secret]"},
            {"Stripe live secret key", "sk_live_4eC39HqLyjWD", "[secret]"},
            {"Stripe restricted test key", "using rk_test_abc12345.", "using [secret]."},
            {"GitHub personal token", "ghp_ABCDEFGHIJKLMNOPQRSTuvwx", "[secret]"},
            {"GitHub refresh token", "ghr_abcdefghijklmnopqrst", "[secret]"},
            {"GitHub fine-grained token", "github_pat_11ABCDEFG_0123456789abc", "[secret]"},
            {"Slack bot token", "xoxb-1234-5678-abcdEF", "[secret]"},
            {"Google OAuth token", "ya29.a0AfH6SMBx", "[secret]"},
            {"vendor prefix inside a word stays", "xsk_live_4eC39H", "xsk_live_4eC39H"},
            {"too short after the prefix", "ghp_short", "ghp_short"},
            {"sensitive query parameter", "GET /cb?state=5&code=abc123&x=1", "GET /cb?state=5&code=[redacted]&x=1"},
            {"query parameter names ignore case", "x;SIG=zzz#frag", "x;SIG=[redacted]#frag"},
            {"JSON password", R"({"password": "hunter2", "user": "anna"})", R"({"password": "[redacted]", "user": "anna"})"},
            {"cookie pair", "cookie=abc; path", "cookie=[redacted]; path"},
            {"e-mail address", "contact anna.m+tag@mail.example.org now", "contact [email] now"},
            {"URL keeps scheme and host", "see https://example.com/a/b?q=1#f now", "see https://example.com now"},
            {"user information before a machine name", "GET https://user:pass@nas:8080/share/x?y#z",
             "GET https://nas:8080"},
            {"user information before a domain", "GET https://user:pw@example.com/x?y", "GET https://user:[email]"},
            {"file URL", "open file://server/share/doc.txt", "open file://[path]"},
            {"file URL in capitals", "FILE://C:/x/y.txt", "file://[path]"},
            {"file URL with empty authority falls to the path step", "file:///home/anna/a.txt", "file://a.txt"},
            {"Windows path keeps its file name", R"(saved C:\Users\anna\Documents\report.docx)", "saved report.docx"},
            {"path of one segment stays", "cd /tmp", "cd /tmp"},
            {"folder path keeps its last folder", "in ~/a/b/ now", "in b now"},
            {"long identifier", "id 1a2b3c4d5e6f7g8h9i0jk", "id [id]"},
            {"long identifier with separators", "req_2024_abcdefghijkl-x", "[id]"},
            {"letters only stay", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
            {"digits only stay", "12345678901234567890123", "12345678901234567890123"},
            {"19 units stay", "a234567890123456789", "a234567890123456789"},
        },
        redactLogLine);
}

TEST(RedactLogLineTest, StepsInteract) {
    const std::string token40 = "abcdefghij0123456789ABCDEFGHIJ0123456789";
    expectRows(
        {
            {"scheme word becomes the value of an authorization key", "authorization: Bearer " + token40,
             "authorization: [redacted] [redacted]"},
            {"JSON web token before long identifiers", "eyJhbGciOiJIUzI1NiJ9abc.eyJzdWIiOiIxMjM0NTY3ODkw.sig123456",
             "[token]"},
            {"vendor key before long identifiers", "ghp_abcdefghij0123456789ABCDEFGHIJ", "[secret]"},
            {"key-value step takes the rest of a redacted query", "GET /api?user=5&token=abc123&x=1",
             "GET /api?user=5&token=[redacted]"},
            {"query step before the URL step", "https://api.example.com/v1?api_key=s3cr3t", "https://api.example.com"},
            {"path step before long identifiers", "/data/users/abc123def456ghi789jkl0/profile.json", "profile.json"},
            {"URL step before the path step", "fetch https://cdn.example.com/a/b/c.png", "fetch https://cdn.example.com"},
        },
        redactLogLine);
}

TEST(RedactLogLineTest, CutsLongLinesTo500Units) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    auto repeat = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            out += text;
        }
        return out;
    };
    expectRows(
        {
            {"exactly 500 units stay", std::string(500, 'a'), std::string(500, 'a')},
            {"501 units become 499 and an ellipsis", std::string(501, 'a'), std::string(499, 'a') + "\u2026"},
            {"units, not bytes, are counted", repeat("\u00e9", 500), repeat("\u00e9", 500)},
            {"501 two-byte characters", repeat("\u00e9", 501), repeat("\u00e9", 499) + "\u2026"},
            {"a surrogate pair is not split", std::string(498, 'a') + emoji + "bbbb", std::string(498, 'a') + "\u2026"},
            {"a pair just before the cut stays", std::string(497, 'a') + emoji + "bbbb",
             std::string(497, 'a') + emoji + "\u2026"},
        },
        redactLogLine);
}

TEST(RedactLogLineTest, VeryLongInputIsCutBackToWhiteSpaceBeforeRedaction) {
    // The URL shrinks to its host, so what stood at the cut would be visible; a token cut in
    // half there would no longer look like a token.
    const std::string url = "https://h.io/" + std::string(kMaxRedactionInputUnits - 13 - 13, 'p');
    const std::string text = url + " ghp_abcdefghijklmnopqrstuvwxyz0123456789 tail";
    EXPECT_EQ(redactLogLine(text), "https://h.io ");
}

TEST(TemplateRouteTest, ReplacesIdentifierSegments) {
    expectRows(
        {
            {"mixed segment with a query", "/users/abc123def4?tab=files", "/users/:id"},
            {"four digits", "/orders/2024", "/orders/:id"},
            {"two digits stay", "/page/12", "/page/12"},
            {"encoded at sign", "/share/anna%40mail", "/share/:id"},
            {"at sign", "/u/anna@x", "/u/:id"},
            {"empty text", "", ""},
            {"only blanks", "   ", ""},
            {"only a query", "?tab=1", "/"},
            {"parameter stays", "/docs/:docId/edit", "/docs/:docId/edit"},
            {"16 letters", "/files/abcdefghijklmnop", "/files/:id"},
            {"15 letters stay", "/files/abcdefghijklmno", "/files/abcdefghijklmno"},
            {"short mixed segment stays", "/a/abc12", "/a/abc12"},
            {"mixed needs an ASCII letter", "/a/12345\u00e9", "/a/12345\u00e9"},
            {"trimmed, fragment dropped", "  /home#frag  ", "/home"},
            {"empty segments stay", "/a//b/", "/a//b/"},
            {"relative route", "relative/123", "relative/:id"},
        },
        templateRoute);
}

}  // namespace
}  // namespace quorvel
