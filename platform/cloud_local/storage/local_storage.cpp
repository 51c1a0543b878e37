#include "cloud_local/storage/local_storage.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/storage/content_type.h"
#include "cloud_local/storage/object_path.h"
#include "cloud_local/storage/storage_failures.h"
#include "core/async/stream.h"
#include "text/uri_encoding.h"

namespace quorvel::cloud_local {

namespace {

namespace failures = storage_failures;

// Where an upload's bytes come from, read a chunk at a time.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // Throws StorageFailure when the source cannot be read.
    virtual void open() = 0;
    virtual std::int64_t totalBytes() const = 0;
    // Up to `capacity` bytes into `out`; 0 at the end.
    virtual std::size_t read(std::uint8_t* out, std::size_t capacity) = 0;
    // A content type for an upload that names none and whose path gives none.
    virtual std::optional<std::string> guessedContentType() const { return std::nullopt; }
};

class BytesSource final : public ChunkSource {
public:
    explicit BytesSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    void open() override {}
    std::int64_t totalBytes() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::size_t read(std::uint8_t* out, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, bytes_.size() - offset_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), count, out);
        offset_ += count;
        return count;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

class FileSource final : public ChunkSource {
public:
    explicit FileSource(std::filesystem::path file) : file_(std::move(file)) {}
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    void open() override {
        fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            throw failures::unknown();
        }
        total_ = static_cast<std::int64_t>(info.st_size);
    }
    std::int64_t totalBytes() const override { return total_; }
    std::size_t read(std::uint8_t* out, std::size_t capacity) override {
        std::size_t done = 0;
        while (done < capacity) {
            const ssize_t got = ::read(fd_, out + done, capacity - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                throw failures::unknown();
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }
    std::optional<std::string> guessedContentType() const override {
        const std::string type = guessContentType(file_.filename().string());
        return type == kDefaultContentType ? std::nullopt : std::optional<std::string>(type);
    }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    std::int64_t total_ = 0;
};

// Any failure as the storage client reports it: its own failures as they are, the rest "unknown".
std::exception_ptr asStorageFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::StorageFailure&) {
        return error;
    } catch (...) {
        return std::make_exception_ptr(failures::unknown());
    }
}

// The object path a call names, normalized as the hosted client's references are.
std::string objectPath(const std::string& given) {
    std::string path = normalizeClientPath(given);
    if (!isValidObjectPath(path)) {
        throw failures::invalidArgument("Invalid object path '" + given + "'.");
    }
    return path;
}

}  // namespace

struct LocalStorage::Impl : std::enable_shared_from_this<LocalStorage::Impl> {
    Impl(BlobStore& storeIn, const StorageRules& rulesIn, CallerSource callerIn, Reachability& reachabilityIn,
         Scheduler& schedulerIn, WallClock& clockIn, std::string bucketIn, std::string baseUrlIn)
        : store(storeIn),
          rules(rulesIn),
          caller(std::move(callerIn)),
          reachability(reachabilityIn),
          scheduler(schedulerIn),
          clock(clockIn),
          bucket(std::move(bucketIn)),
          baseUrl(std::move(baseUrlIn)) {}

    // Throws unless the rules let the current caller do this.
    void authorize(StorageAccessRequest request) const {
        const Caller who = caller ? caller() : Caller::nobody();
        if (who.isServer()) {
            return;
        }
        request.auth = who.auth();
        request.time = clock.now();
        if (rules.allows(request)) {
            return;
        }
        if (!who.auth()) {
            throw failures::unauthenticated();
        }
        throw failures::unauthorized(request.path);
    }

    void authorizeAccess(StorageAccessKind kind, const std::string& path, const std::optional<StoredObject>& existing) const {
        StorageAccessRequest request;
        request.kind = kind;
        request.path = path;
        request.existing = existing ? &existing->metadata : nullptr;
        authorize(std::move(request));
    }

    // Runs `work` on the scheduler and completes the future with its result or failure.
    template <class T, class Work>
    Future<T> run(Work work) {
        auto promise = std::make_shared<Promise<T>>(scheduler);
        Future<T> future = promise->future();
        scheduler.post([weak = weak_from_this(), promise, work = std::move(work)]() mutable {
            const auto self = weak.lock();
            if (!self) {
                promise->setException(std::make_exception_ptr(failures::canceled()));
                return;
            }
            try {
                if (self->reachability.unreachable()) {
                    throw failures::retryLimitExceeded();
                }
                if constexpr (std::is_void_v<T>) {
                    work(*self);
                    promise->setValue();
                } else {
                    promise->setValue(work(*self));
                }
            } catch (...) {
                promise->setException(asStorageFailure(std::current_exception()));
            }
        });
        return future;
    }

