#include "security/aes.h"

#include <openssl/evp.h>

#include <cstdint>
#include <stdexcept>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

const EVP_CIPHER* cipherFor(std::size_t keySize, bool cbc) {
    switch (keySize) {
        case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
        case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
        case 32: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
        default: throw std::invalid_argument("AES key must be 16, 24 or 32 bytes");
    }
}

void checkIv(ByteView iv) {
    if (iv.size() != kAesBlockSize) {
        throw std::invalid_argument("AES IV must be 16 bytes");
    }
}

void checkWholeBlocks(ByteView data) {
    if (data.size() % kAesBlockSize != 0) {
        throw std::invalid_argument("CBC data must be a multiple of 16 bytes");
    }
}

struct ContextOwner {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    ContextOwner() {
        if (context == nullptr) {
            throw PdfCryptoException("cipher context allocation failed");
        }
    }
    ~ContextOwner() { EVP_CIPHER_CTX_free(context); }
    ContextOwner(const ContextOwner&) = delete;
    ContextOwner& operator=(const ContextOwner&) = delete;
};

// Runs a whole-buffer CBC operation. Padding is OpenSSL's PKCS#7 when requested.
Bytes runCbc(ByteView key, ByteView iv, ByteView data, bool encrypt, bool padding) {
    const EVP_CIPHER* cipher = cipherFor(key.size(), true);
    checkIv(iv);
    ContextOwner owner;
    if (EVP_CipherInit_ex(owner.context, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(owner.context, padding ? 1 : 0) != 1) {
        throw PdfCryptoException("AES initialisation failed");
    }
    if (data.size() > static_cast<std::size_t>(INT32_MAX - 2 * kAesBlockSize)) {
        throw std::invalid_argument("AES data too large");
    }
    Bytes out(data.size() + kAesBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(owner.context, out.data(), &written, data.data(), static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(owner.context, out.data() + written, &finalWritten) != 1) {
        throw PdfCryptoException("AES operation failed");
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return out;
}

}  // namespace

void AesKey::ContextDeleter::operator()(evp_cipher_ctx_st* context) const noexcept {
    EVP_CIPHER_CTX_free(context);
}

AesKey::AesKey(ByteView key) {
    const EVP_CIPHER* cipher = cipherFor(key.size(), false);
    context_.reset(EVP_CIPHER_CTX_new());
    if (!context_ || EVP_EncryptInit_ex(context_.get(), cipher, nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context_.get(), 0) != 1) {
        throw PdfCryptoException("AES initialisation failed");
    }
}

AesKey::AesKey(AesKey&&) noexcept = default;
AesKey& AesKey::operator=(AesKey&&) noexcept = default;
AesKey::~AesKey() = default;

void AesKey::encryptBlock(ByteView block, std::span<std::uint8_t> output, std::size_t offset) const {
    if (block.size() != kAesBlockSize) {
        throw std::invalid_argument("AES block must be 16 bytes");
    }
    if (offset > output.size() || output.size() - offset < kAesBlockSize) {
        throw std::out_of_range("offset");
    }
    if (!context_) {
        throw std::logic_error("AesKey was moved from");
    }
    int written = 0;
    if (EVP_EncryptUpdate(context_.get(), output.data() + offset, &written, block.data(),
                          static_cast<int>(kAesBlockSize)) != 1 ||
        written != static_cast<int>(kAesBlockSize)) {
        throw PdfCryptoException("AES operation failed");
    }
}

std::array<std::uint8_t, kAesBlockSize> aesEcbEncryptBlock(ByteView key, ByteView block) {
    std::array<std::uint8_t, kAesBlockSize> out{};
    AesKey(key).encryptBlock(block, out, 0);
    return out;
}

Bytes AesCbc::encryptNoPadding(ByteView key, ByteView iv, ByteView data) {
    checkWholeBlocks(data);
    return runCbc(key, iv, data, true, false);
}

Bytes AesCbc::decryptNoPadding(ByteView key, ByteView iv, ByteView data) {
    checkWholeBlocks(data);
    return runCbc(key, iv, data, false, false);
}

Bytes AesCbc::encrypt(ByteView key, ByteView iv, ByteView data) {
    return runCbc(key, iv, data, true, true);
}

Bytes AesCbc::decrypt(ByteView key, ByteView iv, ByteView data) {
    const ByteView whole = data.first(data.size() - data.size() % kAesBlockSize);
    Bytes out = runCbc(key, iv, whole, false, false);
    if (out.empty()) {
        return out;
    }
    const std::size_t pad = out.back();
    if (pad == 0 || pad > kAesBlockSize || pad > out.size()) {
        return out;
    }
    for (std::size_t k = out.size() - pad; k < out.size(); ++k) {
        if (out[k] != pad) {
            return out;
        }
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace quorvel::pdf
