#pragma once

#include <array>
#include <cstdint>

#include "security/crypto_bytes.h"

namespace quorvel::pdf {

// RC4 stream cipher. Written here because OpenSSL 3 only offers it from its legacy provider,
// which is not loaded by default. Encryption and decryption are the same operation.
class Rc4 {
public:
    // Key of 1 to 256 bytes; anything else throws std::invalid_argument("RC4 key must be 1 to 256 bytes").
    explicit Rc4(ByteView key);

    // XORs the key stream into data in place, continuing the stream from earlier calls.
    void apply(std::span<std::uint8_t> data);

    // One-shot: a fresh cipher over key applied to data.
    static Bytes crypt(ByteView key, ByteView data);

private:
    std::array<std::uint8_t, 256> state_{};
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
};

}  // namespace quorvel::pdf
