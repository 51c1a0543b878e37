#pragma once

// Test support for the repository's versions and text reindex: a repository of alice's with
// storage, and forwarding ports through which a test changes the world at the right moment.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cloud/forwarding_document_database.h"
#include "cloud/storage_port.h"
#include "core/async/future_awaiter.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/repository_test_support.h"

namespace quorvel::documents::versions_testing {

// Forwards to another database; `beforeTransaction` runs once before the next transaction.
class HookedDatabase final : public cloud::ForwardingDocumentDatabase {
public:
    explicit HookedDatabase(cloud::DocumentDatabase& inner) : ForwardingDocumentDatabase(inner) {}

    std::function<void()> beforeTransaction;

    Future<void> commit(cloud::WriteBatch batch) override {
        ++commits;
        return inner().commit(std::move(batch));
    }
    Future<void> runTransaction(cloud::TransactionBody body, cloud::TransactionOptions options) override {
        if (beforeTransaction) {
            auto hook = std::move(beforeTransaction);
            beforeTransaction = nullptr;
            hook();
        }
        return inner().runTransaction(std::move(body), options);
    }

    int commits = 0;
};

// Forwards to another storage and notes every download's size cap.
class NotingStorage final : public cloud::StoragePort {
public:
    explicit NotingStorage(cloud::StoragePort& inner) : inner_(inner) {}

    std::vector<std::int64_t> downloadCaps;
    std::vector<std::string> uploads;
    std::vector<std::string> downloads;

    cloud::StorageTask putBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                cloud::SettableMetadata metadata) override {
        uploads.push_back(path);
        return inner_.putBytes(path, std::move(bytes), std::move(metadata));
    }
    cloud::StorageTask putFile(const std::string& path, const std::filesystem::path& file,
                               cloud::SettableMetadata metadata) override {
        uploads.push_back(path);
        return inner_.putFile(path, file, std::move(metadata));
    }
    Future<std::vector<std::uint8_t>> getBytes(const std::string& path, std::int64_t maxSize) override {
        downloadCaps.push_back(maxSize);
        downloads.push_back(path);
        return inner_.getBytes(path, maxSize);
    }
    Future<cloud::StorageMetadata> getMetadata(const std::string& path) override { return inner_.getMetadata(path); }
    Future<void> remove(const std::string& path) override { return inner_.remove(path); }
    Future<cloud::ListResult> list(const std::string& folder, cloud::ListOptions options) override {
        return inner_.list(folder, options);
    }
    Future<std::string> downloadUrl(const std::string& path) override { return inner_.downloadUrl(path); }

private:
    cloud::StoragePort& inner_;
};

// A repository exposing the reindex hooks it installs.
class HookedRepository final : public DocumentRepository {
public:
    using DocumentRepository::DocumentRepository;
    using DocumentRepository::textReindexHooks;
};

// A repository of `device`'s account with storage, the cloud allowed, and version services that
// note what they were asked.
struct VersionsDevice {
    VersionsDevice(repository_testing::RepositoryWorld& world, repository_testing::Device& device)
        : database(device.database), storage(device.client->storage()) {
        repository = std::make_unique<HookedRepository>(DocumentRepositoryServices{
            world.scheduler, world.clock, database, device.client->auth(), world.sealer, *device.cache,
            device.connectivity, device.audit, device.collaborators, device.log.logger, &storage, nullptr});
        DocumentRepository::CreationServices creation;
        creation.cloudFeaturesBlocked = [this] { return cloudBlocked; };
        repository->setCreationServices(std::move(creation));
        Scheduler& scheduler = world.scheduler;
        services.indexForSearch = [this, &scheduler](Document document) {
            searchIndexed.push_back(document);
            return makeReadyFuture(scheduler);
        };
        services.aiAllowed = [this] { return aiAllowed; };
        services.indexEmbeddings = [this, &scheduler](Document document) {
            embedded.push_back(document.id);
            return makeReadyFuture(scheduler);
        };
        services.pdfText = [](std::span<const std::uint8_t> bytes, std::string_view) -> std::optional<std::string> {
            return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        };
        install();
    }

    // Hands `services` (again) to the repository.
    void install() { repository->setVersionServices(services); }

    HookedDatabase database;
    NotingStorage storage;
    std::unique_ptr<HookedRepository> repository;
    DocumentRepository::VersionServices services;
    bool cloudBlocked = false;
    bool aiAllowed = true;
    std::vector<Document> searchIndexed;
    std::vector<std::string> embedded;
};

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace quorvel::documents::versions_testing
