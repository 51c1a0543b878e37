#include "security/digest.h"

#include <openssl/evp.h>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

Bytes digestWith(const EVP_MD* algorithm, ByteView data) {
    Bytes out(static_cast<std::size_t>(EVP_MAX_MD_SIZE));
    unsigned int length = 0;
    if (algorithm == nullptr ||
        EVP_Digest(data.data(), data.size(), out.data(), &length, algorithm, nullptr) != 1) {
        throw PdfCryptoException("message digest failed");
    }
    out.resize(length);
    return out;
}

}  // namespace

Bytes md5(ByteView data) { return digestWith(EVP_md5(), data); }
Bytes sha256(ByteView data) { return digestWith(EVP_sha256(), data); }
Bytes sha384(ByteView data) { return digestWith(EVP_sha384(), data); }
Bytes sha512(ByteView data) { return digestWith(EVP_sha512(), data); }

}  // namespace quorvel::pdf
