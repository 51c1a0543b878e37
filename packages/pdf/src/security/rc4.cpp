#include "security/rc4.h"

#include <stdexcept>
#include <utility>

namespace quorvel::pdf {

Rc4::Rc4(ByteView key) {
    if (key.empty() || key.size() > state_.size()) {
        throw std::invalid_argument("RC4 key must be 1 to 256 bytes");
    }
    for (std::size_t k = 0; k < state_.size(); ++k) {
        state_[k] = static_cast<std::uint8_t>(k);
    }
    std::uint8_t j = 0;
    for (std::size_t k = 0; k < state_.size(); ++k) {
        j = static_cast<std::uint8_t>(j + state_[k] + key[k % key.size()]);
        std::swap(state_[k], state_[j]);
    }
}

void Rc4::apply(std::span<std::uint8_t> data) {
    for (auto& byte : data) {
        i_ = static_cast<std::uint8_t>(i_ + 1);
        j_ = static_cast<std::uint8_t>(j_ + state_[i_]);
        std::swap(state_[i_], state_[j_]);
        byte ^= state_[static_cast<std::uint8_t>(state_[i_] + state_[j_])];
    }
}

Bytes Rc4::crypt(ByteView key, ByteView data) {
    Rc4 cipher(key);
    Bytes out(data.begin(), data.end());
    cipher.apply(out);
    return out;
}

}  // namespace quorvel::pdf
