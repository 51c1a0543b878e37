#include "secure_store/aes_gcm.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorvel::secure_store {
namespace {

std::vector<std::uint8_t> hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// NIST GCM test case 16: AES-256, 96-bit nonce, associated data.
const auto kKey = hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
const auto kNonce = hex("cafebabefacedbaddecaf888");
const auto kPlain = hex(
    "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de6"
    "57ba637b39");
const auto kAssociated = hex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
const auto kSealed = hex(
    "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a"
    "0abcc9f662" "76fc6ece0f4e1768cddf8853bb2d551b");

TEST(AesGcmTest, MatchesTheNistVectorBothWays) {
    EXPECT_EQ(aesGcmSeal(kKey, kNonce, kPlain, kAssociated), kSealed);
    const auto opened = aesGcmOpen(kKey, kNonce, kSealed, kAssociated);
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::vector<std::uint8_t>(opened->span().begin(), opened->span().end()), kPlain);
}

TEST(AesGcmTest, AnyChangeFailsTheTagCheck) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> key, nonce, sealed, associated;
    };
    auto flip = [](std::vector<std::uint8_t> bytes, std::size_t at) {
        bytes[at] ^= 0x01;
        return bytes;
    };
    const std::vector<Case> cases = {
        {"ciphertext byte", kKey, kNonce, flip(kSealed, 3), kAssociated},
        {"tag byte", kKey, kNonce, flip(kSealed, kSealed.size() - 1), kAssociated},
        {"key", flip(kKey, 0), kNonce, kSealed, kAssociated},
        {"nonce", kKey, flip(kNonce, 11), kSealed, kAssociated},
        {"associated data", kKey, kNonce, kSealed, flip(kAssociated, 0)},
        {"associated data left out", kKey, kNonce, kSealed, {}},
        {"cut short", kKey, kNonce, std::vector<std::uint8_t>(kSealed.begin(), kSealed.end() - 1), kAssociated},
        {"shorter than a tag", kKey, kNonce, std::vector<std::uint8_t>(kAesGcmTagBytes - 1), kAssociated},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(aesGcmOpen(c.key, c.nonce, c.sealed, c.associated)) << c.name;
    }
}

TEST(AesGcmTest, EmptyPlainTextIsJustTheTag) {
    const auto sealed = aesGcmSeal(kKey, kNonce, {});
    EXPECT_EQ(sealed.size(), kAesGcmTagBytes);
    const auto opened = aesGcmOpen(kKey, kNonce, sealed);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->empty());
}

TEST(AesGcmTest, WrongKeyOrNonceSizeIsAProgrammingError) {
    const std::vector<std::uint8_t> shortKey(16);
    const std::vector<std::uint8_t> longNonce(16);
    EXPECT_THROW(aesGcmSeal(shortKey, kNonce, kPlain), std::invalid_argument);
    EXPECT_THROW(aesGcmSeal(kKey, longNonce, kPlain), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(aesGcmOpen(shortKey, kNonce, kSealed)), std::invalid_argument);
}

TEST(AesGcmTest, RandomBytesDiffer) {
    std::array<std::uint8_t, 32> a{};
    std::array<std::uint8_t, 32> b{};
    fillRandom(a);
    fillRandom(b);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace quorvel::secure_store
