#include "core/document_keys/document_text_cipher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "text/base64.h"
#include "core/document_keys/document_keys_test_support.h"
#include "core/document_keys/sealed_text_errors.h"
#include "secure_store/aes_gcm.h"
#include "shared/errors/document_decryption_failure.h"
#include "shared/errors/user_message.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using testing::keyBytes;
using testing::testKey;

struct SealedParts {
    std::string prefix, nonce, sealed;
};

SealedParts partsOf(const std::string& text) {
    const auto first = text.find('.');
    const auto second = text.find('.', first + 1);
    return {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// A sealed text made outside the cipher, for plain bytes the cipher would never seal itself.
std::string sealRaw(const DocumentKey& key, const std::vector<std::uint8_t>& plain) {
    const std::array<std::uint8_t, 12> nonce = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return "v1." + text::encodeBase64Url(nonce) + "." +
           text::encodeBase64Url(secure_store::aesGcmSeal(key.bytes(), nonce, plain));
}

bool isUrlSafeUnpadded(const std::string& text) {
    return text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
           std::string::npos;
}

class DocumentTextCipherTest : public ::testing::Test {
protected:
    // The decrypt failure's message and the log lines it left, or "no failure".
    std::string decryptFailure(const std::string& text, const DocumentKey& key) {
        try {
            DocumentTextCipher::decrypt(text, key, log_.logger);
        } catch (const DocumentDecryptionFailure& failure) {
            return failure.message();
        }
        return "no failure";
    }

    const DocumentKey key_ = testKey(1);
    const DocumentKey otherKey_ = testKey(2);
    testing::CapturedLog log_;
};

TEST_F(DocumentTextCipherTest, SealedFormHasItsVersionNonceAndSealedBytes) {
    const std::string sealed = DocumentTextCipher::encrypt("a", key_);
    EXPECT_EQ(sealed.size(), 3u + 16 + 1 + 23);
    const SealedParts parts = partsOf(sealed);
    EXPECT_EQ(parts.prefix, "v1");
    EXPECT_THAT(parts.nonce, SizeIs(16));
    EXPECT_THAT(parts.sealed, SizeIs(23));
    EXPECT_TRUE(isUrlSafeUnpadded(parts.nonce) && isUrlSafeUnpadded(parts.sealed)) << sealed;
}

TEST_F(DocumentTextCipherTest, SealedBytesAreSixteenLongerThanTheUtf8Text) {
    const std::vector<std::string> texts = {"a", "hello world", "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x98\x80",
                                            std::string(1000, 'x')};
    for (const auto& text : texts) {
        const SealedParts parts = partsOf(DocumentTextCipher::encrypt(text, key_));
        const auto bytes = text::decodeBase64Url(parts.sealed);
        ASSERT_TRUE(bytes) << text;
        EXPECT_EQ(bytes->size(), text.size() + 16) << text;
    }
}

TEST_F(DocumentTextCipherTest, TextsRoundTripIncludingOnesThatLookSealed) {
    const std::vector<std::string> texts = {
        "hello",
        "v1.",                              // the prefix alone
        "v1.looks sealed",                  // a plain text that begins like a sealed one
        "v1.AAAAAAAAAAAAAAAA.AAAAAAAAAAAAAAAAAAAAAAA",  // shaped like one, but opens under no key
        "a.b.c",
        std::string("with\0nul", 8),
        "multi\nline\r\ntext \xE2\x80\x94 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xE4\xB8\xAD\xE6\x96\x87",
        std::string(100000, 'z'),
    };
    for (const auto& text : texts) {
        const std::string sealed = DocumentTextCipher::encrypt(text, key_);
        EXPECT_NE(sealed, text) << text.substr(0, 40);
        EXPECT_EQ(DocumentTextCipher::decrypt(sealed, key_, log_.logger), text) << text.substr(0, 40);
    }
    EXPECT_THAT(log_.lines(), IsEmpty());
}

TEST_F(DocumentTextCipherTest, EmptyAndAlreadySealedTextsStayAsTheyAre) {
    EXPECT_EQ(DocumentTextCipher::encrypt("", key_), "");
    EXPECT_EQ(DocumentTextCipher::decrypt("", key_), "");
    const std::string sealed = DocumentTextCipher::encrypt("secret", key_);
    EXPECT_EQ(DocumentTextCipher::encrypt(sealed, key_), sealed);
}

TEST_F(DocumentTextCipherTest, ATextSealedUnderAnotherKeyIsSealedAgainAndReadsBackAsGiven) {
    const std::string foreign = DocumentTextCipher::encrypt("secret", otherKey_);
    const std::string sealed = DocumentTextCipher::encrypt(foreign, key_);
    EXPECT_NE(sealed, foreign);
    EXPECT_EQ(DocumentTextCipher::decrypt(sealed, key_, log_.logger), foreign);
}

TEST_F(DocumentTextCipherTest, EachSealingDrawsAFreshNonce) {
    const std::string first = DocumentTextCipher::encrypt("same text", key_);
    const std::string second = DocumentTextCipher::encrypt("same text", key_);
    EXPECT_NE(partsOf(first).nonce, partsOf(second).nonce);
    EXPECT_NE(first, second);
    EXPECT_EQ(DocumentTextCipher::decrypt(second, key_), "same text");
}

TEST_F(DocumentTextCipherTest, TextsThatAreNotSealedAreReturnedAsTheyAre) {
    for (const std::string text : {"hello", "V1.abc.def", " v1.abc.def", "v2.abc.def", "v1"}) {
        EXPECT_EQ(DocumentTextCipher::decrypt(text, key_), text);
    }
}

TEST_F(DocumentTextCipherTest, MalformedUtf8IsSealedWithReplacementCharacters) {
    const std::string sealed = DocumentTextCipher::encrypt("ok \xFF end", key_);
    EXPECT_EQ(DocumentTextCipher::decrypt(sealed, key_), "ok \xEF\xBF\xBD end");
}

TEST_F(DocumentTextCipherTest, StructuralFaultsFailWithTheirFixedTextsAndNoWarning) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"two parts", "v1.AAAAAAAAAAAAAAAA", "malformed ciphertext"},
        {"four parts", DocumentTextCipher::encrypt("x", key_) + ".AAAA", "malformed ciphertext"},
        {"empty parts", "v1..", "ciphertext is too short"},
        {"three sealed bytes", "v1.AAAAAAAAAAAAAAAA.AAAA", "ciphertext is too short"},
        {"a tag and nothing more", "v1.AAAAAAAAAAAAAAAA." + std::string(22, 'A'), "ciphertext is too short"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decryptFailure(c.text, key_), c.message) << c.name;
    }
    EXPECT_THAT(log_.lines(), IsEmpty());
}

