#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::channels {

// Bytes that are not a valid encoding, or a value that cannot be encoded.
class CodecException : public std::runtime_error {
public:
    explicit CodecException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvel::channels
