#include "core/document_keys/document_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "core/async/manual_scheduler.h"
#include "text/base64.h"
#include "core/document_keys/document_keys_test_support.h"
#include "core/document_keys/fake_document_keys_callable.h"
#include "secure_store/in_memory_secure_store.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using secure_store::SecureStoreOperation;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::keyBytes;

const std::string kTextU1 = DocumentKeys::textEntryName("u1");
const std::string kIndexU1 = DocumentKeys::indexEntryName("u1");

nlohmann::json answerOf(const std::string& textKey, const std::string& indexKey) {
    return {{"textKey", textKey}, {"indexKey", indexKey}};
}

nlohmann::json answerFor(std::uint8_t textSeed, std::uint8_t indexSeed) {
    return answerOf(text::encodeBase64(keyBytes(textSeed)), text::encodeBase64(keyBytes(indexSeed)));
}

std::vector<std::uint8_t> bytesOf(const std::optional<DocumentKey>& key) {
    if (!key) {
        return {};
    }
    return {key->bytes().begin(), key->bytes().end()};
}

class DocumentKeysTest : public ::testing::Test {
protected:
    void storeKeys(const std::string& user, std::uint8_t textSeed, std::uint8_t indexSeed) {
        store_.entries()[DocumentKeys::textEntryName(user)] = text::encodeBase64(keyBytes(textSeed));
        store_.entries()[DocumentKeys::indexEntryName(user)] = text::encodeBase64(keyBytes(indexSeed));
    }

    template <class T>
    T settle(const Future<T>& future) {
        scheduler_.runUntilIdle();
        return future.value();
    }

    void expectKeys(const std::string& user, std::uint8_t textSeed, std::uint8_t indexSeed) {
        EXPECT_EQ(keys_.userId(), user);
        EXPECT_EQ(bytesOf(keys_.textKey()), keyBytes(textSeed));
        EXPECT_EQ(bytesOf(keys_.indexKey()), keyBytes(indexSeed));
    }

    void expectNoKeys() {
        EXPECT_FALSE(keys_.textKey());
        EXPECT_FALSE(keys_.indexKey());
        EXPECT_EQ(keys_.userId(), std::nullopt);
    }

    ManualScheduler scheduler_;
    secure_store::InMemorySecureStore store_{scheduler_};
    FakeDocumentKeysCallable backend_{scheduler_};
    testing::CapturedLog log_;
    DocumentKeys keys_{scheduler_, store_, backend_, log_.logger};
};

TEST_F(DocumentKeysTest, EntryNamesCarryTheUserId) {
    EXPECT_EQ(kTextU1, "quorvel_doc_key_u1_text");
    EXPECT_EQ(kIndexU1, "quorvel_doc_key_u1_index");
}

TEST_F(DocumentKeysTest, FetchedKeysAreKeptAndStoredThenRestoredOnTheNextStart) {
    backend_.setAnswer(answerFor(1, 2));
    EXPECT_TRUE(settle(keys_.ensureReady("u1")));
    expectKeys("u1", 1, 2);
    EXPECT_EQ(store_.entries().at(kTextU1), text::encodeBase64(keyBytes(1)));
    EXPECT_EQ(store_.entries().at(kIndexU1), text::encodeBase64(keyBytes(2)));
    EXPECT_EQ(backend_.callCount(), 1u);

    // The next run of the app: same store, a backend that would fail.
    FakeDocumentKeysCallable offline(scheduler_);
    offline.setFailure(std::make_exception_ptr(cloud::CallableFailure("unavailable")));
    DocumentKeys restarted(scheduler_, store_, offline, log_.logger);
    EXPECT_TRUE(settle(restarted.load("u1")));
    EXPECT_EQ(bytesOf(restarted.textKey()), keyBytes(1));
    EXPECT_EQ(offline.callCount(), 0u);
    EXPECT_THAT(log_.lines(), IsEmpty());
}

