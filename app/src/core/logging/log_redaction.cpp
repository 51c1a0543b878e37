#include "core/logging/log_redaction.h"

#include <algorithm>
#include <vector>

#include "core/logging/redaction_input_limit.h"
#include "regex/regex.h"
#include "regex/utf16.h"
#include "text/white_space.h"

namespace quorvel {

namespace {

using regex::Regex;
using regex::RegexFlags;
using regex::RegexMatch;
using text::isUnicodeWhiteSpace;

constexpr RegexFlags kCaseSensitive{};
constexpr RegexFlags kCaseInsensitive{.caseInsensitive = true};

// Compiled once per process; Regex is safe to share between threads.
struct RedactionPatterns {
    Regex jsonWebToken{R"(\beyJ[A-Za-z0-9_-]{6,}\.[A-Za-z0-9_-]{6,}\.[A-Za-z0-9_-]{6,})", kCaseSensitive};
    Regex authScheme{R"(\b(Bearer|Basic|Token)\s+[A-Za-z0-9._~+/=-]{6,})", kCaseInsensitive};
    // Google API keys, Stripe secret and restricted keys (live and test), GitHub tokens
    // (personal, OAuth, user-to-server, server-to-server, refresh), GitHub fine-grained
    // tokens, Slack tokens, Google OAuth access tokens.
    Regex vendorKey{R"(\b(?:AIza[A-Za-z0-9_-]{20,}|[sr]k_(?:live|test)_[A-Za-z0-9]{8,}|gh[pousr]_[A-Za-z0-9]{20,})"
                    R"(|github_pat_[A-Za-z0-9_]{20,}|xox[bapr]-[A-Za-z0-9-]{10,}|ya29\.[A-Za-z0-9_-]{10,}))",
                    kCaseSensitive};
    Regex queryParameter{R"(([?&;](?:token|access_token|id_token|refresh_token|key|api_key|apikey|code|sig)"
                         R"(|signature|auth|password|secret)=)[^&\s#]+)",
                         kCaseInsensitive};
    Regex keyValue{R"((["']?(?:token|access_token|id_token|refresh_token|password|passwd|secret|api_key|apikey)"
                   R"(|authorization|cookie)["']?\s*[:=]\s*["']?)[^"'\s,;}]+)",
                   kCaseInsensitive};
    Regex email{R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})", kCaseSensitive};
    Regex url{R"re(\b([a-z][a-z0-9+.-]*)://([^/\s?#'"<>]+)[^\s'"<>)]*)re", kCaseInsensitive};
    Regex filePath{R"re((?:~|[A-Za-z]:)?(?:[\\/][^\\/\s:'"()<>|*?]+){2,}[\\/]?)re", kCaseSensitive};
    Regex longIdentifier{R"(\b(?=[A-Za-z0-9_-]{20,}\b)(?=[A-Za-z_-]*\d)(?=[0-9_-]*[A-Za-z])[A-Za-z0-9_-]{20,}\b)",
                         kCaseSensitive};
};

const RedactionPatterns& patterns() {
    static const RedactionPatterns compiled;
    return compiled;
}

// One replacement step over the whole text. A search that gives up on its limits (or
// any other regex failure) leaves this step's text unchanged.
void replaceStep(std::u16string& text, const Regex& regex, const Regex::Replacer16& replacement) {
    try {
        text = regex.replaceAll(text, replacement);
    } catch (const regex::RegexError&) {
    }
}

Regex::Replacer16 constant(std::u16string_view replacement) {
    return [replacement](const RegexMatch&) { return std::u16string(replacement); };
}

Regex::Replacer16 firstGroupThen(std::u16string_view suffix) {
    return [suffix](const RegexMatch& match) { return match.group16(1) + std::u16string(suffix); };
}

std::u16string asciiLower(std::u16string text) {
    for (char16_t& unit : text) {
        if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        }
    }
    return text;
}

