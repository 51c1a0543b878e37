#include "core/file_types/pdf_signature_scan.h"

#include "text/uri_encoding.h"

namespace quorvel::file_types {

namespace {

bool isPdfWhiteSpace(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

bool isPdfDelimiter(std::uint8_t c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

// A name's characters with its #xx escapes decoded (a "#" without two hex digits stays).
std::string decodeName(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '#' && i + 2 < raw.size() && text::hexDigitValue(raw[i + 1]) >= 0 && text::hexDigitValue(raw[i + 2]) >= 0) {
            out.push_back(static_cast<char>(text::hexDigitValue(raw[i + 1]) * 16 + text::hexDigitValue(raw[i + 2])));
            i += 2;
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

}  // namespace

PdfSignatureScan::PdfSignatureScan() : endMarker_("%%EOF"), endStream_("endstream") {}

void PdfSignatureScan::feed(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        if (endMarker_.push(byte)) {
            sawEndMarker_ = true;
        }
        step(byte);
    }
}

void PdfSignatureScan::startToken(State state, std::uint8_t first) {
    state_ = state;
    token_.clear();
    tokenTooLong_ = false;
    if (state == State::keyword) {
        token_.push_back(static_cast<char>(first));
    }
}

void PdfSignatureScan::finishName() {
    if (!tokenTooLong_ && decodeName(token_) == "Encrypt") {
        sawEncrypt_ = true;
    }
    state_ = State::normal;
}

void PdfSignatureScan::finishKeyword(std::uint8_t terminator) {
    if (!tokenTooLong_ && token_ == "stream") {
        // The contents start after the end of line that ends the keyword.
        state_ = State::stream;
        endStream_.reset();
        if (!isPdfWhiteSpace(terminator)) {
            endStream_.push(terminator);
        }
        return;
    }
    state_ = State::normal;
    step(terminator);
}

void PdfSignatureScan::step(std::uint8_t c) {
    switch (state_) {
        case State::stream:
            if (endStream_.push(c)) {
                state_ = State::normal;
            }
            return;
        case State::comment:
            if (c == '\r' || c == '\n') {
                state_ = State::normal;
            }
            return;
        case State::literal:
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '(') {
                ++literalDepth_;
            } else if (c == ')' && --literalDepth_ == 0) {
                state_ = State::normal;
            }
            return;
        case State::hex:
            if (c == '>') {
                state_ = State::normal;
            }
            return;
        case State::lessThan:
            // "<<" opens a dictionary; "<" and anything else opens a hex string.
            if (c == '<') {
                state_ = State::normal;
            } else {
                state_ = State::hex;
                step(c);
            }
            return;
        case State::name:
        case State::keyword:
            if (isPdfWhiteSpace(c) || isPdfDelimiter(c)) {
                if (state_ == State::name) {
                    finishName();
                    step(c);
                } else {
                    finishKeyword(c);
                }
                return;
            }
            if (token_.size() < kMaxTokenBytes) {
                token_.push_back(static_cast<char>(c));
            } else {
                tokenTooLong_ = true;
            }
            return;
        case State::normal:
            break;
    }
    if (isPdfWhiteSpace(c)) {
        return;
    }
    switch (c) {
        case '%': state_ = State::comment; return;
        case '(':
            state_ = State::literal;
            literalDepth_ = 1;
            escaped_ = false;
            return;
        case '<': state_ = State::lessThan; return;
        case '/': startToken(State::name, c); return;
        case ')':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}': return;
        default: startToken(State::keyword, c); return;
    }
}

}  // namespace quorvel::file_types
