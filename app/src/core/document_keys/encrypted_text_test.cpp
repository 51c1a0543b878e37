#include "core/document_keys/encrypted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "text/base64.h"
#include "core/document_keys/document_keys_test_support.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "core/document_keys/document_text_cipher.h"
#include "core/document_keys/fake_document_keys_callable.h"
#include "secure_store/in_memory_secure_store.h"

namespace quorvel {
namespace {

using testing::keyBytes;
using testing::testKey;

class EncryptedTextTest : public ::testing::Test {
protected:
    void loadKeys() {
        store_.entries()[DocumentKeys::textEntryName("u1")] = text::encodeBase64(keyBytes(1));
        store_.entries()[DocumentKeys::indexEntryName("u1")] = text::encodeBase64(keyBytes(2));
        const Future<bool> ready = keys_.ensureReady("u1");
        scheduler_.runUntilIdle();
        ASSERT_TRUE(ready.value());
    }

    ManualScheduler scheduler_;
    secure_store::InMemorySecureStore store_{scheduler_};
    FakeDocumentKeysCallable backend_{scheduler_};
    testing::CapturedLog log_;
    DocumentKeys keys_{scheduler_, store_, backend_, log_.logger};
    EncryptedText text_{keys_};
};

TEST_F(EncryptedTextTest, OpenReadsWhatItCanAndGivesNothingForTheRest) {
    loadKeys();
    const std::string sealed = DocumentTextCipher::encrypt("hello", testKey(1));
    const std::string foreign = DocumentTextCipher::encrypt("hello", testKey(3));
    struct Case {
        const char* name;
        nlohmann::json value;
        std::optional<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"not a text", 42, std::nullopt},
        {"null", nullptr, std::nullopt},
        {"an object", nlohmann::json{{"a", "v1.x"}}, std::nullopt},
        {"empty", "", ""},
        {"plain", "plain words", "plain words"},
        {"sealed", sealed, "hello"},
        {"sealed under another key", foreign, std::nullopt},
        {"malformed", "v1.only-two", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_.open(c.value), c.opened) << c.name;
        EXPECT_EQ(text_.openOrEmpty(c.value), c.opened.value_or("")) << c.name;
    }
}

TEST_F(EncryptedTextTest, WithoutKeysSealedTextsStayShutAndNothingIsSealed) {
    const std::string sealed = DocumentTextCipher::encrypt("hello", testKey(1));
    EXPECT_EQ(text_.open(sealed), std::nullopt);
    EXPECT_TRUE(text_.isSealedShut(sealed));
    EXPECT_EQ(text_.open("plain"), "plain");
    EXPECT_EQ(text_.seal(""), "");
    EXPECT_THROW(text_.seal("hello"), DocumentKeysUnavailable);

    loadKeys();
    EXPECT_FALSE(text_.isSealedShut(sealed));
    EXPECT_EQ(text_.open(sealed), "hello");
}

TEST_F(EncryptedTextTest, SealUsesTheLoadedKeyAndKeepsItsOwnSealedTexts) {
    loadKeys();
    const std::string sealed = text_.seal("note");
    EXPECT_TRUE(DocumentTextCipher::isCiphertext(sealed));
    EXPECT_EQ(DocumentTextCipher::decrypt(sealed, testKey(1)), "note");
    EXPECT_EQ(text_.seal(sealed), sealed);
    EXPECT_EQ(text_.open(text_.seal("v1.not sealed")), "v1.not sealed");
}

TEST_F(EncryptedTextTest, IsSealedShutOnlyForSealedTextsThatDoNotOpen) {
    loadKeys();
    EXPECT_TRUE(text_.isSealedShut(DocumentTextCipher::encrypt("x", testKey(3))));
    EXPECT_TRUE(text_.isSealedShut("v1.a.b"));
    EXPECT_FALSE(text_.isSealedShut(text_.seal("x")));
    EXPECT_FALSE(text_.isSealedShut("plain"));
    EXPECT_FALSE(text_.isSealedShut(""));
    EXPECT_FALSE(text_.isSealedShut(5));
}

}  // namespace
}  // namespace quorvel