    BlobStore& store;
    const StorageRules& rules;
    CallerSource caller;
    Reachability& reachability;
    Scheduler& scheduler;
    WallClock& clock;
    std::string bucket;
    std::string baseUrl;
};

struct LocalStorage::Upload {
    Upload(Scheduler& scheduler, std::string pathIn, cloud::SettableMetadata metadataIn,
           std::unique_ptr<ChunkSource> sourceIn)
        : path(std::move(pathIn)),
          metadata(std::move(metadataIn)),
          source(std::move(sourceIn)),
          promise(scheduler),
          progress(scheduler) {}

    std::string path;
    cloud::SettableMetadata metadata;
    std::unique_ptr<ChunkSource> source;
    Promise<cloud::StorageMetadata> promise;
    StreamController<cloud::TaskSnapshot> progress;
    std::optional<BlobWriter> writer;
    std::vector<std::uint8_t> buffer;
    std::int64_t transferred = 0;
    std::int64_t total = 0;
    bool started = false;
    bool cancelRequested = false;
    bool finished = false;

    cloud::TaskSnapshot snapshot(cloud::TaskState state) const {
        cloud::TaskSnapshot result;
        result.bytesTransferred = transferred;
        result.totalBytes = total;
        result.state = state;
        return result;
    }

    void fail(std::exception_ptr error) {
        finished = true;
        writer.reset();
        source.reset();
        bool canceled = false;
        try {
            std::rethrow_exception(error);
        } catch (const cloud::StorageFailure& failure) {
            canceled = failure.code() == cloud::codes::kCanceled;
        } catch (...) {
        }
        progress.add(snapshot(canceled ? cloud::TaskState::canceled : cloud::TaskState::error));
        progress.close();
        promise.setException(asStorageFailure(error));
    }

    void succeed(cloud::StorageMetadata stored) {
        finished = true;
        source.reset();
        cloud::TaskSnapshot last = snapshot(cloud::TaskState::success);
        last.metadata = stored;
        progress.add(std::move(last));
        progress.close();
        promise.setValue(std::move(stored));
    }

    StorageAccessRequest writeRequest(const std::optional<StoredObject>& existing) const {
        StorageAccessRequest request;
        request.kind = StorageAccessKind::write;
        request.path = path;
        request.existing = existing ? &existing->metadata : nullptr;
        request.contentType = metadata.contentType;
        request.customMetadata = metadata.customMetadata;
        request.size = total;
        return request;
    }

    // One step: the checks and the temporary file first, then one chunk per step, then the
    // commit. Returns whether another step is needed.
    bool step(Impl& storage) {
        if (cancelRequested) {
            throw failures::canceled();
        }
        if (storage.reachability.unreachable()) {
            throw failures::retryLimitExceeded();
        }
        if (!started) {
            started = true;
            path = objectPath(path);
            source->open();
            total = source->totalBytes();
            if (!metadata.contentType) {
                const std::string fromPath = guessContentType(path);
                const auto fromFile = source->guessedContentType();
                metadata.contentType = fromPath == kDefaultContentType && fromFile ? *fromFile : fromPath;
            }
            storage.authorize(writeRequest(storage.store.find(path)));
            writer.emplace(storage.store.beginWrite());
            buffer.resize(kChunkBytes);
        }
        const std::size_t count = source->read(buffer.data(), buffer.size());
        if (count > 0) {
            writer->append(std::span<const std::uint8_t>(buffer.data(), count));
            transferred += static_cast<std::int64_t>(count);
            total = std::max(total, transferred);
            progress.add(snapshot(cloud::TaskState::running));
            return true;
        }
        total = transferred;
        // The object may have changed while the bytes came in; the rules see it as it is now.
        storage.authorize(writeRequest(storage.store.find(path)));
        BlobWriter finishedWriter = std::move(*writer);
        writer.reset();
        const StoredObject stored =
            storage.store.commit(std::move(finishedWriter), path, storage.bucket, metadata, storage.clock.now());
        succeed(stored.metadata);
        return false;
    }
};

LocalStorage::LocalStorage(BlobStore& store, const StorageRules& rules, CallerSource caller,
                           Reachability& reachability, Scheduler& scheduler, WallClock& clock, std::string bucket,
                           std::string downloadBaseUrl)
    : impl_(std::make_shared<Impl>(store, rules, std::move(caller), reachability, scheduler, clock, std::move(bucket),
                                   std::move(downloadBaseUrl))) {}

LocalStorage::~LocalStorage() = default;

