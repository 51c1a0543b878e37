#include "features/documents/data/document_keys_sealer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/document_keys/document_keys_unavailable.h"
#include "core/document_keys/fake_document_keys_callable.h"
#include "features/documents/data/repository_test_support.h"
#include "secure_store/in_memory_secure_store.h"
#include "shared/errors/document_decryption_failure.h"
#include "text/base64.h"

namespace quorvel::documents {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The document keys of one device, with keys of any user in its secure store.
struct KeysOnDevice {
    explicit KeysOnDevice(ManualScheduler& scheduler) : store(scheduler), backend(scheduler), keys(scheduler, store, backend, log.logger) {}

    void storeKeys(const std::string& user, std::uint8_t seed) {
        store.entries()[DocumentKeys::textEntryName(user)] = text::encodeBase64(testing::keyBytes(seed));
        store.entries()[DocumentKeys::indexEntryName(user)] = text::encodeBase64(testing::keyBytes(seed + 1));
    }

    testing::CapturedLog log;
    secure_store::InMemorySecureStore store;
    FakeDocumentKeysCallable backend;
    DocumentKeys keys;
};

class DocumentKeysSealerTest : public ::testing::Test {
protected:
    template <class T>
    T await(const Future<T>& future) {
        return repository_testing::settle(scheduler, future);
    }

    ManualScheduler scheduler;
    KeysOnDevice device{scheduler};
    DocumentKeysSealer sealer{device.keys, device.log.logger};
};

TEST_F(DocumentKeysSealerTest, SealsAndOpensWithTheKeyLoadedAtEachCall) {
    EXPECT_FALSE(sealer.hasKey());
    EXPECT_THROW(static_cast<void>(sealer.seal("words")), DocumentKeysUnavailable);
    EXPECT_THROW(static_cast<void>(sealer.sealJson(nlohmann::json{{"a", 1}})), DocumentKeysUnavailable);

    device.storeKeys("u1", 1);
    device.storeKeys("u2", 5);
    ASSERT_TRUE(await(device.keys.load("u1")));
    EXPECT_TRUE(sealer.hasKey());

    const std::string sealed = sealer.seal("rent is due monthly");
    EXPECT_THAT(sealed, StartsWith("v1."));
    EXPECT_THAT(sealed, Not(HasSubstr("rent")));
    EXPECT_TRUE(sealer.isSealed(sealed));
    EXPECT_FALSE(sealer.isSealed("rent"));
    EXPECT_EQ(sealer.open(sealed), "rent is due monthly");
    const nlohmann::json memory = {{"topics", {"rent"}}};
    EXPECT_EQ(sealer.openJson(sealer.sealJson(memory)), memory);

    // Another user's keys: the first user's texts no longer open.
    ASSERT_TRUE(await(device.keys.load("u2")));
    EXPECT_THROW(static_cast<void>(sealer.open(sealed)), DocumentDecryptionFailure);

    await(device.keys.forgetCurrent());
    EXPECT_FALSE(sealer.hasKey());
    EXPECT_THROW(static_cast<void>(sealer.open(sealed)), DocumentDecryptionFailure);
    EXPECT_THROW(static_cast<void>(sealer.openJson(nlohmann::json(sealed))), DocumentDecryptionFailure);
    EXPECT_EQ(sealer.open("plain text"), "plain text") << "a text that is not sealed needs no key";
    EXPECT_THROW(static_cast<void>(sealer.seal("words")), DocumentKeysUnavailable);
}

TEST(DocumentKeysSealerEndToEnd, TextIsStoredSealedAndReadBackClear) {
    repository_testing::RepositoryWorld world;
    KeysOnDevice device(world.scheduler);
    device.storeKeys(world.aliceUid, 9);
    ASSERT_TRUE(repository_testing::settle(world.scheduler, device.keys.load(world.aliceUid)));
    const DocumentKeysSealer sealer(device.keys, device.log.logger);
    repository_testing::Device alice(world.scheduler, world.clock, world.server, "alice", sealer);

    Document lease = world.record("lease", world.aliceUid);
    lease.rawText = "the tenant pays 900 a month";
    lease.aiSummary = "A lease";
    ASSERT_NO_THROW(repository_testing::settle(
        world.scheduler,
        alice.client->database().set(cloud::DocumentReference("documents/lease"), lease.toFirestore(sealer))));

    const cloud::CloudDocumentSnapshot stored = repository_testing::settle(
        world.scheduler, alice.client->database().get(cloud::DocumentReference("documents/lease")));
    const std::string* storedText = stored.data.at("rawText").tryAs<std::string>();
    ASSERT_NE(storedText, nullptr);
    EXPECT_THAT(*storedText, StartsWith("v1."));
    EXPECT_THAT(*storedText, Not(HasSubstr("tenant")));

    const auto read = repository_testing::settle(world.scheduler, alice.repository->getDocument("lease"));
    ASSERT_TRUE(read.ok()) << read.failure();
    EXPECT_EQ(read.value().rawText, "the tenant pays 900 a month");
    EXPECT_EQ(read.value().aiSummary, "A lease");

    // Signed-out keys: nothing plain may be written any more.
    repository_testing::settle(world.scheduler, device.keys.forgetCurrent());
    EXPECT_THROW(static_cast<void>(lease.toFirestore(sealer)), DocumentKeysUnavailable);
}

}  // namespace
}  // namespace quorvel::documents