TEST_F(DocumentKeysTest, AnUnusableStoredPairIsFetchedAgain) {
    struct Case {
        const char* name;
        std::optional<std::string> text, index;
        bool readFails = false;
    };
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, std::nullopt},
        {"index key missing", text::encodeBase64(keyBytes(1)), std::nullopt},
        {"text key not base64", std::string("not base64!"), text::encodeBase64(keyBytes(2))},
        {"text key of 16 bytes", text::encodeBase64(std::vector<std::uint8_t>(16, 7)), text::encodeBase64(keyBytes(2))},
        {"store cannot be read", text::encodeBase64(keyBytes(1)), text::encodeBase64(keyBytes(2)), true},
    };
    for (const auto& c : cases) {
        ManualScheduler scheduler;
        secure_store::InMemorySecureStore store(scheduler);
        FakeDocumentKeysCallable backend(scheduler);
        backend.setAnswer(answerFor(3, 4));
        if (c.text) {
            store.entries()[kTextU1] = *c.text;
        }
        if (c.index) {
            store.entries()[kIndexU1] = *c.index;
        }
        store.setFailing(SecureStoreOperation::read, c.readFails);
        DocumentKeys keys(scheduler, store, backend, log_.logger);
        const Future<bool> loaded = keys.load("u1");
        scheduler.runUntilIdle();
        EXPECT_TRUE(loaded.value()) << c.name;
        EXPECT_EQ(backend.callCount(), 1u) << c.name;
        EXPECT_EQ(bytesOf(keys.textKey()), keyBytes(3)) << c.name;
        EXPECT_EQ(store.entries().at(kTextU1), text::encodeBase64(keyBytes(3))) << c.name;
    }
    EXPECT_THAT(log_.lines(), IsEmpty());
}

TEST_F(DocumentKeysTest, AKeyOfTheWrongLengthIsRefusedAndNothingStored) {
    backend_.setAnswer(answerOf(text::encodeBase64(std::vector<std::uint8_t>(16, 1)), text::encodeBase64(keyBytes(2))));
    EXPECT_FALSE(settle(keys_.load("u1")));
    expectNoKeys();
    EXPECT_THAT(store_.entries(), IsEmpty());
    EXPECT_THAT(log_.lines(), ElementsAre("W [DocumentKeys] server returned a key of the wrong length"));
}

TEST_F(DocumentKeysTest, AFailedFetchIsLoggedAndGivesFalse) {
    struct Case {
        const char* name;
        std::function<void(FakeDocumentKeysCallable&)> arrange;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"backend failure",
         [](FakeDocumentKeysCallable& backend) {
             backend.setFailure(std::make_exception_ptr(cloud::CallableFailure("unavailable")));
         },
         "W [DocumentKeys] could not load document keys | [firebase_functions/unavailable]"},
        {"answer not a map", [](FakeDocumentKeysCallable& backend) { backend.setAnswer(nlohmann::json::array()); },
         "W [DocumentKeys] could not load document keys | FormatException: the answer of getDocumentKeys is not a map"},
        {"key not base64",
         [](FakeDocumentKeysCallable& backend) { backend.setAnswer(answerOf("%%%%", text::encodeBase64(keyBytes(2)))); },
         "W [DocumentKeys] could not load document keys | FormatException: the document key \"textKey\" is not base64"},
    };
    for (const auto& c : cases) {
        ManualScheduler scheduler;
        secure_store::InMemorySecureStore store(scheduler);
        FakeDocumentKeysCallable backend(scheduler);
        testing::CapturedLog log;
        c.arrange(backend);
        DocumentKeys keys(scheduler, store, backend, log.logger);
        const Future<bool> loaded = keys.load("u1");
        scheduler.runUntilIdle();
        EXPECT_FALSE(loaded.value()) << c.name;
        EXPECT_FALSE(keys.textKey()) << c.name;
        EXPECT_THAT(log.lines(), ElementsAre(c.logged)) << c.name;
    }
}

TEST_F(DocumentKeysTest, AMissingFieldReadsAsTheTextNullAndIsTheWrongLength) {
    backend_.setAnswer(nlohmann::json{{"textKey", text::encodeBase64(keyBytes(1))}});
    EXPECT_FALSE(settle(keys_.load("u1")));
    EXPECT_THAT(log_.lines(), ElementsAre("W [DocumentKeys] server returned a key of the wrong length"));
}

