#include "cos/pdf_errors.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "zip/errors.h"
#include "zip/format_exception.h"

namespace quorvel::pdf {

namespace {

std::string formatText(const std::string& typeName, const std::string& message,
                       const std::optional<std::int64_t>& offset) {
    std::string text = typeName + ": " + message;
    if (offset) {
        text += " at byte " + std::to_string(*offset);
    }
    return text;
}

}  // namespace

PdfException::PdfException(std::string typeName, std::string message)
    : typeName_(std::move(typeName)), message_(std::move(message)), text_(typeName_ + ": " + message_) {}

PdfException::PdfException(std::string typeName, std::string message, std::string text)
    : typeName_(std::move(typeName)), message_(std::move(message)), text_(std::move(text)) {}

CosFormatException::CosFormatException(std::string message, std::optional<std::int64_t> offset)
    : CosFormatException("CosFormatException", std::move(message), offset) {}

CosFormatException::CosFormatException(std::string typeName, std::string message,
                                       std::optional<std::int64_t> offset)
    : PdfException(typeName, message, formatText(typeName, message, offset)), offset_(offset) {}

PdfFormatException::PdfFormatException(std::string message, std::optional<std::int64_t> offset)
    : CosFormatException("PdfFormatException", std::move(message), offset) {}

PdfCryptoException::PdfCryptoException(std::string message)
    : CosFormatException("PdfCryptoException", std::move(message), std::nullopt) {}

PdfUnsupportedEncryptionException::PdfUnsupportedEncryptionException(std::string message)
    : CosFormatException("PdfUnsupportedEncryptionException", std::move(message), std::nullopt) {}

PdfPasswordException::PdfPasswordException(std::string message)
    : PdfException("PdfPasswordException", std::move(message)) {}

PdfFontException::PdfFontException(std::string message) : PdfException("PdfFontException", std::move(message)) {}

PdfImageException::PdfImageException(std::string message) : PdfException("PdfImageException", std::move(message)) {}

std::string failureKindName(const std::exception_ptr& failure) {
    if (!failure) {
        return "Exception";
    }
    try {
        std::rethrow_exception(failure);
    } catch (const PdfException& e) {
        return e.typeName();
    } catch (const FormatException&) {
        return "FormatException";
    } catch (const zip::ZipException&) {
        return "ZipException";
    } catch (const std::out_of_range&) {
        return "RangeError";
    } catch (const std::length_error&) {
        return "RangeError";
    } catch (const std::invalid_argument&) {
        return "ArgumentError";
    } catch (const std::domain_error&) {
        return "ArgumentError";
    } catch (const std::logic_error&) {
        return "StateError";
    } catch (const std::bad_alloc&) {
        return "OutOfMemoryError";
    } catch (...) {
        return "Exception";
    }
}

}  // namespace quorvel::pdf
