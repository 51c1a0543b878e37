#pragma once

// A link as it reaches the app from outside (a deep link, an address to open in the browser):
// parsed into its parts and normalised, so that every part is plain ASCII in valid
// percent-encoding whatever the text held.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/links/link_query.h"

namespace quorvel::links {

// Longest link text that is parsed at all, in bytes.
inline constexpr std::size_t kMaxLinkBytes = 16 * 1024;

class LinkUri {
public:
    // None when the text is longer than kMaxLinkBytes, when the text before the first ":" (that
    // comes before any "/", "?" or "#") is not a scheme (a letter, then letters, digits, "+", "."
    // or "-"), or when the authority is malformed: a backslash anywhere in it, more than one "@",
    // a host holding a character a host name may not hold (blank, control, < > " { } | ^ `, a
    // broken escape), an unclosed or malformed "[...]" address, or a port that is not a number
    // up to 65535.
    //
    // Normalisation, as URI parsers do: the scheme is lower-cased; in the user info, path, query
    // and fragment every character that the part may not hold as it is (blanks, controls,
    // non-ASCII bytes, a "%" without two hex digits…) is percent-encoded, escapes of unreserved
    // characters are decoded and hex digits upper-cased; an absolute path (or any path of a link
    // with a scheme) loses its "." and ".." segments. The host keeps its spelling.
    static std::optional<LinkUri> parse(std::string_view text);

    // The text this link was parsed from, unchanged.
    const std::string& text() const { return text_; }

    const std::string& scheme() const { return scheme_; }  // lower-case; empty when none
    bool hasAuthority() const { return hasAuthority_; }
    const std::string& userInfo() const { return userInfo_; }
    const std::string& host() const { return host_; }  // as written; empty when none
    const std::optional<unsigned>& port() const { return port_; }
    const std::string& path() const { return path_; }  // percent-encoded
    bool hasQuery() const { return query_.has_value(); }
    const std::string& query() const;  // without "?"; empty when none
    bool hasFragment() const { return fragment_.has_value(); }
    const std::string& fragment() const;

    // The query parameters, decoded (see splitQuery).
    QueryParameterList queryParameters() const { return splitQuery(query()); }
    std::optional<std::string> queryParameter(std::string_view key) const;

    // The normalised link text.
    std::string toString() const;

private:
    LinkUri() = default;

    std::string text_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::string userInfo_;
    std::string host_;
    std::optional<unsigned> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

// The path with its "." and ".." segments resolved (RFC 3986, 5.2.4).
std::string removeDotSegments(std::string_view path);

}  // namespace quorvel::links
