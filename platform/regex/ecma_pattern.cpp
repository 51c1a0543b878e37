#include "regex/ecma_pattern.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace quorvel::regex {

namespace {

using Range = std::pair<char32_t, char32_t>;
using RangeList = std::vector<Range>;

// ECMAScript WhiteSpace and LineTerminator, which \s matches with or without the u flag.
const RangeList& whiteSpaceRanges() {
    static const RangeList ranges{{0x09, 0x0D}, {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680},
                                  {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
                                  {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};
    return ranges;
}

const RangeList& digitRanges() {
    static const RangeList ranges{{'0', '9'}};
    return ranges;
}

const RangeList& wordRanges() {
    static const RangeList ranges{{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}};
    return ranges;
}

// The ranges must be sorted and disjoint.
RangeList complement(const RangeList& ranges, char32_t maxCode) {
    RangeList out;
    char32_t next = 0;
    for (const auto& [first, last] : ranges) {
        if (first > next) {
            out.emplace_back(next, first - 1);
        }
        next = last + 1;
    }
    if (next <= maxCode) {
        out.emplace_back(next, maxCode);
    }
    return out;
}

std::string codeEscape(char32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\x{%x}", static_cast<unsigned>(code));
    return buffer;
}

// Class body (without brackets) listing the ranges.
std::string classBody(const RangeList& ranges) {
    std::string out;
    for (const auto& [first, last] : ranges) {
        out += codeEscape(first);
        if (last != first) {
            out += '-';
            out += codeEscape(last);
        }
    }
    return out;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Parses exactly `count` hex digits at `pos`.
bool parseHex(std::string_view text, std::size_t pos, std::size_t count, char32_t& value) {
    if (pos + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (!isHexDigit(c)) {
            return false;
        }
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return true;
}

class Translator {
public:
    Translator(std::string_view pattern, const RegexFlags& flags)
        : pattern_(pattern), flags_(flags), maxCode_(flags.unicode ? 0x10FFFF : 0xFFFF) {}

    std::string run() {
        while (pos_ < pattern_.size()) {
            const char c = pattern_[pos_];
            if (c == '\\') {
                escape();
            } else if (inClass_) {
                classChar(c);
            } else {
                plainChar(c);
            }
        }
        return out_;
    }

private:
    static constexpr std::size_t kNoHyphen = static_cast<std::size_t>(-1);

    void plainChar(char c) {
        ++pos_;
        if (c == '[') {
            inClass_ = true;
            out_ += '[';
            if (pos_ < pattern_.size() && pattern_[pos_] == '^') {
                out_ += '^';
                ++pos_;
            }
            hyphenAt_ = kNoHyphen;
            afterSet_ = false;
        } else if (c == '.' && !flags_.dotAll) {
            out_ += "[^\\x{a}\\x{d}\\x{2028}\\x{2029}]";
        } else {
            out_ += c;
        }
    }

    void classChar(char c) {
        ++pos_;
        if (c == ']') {
            inClass_ = false;
            out_ += ']';
        } else if (c == '[') {
            // Literal in ECMAScript; PCRE2 would read "[:" as a POSIX class.
            out_ += "\\[";
        } else if (c == '-') {
            if (afterSet_) {
                out_ += "\\-";
            } else {
                out_ += '-';
                hyphenAt_ = out_.size() - 1;
            }
        } else {
            out_ += c;
        }
        afterSet_ = false;
    }

    // A class escape (\d, \s, \w and negations) inside a class. ECMAScript reads a hyphen
    // next to it as a literal; PCRE2 would try to build a range from it.
    void classSet(const std::string& body) {
        if (hyphenAt_ != kNoHyphen && hyphenAt_ == out_.size() - 1) {
            out_.replace(hyphenAt_, 1, "\\-");
        }
        out_ += body;
        afterSet_ = true;
        hyphenAt_ = kNoHyphen;
    }

    void emitCode(char32_t code) {
        out_ += codeEscape(code);
        afterSet_ = false;
    }

    void escape() {
        if (pos_ + 1 >= pattern_.size()) {
            out_ += '\\';
            ++pos_;
            return;
        }
        const char n = pattern_[pos_ + 1];
        pos_ += 2;
        switch (n) {
            case 'd':
                return set(digitRanges(), false, false);
            case 'D':
                return set(digitRanges(), true, false);
            case 'w':
                return set(wordRanges(), false, true);
            case 'W':
                return set(wordRanges(), true, true);
            case 's':
                return set(whiteSpaceRanges(), false, false);
            case 'S':
                return set(whiteSpaceRanges(), true, false);
            case 'b':
                if (inClass_) {
                    return emitCode(0x08);
                }
                out_ += "(?-i:(?<=" + wordClass() + ")(?!" + wordClass() + ")|(?<!" + wordClass() + ")(?=" +
                        wordClass() + "))";
                return;
            case 'B':
                if (inClass_) {
                    out_ += 'B';
                    return;
                }
                out_ += "(?-i:(?<=" + wordClass() + ")(?=" + wordClass() + ")|(?<!" + wordClass() + ")(?!" +
                        wordClass() + "))";
                return;
            case 'u':
                return unicodeEscape();
            case 'x': {
                char32_t value = 0;
                if (parseHex(pattern_, pos_, 2, value)) {
                    pos_ += 2;
                    return emitCode(value);
                }
                out_ += 'x';
                afterSet_ = false;
                return;
            }
            case 'p':
            case 'P':
                // Property escapes exist only in unicode mode; otherwise an identity escape.
                if (flags_.unicode) {
                    out_ += '\\';
                }
                out_ += n;
                afterSet_ = false;
                return;
            case '0':
                if (pos_ >= pattern_.size() || pattern_[pos_] < '0' || pattern_[pos_] > '9') {
                    return emitCode(0);
                }
                break;
            case '-':
                out_ += "\\-";
                afterSet_ = false;
                return;
            default:
                break;
        }
        out_ += '\\';
        out_ += n;
        afterSet_ = false;
    }

    void set(const RangeList& ranges, bool negated, bool hasLetters) {
        if (inClass_) {
            classSet(classBody(negated ? complement(ranges, maxCode_) : ranges));
            return;
        }
        const std::string cls = std::string(negated ? "[^" : "[") + classBody(ranges) + "]";
        // Scoped case-sensitivity: a caseless [A-Za-z] would also take U+017F and U+212A.
        out_ += hasLetters ? "(?-i:" + cls + ")" : cls;
    }

    std::string wordClass() const {
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "[" + string.
        std::string out = "[";
        out += classBody(wordRanges());
        out += ']';
        return out;
    }

    void unicodeEscape() {
        char32_t value = 0;
        if (flags_.unicode && pos_ < pattern_.size() && pattern_[pos_] == '{') {
            const std::size_t close = pattern_.find('}', pos_);
            if (close != std::string_view::npos && close > pos_ + 1 && close - pos_ - 1 <= 6 &&
                parseHex(pattern_, pos_ + 1, close - pos_ - 1, value)) {
                pos_ = close + 1;
                return emitCode(value);
            }
        }
        if (parseHex(pattern_, pos_, 4, value)) {
            pos_ += 4;
            char32_t low = 0;
            // In unicode mode an escaped surrogate pair is one code point.
            if (flags_.unicode && value >= 0xD800 && value <= 0xDBFF && pos_ + 6 <= pattern_.size() &&
                pattern_[pos_] == '\\' && pattern_[pos_ + 1] == 'u' && parseHex(pattern_, pos_ + 2, 4, low) &&
                low >= 0xDC00 && low <= 0xDFFF) {
                pos_ += 6;
                value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
            }
            return emitCode(value);
        }
        out_ += 'u';
        afterSet_ = false;
    }

    std::string_view pattern_;
    RegexFlags flags_;
    char32_t maxCode_;
    std::size_t pos_ = 0;
    std::string out_;
    bool inClass_ = false;
    // Inside a class: where the last unescaped hyphen was written, and whether the last
    // item was a class escape.
    std::size_t hyphenAt_ = kNoHyphen;
    bool afterSet_ = false;
};

}  // namespace

std::string translateEcmaPattern(std::string_view pattern, const RegexFlags& flags) {
    return Translator(pattern, flags).run();
}

}  // namespace quorvel::regex
