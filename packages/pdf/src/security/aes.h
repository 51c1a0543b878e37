#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "security/crypto_bytes.h"

struct evp_cipher_ctx_st;

namespace quorvel::pdf {

inline constexpr std::size_t kAesBlockSize = 16;

// An expanded AES key (16, 24 or 32 bytes) for encrypting single blocks. One instance is not
// safe for concurrent use. Other key lengths throw std::invalid_argument.
class AesKey {
public:
    explicit AesKey(ByteView key);
    AesKey(AesKey&&) noexcept;
    AesKey& operator=(AesKey&&) noexcept;
    ~AesKey();

    // Encrypts the 16-byte block into output[offset, offset + 16).
    void encryptBlock(ByteView block, std::span<std::uint8_t> output, std::size_t offset) const;

private:
    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* context) const noexcept;
    };
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> context_;
};

// One AES block in ECB mode.
std::array<std::uint8_t, kAesBlockSize> aesEcbEncryptBlock(ByteView key, ByteView block);

// AES in CBC mode. Keys are 16, 24 or 32 bytes and IVs 16 bytes, else std::invalid_argument.
class AesCbc {
public:
    // Data must be whole blocks: else std::invalid_argument("CBC data must be a multiple of 16 bytes").
    static Bytes encryptNoPadding(ByteView key, ByteView iv, ByteView data);
    static Bytes decryptNoPadding(ByteView key, ByteView iv, ByteView data);

    // Encrypts with PKCS#7 padding (always 1 to 16 bytes added).
    static Bytes encrypt(ByteView key, ByteView iv, ByteView data);

    // Decrypts the whole blocks of data (a trailing partial block is dropped, as readers do) and
    // removes PKCS#7 padding when it is well formed; malformed padding is left in place.
    static Bytes decrypt(ByteView key, ByteView iv, ByteView data);
};

}  // namespace quorvel::pdf
