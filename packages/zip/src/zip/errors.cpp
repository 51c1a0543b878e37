#include "zip/errors.h"

#include <utility>

namespace quorvel::zip {

ZipException::ZipException(std::string message, std::string text)
    : message_(std::move(message)), text_(std::move(text)) {}

ZipFormatException::ZipFormatException(const std::string& message)
    : ZipException(message, "ZipFormatException: " + message),
      FormatException(message, "ZipFormatException: " + message) {}

ZipLimitException::ZipLimitException(const std::string& message)
    : ZipException(message, "ZipLimitException(" + message + ")") {}

ZipUnsupportedException::ZipUnsupportedException(const std::string& message)
    : ZipException(message, "ZipUnsupportedException: " + message) {}

ZipEncryptedException::ZipEncryptedException(const std::string& message, bool wrongPassword)
    : ZipException(message, "ZipEncryptedException: " + message), wrongPassword_(wrongPassword) {}

}  // namespace quorvel::zip