TEST_F(DocumentKeysTest, StoreWritesThatFailOrHangDoNotHoldBackTheKeys) {
    backend_.setAnswer(answerFor(1, 2));
    store_.setHolding(SecureStoreOperation::write);
    EXPECT_TRUE(settle(keys_.load("u1")));
    expectKeys("u1", 1, 2);
    EXPECT_EQ(store_.heldCount(), 2u);

    ManualScheduler scheduler;
    secure_store::InMemorySecureStore failing(scheduler);
    failing.setFailing(SecureStoreOperation::write);
    FakeDocumentKeysCallable backend(scheduler);
    backend.setAnswer(answerFor(1, 2));
    DocumentKeys keys(scheduler, failing, backend, log_.logger);
    const Future<bool> loaded = keys.load("u1");
    scheduler.runUntilIdle();
    EXPECT_TRUE(loaded.value());
    EXPECT_EQ(failing.callCount(SecureStoreOperation::write), 2u);
}

TEST_F(DocumentKeysTest, EnsureReadyAnswersAtOnceWhenReadyAndFalseWithoutAUser) {
    EXPECT_FALSE(settle(keys_.ensureReady()));
    EXPECT_FALSE(settle(keys_.ensureReady("")));
    EXPECT_FALSE(settle(keys_.load("")));
    EXPECT_EQ(backend_.callCount(), 0u);
    EXPECT_EQ(store_.callCount(SecureStoreOperation::read), 0u);

    storeKeys("u1", 1, 2);
    EXPECT_TRUE(settle(keys_.ensureReady("u1")));
    const std::size_t reads = store_.callCount(SecureStoreOperation::read);
    EXPECT_TRUE(settle(keys_.ensureReady("u1")));
    EXPECT_TRUE(settle(keys_.ensureReady()));
    EXPECT_TRUE(settle(keys_.load("u1")));
    EXPECT_EQ(store_.callCount(SecureStoreOperation::read), reads);
}

TEST_F(DocumentKeysTest, ConcurrentCallersShareTheRunningLoad) {
    backend_.setAnswer(answerFor(1, 2));
    backend_.setHolding(true);
    const Future<bool> begun = keys_.begin("u1");
    const Future<bool> first = keys_.ensureReady("u1");
    const Future<bool> second = keys_.ensureReady();
    scheduler_.advance(3s);
    EXPECT_FALSE(first.isReady());
    EXPECT_EQ(backend_.answerHeld(), 1u);
    scheduler_.runUntilIdle();
    EXPECT_TRUE(begun.value());
    EXPECT_TRUE(first.value());
    EXPECT_TRUE(second.value());
    EXPECT_EQ(backend_.callCount(), 1u);
}

TEST_F(DocumentKeysTest, EnsureReadyWaitsEightSecondsForTheRunningLoadAndEightForItsOwn) {
    backend_.setHolding(true);
    keys_.begin("u1");
    const Future<bool> ready = keys_.ensureReady("u1");
    scheduler_.advance(DocumentKeys::kReadyWait - 1ms);
    EXPECT_EQ(backend_.callCount(), 1u);
    scheduler_.advance(1ms);
    EXPECT_EQ(backend_.callCount(), 2u);  // gave up waiting and began its own load
    scheduler_.advance(DocumentKeys::kReadyWait - 1ms);
    EXPECT_FALSE(ready.isReady());
    scheduler_.advance(1ms);
    ASSERT_TRUE(ready.isReady());
    EXPECT_FALSE(ready.value());
}

TEST_F(DocumentKeysTest, EnsureReadyForAnotherUserLoadsThatUsersKeys) {
    storeKeys("u1", 1, 2);
    EXPECT_TRUE(settle(keys_.ensureReady("u1")));
    backend_.setAnswer(answerFor(5, 6));
    EXPECT_TRUE(settle(keys_.ensureReady("u2")));
    expectKeys("u2", 5, 6);
    EXPECT_FALSE(keys_.isReadyFor("u1"));
}

