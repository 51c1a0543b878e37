#include "security/standard_security_handler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/pdf_errors.h"
#include "security/aes.h"
#include "security/crypto_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::bytesOf;

// A predictable generator that records every draw: byte k of the whole sequence is bytes[k]
// when given, else k.
struct ScriptedRandom {
    std::shared_ptr<std::vector<std::size_t>> draws = std::make_shared<std::vector<std::size_t>>();
    std::shared_ptr<std::size_t> position = std::make_shared<std::size_t>(0);
    Bytes script;

    RandomFill fill() const {
        return [draws = draws, position = position, script = script](std::span<std::uint8_t> out) {
            draws->push_back(out.size());
            for (std::uint8_t& b : out) {
                const std::size_t k = (*position)++;
                b = k < script.size() ? script[k] : static_cast<std::uint8_t>(k);
            }
        };
    }
};

Bytes slice(std::size_t from, std::size_t count) {
    Bytes out;
    for (std::size_t k = from; k < from + count; ++k) {
        out.push_back(static_cast<std::uint8_t>(k));
    }
    return out;
}

Bytes hexBytes(const CosDict& dict, const char* key) {
    const CosObject* value = dict.get(key);
    EXPECT_NE(value, nullptr) << key;
    if (value == nullptr || !value->isString()) {
        return {};
    }
    EXPECT_TRUE(value->asString().hex) << key << " is written in hexadecimal";
    return value->asString().bytes;
}

TEST(StandardSecurityHandlerCreateTest, EncryptDictionaryHasTheFixedEntriesInOrder) {
    const ScriptedRandom random;
    const auto handler = StandardSecurityHandler::create(std::string("owner"), PdfPermissions(-4), "user", random.fill());
    const CosDict& dict = handler.encryptDict();

    std::vector<std::string> keys;
    for (const auto& [key, value] : dict) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Filter", "V", "R", "Length", "CF", "StmF", "StrF", "O", "U", "OE",
                                              "UE", "P", "Perms", "EncryptMetadata"}));
    EXPECT_TRUE(dict.get("Filter")->isName("Standard"));
    for (const auto& [key, expected] : std::vector<std::pair<const char*, std::int64_t>>{
             {"V", 5}, {"R", 6}, {"Length", 256}, {"P", -4}}) {
        ASSERT_TRUE(dict.get(key)->isNumber()) << key;
        EXPECT_TRUE(dict.get(key)->asNumber().integer) << key;
        EXPECT_EQ(dict.get(key)->asNumber().intValue(), expected) << key;
    }
    EXPECT_TRUE(dict.get("StmF")->isName("StdCF"));
    EXPECT_TRUE(dict.get("StrF")->isName("StdCF"));
    EXPECT_EQ(*dict.get("EncryptMetadata"), CosObject::boolean(true));
    const CosDict& stdCf = dict.get("CF")->asDict().get("StdCF")->asDict();
    EXPECT_EQ(dict.get("CF")->asDict().size(), 1U);
    EXPECT_TRUE(stdCf.get("CFM")->isName("AESV3"));
    EXPECT_TRUE(stdCf.get("AuthEvent")->isName("DocOpen"));
    EXPECT_EQ(*stdCf.get("Length"), CosObject::integer(32));

    EXPECT_EQ(hexBytes(dict, "O").size(), 48U);
    EXPECT_EQ(hexBytes(dict, "U").size(), 48U);
    EXPECT_EQ(hexBytes(dict, "OE").size(), 32U);
    EXPECT_EQ(hexBytes(dict, "UE").size(), 32U);
    EXPECT_EQ(hexBytes(dict, "Perms").size(), 16U);

    EXPECT_EQ(handler.streamMethod(), CryptMethod::AesV3);
    EXPECT_EQ(handler.stringMethod(), CryptMethod::AesV3);
    EXPECT_TRUE(handler.ownerAuthenticated());
    EXPECT_TRUE(handler.encryptMetadata());
    EXPECT_EQ(handler.revision(), 6);
}

TEST(StandardSecurityHandlerCreateTest, DrawsRandomBytesOneAtATimeInTheFixedOrder) {
    const ScriptedRandom random;
    const auto handler = StandardSecurityHandler::create(std::string("owner"), PdfPermissions(-4), "user", random.fill());
    // file key 32, user salts 8 + 8, owner salts 8 + 8, Perms 4; then nothing until objects are encrypted.
    EXPECT_EQ(random.draws->size(), 68U);
    for (const std::size_t size : *random.draws) {
        EXPECT_EQ(size, 1U);
    }
    EXPECT_EQ(handler.fileKey(), slice(0, 32));
    const CosDict& dict = handler.encryptDict();
    const Bytes u = hexBytes(dict, "U");
    const Bytes o = hexBytes(dict, "O");
    EXPECT_EQ(Bytes(u.begin() + 32, u.end()), slice(32, 16));
    EXPECT_EQ(Bytes(o.begin() + 32, o.end()), slice(48, 16));
    EXPECT_EQ(Bytes(u.begin(), u.begin() + 32), StandardSecurityHandler::hashR6(bytesOf("user"), slice(32, 8), {}));
    EXPECT_EQ(Bytes(o.begin(), o.begin() + 32), StandardSecurityHandler::hashR6(bytesOf("owner"), slice(48, 8), u));

    // UE and OE unwrap to the file key with the key-salt hashes and a zero IV.
    const Bytes zeroIv(16, 0);
    EXPECT_EQ(AesCbc::decryptNoPadding(StandardSecurityHandler::hashR6(bytesOf("user"), slice(40, 8), {}), zeroIv,
                                       hexBytes(dict, "UE")),
              handler.fileKey());
    EXPECT_EQ(AesCbc::decryptNoPadding(StandardSecurityHandler::hashR6(bytesOf("owner"), slice(56, 8), u), zeroIv,
                                       hexBytes(dict, "OE")),
              handler.fileKey());

    // Perms: P lowest byte first, four 0xff, "Tadb", then the last four random bytes.
    const Bytes perms = AesCbc::decryptNoPadding(handler.fileKey(), zeroIv, hexBytes(dict, "Perms"));
    Bytes expected{0xfc, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 'T', 'a', 'd', 'b'};
    const Bytes tail = slice(64, 4);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(perms, expected);
}

