#include "core/logging/crash_scrub.h"

#include "core/logging/log_redaction.h"
#include "core/logging/redaction_input_limit.h"
#include "regex/regex.h"
#include "regex/utf16.h"

namespace quorvel {

namespace {

using regex::Regex;
using regex::RegexMatch;

// Compiled once per process; case-sensitive, not in unicode mode.
struct PathPatterns {
    Regex quoted{R"re((['"])((?:~|[A-Za-z]:|\\\\)?[\\/](?:(?!\1)[^\n])*)\1)re"};
    Regex typographicallyQuoted{"([\u2018\u201C])" R"re(((?:~|[A-Za-z]:|\\\\)?[\\/][^)re"
                                "\u2018\u2019\u201C\u201D" R"re(\n]*)([)re" "\u2019\u201D" "])"};
    // Blanks allowed inside segments, but an extension and a delimiter on both sides needed.
    Regex withExtension{R"re((?<=^|[\s=(\[,'")re" "\u2018\u201C"
                        R"re(])(?:~|[A-Za-z]:|\\\\[^\\/\s]+)?(?:[\\/][^\\/\n:"()<>|*?]+){2,}\.[A-Za-z0-9]{1,6})re"
                        R"re((?=$|[\s,;:)\]'")re" "\u2019\u201D" "])"};
    Regex bare{R"re((?:~|[A-Za-z]:|\\\\[^\\/\s]+)?(?:[\\/][^\\/\s:'")re" "\u2018\u2019\u201C\u201D"
               R"re(()<>|*?]+){2,}[\\/]?)re"};
};

const PathPatterns& patterns() {
    static const PathPatterns compiled;
    return compiled;
}

// "[file]" plus the extension of the path's last name when it is short and the name does
// not begin with it (".profile" keeps nothing).
std::u16string placeholder(std::u16string_view path) {
    std::u16string_view name;
    std::size_t end = path.size();
    while (end > 0) {
        const std::size_t separator = path.find_last_of(u"/\\", end - 1);
        const std::size_t begin = separator == std::u16string_view::npos ? 0 : separator + 1;
        if (begin < end) {
            name = path.substr(begin, end - begin);
            break;
        }
        if (separator == std::u16string_view::npos) {
            break;
        }
        end = separator;
    }
    std::u16string out = u"[file]";
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos && dot > 0 && name.size() - dot <= kMaxKeptExtensionUnits) {
        out += name.substr(dot);
    }
    return out;
}

// A search that gives up on its limits leaves this step's text unchanged.
void replaceStep(std::u16string& text, const Regex& regex, const Regex::Replacer16& replacement) {
    try {
        text = regex.replaceAll(text, replacement);
    } catch (const regex::RegexError&) {
    }
}

}  // namespace

std::string scrubForCrashReport(std::string_view text) {
    const PathPatterns& p = patterns();
    const std::u16string whole = regex::toUtf16(text);
    std::u16string scrubbed(limitRedactionInput(whole));
    replaceStep(scrubbed, p.quoted, [](const RegexMatch& m) { return m.group16(1) + placeholder(m.group16(2)) + m.group16(1); });
    replaceStep(scrubbed, p.typographicallyQuoted,
                [](const RegexMatch& m) { return m.group16(1) + placeholder(m.group16(2)) + m.group16(3); });
    replaceStep(scrubbed, p.withExtension, [](const RegexMatch& m) { return placeholder(m.group16()); });
    replaceStep(scrubbed, p.bare, [](const RegexMatch& m) { return placeholder(m.group16()); });
    return redactLogLine(regex::toUtf8(scrubbed));
}

}  // namespace quorvel
