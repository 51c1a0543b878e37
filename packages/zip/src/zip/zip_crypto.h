#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zip/errors.h"
#include "zip/zip_bytes.h"

namespace quorvel::zip {

// Supplies one uniformly random byte per call. Salts must come from a cryptographically secure
// source; tests may pass a fixed sequence.
using SecureRandom = std::function<std::uint8_t()>;

// The platform's secure random source, one byte at a time.
std::uint8_t secureRandomByte();

// The two entry encryptions of the ZIP format. Passwords are used as their UTF-8 bytes.
//
// Traditional PKWARE encryption (read only): a 12-byte header precedes the encrypted data; its
// last byte must equal the caller's check byte (the high byte of the DOS time when the entry has
// a data descriptor, else the high byte of its CRC-32).
inline constexpr std::size_t kPkHeaderLength = 12;

// False for data shorter than the header; otherwise whether the decrypted header ends with the
// check byte. A wrong password passes about once in 256 times.
bool pkPasswordMatches(std::span<const std::uint8_t> data, std::string_view password, std::uint8_t checkByte);

// The plain bytes after the header. Throws ZipFormatException "truncated encrypted entry" and
// ZipEncryptedException "wrong password".
Bytes pkDecrypt(std::span<const std::uint8_t> data, std::string_view password, std::uint8_t checkByte);

// AES encryption of the ZIP format (AE-1, AE-2; extra field 0x9901). Stored layout: salt (8, 12
// or 16 bytes for strength 1, 2, 3), 2-byte password verifier, ciphertext, 10-byte code.
inline constexpr int kPbkdf2Iterations = 1000;
inline constexpr std::size_t kAesVerifierLength = 2;
inline constexpr std::size_t kAesAuthCodeLength = 10;
inline constexpr std::size_t kAes256SaltLength = 16;
// Salt, verifier and code of an AES-256 entry: what encryption adds to the plain data.
inline constexpr std::size_t kAes256Overhead = kAes256SaltLength + kAesVerifierLength + kAesAuthCodeLength;

// Whether password derives the verifier stored after the salt; works for all three strengths.
// Answers false for short data and for a strength outside 1 to 3.
bool aesPasswordMatches(std::span<const std::uint8_t> data, const AesInfo& aes, std::string_view password);

// The plain bytes of an AES-256 entry; the authentication code is checked before anything is
// decrypted. Throws ZipUnsupportedException ("AES-128 entries", "AES-192 entries", "AES strength
// n"), ZipFormatException ("truncated AES entry", "AES authentication code mismatch") and
// ZipEncryptedException "wrong password".
Bytes aesDecrypt(std::span<const std::uint8_t> data, const AesInfo& aes, std::string_view password);

// AES-256 encryption with a fresh 16-byte salt: salt, verifier, ciphertext and code.
Bytes aesEncrypt(std::span<const std::uint8_t> plain, std::string_view password, const SecureRandom& random);

// PBKDF2 (RFC 2898) with HMAC-SHA1 and 1000 iterations.
Bytes pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, std::size_t length);

}  // namespace quorvel::zip