namespace {

// Posts the upload's next step; a step after the port is gone fails the upload "canceled".
template <class Upload, class Impl>
void postUploadStep(Scheduler& scheduler, std::weak_ptr<Impl> weak, std::shared_ptr<Upload> upload) {
    scheduler.post([&scheduler, weak, upload] {
        if (upload->finished) {
            return;
        }
        const auto storage = weak.lock();
        try {
            if (!storage) {
                throw failures::canceled();
            }
            if (upload->step(*storage)) {
                postUploadStep(scheduler, weak, upload);
            }
        } catch (...) {
            upload->fail(std::current_exception());
        }
    });
}

}  // namespace

cloud::StorageTask LocalStorage::startUpload(std::shared_ptr<Upload> upload) {
    cloud::StorageTask task(upload->promise.future(), upload->progress.stream(),
                            [weak = std::weak_ptr<Upload>(upload)] {
                                const auto running = weak.lock();
                                if (!running || running->finished || running->cancelRequested) {
                                    return false;
                                }
                                running->cancelRequested = true;
                                return true;
                            });
    postUploadStep(impl_->scheduler, std::weak_ptr<Impl>(impl_), std::move(upload));
    return task;
}

cloud::StorageTask LocalStorage::putBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                          cloud::SettableMetadata metadata) {
    return startUpload(std::make_shared<Upload>(impl_->scheduler, path, std::move(metadata),
                                                std::make_unique<BytesSource>(std::move(bytes))));
}

cloud::StorageTask LocalStorage::putFile(const std::string& path, const std::filesystem::path& file,
                                         cloud::SettableMetadata metadata) {
    return startUpload(
        std::make_shared<Upload>(impl_->scheduler, path, std::move(metadata), std::make_unique<FileSource>(file)));
}

Future<std::vector<std::uint8_t>> LocalStorage::getBytes(const std::string& given, std::int64_t maxSize) {
    return impl_->run<std::vector<std::uint8_t>>([given, maxSize](Impl& storage) {
        const std::string path = objectPath(given);
        const auto existing = storage.store.find(path);
        storage.authorizeAccess(StorageAccessKind::read, path, existing);
        if (!existing) {
            throw failures::objectNotFound(path);
        }
        if (existing->metadata.size > maxSize) {
            throw failures::bufferExceeded();
        }
        return storage.store.readBytes(*existing);
    });
}

Future<cloud::StorageMetadata> LocalStorage::getMetadata(const std::string& given) {
    return impl_->run<cloud::StorageMetadata>([given](Impl& storage) {
        const std::string path = objectPath(given);
        const auto existing = storage.store.find(path);
        storage.authorizeAccess(StorageAccessKind::read, path, existing);
        if (!existing) {
            throw failures::objectNotFound(path);
        }
        return existing->metadata;
    });
}

Future<void> LocalStorage::remove(const std::string& given) {
    return impl_->run<void>([given](Impl& storage) {
        const std::string path = objectPath(given);
        const auto existing = storage.store.find(path);
        storage.authorizeAccess(StorageAccessKind::remove, path, existing);
        if (!existing || !storage.store.remove(path)) {
            throw failures::objectNotFound(path);
        }
    });
}

Future<cloud::ListResult> LocalStorage::list(const std::string& folder, cloud::ListOptions options) {
    return impl_->run<cloud::ListResult>([folder, options](Impl& storage) {
        const int maxResults = options.maxResults.value_or(kDefaultMaxResults);
        if (maxResults < 1) {
            throw failures::invalidArgument("Invalid value for 'maxResults'. Expected 1 or greater.");
        }
        if (maxResults > BlobStore::kMaxListResults) {
            throw failures::invalidArgument("Invalid value for 'maxResults'. Expected 1000 or less.");
        }
        const std::string path = normalizeClientPath(folder);
        if (!path.empty() && !isValidObjectPath(path)) {
            throw failures::invalidArgument("Invalid object path '" + folder + "'.");
        }
        storage.authorizeAccess(StorageAccessKind::list, path, std::nullopt);
        try {
            return storage.store.list(path, maxResults, options.pageToken);
        } catch (const std::invalid_argument&) {
            throw failures::unknown();
        }
    });
}

Future<std::string> LocalStorage::downloadUrl(const std::string& given) {
    return impl_->run<std::string>([given](Impl& storage) {
        const std::string path = objectPath(given);
        const auto existing = storage.store.find(path);
        storage.authorizeAccess(StorageAccessKind::read, path, existing);
        const auto token = existing ? storage.store.ensureDownloadToken(path) : std::nullopt;
        if (!token) {
            throw failures::objectNotFound(path);
        }
        return storage.baseUrl + "/v0/b/" + text::encodeUriComponent(storage.bucket) + "/o/" +
               text::encodeUriComponent(path) + "?alt=media&token=" + *token;
    });
}

}  // namespace quorvel::cloud_local
