#pragma once

#include "security/crypto_bytes.h"

namespace quorvel::pdf {

// Message digests through OpenSSL. A failure inside OpenSSL throws PdfCryptoException.
Bytes md5(ByteView data);
Bytes sha256(ByteView data);
Bytes sha384(ByteView data);
Bytes sha512(ByteView data);

}  // namespace quorvel::pdf
