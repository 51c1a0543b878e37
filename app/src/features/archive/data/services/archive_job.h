#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "features/archive/data/services/archive_records.h"
#include "features/archive/data/services/compression_level.h"

namespace quorvel::archive {

// A running archive creation or extraction: progress (at most one update per 100 ms, closed
// when the job settles), the result (ArchiveFailure or ArchiveCancelled on failure) and cancel,
// which may be called any number of times, also before the worker is up or after it ended.
template <class T>
struct ArchiveJob {
    Stream<ArchiveProgress> progress;
    Future<T> result;
    std::function<void()> cancel;
};

// What a worker does with a request; only string-keyed maps and the token reach it.
struct ArchiveWork {
    using Report = std::function<void(const ArchiveProgress&)>;
    std::function<ArchiveResult(const std::vector<std::string>& sources, const std::string& destination,
                                ArchiveFormat format, CompressionLevel level, const ArchiveCancelToken& token,
                                const Report& report)>
        create;
    std::function<ExtractResult(const std::string& archive, const std::string& into, std::optional<ArchiveFormat> format,
                                const ArchiveLimits& limits, const std::optional<std::set<std::string>>& only,
                                bool markEveryFile, const ArchiveCancelToken& token, const Report& report)>
        extract;
};

// How jobs run: the UI scheduler that results and progress arrive on, the clock that throttles
// progress, the work, and how a worker is started (a fresh std::thread by default; starting may
// throw, which fails the job).
struct ArchiveJobEnvironment {
    using StartWorker = std::function<void(const std::string& debugName, std::function<void()> body)>;

    Scheduler& scheduler;
    std::shared_ptr<const WallClock> clock = std::make_shared<SystemWallClock>();
    ArchiveWork work = defaultWork();
    StartWorker startWorker = threadStarter();

    // Creation through ArchiveCreator; extraction must be supplied by the caller.
    static ArchiveWork defaultWork();
    static StartWorker threadStarter();
};

// Progress crosses to the UI thread at most this often.
inline constexpr std::chrono::milliseconds kArchiveProgressInterval{100};

// The request maps that cross to a worker.
ArchiveMap makeCreateRequest(const std::vector<std::string>& sources, const std::string& destination,
                             ArchiveFormat format, CompressionLevel level);
ArchiveMap makeExtractRequest(const std::string& archive, const std::string& into,
                              std::optional<ArchiveFormat> format, const ArchiveLimits& limits,
                              const std::optional<std::set<std::string>>& only, bool markEveryFile);

ArchiveJob<ArchiveResult> startCreateArchive(const ArchiveJobEnvironment& env, const std::string& destination,
                                             ArchiveFormat format, CompressionLevel level,
                                             const std::vector<std::string>& sources);
ArchiveJob<ExtractResult> startExtractArchive(const ArchiveJobEnvironment& env, const std::string& archive,
                                              std::optional<ArchiveFormat> format, const std::string& into,
                                              const ArchiveLimits& limits, bool markEveryFile,
                                              const std::optional<std::set<std::string>>& only);

// A worker's run over one request map. send carries each outgoing map; the worker's own token
// is cancelled by the command endpoint. Exposed for tests of the message forms.
void runArchiveWorker(const ArchiveMap& request, const ArchiveWork& work, const WallClock& clock,
                      const ArchiveCancelToken& token, const std::function<void(ArchiveMap)>& send);

// The stateless entry point callers reach through the app's providers.
class ArchiveJobs {
public:
    explicit ArchiveJobs(ArchiveJobEnvironment env) : env_(std::move(env)) {}

    ArchiveJob<ExtractResult> extract(const std::string& archive, const std::string& into,
                                      std::optional<ArchiveFormat> format = std::nullopt,
                                      const ArchiveLimits& limits = ArchiveLimits::defaults(),
                                      bool markEveryFile = false,
                                      const std::optional<std::set<std::string>>& only = std::nullopt) const {
        return startExtractArchive(env_, archive, format, into, limits, markEveryFile, only);
    }
    ArchiveJob<ArchiveResult> create(const std::string& destination, ArchiveFormat format, CompressionLevel level,
                                     const std::vector<std::string>& sources) const {
        return startCreateArchive(env_, destination, format, level, sources);
    }

private:
    ArchiveJobEnvironment env_;
};

}  // namespace quorvel::archive
