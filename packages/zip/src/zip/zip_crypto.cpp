#include "zip/zip_crypto.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "zip/checksums.h"

namespace quorvel::zip {
namespace {

constexpr std::uint32_t kPkKey0 = 0x12345678u;
constexpr std::uint32_t kPkKey1 = 0x23456789u;
constexpr std::uint32_t kPkKey2 = 0x34567890u;
constexpr std::uint32_t kPkMultiplier = 134775813u;
constexpr std::size_t kAes256KeyLength = 32;
constexpr std::size_t kAesBlock = 16;
// Counter blocks encrypted per call into the cipher.
constexpr std::size_t kCtrChunkBlocks = 4096;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The three keys of the traditional encryption; they live for one check or one decryption.
class PkKeys {
public:
    explicit PkKeys(std::string_view password) {
        for (const std::uint8_t b : bytesOf(password)) {
            update(b);
        }
    }

    std::uint8_t decrypt(std::uint8_t cipher) {
        const std::uint32_t t = key2_ | 2u;
        const auto plain = static_cast<std::uint8_t>(cipher ^ (((t * (t ^ 1u)) >> 8) & 0xFFu));
        update(plain);
        return plain;
    }

private:
    void update(std::uint8_t b) {
        key0_ = crc32Byte(key0_, b);
        key1_ = (key1_ + (key0_ & 0xFFu)) * kPkMultiplier + 1u;
        key2_ = crc32Byte(key2_, static_cast<std::uint8_t>(key1_ >> 24));
    }

    std::uint32_t key0_ = kPkKey0;
    std::uint32_t key1_ = kPkKey1;
    std::uint32_t key2_ = kPkKey2;
};

[[noreturn]] void cryptoFailure(const char* what) {
    throw std::runtime_error(std::string("cryptographic primitive failed: ") + what);
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Counter mode of the ZIP AES format: block n (from 1) is XORed with the AES encryption of n as
// a little-endian 64-bit number followed by eight zero bytes. Encrypts and decrypts alike.
void aesCtr(std::span<const std::uint8_t> key, std::span<std::uint8_t> data) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        cryptoFailure("AES-256 setup");
    }
    std::vector<std::uint8_t> counters(kCtrChunkBlocks * kAesBlock);
    std::vector<std::uint8_t> stream(kCtrChunkBlocks * kAesBlock + kAesBlock);
    std::uint64_t counter = 1;
    for (std::size_t offset = 0; offset < data.size();) {
        const std::size_t remaining = data.size() - offset;
        const std::size_t blocks = std::min(kCtrChunkBlocks, (remaining + kAesBlock - 1) / kAesBlock);
        std::fill(counters.begin(), counters.end(), std::uint8_t{0});
        for (std::size_t b = 0; b < blocks; ++b, ++counter) {
            for (std::size_t i = 0; i < 8; ++i) {
                counters[b * kAesBlock + i] = static_cast<std::uint8_t>(counter >> (8 * i));
            }
        }
        int produced = 0;
        if (EVP_EncryptUpdate(context.get(), stream.data(), &produced, counters.data(),
                              static_cast<int>(blocks * kAesBlock)) != 1 ||
            static_cast<std::size_t>(produced) != blocks * kAesBlock) {
            cryptoFailure("AES-256 block");
        }
        const std::size_t count = std::min(remaining, blocks * kAesBlock);
        for (std::size_t i = 0; i < count; ++i) {
            data[offset + i] ^= stream[i];
        }
        offset += count;
    }
}

Bytes hmacSha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t length = 0;
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA1", nullptr, key.data(), key.size(), data.data(), data.size(),
                  out.data(), out.size(), &length) == nullptr) {
        cryptoFailure("HMAC-SHA1");
    }
    out.resize(length);
    return out;
}

// Salt and key lengths of an AES strength (1, 2, 3 for 128, 192, 256 bits).
std::size_t saltLength(int strength) { return static_cast<std::size_t>(4 * strength + 4); }
std::size_t keyLength(int strength) { return static_cast<std::size_t>(8 * strength + 8); }

// The AES key, the HMAC key and the 2-byte verifier, in that order.
Bytes deriveAesKeys(std::string_view password, std::span<const std::uint8_t> salt, std::size_t keyBytes) {
    return pbkdf2HmacSha1(bytesOf(password), salt, 2 * keyBytes + kAesVerifierLength);
}

}  // namespace

std::uint8_t secureRandomByte() {
    std::uint8_t b = 0;
    if (RAND_bytes(&b, 1) != 1) {
        cryptoFailure("secure random source");
    }
    return b;
}

