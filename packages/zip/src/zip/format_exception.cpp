#include "zip/format_exception.h"

#include <utility>

namespace quorvel {

FormatException::FormatException(std::string message) : message_(std::move(message)) {
    text_ = "FormatException: " + message_;
}

FormatException::FormatException(std::string message, std::string text)
    : message_(std::move(message)), text_(std::move(text)) {}

}  // namespace quorvel
