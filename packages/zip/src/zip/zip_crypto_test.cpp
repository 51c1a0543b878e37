#include "zip/zip_crypto.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/errors.h"
#include "zip/zip_test_support.h"

namespace quorvel::zip {
namespace {

using testing::bytesOf;
using testing::TempDir;

std::string hex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// A fixed, countable salt source.
SecureRandom counting(std::uint8_t start = 0) {
    return [next = start]() mutable { return next++; };
}

AesInfo aes(int strength, int vendorVersion = 1) { return AesInfo{vendorVersion, strength, 8}; }

// Stored data of a strength 1 or 2 entry: salt, the derived verifier, some ciphertext, a code.
Bytes fakeAesEntry(int strength, const std::string& password) {
    const std::size_t saltLength = static_cast<std::size_t>(4 * strength + 4);
    const std::size_t keyLength = static_cast<std::size_t>(8 * strength + 8);
    Bytes data = testing::noise(saltLength, 7);
    const Bytes derived = pbkdf2HmacSha1(bytesOf(password), data, 2 * keyLength + 2);
    data.push_back(derived[2 * keyLength]);
    data.push_back(derived[2 * keyLength + 1]);
    testing::append(data, testing::noise(30, 8));
    return data;
}

TEST(ZipCryptoTest, Pbkdf2MatchesPythonHashlib) {
    if (!testing::haveTool(testing::python())) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TempDir dir;
    const auto result = testing::runPython(dir, R"(
import hashlib
print(hashlib.pbkdf2_hmac('sha1', b'password', b'salt', 1000, 66).hex())
print(hashlib.pbkdf2_hmac('sha1', 'pässwörd'.encode(), bytes(range(16)), 1000, 7).hex())
)");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    Bytes counted;
    for (int i = 0; i < 16; ++i) {
        counted.push_back(static_cast<std::uint8_t>(i));
    }
    const std::string expected = hex(pbkdf2HmacSha1(bytesOf("password"), bytesOf("salt"), 66)) + "\n" +
                                 hex(pbkdf2HmacSha1(bytesOf("pässwörd"), counted, 7)) + "\n";
    EXPECT_EQ(result.output, expected);
}

TEST(ZipCryptoTest, AesRoundTripsAndAddsTwentyEightBytes) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16},
                                   std::size_t{17}, std::size_t{100000}}) {
        SCOPED_TRACE(size);
        const Bytes plain = testing::noise(size, static_cast<std::uint32_t>(size));
        const Bytes stored = aesEncrypt(plain, "secret", secureRandomByte);
        ASSERT_EQ(stored.size(), plain.size() + kAes256Overhead);
        EXPECT_TRUE(aesPasswordMatches(stored, aes(3), "secret"));
        EXPECT_EQ(aesDecrypt(stored, aes(3), "secret"), plain);
    }
}

TEST(ZipCryptoTest, AesEncryptionDrawsAFreshSaltEachTime) {
    const Bytes plain = bytesOf("same data");
    EXPECT_NE(aesEncrypt(plain, "pw", secureRandomByte), aesEncrypt(plain, "pw", secureRandomByte));
    // With the same salt the output is the same: the salt is all that varies.
    EXPECT_EQ(aesEncrypt(plain, "pw", counting()), aesEncrypt(plain, "pw", counting()));
    const Bytes stored = aesEncrypt(plain, "pw", counting(5));
    for (std::size_t i = 0; i < kAes256SaltLength; ++i) {
        EXPECT_EQ(stored[i], 5 + i);
    }
}

