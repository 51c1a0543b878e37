#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "security/aes.h"
#include "security/crypto_test_support.h"
#include "security/digest.h"
#include "security/rc4.h"

namespace quorvel::pdf {
namespace {

using testing::bytesOf;
using testing::counting;
using testing::fromHex;
using testing::toHex;

TEST(Rc4Test, KnownKeyStreams) {
    struct Case { const char* key; const char* plain; const char* cipherHex; };
    const std::vector<Case> cases = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(toHex(Rc4::crypt(bytesOf(c.key), bytesOf(c.plain))), c.cipherHex);
        EXPECT_EQ(Rc4::crypt(bytesOf(c.key), fromHex(c.cipherHex)), bytesOf(c.plain));
    }
}

TEST(Rc4Test, ChunkedApplyContinuesTheKeyStream) {
    const Bytes key = counting(16);
    const Bytes data = counting(300, 7);
    Bytes chunked = data;
    Rc4 cipher(key);
    std::span<std::uint8_t> view(chunked);
    cipher.apply(view.first(1));
    cipher.apply(view.subspan(1, 200));
    cipher.apply(view.subspan(201));
    EXPECT_EQ(chunked, Rc4::crypt(key, data));
}

TEST(Rc4Test, RejectsEmptyAndOversizedKeys) {
    EXPECT_THROW(Rc4(Bytes{}), std::invalid_argument);
    EXPECT_THROW(Rc4(Bytes(257, 1)), std::invalid_argument);
    EXPECT_NO_THROW(Rc4(Bytes(256, 1)));
}

TEST(DigestTest, KnownDigests) {
    const Bytes abc = bytesOf("abc");
    EXPECT_EQ(toHex(md5({})), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(toHex(md5(abc)), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(toHex(sha256(abc)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(toHex(sha384(abc)),
              "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7");
    EXPECT_EQ(toHex(sha512(abc)),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

TEST(AesTest, EncryptsSingleBlocksForEveryKeySize) {
    struct Case { std::size_t keySize; const char* cipherHex; };
    const std::vector<Case> cases = {
        {16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {32, "8ea2b7ca516745bfeafc49904b496089"},
    };
    const Bytes block = fromHex("00112233445566778899aabbccddeeff");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keySize);
        const auto out = aesEcbEncryptBlock(counting(c.keySize), block);
        EXPECT_EQ(toHex(out), c.cipherHex);

        // The same key encrypts into any offset of a larger buffer and leaves the rest alone.
        AesKey key(counting(c.keySize));
        Bytes buffer(40, 0xEE);
        key.encryptBlock(block, buffer, 20);
        EXPECT_EQ(toHex(std::span(buffer).subspan(20, 16)), c.cipherHex);
        EXPECT_EQ(buffer[19], 0xEE);
        EXPECT_EQ(buffer[36], 0xEE);
    }
}

TEST(AesTest, RejectsBadKeysBlocksAndOffsets) {
    EXPECT_THROW(AesKey(counting(15)), std::invalid_argument);
    EXPECT_THROW(AesKey(counting(33)), std::invalid_argument);
    AesKey key(counting(16));
    Bytes out(32);
    EXPECT_THROW(key.encryptBlock(counting(15), out, 0), std::invalid_argument);
    EXPECT_THROW(key.encryptBlock(counting(16), out, 17), std::out_of_range);
    EXPECT_THROW(key.encryptBlock(counting(16), out, 100), std::out_of_range);
    EXPECT_NO_THROW(key.encryptBlock(counting(16), out, 16));
}

TEST(AesCbcTest, MatchesPublishedVectorWithoutPadding) {
    const Bytes key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = counting(16);
    const Bytes plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const Bytes cipher = AesCbc::encryptNoPadding(key, iv, plain);
    EXPECT_EQ(toHex(cipher), "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(AesCbc::decryptNoPadding(key, iv, cipher), plain);
}

TEST(AesCbcTest, NoPaddingNeedsWholeBlocks) {
    try {
        AesCbc::encryptNoPadding(counting(16), counting(16), counting(15));
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "CBC data must be a multiple of 16 bytes");
    }
    EXPECT_TRUE(AesCbc::encryptNoPadding(counting(16), counting(16), {}).empty());
    EXPECT_THROW(AesCbc::encryptNoPadding(counting(16), counting(15), counting(16)), std::invalid_argument);
}

TEST(AesCbcTest, PaddedRoundTripForEveryLength) {
    for (const std::size_t keySize : {16U, 32U}) {
        for (std::size_t length = 0; length <= 33; ++length) {
            SCOPED_TRACE(std::to_string(keySize) + "/" + std::to_string(length));
            const Bytes plain = counting(length, 3);
            const Bytes cipher = AesCbc::encrypt(counting(keySize), counting(16, 9), plain);
            EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
            EXPECT_EQ(AesCbc::decrypt(counting(keySize), counting(16, 9), cipher), plain);
        }
    }
}

TEST(AesCbcTest, DecryptToleratesMalformedPadding) {
    struct Case { const char* name; Bytes plain; std::size_t extraBytes; Bytes expected; };
    auto with = [](Bytes head, const Bytes& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Bytes fifteen = counting(15, 0x40);
    const std::vector<Case> cases = {
        {"well formed", with(fifteen, {1}), 0, fifteen},
        {"whole padding block", with(counting(16, 0x40), Bytes(16, 16)), 0, counting(16, 0x40)},
        {"zero pad byte kept", with(fifteen, {0}), 0, with(fifteen, {0})},
        {"pad beyond a block kept", with(fifteen, {17}), 0, with(fifteen, {17})},
        {"inconsistent pad kept", with(counting(14, 0x40), {3, 2}), 0, with(counting(14, 0x40), {3, 2})},
        {"trailing partial block dropped", with(fifteen, {1}), 5, fifteen},
    };
    const Bytes key = counting(16);
    const Bytes iv = counting(16, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes cipher = AesCbc::encryptNoPadding(key, iv, c.plain);
        cipher.insert(cipher.end(), c.extraBytes, 0x55);
        EXPECT_EQ(AesCbc::decrypt(key, iv, cipher), c.expected);
    }
    EXPECT_TRUE(AesCbc::decrypt(key, iv, counting(7)).empty());
}

}  // namespace
}  // namespace quorvel::pdf
