#pragma once

// Test support for the keyword index: the embedded backend with two accounts, each with the
// document keys of its device, on one virtual-time scheduler, and a debug log the test reads.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "cloud_local/core/test_folder.h"
#include "core/async/manual_scheduler.h"
#include "core/document_keys/document_keys.h"
#include "core/document_keys/document_keys_test_support.h"
#include "core/document_keys/fake_document_keys_callable.h"
#include "core/logging/fake_wall_clock.h"
#include "features/search/data/search_index_service.h"
#include "secure_store/in_memory_secure_store.h"
#include "text/base64.h"

namespace quorvel::search::testing {

using cloud_local::testing::settle;

inline const WallClock::TimePoint kTestStart{std::chrono::seconds(1'800'000'000)};

// One account's device: its session, its document keys and the debug lines of its services.
struct IndexDevice {
    IndexDevice(ManualScheduler& scheduler, cloud_local::LocalCloudServer& server, const std::string& name)
        : client(server.connect(name)), store(scheduler), backend(scheduler), keys(scheduler, store, backend, log.logger) {}

    // Puts keys for the signed-in user in the secure store and loads them.
    bool loadKeys(ManualScheduler& scheduler, std::uint8_t seed) {
        store.entries()[DocumentKeys::textEntryName(uid)] = text::encodeBase64(quorvel::testing::keyBytes(seed));
        store.entries()[DocumentKeys::indexEntryName(uid)] = text::encodeBase64(quorvel::testing::keyBytes(seed + 1));
        return settle(scheduler, keys.load(uid));
    }

    std::optional<DocumentKey> indexKey() const { return keys.indexKey(); }

    SearchIndexServices services(ManualScheduler& scheduler) {
        return SearchIndexServices{scheduler, client->database(), client->auth(), keys,
                                   [this](std::string_view line) { debugLines.emplace_back(line); }};
    }

    std::unique_ptr<cloud_local::LocalCloudClient> client;
    quorvel::testing::CapturedLog log;
    secure_store::InMemorySecureStore store;
    FakeDocumentKeysCallable backend;
    DocumentKeys keys;
    std::string uid;
    std::vector<std::string> debugLines;
};

// Alice and Bob on one embedded backend.
struct TwoAccounts {
    TwoAccounts() {
        server = cloud_local::testing::openTestServer(scheduler, clock, blobs.path());
        alice = std::make_unique<IndexDevice>(scheduler, *server, "alice");
        bob = std::make_unique<IndexDevice>(scheduler, *server, "bob");
        alice->uid = settle(scheduler, alice->client->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
        bob->uid = settle(scheduler, bob->client->auth().signUpWithEmail("bob@example.com", "secret2")).uid;
    }

    // The stored entry as the server sees it; nothing when there is none.
    std::optional<cloud::CloudMap> storedEntry(const std::string& uid, const std::string& documentId) {
        const auto stored = server->documents().get(cloud_local::Caller::server(),
                                                    SearchIndexService::indexCollection(uid).doc(documentId).path());
        if (!stored) {
            return std::nullopt;
        }
        return stored->data.get();
    }

    ManualScheduler scheduler;
    FakeWallClock clock{kTestStart};
    cloud_local::testing::TestFolder blobs;
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    std::unique_ptr<IndexDevice> alice;
    std::unique_ptr<IndexDevice> bob;
};

}  // namespace quorvel::search::testing