std::u16string redactUrl(const RegexMatch& match) {
    const std::u16string scheme = match.group16(1);
    if (asciiLower(scheme) == u"file") {
        return u"file://[path]";
    }
    std::u16string authority = match.group16(2);
    const std::size_t at = authority.find(u'@');
    if (at != std::u16string::npos) {
        authority.erase(0, at + 1);
    }
    return scheme + u"://" + authority;
}

std::u16string lastPathSegment(const RegexMatch& match) {
    const std::u16string path = match.group16();
    std::size_t end = path.size();
    while (end > 0) {
        const std::size_t separator = path.find_last_of(u"/\\", end - 1);
        const std::size_t begin = separator == std::u16string::npos ? 0 : separator + 1;
        if (begin < end) {
            return path.substr(begin, end - begin);
        }
        if (separator == std::u16string::npos) {
            break;
        }
        end = separator;
    }
    return path;
}

std::u16string limitLength(std::u16string text) {
    if (text.size() <= kMaxRedactedLineUnits) {
        return text;
    }
    // Cut at 499 code units; when that splits a surrogate pair the lone high surrogate is
    // dropped too, and the line is one unit shorter.
    std::u16string out(regex::truncateUtf16(text, kMaxRedactedLineUnits - 1));
    out += u'\u2026';
    return out;
}

bool isAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool isAsciiLetter(char16_t unit) { return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'); }

// Segments at least this long are taken for identifiers whatever they hold.
constexpr std::size_t kLongRouteSegment = 16;
// Segments at least this long that mix digits and letters are identifiers.
constexpr std::size_t kMixedRouteSegment = 6;
// Runs of at least this many digits are identifiers.
constexpr std::size_t kNumericRouteSegment = 3;

bool isRouteIdentifier(std::u16string_view segment) {
    if (segment.find(u'@') != std::u16string_view::npos || segment.find(u"%40") != std::u16string_view::npos) {
        return true;
    }
    if (segment.size() >= kLongRouteSegment) {
        return true;
    }
    const bool hasDigit = std::any_of(segment.begin(), segment.end(), isAsciiDigit);
    if (segment.size() >= kMixedRouteSegment && hasDigit && std::any_of(segment.begin(), segment.end(), isAsciiLetter)) {
        return true;
    }
    return segment.size() >= kNumericRouteSegment && std::all_of(segment.begin(), segment.end(), isAsciiDigit);
}

}  // namespace

std::string redactLogLine(std::string_view line) {
    const RedactionPatterns& p = patterns();
    const std::u16string whole = regex::toUtf16(line);
    std::u16string text(limitRedactionInput(whole));
    replaceStep(text, p.jsonWebToken, constant(u"[token]"));
    replaceStep(text, p.authScheme, firstGroupThen(u" [redacted]"));
    replaceStep(text, p.vendorKey, constant(u"[secret]"));
    replaceStep(text, p.queryParameter, firstGroupThen(u"[redacted]"));
    replaceStep(text, p.keyValue, firstGroupThen(u"[redacted]"));
    replaceStep(text, p.email, constant(u"[email]"));
    replaceStep(text, p.url, redactUrl);
    replaceStep(text, p.filePath, lastPathSegment);
    replaceStep(text, p.longIdentifier, constant(u"[id]"));
    return regex::toUtf8(limitLength(std::move(text)));
}

std::string templateRoute(std::string_view route) {
    const std::u16string whole = regex::toUtf16(route);
    std::u16string_view text = whole;
    while (!text.empty() && isUnicodeWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isUnicodeWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return {};
    }
    text = text.substr(0, text.find_first_of(u"?#"));

    std::u16string out;
    std::size_t begin = 0;
    while (true) {
        const std::size_t slash = text.find(u'/', begin);
        const std::u16string_view segment = text.substr(begin, slash == std::u16string_view::npos ? slash : slash - begin);
        if (!segment.empty() && segment.front() != u':' && isRouteIdentifier(segment)) {
            out += u":id";
        } else {
            out += segment;
        }
        if (slash == std::u16string_view::npos) {
            break;
        }
        out += u'/';
        begin = slash + 1;
    }
    return out.empty() ? std::string("/") : regex::toUtf8(out);
}

}  // namespace quorvel
