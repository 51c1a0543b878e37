#include "cloud_local/auth/secret_text.h"

#include <openssl/crypto.h>

#include <utility>

namespace quorvel::cloud_local {

void wipe(std::string& text) noexcept {
    // The whole buffer up to its capacity, so that what an earlier, longer value left is gone too.
    text.resize(text.capacity());
    if (!text.empty()) {
        OPENSSL_cleanse(text.data(), text.size());
    }
    text.clear();
}

// A moved string hands over its heap buffer; a short one is copied out of the source's own
// buffer, which wipe() then overwrites.
SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { wipe(other.text_); }

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        wipe(text_);
        text_ = std::move(other.text_);
        wipe(other.text_);
    }
    return *this;
}

SecretText::~SecretText() { wipe(text_); }

void SecretText::clear() noexcept { wipe(text_); }

}  // namespace quorvel::cloud_local
