#pragma once

// Test support for the offline document cache: a temporary folder, fakes of the HTTP downloads
// and of cloud storage, a sealer over the real cipher, a record builder and a harness that builds
// caches on a virtual-time scheduler.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cloud/storage_port.h"
#include "core/async/future.h"
#include "core/async/manual_scheduler.h"
#include "core/document_keys/document_key.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "core/document_keys/document_text_cipher.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/offline_cache_shared_state.h"
#include "features/documents/data/offline_document_cache.h"
#include "features/documents/data/offline_http_download.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_content_sealer.h"

namespace quorvel::documents::offline_testing {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quorvel-offline-cache-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const noexcept { return path_; }

private:
    fs::path path_;
};

inline void writeFile(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the fake server answers for one address.
struct FakeResponse {
    int status = 200;
    std::vector<std::string> chunks;
    // The response head never arrives.
    bool hangOpen = false;
    // The body stops after its chunks without ending.
    bool hangBody = false;
    // The connection breaks after the chunks.
    bool breakBody = false;
    // The response head arrives only when the test calls FakeWeb::releaseHeld().
    bool holdOpen = false;
};

// The web server the downloads of a test reach. Unknown addresses fail to connect.
class FakeWeb {
public:
    explicit FakeWeb(Scheduler& scheduler) : scheduler_(scheduler) {}

    void serve(const std::string& url, FakeResponse response) { responses_[url] = std::move(response); }
    void serve(const std::string& url, std::string body) { responses_[url] = FakeResponse{200, {std::move(body)}}; }

    // Lets every held response head arrive.
    void releaseHeld() {
        for (auto& [promise, status] : held_) {
            promise->trySetValue(status);
        }
        held_.clear();
    }

    OfflineHttpDownloadFactory factory() {
        return [this] { return std::make_unique<Exchange>(*this); };
    }

    int opened = 0;
    int closed = 0;
    std::vector<std::string> requested;

private:
    class Exchange final : public OfflineHttpDownload {
    public:
        explicit Exchange(FakeWeb& web) : web_(web) {}

        Future<int> open(const std::string& url) override {
            ++web_.opened;
            web_.requested.push_back(url);
            const auto found = web_.responses_.find(url);
            if (found == web_.responses_.end()) {
                return makeFailedFuture<int>(web_.scheduler_, std::runtime_error("connection refused"));
            }
            response_ = found->second;
            chunks_.assign(response_.chunks.begin(), response_.chunks.end());
            if (response_.hangOpen) {
                return hang<int>();
            }
            if (response_.holdOpen) {
                auto promise = std::make_shared<Promise<int>>(web_.scheduler_);
                web_.held_.emplace_back(promise, response_.status);
                return promise->future();
            }
            return makeReadyFuture(web_.scheduler_, response_.status);
        }

        Future<std::optional<Bytes>> nextChunk() override {
            if (!chunks_.empty()) {
                Bytes chunk = bytesOf(chunks_.front());
                chunks_.pop_front();
                return makeReadyFuture(web_.scheduler_, std::optional<Bytes>(std::move(chunk)));
            }
            if (response_.breakBody) {
                return makeFailedFuture<std::optional<Bytes>>(web_.scheduler_, std::runtime_error("connection reset"));
            }
            if (response_.hangBody) {
                return hang<std::optional<Bytes>>();
            }
            return makeReadyFuture(web_.scheduler_, std::optional<Bytes>());
        }

        void close() noexcept override { ++web_.closed; }

    private:
        template <class T>
        Future<T> hang() {
            auto promise = std::make_shared<Promise<T>>(web_.scheduler_);
            web_.hung_.push_back(promise);
            return promise->future();
        }

        FakeWeb& web_;
        FakeResponse response_;
        std::deque<std::string> chunks_;
    };

    Scheduler& scheduler_;
    std::map<std::string, FakeResponse> responses_;
    // Kept so that hung answers never break while the test runs.
    std::vector<std::shared_ptr<void>> hung_;
    std::vector<std::pair<std::shared_ptr<Promise<int>>, int>> held_;
};

// Cloud storage that only reads: objects by path; a missing one fails "object-not-found".
class FakeStorage final : public cloud::StoragePort {
public:
    explicit FakeStorage(Scheduler& scheduler) : scheduler_(scheduler) {}

    void put(const std::string& path, std::string bytes) { objects_[path] = bytesOf(bytes); }

    cloud::StorageTask putBytes(const std::string&, Bytes, cloud::SettableMetadata) override { unsupported(); }
    cloud::StorageTask putFile(const std::string&, const fs::path&, cloud::SettableMetadata) override {
        unsupported();
    }
    Future<Bytes> getBytes(const std::string& path, std::int64_t maxSize) override {
        reads.push_back(path);
        lastMaxSize = maxSize;
        const auto found = objects_.find(path);
        if (found == objects_.end()) {
            return makeFailedFuture<Bytes>(scheduler_, std::runtime_error("object-not-found"));
        }
        return makeReadyFuture(scheduler_, found->second);
    }
    Future<cloud::StorageMetadata> getMetadata(const std::string&) override { unsupported(); }
    Future<void> remove(const std::string&) override { unsupported(); }
    Future<cloud::ListResult> list(const std::string&, cloud::ListOptions) override { unsupported(); }
    Future<std::string> downloadUrl(const std::string&) override { unsupported(); }

    std::vector<std::string> reads;
    std::int64_t lastMaxSize = 0;

private:
    [[noreturn]] static void unsupported() { throw std::logic_error("not used by the offline cache"); }

    Scheduler& scheduler_;
    std::map<std::string, Bytes> objects_;
};

// The real cipher with a fixed key that can be unloaded.
class CipherSealer final : public DocumentContentSealer {
public:
    CipherSealer() : key_(DocumentKey::fromBytes(std::vector<std::uint8_t>(DocumentKey::kBytes, 7)).value()) {}

    void setKeyLoaded(bool loaded) { loaded_ = loaded; }

    bool isSealed(std::string_view text) const override { return DocumentTextCipher::isCiphertext(text); }
    bool hasKey() const override { return loaded_; }
    std::string seal(std::string_view text) const override {
        requireKey();
        return DocumentTextCipher::encrypt(text, key_);
    }
    nlohmann::json sealJson(const nlohmann::json& value) const override {
        requireKey();
        return DocumentTextCipher::sealJson(value, key_);
    }
    std::string open(std::string_view sealed) const override { return DocumentTextCipher::decrypt(sealed, key_); }
    nlohmann::json openJson(const nlohmann::json& sealed) const override {
        return DocumentTextCipher::openJson(sealed, &key_);
    }

private:
    void requireKey() const {
        if (!loaded_) {
            throw DocumentKeysUnavailable();
        }
    }

    DocumentKey key_;
    bool loaded_ = true;
};

// 2026-01-10T12:00:00Z.
inline constexpr WallClock::TimePoint kTestNow{std::chrono::seconds(1'768'046'400)};

inline Document makeDocument(const std::string& id, const std::string& userId = "user-a") {
    Document document;
    document.id = id;
    document.userId = userId;
    document.title = "Document " + id;
    document.type = DocumentType::other;
    document.status = DocumentStatus::completed;
    document.createdAt = kTestNow;
    return document;
}

// One test's world: virtual time, preferences in memory, a temporary documents folder, a fixed
// clock and zone, its own writer lock, fakes of the web and of storage, and the diagnostics.
class CacheHarness {
public:
    CacheHarness() : preferences(scheduler), clock(kTestNow), zone(std::chrono::hours(1)), web(scheduler),
                     storage(scheduler) {}

    OfflineDocumentCacheServices services() {
        OfflineDocumentCacheServices services;
        services.clock = &clock;
        services.zone = &zone;
        services.sealer = &sealer;
        services.storage = &storage;
        services.http = web.factory();
        services.diagnostics = [this](const std::string& line) { diagnostics.push_back(line); };
        services.shared = &shared;
        return services;
    }

    std::unique_ptr<OfflineDocumentCache> makeCache(PreferencesStore* store = nullptr) {
        return std::make_unique<OfflineDocumentCache>(scheduler, store != nullptr ? *store : preferences,
                                                      documents.path(), services());
    }

    // Runs the scheduler until the future is ready (time stands still) and gives its value.
    template <class T>
    T await(Future<T> future) {
        for (int round = 0; round < 1000 && !future.isReady(); ++round) {
            if (scheduler.runUntilIdle() == 0) {
                break;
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

    fs::path root() const { return documents.path() / "offline_cache"; }
    fs::path folderOf(const std::string& id) const { return root() / id; }
    // A local source file below the temporary folder (outside the cache).
    std::string source(const std::string& name, std::string_view content) {
        const fs::path path = documents.path() / "sources" / name;
        writeFile(path, content);
        return path.string();
    }

    nlohmann::ordered_json entry(std::string_view key) const {
        const auto found = preferences.values().find(std::string(key));
        if (found == preferences.values().end()) {
            return nullptr;
        }
        return nlohmann::ordered_json::parse(std::get<std::string>(found->second));
    }
    void setEntry(std::string_view key, std::string text) {
        await(preferences.setString(std::string(key), std::move(text)));
    }
    void pin(std::vector<std::string> ids) { await(preferences.setStringList("pinned_offline_ids", std::move(ids))); }

    bool diagnosed(std::string_view text) const {
        for (const std::string& line : diagnostics) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    ManualScheduler scheduler;
    InMemoryPreferencesStore preferences;
    TempFolder documents;
    FakeWallClock clock;
    FixedOffsetTimeZone zone;
    OfflineCacheSharedState shared;
    FakeWeb web;
    FakeStorage storage;
    CipherSealer sealer;
    std::vector<std::string> diagnostics;
};

}  // namespace quorvel::documents::offline_testing
