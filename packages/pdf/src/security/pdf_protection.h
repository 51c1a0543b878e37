#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/cos_document.h"
#include "cos/cos_object.h"
#include "security/pdf_permissions.h"
#include "security/secure_random.h"
#include "security/standard_security_handler.h"

namespace quorvel::pdf {

// Password protection of whole files: an encrypted copy of a plaintext document (revision 6,
// AES-256) and the decrypted copy of an encrypted one. Both write complete new files with a
// classic cross-reference table; objects keep their numbers.
class PdfProtection {
public:
    // The header a protected file gets when the input's header cannot be read.
    static constexpr std::string_view kDefaultHeader = "%PDF-1.7";

    // The document encrypted with a new handler (StandardSecurityHandler::create). The header is
    // raised to "%PDF-1.7" when it sorts before it. std::invalid_argument "protect takes a
    // plaintext document" when the document is encrypted; write errors propagate.
    static Bytes protect(const CosDocument& document, std::string_view header,
                         const std::optional<std::string>& ownerPassword, PdfPermissions permissions,
                         std::string_view userPassword, RandomFill random = secureRandomFill);

    // Every object of the document with its strings and stream data encrypted by the handler
    // (cross-reference and object streams are not copied; the objects they held are written as
    // ordinary objects), the Encrypt dictionary as a new object after the highest number, and a
    // trailer with Root, Info, ID (made from the file's bytes when it has none) and Encrypt.
    static Bytes encryptedCopy(const CosDocument& document, const StandardSecurityHandler& handler,
                               const CosDict& encryptDict, std::string_view header);

    // The decrypted file of an opened encrypted document (the same walk without encryption; the
    // Encrypt dictionary is dropped). A plaintext document gives a plain rewrite.
    static Bytes plaintextCopy(const CosDocument& document);

    // The file's "%PDF-x.y" header, or kDefaultHeader when there is none in the first 1024 bytes.
    static std::string header(std::span<const std::uint8_t> bytes);
};

}  // namespace quorvel::pdf
