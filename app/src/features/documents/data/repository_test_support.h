#pragma once

// Test support for the document repository: the embedded backend with two accounts, and for each
// account a device (its client, offline cache, audit, collaborator access and repository), on one
// virtual-time scheduler.

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cloud/cloud_value.h"
#include "cloud/forwarding_document_database.h"
#include "cloud/write_batch.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "cloud_local/core/test_folder.h"
#include "core/async/manual_scheduler.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/document_keys/document_keys_test_support.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "features/documents/data/document_access_audit_service.h"
#include "features/documents/data/document_access_audit_shared_state.h"
#include "features/documents/data/document_collaborator_access.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/offline_test_support.h"

namespace quorvel::documents::repository_testing {

using offline_testing::kTestNow;

// Runs the scheduler until the future is ready, moving virtual time a second at a time when
// nothing is due (at most a minute); gives its value.
template <class T>
T settle(ManualScheduler& scheduler, const Future<T>& future) {
    for (int second = 0; second <= 60 && !future.isReady(); ++second) {
        scheduler.runUntilIdle();
        if (!future.isReady()) {
            scheduler.advance(std::chrono::seconds(1));
        }
    }
    if (!future.isReady()) {
        throw std::logic_error("the operation did not finish");
    }
    if constexpr (std::is_void_v<T>) {
        future.value();
    } else {
        return future.value();
    }
}

// A database that forwards to another, except that live queries can be made to fail at once.
class QueryFailingDatabase final : public cloud::ForwardingDocumentDatabase {
public:
    QueryFailingDatabase(Scheduler& scheduler, cloud::DocumentDatabase& inner)
        : ForwardingDocumentDatabase(inner), scheduler_(scheduler) {}

    bool failLiveQueries = false;
    int liveQueries = 0;

    Stream<cloud::CloudQuerySnapshot> querySnapshots(const cloud::CloudQuery& query,
                                                     cloud::MetadataChanges metadata) override {
        ++liveQueries;
        if (!failLiveQueries) {
            // Relayed, so that the test sees whether anybody still listens.
            auto relay = std::make_shared<Relay>(scheduler_);
            relays_.push_back(relay);
            std::weak_ptr<Relay> weak = relay;
            relay->upstream = inner().querySnapshots(query, metadata)
                                  .listen(
                                      [weak](const cloud::CloudQuerySnapshot& result) {
                                          if (const auto open = weak.lock(); open && !open->out.isClosed()) {
                                              open->out.add(result);
                                          }
                                      },
                                      [weak](const std::exception_ptr& error) {
                                          if (const auto open = weak.lock(); open && !open->out.isClosed()) {
                                              open->out.addError(error);
                                          }
                                      },
                                      [weak] {
                                          if (const auto open = weak.lock()) {
                                              open->out.close();
                                          }
                                      });
            return relay->out.stream();
        }
        auto failing = std::make_shared<StreamController<cloud::CloudQuerySnapshot>>(scheduler_);
        failed_.push_back(failing);
        // Posted, so that the listener is attached when the error goes out.
        scheduler_.post([failing] {
            failing->addError(std::make_exception_ptr(cloud::DatabaseFailure("unavailable", "offline")));
            failing->close();
        });
        return failing->stream();
    }

    // Live queries somebody still listens to.
    int listenedLiveQueries() const {
        int count = 0;
        for (const auto& relay : relays_) {
            count += relay->out.hasListeners() ? 1 : 0;
        }
        return count;
    }

private:
    struct Relay {
        explicit Relay(Scheduler& scheduler) : out(scheduler) {}
        StreamController<cloud::CloudQuerySnapshot> out;
        Subscription upstream;
    };