TEST_F(DocumentTextCipherTest, FormatFaultsAreLoggedAndFailWithTheirUserMessage) {
    const std::string good = DocumentTextCipher::encrypt("some text", key_);
    const SealedParts parts = partsOf(good);
    const std::string formatMessage = userMessageFor(SealedTextFormatError("any"));
    std::string loneDigit = parts.sealed;
    while (loneDigit.size() % 4 != 1) {
        loneDigit += 'A';
    }
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"nonce not base64", "v1.!!!!!!!!!!!!!!!!." + parts.sealed},
        {"standard alphabet", "v1." + parts.nonce + "." + parts.sealed + "+/"},
        {"a lone last digit", "v1." + parts.nonce + "." + loneDigit},
        {"nonce of 11 bytes", "v1." + parts.nonce.substr(0, 15) + "." + parts.sealed},
        {"opened bytes not UTF-8", sealRaw(key_, {'o', 'k', 0xFF})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decryptFailure(c.text, key_), formatMessage) << c.name;
    }
    EXPECT_THAT(log_.lines(), SizeIs(cases.size()));
    for (const auto& line : log_.lines()) {
        EXPECT_EQ(line, "W DocumentTextCipher.decrypt failed (SealedTextFormatError)");
    }
}

TEST_F(DocumentTextCipherTest, AWrongKeyOrAlteredBytesFailTheTagCheck) {
    const std::string sealed = DocumentTextCipher::encrypt("some text", key_);
    std::string altered = sealed;
    altered[sealed.size() - 5] = altered[sealed.size() - 5] == 'A' ? 'B' : 'A';
    std::string otherNonce = sealed;
    otherNonce[4] = otherNonce[4] == 'A' ? 'B' : 'A';
    const std::string authMessage = userMessageFor(SealedTextAuthenticationError());
    EXPECT_FALSE(authMessage.empty());

    EXPECT_EQ(decryptFailure(sealed, otherKey_), authMessage);
    EXPECT_EQ(decryptFailure(altered, key_), authMessage);
    EXPECT_EQ(decryptFailure(otherNonce, key_), authMessage);
    EXPECT_THAT(log_.lines(), ElementsAre("W DocumentTextCipher.decrypt failed (SealedTextAuthenticationError)",
                                          "W DocumentTextCipher.decrypt failed (SealedTextAuthenticationError)",
                                          "W DocumentTextCipher.decrypt failed (SealedTextAuthenticationError)"));
}

