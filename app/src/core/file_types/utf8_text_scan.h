#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvel::file_types {

// Reads a text file's bytes once, in chunks of any size, for what the signature check of text
// kinds asks: whether a zero byte occurs, and whether the bytes are strict UTF-8 (no overlong
// forms, surrogates or code points above U+10FFFF, no sequence cut off at the end). A
// sequence split between two chunks is judged whole.
class Utf8TextScan {
public:
    void feed(std::span<const std::uint8_t> bytes);
    // Call once after the last chunk: a sequence still open there is malformed.
    void finish();

    bool sawZeroByte() const { return sawZero_; }
    bool validUtf8() const { return valid_; }

private:
    std::string carry_;  // the start of a sequence that the next chunk completes
    bool sawZero_ = false;
    bool valid_ = true;
};

}  // namespace quorvel::file_types