TEST(StandardSecurityHandlerCreateTest, WrittenValuesOpenWithEitherPassword) {
    const auto handler = StandardSecurityHandler::create(std::string("s3cr\xC3\xA9t"), PdfPermissions(-3904), "us\xC3\xA9r");
    const EncryptionParameters& parameters = handler.encryptDictionary();

    const auto asOwner = StandardSecurityHandler::open(parameters, std::string("s3cr\xC3\xA9t"));
    EXPECT_TRUE(asOwner.ownerAuthenticated());
    EXPECT_TRUE(asOwner.permsVerified());
    EXPECT_EQ(asOwner.fileKey(), handler.fileKey());

    const auto asUser = StandardSecurityHandler::open(parameters, std::string("us\xC3\xA9r"));
    EXPECT_FALSE(asUser.ownerAuthenticated());
    EXPECT_EQ(asUser.fileKey(), handler.fileKey());
    EXPECT_EQ(asUser.permissions(), PdfPermissions(-3904));

    EXPECT_THROW(StandardSecurityHandler::open(parameters, std::string("wrong")), PdfPasswordException);

    // Objects the created handler encrypts (AES-256 with the file key, random IV) decrypt again.
    const Bytes plain = bytesOf("a string of some length, longer than one block");
    const Bytes sealed = handler.encryptString(12, 0, plain);
    EXPECT_EQ(sealed.size(), 16U + 48U);
    EXPECT_EQ(asUser.decryptString(12, 0, sealed), plain);
    EXPECT_EQ(asUser.decryptStream(3, 0, handler.encryptStream(3, 0, plain)), plain);
}

TEST(StandardSecurityHandlerCreateTest, PermissionValueKeepsOnlyTheCallersPermissionBits) {
    struct Row {
        const char* name;
        std::int64_t given;
        std::int32_t written;
    };
    const Row rows[] = {
        {"all granted", -4, -4},
        {"bits 1 and 2 set are cleared", -1, -4},
        {"reserved bits cleared are set", 0x0004, static_cast<std::int32_t>(0xFFFFF0C4U)},
        {"nothing granted", 0, -3904},                     // 0xfffff0c0
        {"only print and hq", 4 | 2048, static_cast<std::int32_t>(0xFFFFF8C4U)},
        {"bits above 32 ignored", 0x1'0000'0008LL, static_cast<std::int32_t>(0xFFFFF0C8U)},
    };
    for (const Row& row : rows) {
        const ScriptedRandom random;
        const auto handler =
            StandardSecurityHandler::create(std::string("o"), PdfPermissions(row.given), "", random.fill());
        EXPECT_EQ(handler.permissions().value(), row.written) << row.name;
        EXPECT_EQ(*handler.encryptDict().get("P"), CosObject::integer(row.written)) << row.name;
        EXPECT_EQ(handler.encryptDictionary().p, row.written) << row.name;
    }
}

TEST(StandardSecurityHandlerCreateTest, GeneratedOwnerPasswordIsDrawnFirstAndRejectsHighBytes) {
    // 180 and above are rejected; the accepted bytes map to '!' + byte % 90.
    ScriptedRandom random;
    random.script = {180, 0, 255, 89, 90, 179};
    for (std::uint8_t k = 0; k < 20; ++k) {
        random.script.push_back(static_cast<std::uint8_t>(k * 7));
    }
    std::string password = {'!', 'z', '!', 'z'};
    for (std::size_t k = 6; password.size() < 24; ++k) {
        password.push_back(static_cast<char>('!' + random.script[k] % 90));
    }
    const auto handler = StandardSecurityHandler::create(std::nullopt, PdfPermissions(-4), "", random.fill());
    // 24 accepted + 2 rejected draws come before the 68 key and salt draws.
    EXPECT_EQ(random.draws->size(), 26U + 68U);
    EXPECT_EQ(handler.fileKey(), slice(26, 32));

    const auto reopened = StandardSecurityHandler::open(handler.encryptDictionary(), password);
    EXPECT_TRUE(reopened.ownerAuthenticated());
    const auto withEmpty = StandardSecurityHandler::open(handler.encryptDictionary(), std::nullopt);
    EXPECT_FALSE(withEmpty.ownerAuthenticated());
}

TEST(StandardSecurityHandlerCreateTest, TwoHandlersShareNoSecrets) {
    const auto a = StandardSecurityHandler::create(std::nullopt, PdfPermissions(-4), "");
    const auto b = StandardSecurityHandler::create(std::nullopt, PdfPermissions(-4), "");
    EXPECT_NE(a.fileKey(), b.fileKey());
    for (const char* key : {"O", "U", "OE", "UE", "Perms"}) {
        EXPECT_NE(*a.encryptDict().get(key), *b.encryptDict().get(key)) << key;
    }
}

}  // namespace
}  // namespace quorvel::pdf
