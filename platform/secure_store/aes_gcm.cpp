#include "secure_store/aes_gcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <memory>

namespace quorvel::secure_store {

namespace {

// OpenSSL takes lengths as int; longer inputs go through in slices of this size.
constexpr std::size_t kSliceBytes = std::size_t{1} << 30;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

void requireSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce) {
    if (key.size() != kAesGcmKeyBytes) {
        throw std::invalid_argument("AES-256-GCM needs a 32-byte key");
    }
    if (nonce.size() != kAesGcmNonceBytes) {
        throw std::invalid_argument("AES-256-GCM needs a 12-byte nonce");
    }
}

void check(int ok) {
    if (ok != 1) {
        throw CryptoFailure("the AES-256-GCM cipher could not run");
    }
}

CipherContext startCipher(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        throw CryptoFailure("the AES-256-GCM cipher could not run");
    }
    check(EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0));
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr));
    check(EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data(), -1));
    return context;
}

void addAssociated(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> associated) {
    for (std::size_t offset = 0; offset < associated.size(); offset += kSliceBytes) {
        const std::size_t length = std::min(kSliceBytes, associated.size() - offset);
        int ignored = 0;
        check(EVP_CipherUpdate(context, nullptr, &ignored, associated.data() + offset, static_cast<int>(length)));
    }
}

// Runs `input` through the cipher into `output` (same length: GCM is a stream mode).
void runCipher(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> input, std::uint8_t* output) {
    for (std::size_t offset = 0; offset < input.size(); offset += kSliceBytes) {
        const std::size_t length = std::min(kSliceBytes, input.size() - offset);
        int written = 0;
        check(EVP_CipherUpdate(context, output + offset, &written, input.data() + offset, static_cast<int>(length)));
        if (static_cast<std::size_t>(written) != length) {
            throw CryptoFailure("the AES-256-GCM cipher could not run");
        }
    }
}

}  // namespace

std::vector<std::uint8_t> aesGcmSeal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                                     std::span<const std::uint8_t> plain, std::span<const std::uint8_t> associated) {
    requireSizes(key, nonce);
    CipherContext context = startCipher(true, key, nonce);
    addAssociated(context.get(), associated);
    std::vector<std::uint8_t> sealed(plain.size() + kAesGcmTagBytes);
    runCipher(context.get(), plain, sealed.data());
    int finalLength = 0;
    check(EVP_CipherFinal_ex(context.get(), sealed.data() + plain.size(), &finalLength));
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kAesGcmTagBytes),
                              sealed.data() + plain.size()));
    return sealed;
}

std::optional<SecretBytes> aesGcmOpen(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                                      std::span<const std::uint8_t> sealed, std::span<const std::uint8_t> associated) {
    requireSizes(key, nonce);
    if (sealed.size() < kAesGcmTagBytes) {
        return std::nullopt;
    }
    const std::size_t cipherLength = sealed.size() - kAesGcmTagBytes;
    CipherContext context = startCipher(false, key, nonce);
    addAssociated(context.get(), associated);
    SecretBytes plain(cipherLength);
    runCipher(context.get(), sealed.first(cipherLength), plain.data());
    // OpenSSL reads the expected tag from a non-const buffer without writing to it.
    std::vector<std::uint8_t> tag(sealed.begin() + static_cast<std::ptrdiff_t>(cipherLength), sealed.end());
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()), tag.data()));
    std::array<std::uint8_t, kAesGcmTagBytes> finalBlock{};  // GCM writes nothing here
    int finalLength = 0;
    if (EVP_CipherFinal_ex(context.get(), finalBlock.data(), &finalLength) != 1) {
        return std::nullopt;  // the tag check failed; the decrypted bytes are wiped with `plain`
    }
    return plain;
}

void fillRandom(std::span<std::uint8_t> out) {
    for (std::size_t offset = 0; offset < out.size(); offset += kSliceBytes) {
        const std::size_t length = std::min(kSliceBytes, out.size() - offset);
        if (RAND_bytes(out.data() + offset, static_cast<int>(length)) != 1) {
            throw CryptoFailure("no cryptographically secure random bytes are available");
        }
    }
}

}  // namespace quorvel::secure_store
