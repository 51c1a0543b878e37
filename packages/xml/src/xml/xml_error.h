#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace quorvel::xml {

// Why the reader stopped. Every code has one fixed English message (xmlErrorMessage).
enum class XmlErrorCode : std::uint8_t {
    none,
    malformedUtf8,
    unexpectedEnd,
    expectedName,
    expectedWhitespace,
    expectedEquals,
    expectedQuote,
    unterminatedAttributeValue,
    expectedTagEnd,
    expectedDeclarationEnd,
    mismatchedEndTag,
    strayEndTag,
    unterminatedComment,
    unterminatedCData,
    unterminatedProcessingInstruction,
    documentTypeRefused,
    unsupportedMarkup,
    misplacedDeclaration,
    secondRootElement,
    missingRootElement,
    unclosedElement,
    tooDeep,
    tooManyAttributes,
};

std::string_view xmlErrorMessage(XmlErrorCode code);

// A reading failure and the byte offset in the input where it was found.
struct XmlError {
    XmlErrorCode code = XmlErrorCode::none;
    std::size_t offset = 0;

    std::string_view message() const { return xmlErrorMessage(code); }
    explicit operator bool() const { return code != XmlErrorCode::none; }
    friend bool operator==(const XmlError&, const XmlError&) = default;
};

// "message @offset", for logs and test output.
std::string toString(const XmlError& error);

// Thrown by the document parsers on malformed or refused input.
// Text form: the message, " at byte " and the offset.
class XmlParseException : public std::exception {
public:
    explicit XmlParseException(XmlError error);

    const XmlError& error() const noexcept { return error_; }
    XmlErrorCode code() const noexcept { return error_.code; }
    std::size_t offset() const noexcept { return error_.offset; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    XmlError error_;
    std::string text_;
};

}  // namespace quorvel::xml
