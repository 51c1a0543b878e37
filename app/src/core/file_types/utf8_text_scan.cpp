#include "core/file_types/utf8_text_scan.h"

#include <cstring>
#include <string_view>

#include "text/utf8.h"

namespace quorvel::file_types {

namespace {

// How many bytes the sequence that `lead` starts has; 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Where an incomplete sequence at the end of `text` starts; text.size() when none is open.
std::size_t openSequenceStart(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if (c < 0x80) {
            break;
        }
        if (c >= 0xC0) {
            const std::size_t length = sequenceLength(c);
            return length > back ? text.size() - back : text.size();
        }
    }
    return text.size();
}

}  // namespace

void Utf8TextScan::feed(std::span<const std::uint8_t> bytes) {
    if (sawZero_ || bytes.empty()) {
        return;
    }
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) {
        sawZero_ = true;
        return;
    }
    if (!valid_) {
        return;
    }
    std::string text = std::move(carry_);
    text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t open = openSequenceStart(text);
    carry_.assign(text, open, std::string::npos);
    text.resize(open);
    valid_ = text::isValidUtf8(text);
}

void Utf8TextScan::finish() {
    if (!carry_.empty()) {
        valid_ = false;
        carry_.clear();
    }
}

}  // namespace quorvel::file_types