    Scheduler& scheduler_;
    std::vector<std::shared_ptr<Relay>> relays_;
    std::vector<std::shared_ptr<StreamController<cloud::CloudQuerySnapshot>>> failed_;
};

// A repository whose shared members the tests may call.
class TestableRepository final : public DocumentRepository {
public:
    using DocumentRepository::DocumentRepository;
    using DocumentRepository::boundedLimit;
    using DocumentRepository::cachedPayloadIsCurrent;
    using DocumentRepository::isOffline;
    using DocumentRepository::isStaleCopyOf;
    using DocumentRepository::mergeWithCachedDocuments;
    using DocumentRepository::preserveCachedPayload;
    using DocumentRepository::refreshStalePinnedCopies;
};

// One account's device: its session against the server and everything its repository uses.
struct Device {
    Device(ManualScheduler& scheduler, FakeWallClock& clock, cloud_local::LocalCloudServer& server,
           const std::string& name, const DocumentContentSealer& sealer)
        : client(server.connect(name)),
          database(scheduler, client->database()),
          preferences(scheduler),
          web(scheduler),
          connectivity(scheduler),
          audit(scheduler, client->auth(), client->database(), preferences,
                DocumentAccessAuditServices{&clock, &log.logger, &auditShared}),
          collaborators(scheduler, client->auth(), client->database(), DocumentCollaboratorAccessServices{&clock}) {
        connectivity.answerChecksWith({ConnectionKind::wifi});
        OfflineDocumentCacheServices services;
        services.clock = &clock;
        services.zone = &zone;
        services.sealer = &sealer;
        services.http = web.factory();
        services.shared = &cacheShared;
        cache = std::make_unique<OfflineDocumentCache>(scheduler, preferences, documents.path(), std::move(services));
        repository = std::make_unique<TestableRepository>(DocumentRepositoryServices{
            scheduler, clock, database, client->auth(), sealer, *cache, connectivity, audit, collaborators,
            log.logger});
    }

    // A file on this device, outside the cache.
    std::string localFile(const std::string& name, std::string_view content = "%PDF-1.4 local") {
        const auto path = documents.path() / "sources" / name;
        offline_testing::writeFile(path, content);
        return path.string();
    }

    std::unique_ptr<cloud_local::LocalCloudClient> client;
    QueryFailingDatabase database;
    InMemoryPreferencesStore preferences;
    offline_testing::TempFolder documents;
    FixedOffsetTimeZone zone{std::chrono::hours(0)};
    OfflineCacheSharedState cacheShared;
    offline_testing::FakeWeb web;
    FakeConnectivityPlugin connectivity;
    testing::CapturedLog log;
    DocumentAccessAuditSharedState auditShared;
    DocumentAccessAuditService audit;
    DocumentCollaboratorAccess collaborators;
    std::unique_ptr<OfflineDocumentCache> cache;
    std::unique_ptr<TestableRepository> repository;
};

inline cloud_local::LocalCloudServerOptions serverOptions(const std::filesystem::path& blobs) {
    cloud_local::LocalCloudServerOptions options;
    options.passwordCost = cloud_local::ScryptParameters::cheapForTests();
    options.serveDownloads = false;
    options.blobFolder = blobs;
    return options;
}

// The server and two signed-in accounts, alice and bob.
class RepositoryWorld {
public:
    RepositoryWorld()
        : clock(kTestNow),
          server(cloud_local::DataFolder(""), scheduler, clock, serverOptions(blobs.path())),
          alice(scheduler, clock, server, "alice", sealer),
          bob(scheduler, clock, server, "bob", sealer) {
        aliceUid = settle(scheduler, alice.client->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
        bobUid = settle(scheduler, bob.client->auth().signUpWithEmail("bob@example.com", "secret2")).uid;
    }

    // A record of `owner` as the repository writes it, created `minutesAgo` before the test's now.
    Document record(const std::string& id, const std::string& owner, int minutesAgo = 0) const {
        Document document = offline_testing::makeDocument(id, owner);
        document.createdAt = kTestNow - std::chrono::minutes(minutesAgo);
        return document;
    }

    // Writes records as the server would (no rules), in one commit.
    void putRecords(const std::vector<Document>& documents) {
        std::vector<cloud::WriteOperation> writes;
        for (const Document& document : documents) {
            writes.push_back(cloud::WriteOperation{cloud::WriteKind::set,
                                                   cloud::CollectionReference("documents").doc(document.id),
                                                   document.toFirestore(sealer),
                                                   {},
                                                   {}});
        }
        server.documents().commit(cloud_local::Caller::server(), writes);
        scheduler.runUntilIdle();
    }

    void putServerRecord(const std::string& path, cloud::CloudMap data) {
        server.documents().commit(cloud_local::Caller::server(),
                                  {cloud::WriteOperation{cloud::WriteKind::set, cloud::DocumentReference(path),
                                                         std::move(data), {}, {}}});
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    FakeWallClock clock;
    cloud_local::testing::TestFolder blobs;
    offline_testing::CipherSealer sealer;
    cloud_local::LocalCloudServer server;
    Device alice;
    Device bob;
    std::string aliceUid;
    std::string bobUid;
};

}  // namespace quorvel::documents::repository_testing