bool pkPasswordMatches(std::span<const std::uint8_t> data, std::string_view password, std::uint8_t checkByte) {
    if (data.size() < kPkHeaderLength) {
        return false;
    }
    PkKeys keys(password);
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < kPkHeaderLength; ++i) {
        last = keys.decrypt(data[i]);
    }
    return last == checkByte;
}

Bytes pkDecrypt(std::span<const std::uint8_t> data, std::string_view password, std::uint8_t checkByte) {
    if (data.size() < kPkHeaderLength) {
        throw ZipFormatException("truncated encrypted entry");
    }
    PkKeys keys(password);
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < kPkHeaderLength; ++i) {
        last = keys.decrypt(data[i]);
    }
    if (last != checkByte) {
        throw ZipEncryptedException("wrong password", true);
    }
    Bytes plain(data.size() - kPkHeaderLength);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = keys.decrypt(data[kPkHeaderLength + i]);
    }
    return plain;
}

bool aesPasswordMatches(std::span<const std::uint8_t> data, const AesInfo& aes, std::string_view password) {
    // Other strengths do not exist; refusing them also bounds the key derivation's cost.
    if (aes.strength < 1 || aes.strength > 3) {
        return false;
    }
    const std::size_t salt = saltLength(aes.strength);
    if (data.size() < salt + kAesVerifierLength) {
        return false;
    }
    const Bytes derived = deriveAesKeys(password, data.first(salt), keyLength(aes.strength));
    return data[salt] == derived[derived.size() - 2] && data[salt + 1] == derived[derived.size() - 1];
}

Bytes aesDecrypt(std::span<const std::uint8_t> data, const AesInfo& aes, std::string_view password) {
    if (aes.strength == 1 || aes.strength == 2) {
        throw ZipUnsupportedException("AES-" + std::to_string(64 * aes.strength + 64) + " entries");
    }
    if (aes.strength != 3) {
        throw ZipUnsupportedException("AES strength " + std::to_string(aes.strength));
    }
    if (data.size() < kAes256Overhead) {
        throw ZipFormatException("truncated AES entry");
    }
    const Bytes derived = deriveAesKeys(password, data.first(kAes256SaltLength), kAes256KeyLength);
    const std::span<const std::uint8_t> keys(derived);
    if (data[kAes256SaltLength] != derived[2 * kAes256KeyLength] ||
        data[kAes256SaltLength + 1] != derived[2 * kAes256KeyLength + 1]) {
        throw ZipEncryptedException("wrong password", true);
    }
    const std::size_t cipherStart = kAes256SaltLength + kAesVerifierLength;
    const auto cipher = data.subspan(cipherStart, data.size() - cipherStart - kAesAuthCodeLength);
    const Bytes code = hmacSha1(keys.subspan(kAes256KeyLength, kAes256KeyLength), cipher);
    if (CRYPTO_memcmp(code.data(), data.data() + (data.size() - kAesAuthCodeLength), kAesAuthCodeLength) != 0) {
        throw ZipFormatException("AES authentication code mismatch");
    }
    Bytes plain(cipher.begin(), cipher.end());
    aesCtr(keys.first(kAes256KeyLength), plain);
    return plain;
}

Bytes aesEncrypt(std::span<const std::uint8_t> plain, std::string_view password, const SecureRandom& random) {
    Bytes out;
    out.reserve(plain.size() + kAes256Overhead);
    for (std::size_t i = 0; i < kAes256SaltLength; ++i) {
        out.push_back(random());
    }
    const Bytes derived = deriveAesKeys(password, out, kAes256KeyLength);
    const std::span<const std::uint8_t> keys(derived);
    out.push_back(derived[2 * kAes256KeyLength]);
    out.push_back(derived[2 * kAes256KeyLength + 1]);
    const std::size_t cipherStart = out.size();
    out.insert(out.end(), plain.begin(), plain.end());
    const std::span<std::uint8_t> cipher(out.data() + cipherStart, plain.size());
    aesCtr(keys.first(kAes256KeyLength), cipher);
    const Bytes code = hmacSha1(keys.subspan(kAes256KeyLength, kAes256KeyLength), cipher);
    out.insert(out.end(), code.begin(), code.begin() + kAesAuthCodeLength);
    return out;
}

Bytes pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, std::size_t length) {
    if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX) {
        throw std::length_error("PBKDF2 input too long");
    }
    Bytes out(length);
    if (length == 0) {
        return out;
    }
    // OpenSSL wants a non-null password pointer even for an empty password.
    static const char kEmpty[1] = {0};
    const char* pass = password.empty() ? kEmpty : reinterpret_cast<const char*>(password.data());
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                          kPbkdf2Iterations, EVP_sha1(), static_cast<int>(length), out.data()) != 1) {
        cryptoFailure("PBKDF2");
    }
    return out;
}

}  // namespace quorvel::zip
