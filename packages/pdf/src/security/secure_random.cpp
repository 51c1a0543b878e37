#include "security/secure_random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {

void secureRandomFill(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t chunk = std::min<std::size_t>(out.size() - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) {
            throw PdfCryptoException("secure random generator failed");
        }
        done += chunk;
    }
}

}  // namespace quorvel::pdf