TEST_F(DocumentKeysTest, ALoadOvertakenByALoadForAnotherUserChangesNothing) {
    backend_.setHolding(true);
    const Future<bool> forU1 = keys_.begin("u1");
    const Future<bool> forU2 = keys_.begin("u2");
    scheduler_.runUntilIdle();
    ASSERT_EQ(backend_.heldCount(), 2u);
    backend_.setAnswer(answerFor(1, 2));
    backend_.answerNext();
    scheduler_.runUntilIdle();
    EXPECT_FALSE(forU1.value());
    expectNoKeys();
    backend_.setAnswer(answerFor(5, 6));
    backend_.answerNext();
    scheduler_.runUntilIdle();
    EXPECT_TRUE(forU2.value());
    expectKeys("u2", 5, 6);
    EXPECT_FALSE(store_.entries().contains(kTextU1));
}

TEST_F(DocumentKeysTest, ALoadStillRunningAtSignOutChangesNothing) {
    backend_.setAnswer(answerFor(1, 2));
    backend_.setHolding(true);
    const Future<bool> loading = keys_.begin("u1");
    scheduler_.runUntilIdle();
    settle(keys_.forgetCurrent());
    backend_.answerHeld();
    scheduler_.runUntilIdle();
    EXPECT_FALSE(loading.value());
    expectNoKeys();
    EXPECT_THAT(store_.entries(), IsEmpty());
    // Nothing is pending any more: a caller does not wait for the dropped load.
    backend_.setHolding(false);
    EXPECT_FALSE(settle(keys_.ensureReady()));
}

TEST_F(DocumentKeysTest, ForgetClearsMemoryAndDeletesOnlyThatUsersEntries) {
    storeKeys("u1", 1, 2);
    storeKeys("u2", 3, 4);
    EXPECT_TRUE(settle(keys_.ensureReady("u1")));
    settle(keys_.forget("u1"));
    expectNoKeys();
    EXPECT_FALSE(store_.entries().contains(kTextU1));
    EXPECT_FALSE(store_.entries().contains(kIndexU1));
    EXPECT_TRUE(store_.entries().contains(DocumentKeys::textEntryName("u2")));
}

TEST_F(DocumentKeysTest, ForgetNeverFailsAndTriesBothEntries) {
    storeKeys("u1", 1, 2);
    EXPECT_TRUE(settle(keys_.ensureReady("u1")));
    store_.setFailing(SecureStoreOperation::remove);
    const Future<void> forgotten = keys_.forget("u1");
    scheduler_.runUntilIdle();
    EXPECT_TRUE(forgotten.hasValue());
    EXPECT_EQ(store_.callCount(SecureStoreOperation::remove), 2u);
    expectNoKeys();
}

TEST_F(DocumentKeysTest, ForgetCurrentDeletesTheLoadedUsersEntriesOrNothing) {
    settle(keys_.forgetCurrent());
    EXPECT_EQ(store_.callCount(SecureStoreOperation::remove), 0u);

    storeKeys("u1", 1, 2);
    storeKeys("u2", 3, 4);
    EXPECT_TRUE(settle(keys_.ensureReady("u1")));
    settle(keys_.forgetCurrent());
    expectNoKeys();
    EXPECT_FALSE(store_.entries().contains(kTextU1));
    EXPECT_TRUE(store_.entries().contains(DocumentKeys::indexEntryName("u2")));
}

TEST_F(DocumentKeysTest, KeysNeverReachTheLog) {
    const std::vector<std::uint8_t> shortKey(16, 0x5A);
    backend_.setAnswer(answerOf(text::encodeBase64(shortKey), text::encodeBase64(keyBytes(2))));
    settle(keys_.load("u1"));
    backend_.setAnswer(answerOf(text::encodeBase64(keyBytes(1)), text::encodeBase64(keyBytes(2)) + "!"));
    settle(keys_.load("u1"));
    backend_.setAnswer(answerFor(1, 2));
    store_.setFailing(SecureStoreOperation::write);
    settle(keys_.load("u1"));
    settle(keys_.forgetCurrent());

    EXPECT_THAT(log_.lines(), Not(IsEmpty()));
    const std::string everything = log_.everything();
    for (const auto& key : {shortKey, keyBytes(1), keyBytes(2)}) {
        for (const auto& form : testing::leakFormsOf(key)) {
            EXPECT_THAT(everything, Not(HasSubstr(form.substr(0, 16))));
        }
    }
}

}  // namespace
}  // namespace quorvel