// The ciphertext, the verifier and the code checked by an independent implementation of the
// WinZip AES format (python's cryptography package, hashlib and hmac).
TEST(ZipCryptoTest, AesOutputDecryptsWithAnIndependentImplementation) {
    if (testing::run(testing::python() + " -c 'import cryptography'").exitCode != 0) {
        GTEST_SKIP() << "python3 with the cryptography package is not installed";
    }
    TempDir dir;
    const Bytes plain = testing::prose(5000, 3);
    testing::writeFile(dir.file("plain.bin"), plain);
    testing::writeFile(dir.file("stored.bin"), aesEncrypt(plain, "Grüße 123", secureRandomByte));
    const auto result = testing::runPython(dir, R"(
import hashlib, hmac
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
stored = open('stored.bin', 'rb').read()
plain = open('plain.bin', 'rb').read()
salt, verifier, cipher, code = stored[:16], stored[16:18], stored[18:-10], stored[-10:]
keys = hashlib.pbkdf2_hmac('sha1', 'Grüße 123'.encode('utf-8'), salt, 1000, 66)
assert keys[64:66] == verifier, 'verifier'
assert hmac.new(keys[32:64], cipher, 'sha1').digest()[:10] == code, 'code'
ecb = Cipher(algorithms.AES(keys[:32]), modes.ECB()).encryptor()
stream = b''.join(ecb.update((n + 1).to_bytes(8, 'little') + bytes(8)) for n in range((len(cipher) + 15) // 16))
assert bytes(a ^ b for a, b in zip(cipher, stream)) == plain, 'ciphertext'
print('ok')
)");
    EXPECT_EQ(result.output, "ok\n");
}

TEST(ZipCryptoTest, AesFailuresAreTyped) {
    const Bytes stored = aesEncrypt(bytesOf("payload"), "right", counting());

    try {
        aesDecrypt(stored, aes(3), "wrong");
        FAIL() << "wrong password accepted";
    } catch (const ZipEncryptedException& e) {
        EXPECT_EQ(e.message(), "wrong password");
        EXPECT_TRUE(e.wrongPassword());
    }
    EXPECT_FALSE(aesPasswordMatches(stored, aes(3), "wrong"));

    Bytes tampered = stored;
    tampered[20] ^= 1;
    try {
        aesDecrypt(tampered, aes(3), "right");
        FAIL() << "tampered ciphertext accepted";
    } catch (const ZipFormatException& e) {
        EXPECT_EQ(e.message(), "AES authentication code mismatch");
    }
    // A wrong password is reported before the code is looked at.
    EXPECT_THROW(aesDecrypt(tampered, aes(3), "wrong"), ZipEncryptedException);

    struct Case {
        const char* name;
        Bytes data;
        AesInfo info;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"AES-128", fakeAesEntry(1, "right"), aes(1), "ZipUnsupportedException: AES-128 entries"},
        {"AES-192", fakeAesEntry(2, "right"), aes(2), "ZipUnsupportedException: AES-192 entries"},
        {"strength 0", stored, aes(0), "ZipUnsupportedException: AES strength 0"},
        {"strength 4", stored, aes(4), "ZipUnsupportedException: AES strength 4"},
        {"27 bytes", Bytes(27), aes(3), "ZipFormatException: truncated AES entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            aesDecrypt(c.data, c.info, "right");
            FAIL() << "accepted";
        } catch (const ZipException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ZipCryptoTest, AesPasswordCheckWorksForEveryStrength) {
    for (const int strength : {1, 2}) {
        SCOPED_TRACE(strength);
        const Bytes data = fakeAesEntry(strength, "right");
        EXPECT_TRUE(aesPasswordMatches(data, aes(strength), "right"));
        EXPECT_FALSE(aesPasswordMatches(data, aes(strength), "wrong"));
    }
    const Bytes stored = aesEncrypt({}, "right", counting());
    EXPECT_TRUE(aesPasswordMatches(stored, aes(3), "right"));
    EXPECT_FALSE(aesPasswordMatches(Bytes(stored.begin(), stored.begin() + 17), aes(3), "right"));
    EXPECT_FALSE(aesPasswordMatches(stored, aes(9), "right"));
}

TEST(ZipCryptoTest, EmptyAesEntryDecryptsToNothing) {
    const Bytes stored = aesEncrypt({}, "pw", secureRandomByte);
    ASSERT_EQ(stored.size(), 28u);
    EXPECT_TRUE(aesDecrypt(stored, aes(3), "pw").empty());
}

TEST(ZipCryptoTest, TraditionalEncryptionNeedsItsTwelveByteHeader) {
    const Bytes eleven(11, 0x55);
    EXPECT_FALSE(pkPasswordMatches(eleven, "pw", 0));
    try {
        pkDecrypt(eleven, "pw", 0);
        FAIL() << "accepted";
    } catch (const ZipFormatException& e) {
        EXPECT_EQ(e.message(), "truncated encrypted entry");
    }
}

}  // namespace
}  // namespace quorvel::zip