TEST_F(DocumentTextCipherTest, IsCiphertextMeansBeginsWithTheVersion) {
    EXPECT_TRUE(DocumentTextCipher::isCiphertext("v1."));
    EXPECT_TRUE(DocumentTextCipher::isCiphertext("v1.anything"));
    EXPECT_FALSE(DocumentTextCipher::isCiphertext("v1"));
    EXPECT_FALSE(DocumentTextCipher::isCiphertext(""));
    EXPECT_FALSE(DocumentTextCipher::isCiphertext("V1.x"));
    EXPECT_TRUE(DocumentTextCipher::isCiphertextValue("v1.x"));
    EXPECT_FALSE(DocumentTextCipher::isCiphertextValue(nlohmann::json(12)));
    EXPECT_FALSE(DocumentTextCipher::isCiphertextValue(nlohmann::json::array({"v1.x"})));
    EXPECT_FALSE(DocumentTextCipher::isCiphertextValue(nullptr));
}

TEST_F(DocumentTextCipherTest, JsonValuesRoundTripWithTheirTypes) {
    const std::vector<nlohmann::json> values = {
        "hello",
        "42",         // a text that reads as a number
        "true",
        "null",
        "\"quoted\"",
        "[1, 2]",
        " {\"a\":1} ",
        "v1.plain",
        42,
        -1.5,
        true,
        nlohmann::json::array({1, "two", nullptr}),
        nlohmann::json{{"facts", {"likes tea", "lives in Oslo"}}, {"count", 2}},
    };
    for (const auto& value : values) {
        const nlohmann::json sealed = DocumentTextCipher::sealJson(value, key_);
        ASSERT_TRUE(DocumentTextCipher::isCiphertextValue(sealed)) << value.dump();
        EXPECT_EQ(DocumentTextCipher::openJson(sealed, &key_, log_.logger), value) << value.dump();
    }
}

TEST_F(DocumentTextCipherTest, SealJsonKeepsNullAndSealsPlainTextAsItIs) {
    EXPECT_EQ(DocumentTextCipher::sealJson(nullptr, key_), nullptr);
    EXPECT_EQ(DocumentTextCipher::sealJson("", key_), "");
    const std::string sealed = DocumentTextCipher::sealJson("hello world", key_).get<std::string>();
    EXPECT_EQ(DocumentTextCipher::decrypt(sealed, key_), "hello world");
    const std::string sealedNumber = DocumentTextCipher::sealJson(nlohmann::json{{"a", 1}}, key_).get<std::string>();
    EXPECT_EQ(DocumentTextCipher::decrypt(sealedNumber, key_), "{\"a\":1}");
    const std::string alreadySealed = DocumentTextCipher::encrypt("x", key_);
    EXPECT_EQ(DocumentTextCipher::sealJson(alreadySealed, key_), alreadySealed);
}

TEST_F(DocumentTextCipherTest, OpenJsonReadsWhatOthersSealed) {
    // Texts sealed as they are (as other clients write them) read back as JSON when they are.
    EXPECT_EQ(DocumentTextCipher::openJson(DocumentTextCipher::encrypt("not json", key_), &key_), "not json");
    EXPECT_EQ(DocumentTextCipher::openJson(DocumentTextCipher::encrypt("{\"a\":[1]}", key_), &key_),
              (nlohmann::json{{"a", {1}}}));
    EXPECT_EQ(DocumentTextCipher::openJson(DocumentTextCipher::encrypt("7", key_), &key_), 7);
}

