#include "cos/cos_parser.h"

#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include "cos/pdf_bytes.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

std::optional<std::uint32_t> parseUnsigned(const std::string& token, std::uint32_t max) {
    if (token.empty() || token.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : token) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<CosNumber> CosParser::parseNumber(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    const std::size_t bodyStart = i;
    bool sawDigit = false;
    bool sawPoint = false;
    for (; i < token.size(); ++i) {
        if (isDigit(token[i])) {
            sawDigit = true;
        } else if (token[i] == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit) {
        return std::nullopt;
    }
    std::string body(token.substr(bodyStart));
    if (body.front() == '.') {
        body.insert(body.begin(), '0');
    }
    double value = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::max();
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return CosNumber{negative ? -value : value, !sawPoint};
}

CosParser::ByteClass CosParser::byteClass(std::uint8_t byte) noexcept {
    switch (byte) {
        case 0:
        case 9:
        case 10:
        case 12:
        case 13:
        case 32:
            return kWhitespace;
        case '(':
        case ')':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
        case '/':
        case '%':
            return kDelimiter;
        default:
            return kRegular;
    }
}

void CosParser::fail(const std::string& message, std::size_t offset) const {
    throw CosFormatException(message, static_cast<std::int64_t>(offset));
}

void CosParser::skipWhitespace() noexcept {
    while (pos_ < data_.size()) {
        const std::uint8_t c = data_[pos_];
        if (c == '%') {
            while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') {
                ++pos_;
            }
        } else if (byteClass(c) == kWhitespace) {
            ++pos_;
        } else {
            return;
        }
    }
}

std::string CosParser::readRegularRun() {
    const std::size_t start = pos_;
    while (pos_ < data_.size() && byteClass(data_[pos_]) == kRegular) {
        ++pos_;
    }
    return std::string(data_.begin() + static_cast<std::ptrdiff_t>(start),
                       data_.begin() + static_cast<std::ptrdiff_t>(pos_));
}

std::string CosParser::readKeyword() {
    skipWhitespace();
    return readRegularRun();
}

CosObject CosParser::parseObject(bool allowRefs) { return parseAt(allowRefs, 0); }

CosObject CosParser::parseDirect(std::span<const std::uint8_t> data) {
    CosParser parser(data);
    return parser.parseObject(false);
}

CosObject CosParser::parseAt(bool allowRefs, int depth) {
    skipWhitespace();
    if (atEnd()) {
        fail("unexpected end of data", pos_);
    }
    const std::size_t start = pos_;
    const std::uint8_t c = data_[pos_];
    switch (c) {
        case '/':
            return readName();
        case '(':
            return CosString{readLiteralString(), false};
        case '<':
            if (pos_ + 1 < data_.size() && data_[pos_ + 1] == '<') {
                return readDict(allowRefs, depth);
            }
            return CosString{readHexString(), true};
        case '[':
            return readArray(allowRefs, depth);
        default:
            break;
    }
    if (byteClass(c) == kDelimiter) {
        fail("unexpected delimiter", start);
    }
    return parseToken(readRegularRun(), start, allowRefs);
}

CosObject CosParser::parseToken(std::string token, std::size_t start, bool allowRefs) {
    if (token == "true") {
        return CosBool{true};
    }
    if (token == "false") {
        return CosBool{false};
    }
    if (token == "null") {
        return CosNull{};
    }
    if (const auto number = CosParser::parseNumber(token)) {
        if (allowRefs && number->integer && isDigit(token.front())) {
            if (const auto ref = tryReference(number->value, pos_)) {
                return *ref;
            }
        }
        return CosNumber{number->value, number->integer};
    }
    if (token.size() > kMaxQuotedKeyword) {
        token.resize(kMaxQuotedKeyword);
    }
    fail("unexpected keyword \"" + token + "\"", start);
}

// "n g R" after the first number; on any mismatch the position is left after the first number.
std::optional<CosRef> CosParser::tryReference(double first, std::size_t afterFirst) {
    if (first > kMaxObjectNumber) {
        return std::nullopt;
    }
    skipWhitespace();
    const auto generation = parseUnsigned(readRegularRun(), kMaxGeneration);
    if (generation) {
        skipWhitespace();
        if (pos_ < data_.size() && data_[pos_] == 'R' &&
            (pos_ + 1 >= data_.size() || byteClass(data_[pos_ + 1]) != kRegular)) {
            ++pos_;
            return CosRef{static_cast<std::uint32_t>(first), *generation};
        }
    }
    pos_ = afterFirst;
    return std::nullopt;
}

CosArray CosParser::readArray(bool allowRefs, int depth) {
    if (depth >= kMaxNestingDepth) {
        fail("objects nested deeper than " + std::to_string(kMaxNestingDepth) + " levels", pos_);
    }
    ++pos_;  // '['
    CosArray::Items items;
    for (;;) {
        skipWhitespace();
        if (atEnd()) {
            fail("unterminated array", pos_);
        }
        if (data_[pos_] == ']') {
            ++pos_;
            return CosArray(std::move(items));
        }
        if (items.size() >= kMaxContainerEntries) {
            fail("array has more than " + std::to_string(kMaxContainerEntries) + " elements", pos_);
        }
        items.push_back(parseAt(allowRefs, depth + 1));
    }
}

CosDict CosParser::readDict(bool allowRefs, int depth) {
    if (depth >= kMaxNestingDepth) {
        fail("objects nested deeper than " + std::to_string(kMaxNestingDepth) + " levels", pos_);
    }
    pos_ += 2;  // "<<"
    CosDict dict;
    for (;;) {
        skipWhitespace();
        if (atEnd()) {
            fail("unterminated dictionary", pos_);
        }
        if (data_[pos_] == '>' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '>') {
            pos_ += 2;
            return dict;
        }
        if (data_[pos_] != '/') {
            fail("dictionary key is not a name", pos_);
        }
        if (dict.size() >= kMaxContainerEntries) {
            fail("dictionary has more than " + std::to_string(kMaxContainerEntries) + " entries", pos_);
        }
        CosName key = readName();
        skipWhitespace();
        // A key without a value just before the end is dropped rather than failing the dictionary.
        if (pos_ + 1 < data_.size() && data_[pos_] == '>' && data_[pos_ + 1] == '>') {
            continue;
        }
        dict.set(std::move(key.text), parseAt(allowRefs, depth + 1));
    }
}

CosName CosParser::readName() {
    ++pos_;  // '/'
    std::string text;
    while (pos_ < data_.size() && byteClass(data_[pos_]) == kRegular) {
        const std::uint8_t c = data_[pos_];
        if (c == '#' && pos_ + 2 < data_.size() && hexDigitValue(data_[pos_ + 1]) >= 0 &&
            hexDigitValue(data_[pos_ + 2]) >= 0) {
            text.push_back(static_cast<char>(hexDigitValue(data_[pos_ + 1]) * 16 + hexDigitValue(data_[pos_ + 2])));
            pos_ += 3;
            continue;
        }
        text.push_back(static_cast<char>(c));
        ++pos_;
    }
    return CosName{std::move(text)};
}

Bytes CosParser::readLiteralString() {
    const std::size_t start = pos_;
    ++pos_;  // '('
    Bytes out;
    int open = 1;
    for (;;) {
        if (atEnd()) {
            fail("unexpected end of data", pos_);
        }
        if (out.size() >= kMaxStringBytes) {
            fail("string longer than " + std::to_string(kMaxStringBytes) + " bytes", start);
        }
        std::uint8_t c = data_[pos_++];
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (--open == 0) {
                return out;
            }
        } else if (c == '\r') {
            // An end of line inside a string reads as LF whatever its bytes.
            if (pos_ < data_.size() && data_[pos_] == '\n') {
                ++pos_;
            }
            c = '\n';
        } else if (c == '\\') {
            if (atEnd()) {
                fail("unexpected end of data", pos_);
            }
            const std::uint8_t e = data_[pos_++];
            switch (e) {
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case '\r':
                    if (pos_ < data_.size() && data_[pos_] == '\n') {
                        ++pos_;
                    }
                    continue;  // line continuation
                case '\n':
                    continue;
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned value = e - '0';
                        for (int k = 0; k < 2 && pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '7'; ++k) {
                            value = value * 8 + (data_[pos_++] - '0');
                        }
                        c = static_cast<std::uint8_t>(value & 0xFF);
                    } else {
                        c = e;  // unknown escapes drop the backslash
                    }
            }
        }
        out.push_back(c);
    }
}

Bytes CosParser::readHexString() {
    const std::size_t start = pos_;
    ++pos_;  // '<'
    Bytes out;
    int pending = -1;
    for (;;) {
        if (atEnd()) {
            fail("unexpected end of data", pos_);
        }
        const std::uint8_t c = data_[pos_];
        if (c == '>') {
            ++pos_;
            if (pending >= 0) {
                out.push_back(static_cast<std::uint8_t>(pending << 4));
            }
            return out;
        }
        if (byteClass(c) == kWhitespace) {
            ++pos_;
            continue;
        }
        const int v = hexDigitValue(c);
        if (v < 0) {
            fail("invalid hex string", pos_);
        }
        ++pos_;
        if (pending < 0) {
            pending = v;
        } else {
            if (out.size() >= kMaxStringBytes) {
                fail("string longer than " + std::to_string(kMaxStringBytes) + " bytes", start);
            }
            out.push_back(static_cast<std::uint8_t>(pending * 16 + v));
            pending = -1;
        }
    }
}

}  // namespace quorvel::pdf
