#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The download server's reading of requests: the HTTP/1.1 request head and the one kind of
// address it serves. Pure functions over bytes, so that they can be tested and fuzzed alone.
namespace quorvel::cloud_local {

// A request head (request line and header fields) longer than this is answered 431.
inline constexpr std::size_t kMaxRequestHeadBytes = 16 * 1024;

struct RequestHead {
    std::string method;
    // The request target as sent ("/v0/b/...?...").
    std::string target;
    // 0 for HTTP/1.0, 1 for HTTP/1.1.
    int minorVersion = 1;
    // Field names lower-cased, values without surrounding blanks, in order.
    std::vector<std::pair<std::string, std::string>> headers;

    // The first field of that (lower-case) name.
    std::optional<std::string_view> header(std::string_view name) const;
};

enum class HeadStatus {
    // No blank line yet and still within kMaxRequestHeadBytes: read more.
    incomplete,
    complete,
    // Answer 400 and close.
    malformed,
    // Answer 431 and close.
    tooLarge,
};

struct HeadParse {
    HeadStatus status = HeadStatus::incomplete;
    RequestHead head;
    // complete: how many bytes the head took, its blank line included.
    std::size_t consumed = 0;
};

// Reads a request head from the start of `bytes` (what a connection received so far). Lines
// end in CRLF; the request line is "METHOD SP origin-form-target SP HTTP/1.x"; header fields
// are "name: value" with a token name and no folded lines.
HeadParse parseRequestHead(std::string_view bytes);

// What a download address asks for: "/v0/b/<bucket>/o/<object path as one encoded
// segment>?alt=media&token=<token>".
struct DownloadTarget {
    // 200 when the target is a download address; else the status to answer: 400 for one that
    // does not decode, a path no object can have or a missing alt=media, 404 for any other target.
    int status = 200;
    std::string bucket;
    std::string path;
    std::optional<std::string> token;
};

DownloadTarget parseDownloadTarget(std::string_view target);

}  // namespace quorvel::cloud_local