TEST_F(DocumentTextCipherTest, OpenJsonPassesOtherValuesAndNeedsAKeyForSealedOnes) {
    for (const nlohmann::json& value : {nlohmann::json(5), nlohmann::json(nullptr), nlohmann::json("plain"),
                                        nlohmann::json{{"k", "v1.x"}}}) {
        EXPECT_EQ(DocumentTextCipher::openJson(value, nullptr), value) << value.dump();
    }
    const nlohmann::json sealed = DocumentTextCipher::sealJson("text", key_);
    try {
        DocumentTextCipher::openJson(sealed, nullptr);
        FAIL() << "opened without a key";
    } catch (const DocumentDecryptionFailure& failure) {
        EXPECT_EQ(failure.message(), "a sealed block was found but no document key is loaded");
    }
    EXPECT_THROW(DocumentTextCipher::openJson("v1.broken", &key_, log_.logger), DocumentDecryptionFailure);
}

TEST_F(DocumentTextCipherTest, BlindTokensAreStableKeyedAndNormalised) {
    const DocumentKey indexKey = testKey(9);
    const auto token = DocumentTextCipher::blindToken("invoice", indexKey);
    ASSERT_TRUE(token);
    EXPECT_THAT(*token, SizeIs(22));
    EXPECT_TRUE(isUrlSafeUnpadded(*token));
    EXPECT_EQ(DocumentTextCipher::blindToken("invoice", indexKey), token);
    EXPECT_NE(DocumentTextCipher::blindToken("invoice", testKey(10)), token);
    EXPECT_NE(DocumentTextCipher::blindToken("invoices", indexKey), token);

    struct Case {
        const char* name;
        const char* word;
        const char* normalised;
    };
    const std::vector<Case> cases = {
        {"blanks and upper case", "  INVoice\t", "invoice"},
        {"accented capitals", "\xC3\x89""COLE", "\xC3\xA9""cole"},                       // ÉCOLE
        {"Greek final sigma", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ
        {"dotted capital I", "\xC4\xB0", "i\xCC\x87"},                                   // İ -> i + dot above
        {"ideographic space", "\xE3\x80\x80word\xE3\x80\x80", "word"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentTextCipher::blindToken(c.word, indexKey), DocumentTextCipher::blindToken(c.normalised, indexKey))
            << c.name;
    }
    EXPECT_EQ(DocumentTextCipher::blindToken("", indexKey), std::nullopt);
    EXPECT_EQ(DocumentTextCipher::blindToken(" \t\n", indexKey), std::nullopt);
}

TEST_F(DocumentTextCipherTest, KeysAndPlainTextNeverReachLogsOrFailureTexts) {
    const std::string plain = "the patient's private note";
    const std::string sealed = DocumentTextCipher::encrypt(plain, key_);
    std::vector<std::string> failureTexts;
    for (const std::string& text : {sealed, sealed + "A", std::string("v1.x.y"), std::string("v1.!!.!!")}) {
        for (const DocumentKey* key : {&otherKey_, &key_}) {
            try {
                DocumentTextCipher::decrypt(text, *key, log_.logger);
            } catch (const std::exception& error) {
                failureTexts.emplace_back(error.what());
            }
        }
    }
    ASSERT_THAT(failureTexts, Not(IsEmpty()));
    std::string everything = log_.everything();
    for (const auto& text : failureTexts) {
        everything += text + "\n";
    }
    for (const std::uint8_t seed : {1, 2}) {
        for (const auto& form : testing::leakFormsOf(keyBytes(seed))) {
            EXPECT_THAT(everything, Not(HasSubstr(form)));
        }
    }
    EXPECT_THAT(everything, Not(HasSubstr("private note")));
    EXPECT_THAT(everything, Not(HasSubstr(partsOf(sealed).sealed.substr(0, 16))));
}

}  // namespace
}  // namespace quorvel
