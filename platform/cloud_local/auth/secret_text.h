#pragma once

#include <string>
#include <string_view>

namespace quorvel::cloud_local {

// Text that must not linger in memory (a password on its way to the hasher): overwritten when
// destroyed, moved from or cleared. It has no stream operator, so it cannot reach a log line.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) : text_(text) {}
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText();

    std::string_view view() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }
    void clear() noexcept;

private:
    std::string text_;
};

// Overwrites the characters of `text` (also the unused capacity) and empties it.
void wipe(std::string& text) noexcept;

}  // namespace quorvel::cloud_local
