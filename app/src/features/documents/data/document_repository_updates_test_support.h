#pragma once

// Test support for the repository's updates, rename, move and file replacement: a repository of
// one account with storage, over a database that counts and can refuse writes.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cloud/backend_failure.h"
#include "cloud/forwarding_document_database.h"
#include "core/async/future.h"
#include "features/documents/data/document_memory_service.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/document_repository_versions_test_support.h"
#include "features/documents/data/repository_test_support.h"

namespace quorvel::documents::updates_testing {

// Forwards to another database, counting record updates and batch sizes; can refuse updates and
// make cache reads answer "no such record".
class UpdatesDatabase final : public cloud::ForwardingDocumentDatabase {
public:
    UpdatesDatabase(Scheduler& scheduler, cloud::DocumentDatabase& inner)
        : ForwardingDocumentDatabase(inner), scheduler_(scheduler) {}

    int updates = 0;
    bool failUpdates = false;
    bool cacheAnswersMissing = false;
    std::vector<std::size_t> batchSizes;

    Future<void> update(const cloud::DocumentReference& reference, cloud::FieldUpdates changes) override {
        ++updates;
        if (failUpdates) {
            return makeFailedFuture<void>(scheduler_, cloud::DatabaseFailure("unavailable", "refused by the test"));
        }
        return inner().update(reference, std::move(changes));
    }
    Future<void> commit(cloud::WriteBatch batch) override {
        batchSizes.push_back(batch.size());
        return inner().commit(std::move(batch));
    }
    Future<cloud::CloudDocumentSnapshot> get(const cloud::DocumentReference& reference,
                                             cloud::GetSource source) override {
        if (cacheAnswersMissing && source == cloud::GetSource::cache) {
            cloud::CloudDocumentSnapshot missing{reference, false, {}, cloud::SnapshotMetadata{true, false}};
            return makeReadyFuture(scheduler_, std::move(missing));
        }
        return inner().get(reference, source);
    }

private:
    Scheduler& scheduler_;
};

// The repository of one account, with storage, the memory service and noted search updates.
struct UpdatesDevice {
    UpdatesDevice(repository_testing::RepositoryWorld& world, repository_testing::Device& device)
        : database(world.scheduler, device.database),
          storage(device.client->storage()),
          memory(world.clock, device.zone) {
        repository = std::make_unique<DocumentRepository>(DocumentRepositoryServices{
            world.scheduler, world.clock, database, device.client->auth(), world.sealer, *device.cache,
            device.connectivity, device.audit, device.collaborators, device.log.logger, &storage, nullptr});
        DocumentRepository::CreationServices creation;
        creation.cloudFeaturesBlocked = [] { return false; };
        creation.memory = &memory;
        repository->setCreationServices(std::move(creation));
        DocumentRepository::VersionServices services;
        Scheduler& scheduler = world.scheduler;
        services.indexForSearch = [this, &scheduler](Document document) {
            searchIndexed.push_back(std::move(document));
            return makeReadyFuture(scheduler);
        };
        repository->setVersionServices(std::move(services));
    }

    UpdatesDatabase database;
    versions_testing::NotingStorage storage;
    DocumentMemoryService memory;
    std::unique_ptr<DocumentRepository> repository;
    std::vector<Document> searchIndexed;
};

class UpdatesTest : public ::testing::Test {
protected:
    UpdatesTest() : alice(world, world.alice), bob(world, world.bob) {}

    template <class T>
    T await(Future<T> future) {
        return repository_testing::settle(world.scheduler, future);
    }

    // A record of `owner` (alice by default) as the repository writes it.
    void putDocument(const std::string& id, const std::function<void(Document&)>& change = {},
                     std::optional<std::string> owner = std::nullopt) {
        Document document = world.record(id, owner.value_or(world.aliceUid));
        if (change) {
            change(document);
        }
        world.putRecords({document});
    }

    // Alice's device copy of her record `id`, with a local main file so that the copy is readable.
    void cacheOnAlice(const std::string& id) {
        Document onDevice = world.record(id, world.aliceUid);
        onDevice.pdfPath = world.alice.localFile(id + ".pdf");
        ASSERT_TRUE(await(world.alice.cache->cacheDocument(onDevice))) << id;
    }

    // The stored fields of a record, as the server sees them; empty when there is none.
    cloud::CloudMap serverRecord(const std::string& id) {
        world.scheduler.runUntilIdle();
        const auto stored = world.server.documents().get(cloud_local::Caller::server(), "documents/" + id);
        return stored ? cloud::CloudMap(stored->data) : cloud::CloudMap{};
    }

    // Bob's document `id` shared with alice in `role`.
    void shareWithAlice(const std::string& id, const std::string& role) {
        world.putServerRecord("document_collaborators/" + id + "_" + world.aliceUid,
                              cloud::CloudMap{{"documentId", id},
                                              {"uid", world.aliceUid},
                                              {"ownerUid", world.bobUid},
                                              {"role", role},
                                              {"source", "share"},
                                              {"shareId", "s-" + id}});
    }

    // The stored access events of a document.
    std::vector<cloud::CloudMap> eventsFor(const std::string& id) {
        world.scheduler.runUntilIdle();
        std::vector<cloud::CloudMap> events;
        for (const auto& stored : world.server.documents().runQuery(
                 cloud_local::Caller::server(),
                 cloud::CloudQuery::collection(cloud::CollectionReference("document_access_events")))) {
            if (stored.data.at("documentId") == cloud::CloudValue(id)) {
                events.push_back(stored.data);
            }
        }
        return events;
    }

    bool logged(const std::string& text) {
        return world.alice.log.everything().find(text) != std::string::npos;
    }

    repository_testing::RepositoryWorld world;
    UpdatesDevice alice;
    UpdatesDevice bob;
};

}  // namespace quorvel::documents::updates_testing
