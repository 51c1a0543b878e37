#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cos/cos_object.h"
#include "security/crypto_bytes.h"
#include "security/encryption_parameters.h"
#include "security/pdf_permissions.h"
#include "security/secure_random.h"

namespace quorvel::pdf {

// How strings or streams are encrypted: not at all, RC4 (/V2), AES-128 (/AESV2) or AES-256 (/AESV3).
enum class CryptMethod { None, V2, AesV2, AesV3 };

// The standard password security handler, revisions 2 to 6: RC4 of 40 to 128 bits, AES-128 and
// AES-256. It authenticates a password against the Encrypt values, keeps the file key, and
// decrypts (or encrypts, for an encrypted copy) the strings and streams of indirect objects.
// Encryption draws IVs from the random source; an instance is used by one thread at a time.
class StandardSecurityHandler {
public:
    // Longest password, in bytes, that revisions 5 and 6 read; longer ones are cut there.
    static constexpr std::size_t kMaxPasswordBytes = 127;
    // Revisions 2 to 4 pad or cut passwords to this length.
    static constexpr std::size_t kPaddedPasswordSize = 32;

    // Authenticates password (none: the empty user password) as owner first, then as user.
    // Throws PdfPasswordException "incorrect password" when a given password fits neither, "a
    // password is required to open this document" when none was given and the empty one fails;
    // PdfUnsupportedEncryptionException for another handler, revision, version or crypt method;
    // PdfCryptoException for malformed values.
    static StandardSecurityHandler open(const EncryptionParameters& parameters,
                                        const std::optional<std::string>& password,
                                        RandomFill random = secureRandomFill);

    // Length of a generated owner password, in characters "!" to "z".
    static constexpr std::size_t kRandomPasswordLength = 24;

    // A new revision 6 handler (AES-256, crypt filter StdCF with AESV3 for strings and streams)
    // for writing an encrypted copy, authenticated as owner, with its Encrypt dictionary. The file
    // key, salts and the random part of /Perms are drawn one byte at a time from `random`, in
    // that order, after a random owner password when none is given. P is the permissions with
    // bits 1 and 2 cleared and every bit that grants nothing set.
    static StandardSecurityHandler create(const std::optional<std::string>& ownerPassword, PdfPermissions permissions,
                                          std::string_view userPassword, RandomFill random = secureRandomFill);

    // The Encrypt dictionary of a created handler; empty for an opened one.
    const CosDict& encryptDict() const { return encryptDict_; }

    const Bytes& fileKey() const { return fileKey_; }
    PdfPermissions permissions() const { return permissions_; }
    bool encryptMetadata() const { return parameters_.encryptMetadata; }
    CryptMethod streamMethod() const { return streamMethod_; }
    CryptMethod stringMethod() const { return stringMethod_; }
    // Supported entries of /CF by name (plus "Identity"), for streams with their own Crypt filter.
    const std::map<std::string, CryptMethod>& cryptFilters() const { return cryptFilters_; }
    const EncryptionParameters& encryptDictionary() const { return parameters_; }
    int revision() const { return parameters_.r; }
    // True when the password given was the owner password.
    bool ownerAuthenticated() const { return ownerAuthenticated_; }
    // Revisions 5 and 6: whether /Perms decrypted to a well-formed block. Readers go on either way.
    bool permsVerified() const { return permsVerified_; }

    Bytes decryptString(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const;
    Bytes decryptStream(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const;
    Bytes encryptString(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const;
    Bytes encryptStream(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const;
    // With an explicit method, e.g. for a stream's own Crypt filter.
    Bytes decrypt(CryptMethod method, std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const;
    Bytes encrypt(CryptMethod method, std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const;

    // Revision 6 password hash: 32 bytes from password, salt (8 bytes) and extra (empty, or the
    // 48-byte /U for owner checks).
    static Bytes hashR6(ByteView password, ByteView salt, ByteView extra);

    // Revisions 2 to 4: the password padded or cut to 32 bytes with the standard pad.
    static Bytes padPassword(ByteView password);
    // Revisions 2 to 4: the /O value for the given passwords (an empty owner password means the
    // user password) and key length in bytes.
    static Bytes computeOwnerValue(ByteView ownerPassword, ByteView userPassword, int revision,
                                   std::size_t keyLength);
    // Revisions 2 to 4: the file key of a user password.
    static Bytes computeFileKey(ByteView userPassword, const EncryptionParameters& parameters,
                                std::size_t keyLength);
    // Revisions 2 to 4: the /U value for a file key (revision 3 and up: 16 meaningful bytes + 16 zeros).
    static Bytes computeUserValue(ByteView fileKey, int revision, ByteView firstId);

private:
    StandardSecurityHandler() = default;

    // UTF-8 bytes without normalisation, cut to the first 127 bytes.
    static Bytes utf8PasswordBytes(std::string_view password);
    Bytes objectKey(CryptMethod method, std::uint32_t objectNumber, std::uint32_t generation) const;
    // A fresh owner password: kRandomPasswordLength characters drawn uniformly from "!" to "z".
    static std::string randomPassword(const RandomFill& random);
    // A string object of the bytes, written in hexadecimal.
    static CosString hexStr(ByteView bytes);

    EncryptionParameters parameters_;
    Bytes fileKey_;
    PdfPermissions permissions_;
    CryptMethod streamMethod_ = CryptMethod::None;
    CryptMethod stringMethod_ = CryptMethod::None;
    std::map<std::string, CryptMethod> cryptFilters_;
    bool ownerAuthenticated_ = false;
    bool permsVerified_ = false;
    RandomFill random_;
    CosDict encryptDict_;
};

}  // namespace quorvel::pdf
