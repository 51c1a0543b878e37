#include "xml/xml_error.h"

namespace quorvel::xml {

std::string_view xmlErrorMessage(XmlErrorCode code) {
    switch (code) {
    case XmlErrorCode::none:
        return "No error";
    case XmlErrorCode::malformedUtf8:
        return "Malformed UTF-8";
    case XmlErrorCode::unexpectedEnd:
        return "Unexpected end of XML";
    case XmlErrorCode::expectedName:
        return "Expected a name";
    case XmlErrorCode::expectedWhitespace:
        return "Expected white space";
    case XmlErrorCode::expectedEquals:
        return "Expected '=' after an attribute name";
    case XmlErrorCode::expectedQuote:
        return "Expected a quoted attribute value";
    case XmlErrorCode::unterminatedAttributeValue:
        return "Unterminated attribute value";
    case XmlErrorCode::expectedTagEnd:
        return "Expected '>' or '/>'";
    case XmlErrorCode::expectedDeclarationEnd:
        return "Expected '?>'";
    case XmlErrorCode::mismatchedEndTag:
        return "End tag does not match the open element";
    case XmlErrorCode::strayEndTag:
        return "End tag without an open element";
    case XmlErrorCode::unterminatedComment:
        return "Unterminated comment";
    case XmlErrorCode::unterminatedCData:
        return "Unterminated CDATA section";
    case XmlErrorCode::unterminatedProcessingInstruction:
        return "Unterminated processing instruction";
    case XmlErrorCode::documentTypeRefused:
        return "Document type declarations are not allowed";
    case XmlErrorCode::unsupportedMarkup:
        return "Unsupported markup declaration";
    case XmlErrorCode::misplacedDeclaration:
        return "Misplaced XML declaration";
    case XmlErrorCode::secondRootElement:
        return "More than one root element";
    case XmlErrorCode::missingRootElement:
        return "No root element";
    case XmlErrorCode::unclosedElement:
        return "Unclosed element";
    case XmlErrorCode::tooDeep:
        return "Elements nested too deeply";
    case XmlErrorCode::tooManyAttributes:
        return "Too many attributes";
    }
    return "Unknown XML error";
}

std::string toString(const XmlError& error) {
    return std::string(error.message()) + " @" + std::to_string(error.offset);
}

XmlParseException::XmlParseException(XmlError error)
    : error_(error), text_(std::string(error.message()) + " at byte " + std::to_string(error.offset)) {}

}  // namespace quorvel::xml
