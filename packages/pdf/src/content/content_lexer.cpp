#include "content/content_lexer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "cos/cos_parser.h"
#include "cos/pdf_bytes.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

bool isRegular(std::uint8_t c) noexcept { return CosParser::byteClass(c) == CosParser::kRegular; }

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// A token made only of number characters that is not a number cannot be an operator either.
bool looksNumeric(std::string_view token) noexcept {
    return std::all_of(token.begin(), token.end(),
                       [](char c) { return isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

class Lexer {
public:
    explicit Lexer(std::span<const std::uint8_t> data) : data_(data), parser_(data) {}

    std::vector<ContentOp> run() {
        for (;;) {
            parser_.skipWhitespace();
            if (parser_.atEnd()) {
                return std::move(ops_);
            }
            const std::size_t at = parser_.position();
            const std::uint8_t c = data_[at];
            if (isRegular(c)) {
                token(at);
            } else if (c == '/' || c == '(' || c == '<' || c == '[') {
                try {
                    CosObject operand = parser_.parseObject(false);
                    pushOperand(std::move(operand), at);
                } catch (const CosFormatException&) {
                    operands_.clear();
                    parser_.setPosition(resumeAfterBadOperand(at));
                }
            } else {
                // A stray ')', '>', ']', '{' or '}'.
                operands_.clear();
                parser_.setPosition(at + 1);
            }
        }
    }

private:
    // Past a hex string's '>' when that is what failed, else past the point of failure.
    std::size_t resumeAfterBadOperand(std::size_t at) const {
        const std::size_t failedAt = std::max(parser_.position(), at + 1);
        if (data_[at] == '<' && (at + 1 >= data_.size() || data_[at + 1] != '<')) {
            const auto close = std::find(data_.begin() + static_cast<std::ptrdiff_t>(at), data_.end(), '>');
            return std::min(data_.size(), std::max(failedAt, static_cast<std::size_t>(close - data_.begin()) + 1));
        }
        return failedAt;
    }

    std::string_view regularRun() {
        const std::size_t start = parser_.position();
        std::size_t end = start;
        while (end < data_.size() && isRegular(data_[end])) {
            ++end;
        }
        parser_.setPosition(end);
        return {reinterpret_cast<const char*>(data_.data()) + start, end - start};
    }

    void token(std::size_t at) {
        const std::string_view text = regularRun();
        if (text == "true" || text == "false") {
            pushOperand(CosObject::boolean(text == "true"), at);
        } else if (text == "null") {
            pushOperand(CosObject::null(), at);
        } else if (looksNumeric(text)) {
            if (const auto number = CosParser::parseNumber(text)) {
                pushOperand(*number, at);
            } else {
                operands_.clear();
            }
        } else if (text == "BI") {
            operands_.clear();
            inlineImage(at);
        } else {
            pushOp(std::string(text), at, parser_.position(), std::nullopt);
        }
    }

    void pushOperand(CosObject operand, std::size_t at) {
        if (operands_.empty()) {
            operandsStart_ = at;
        }
        if (operands_.size() >= ContentLexer::kMaxOperands) {
            throw CosFormatException(
                "more than " + std::to_string(ContentLexer::kMaxOperands) + " operands before one operator",
                static_cast<std::int64_t>(at));
        }
        operands_.push_back(std::move(operand));
    }

    void pushOp(std::string op, std::size_t at, std::size_t end, std::optional<InlineImage> image) {
        if (ops_.size() >= ContentLexer::kMaxOperations) {
            throw CosFormatException(
                "content stream has more than " + std::to_string(ContentLexer::kMaxOperations) + " operators",
                static_cast<std::int64_t>(at));
        }
        ContentOp entry;
        entry.op = std::move(op);
        entry.start = operands_.empty() ? at : operandsStart_;
        entry.operands = std::move(operands_);
        operands_.clear();
        entry.opOffset = at;
        entry.end = end;
        entry.inlineImage = std::move(image);
        ops_.push_back(std::move(entry));
    }

    // BI, then key/value pairs up to ID, one white-space byte, the samples, white space and EI.
    void inlineImage(std::size_t biAt) {
        InlineImage image;
        for (;;) {
            parser_.skipWhitespace();
            if (parser_.atEnd()) {
                throw CosFormatException("inline image without ID", static_cast<std::int64_t>(biAt));
            }
            const std::size_t at = parser_.position();
            if (data_[at] != '/') {
                if (isRegular(data_[at]) && regularRun() == "ID") {
                    break;
                }
                // Not a key: skip it and look on for ID.
                parser_.setPosition(std::max(parser_.position(), at + 1));
                continue;
            }
            if (image.dict.size() >= ContentLexer::kMaxInlineImageEntries) {
                throw CosFormatException("inline image dictionary has more than " +
                                             std::to_string(ContentLexer::kMaxInlineImageEntries) + " entries",
                                         static_cast<std::int64_t>(at));
            }
            try {
                CosObject key = parser_.parseObject(false);
                CosObject value = parser_.parseObject(false);
                image.dict.set(key.asName().text, std::move(value));
            } catch (const CosFormatException&) {
                parser_.setPosition(std::max(parser_.position(), at + 1));
            }
        }
        std::size_t dataStart = parser_.position();
        if (dataStart < data_.size() && isPdfWhitespace(data_[dataStart])) {
            ++dataStart;
        }
        const std::size_t ei = findEndMarker(dataStart, image.dict);
        if (ei == npos) {
            throw CosFormatException("inline image without EI", static_cast<std::int64_t>(biAt));
        }
        std::size_t dataEnd = ei;
        if (dataEnd > dataStart && isPdfWhitespace(data_[dataEnd - 1])) {
            --dataEnd;
        }
        image.data.assign(data_.begin() + static_cast<std::ptrdiff_t>(dataStart),
                          data_.begin() + static_cast<std::ptrdiff_t>(dataEnd));
        parser_.setPosition(ei + 2);
        pushOp("BI", biAt, ei + 2, std::move(image));
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // "EI" with white space (or the data start) before it and white space or the end after it.
    bool endMarkerAt(std::size_t i, std::size_t dataStart) const {
        return i + 1 < data_.size() && data_[i] == 'E' && data_[i + 1] == 'I' &&
               (i == dataStart || isPdfWhitespace(data_[i - 1])) &&
               (i + 2 == data_.size() || !isRegular(data_[i + 2]));
    }

    std::size_t findEndMarker(std::size_t dataStart, const CosDict& dict) const {
        // A declared sample length is trusted when EI follows it.
        const CosObject* length = dict.get("L") != nullptr ? dict.get("L") : dict.get("Length");
        if (length != nullptr && length->isNumber() && length->asNumber().value >= 0 &&
            length->asNumber().value <= static_cast<double>(data_.size() - dataStart)) {
            std::size_t i = dataStart + static_cast<std::size_t>(length->asNumber().value);
            while (i < data_.size() && isPdfWhitespace(data_[i])) {
                ++i;
            }
            if (endMarkerAt(i, dataStart)) {
                return i;
            }
        }
        for (std::size_t i = dataStart; i + 1 < data_.size(); ++i) {
            if (endMarkerAt(i, dataStart)) {
                return i;
            }
        }
        return npos;
    }

    std::span<const std::uint8_t> data_;
    CosParser parser_;
    std::vector<ContentOp> ops_;
    std::vector<CosObject> operands_;
    std::size_t operandsStart_ = 0;
};

}  // namespace

std::vector<ContentOp> ContentLexer::parse(std::span<const std::uint8_t> bytes) { return Lexer(bytes).run(); }

}  // namespace quorvel::pdf
