#include "features/archive/data/services/archive_job.h"

#include "features/archive/data/services/file_archiver.h"

#include <pthread.h>

#include <thread>
#include <variant>

#include "features/archive/data/services/archive_creation.h"

namespace quorvel::archive {
namespace {

// The worker's command endpoint: the only thing the launcher can send it is "cancel".
struct CommandEndpoint {
    std::shared_ptr<ArchiveCancelToken> token;
    void send(const std::string& command) const {
        if (command == "cancel") {
            token->cancel();
        }
    }
};

struct ExitNotice {};

using WorkerMessage = std::variant<std::shared_ptr<const CommandEndpoint>, ArchiveMap, ExitNotice>;

constexpr std::size_t kThreadNameMax = 15;

template <class T>
struct Launch {
    Launch(Scheduler& scheduler, std::function<T(const ArchiveMap&)> decodeFn)
        : controller(scheduler), promise(scheduler), decode(std::move(decodeFn)) {}

    StreamController<ArchiveProgress> controller;
    Promise<T> promise;
    std::shared_ptr<const CommandEndpoint> endpoint;
    bool cancelRequested = false;
    bool portsClosed = false;
    std::function<T(const ArchiveMap&)> decode;

    void finish() {
        portsClosed = true;
        if (!controller.isClosed()) {
            controller.close();
        }
    }

    void fail(std::exception_ptr error) {
        promise.trySetException(std::move(error));
        finish();
    }

    void onMessage(const WorkerMessage& message) {
        if (portsClosed) {
            return;
        }
        if (const auto* announced = std::get_if<std::shared_ptr<const CommandEndpoint>>(&message)) {
            endpoint = *announced;
            if (cancelRequested) {
                endpoint->send("cancel");
            }
            return;
        }
        if (std::holds_alternative<ExitNotice>(message)) {
            fail(std::make_exception_ptr(ArchiveFailure(ArchiveProblem::io, std::nullopt, "worker stopped")));
            return;
        }
        const auto& map = std::get<ArchiveMap>(message);
        if (!map.is_object() || !map.contains("type") || !map["type"].is_string()) {
            return;
        }
        const auto type = map["type"].get<std::string>();
        try {
            if (type == "progress") {
                if (!controller.isClosed()) {
                    controller.add(ArchiveProgress::fromMap(map.at("value")));
                }
                return;
            }
            if (type == "done") {
                if (!promise.isCompleted()) {
                    promise.trySetValue(decode(map.at("value")));
                }
            } else if (type == "failed") {
                if (!promise.isCompleted()) {
                    const auto problem =
                        archiveProblemFromName(map.at("problem").get<std::string>()).value_or(ArchiveProblem::io);
                    const auto optionalText = [&map](const char* key) -> std::optional<std::string> {
                        if (!map.contains(key) || map[key].is_null()) {
                            return std::nullopt;
                        }
                        return map[key].get<std::string>();
                    };
                    promise.trySetException(
                        std::make_exception_ptr(ArchiveFailure(problem, optionalText("path"), optionalText("detail"))));
                }
            } else if (type == "cancelled") {
                promise.trySetException(std::make_exception_ptr(ArchiveCancelled()));
            } else {
                return;
            }
        } catch (const std::exception& error) {
            promise.trySetException(
                std::make_exception_ptr(ArchiveFailure(ArchiveProblem::io, std::nullopt, std::string(error.what()))));
        }
        finish();
    }
};

template <class T>
ArchiveJob<T> start(const ArchiveJobEnvironment& env, ArchiveMap request, std::function<T(const ArchiveMap&)> decode) {
    auto launch = std::make_shared<Launch<T>>(env.scheduler, std::move(decode));
    Scheduler& scheduler = env.scheduler;
    // Messages hop to the UI thread; the launch state is only touched there.
    auto deliver = [&scheduler, launch](WorkerMessage message) {
        scheduler.post([launch, message = std::move(message)] { launch->onMessage(message); });
    };
    const std::string debugName = "archive-" + request.value("op", std::string());
    auto body = [deliver, request = std::move(request), work = env.work, clock = env.clock] {
        auto token = std::make_shared<ArchiveCancelToken>();
        deliver(std::make_shared<const CommandEndpoint>(CommandEndpoint{token}));
        try {
            runArchiveWorker(request, work, *clock, *token, [&deliver](ArchiveMap map) { deliver(std::move(map)); });
        } catch (...) {  // NOLINT(bugprone-empty-catch): the exit notice below reports it
        }
        deliver(ExitNotice{});
    };
    try {
        env.startWorker(debugName, std::move(body));
    } catch (const std::exception& error) {
        launch->fail(
            std::make_exception_ptr(ArchiveFailure(ArchiveProblem::io, std::nullopt, std::string(error.what()))));
    }
    ArchiveJob<T> job;
    job.progress = launch->controller.stream();
    job.result = launch->promise.future();
    job.cancel = [weak = std::weak_ptr<Launch<T>>(launch)] {
        if (auto state = weak.lock()) {
            state->cancelRequested = true;
            if (state->endpoint && !state->portsClosed) {
                state->endpoint->send("cancel");
            }
        }
    };
    return job;
}

std::vector<std::string> stringList(const ArchiveMap& value) {
    std::vector<std::string> out;
    for (const auto& element : value) {
        out.push_back(element.get<std::string>());
    }
    return out;
}

}  // namespace

ArchiveWork ArchiveJobEnvironment::defaultWork() {
    ArchiveWork work;
    work.create = [](const std::vector<std::string>& sources, const std::string& destination, ArchiveFormat format,
                     CompressionLevel level, const ArchiveCancelToken& token, const ArchiveWork::Report& report) {
        return ArchiveCreator().create(sources, destination, format, level, token, report);
    };
    work.extract = [](const std::string& archive, const std::string& into, std::optional<ArchiveFormat> format,
                      const ArchiveLimits& limits, const std::optional<std::set<std::string>>& only,
                      bool markEveryFile, const ArchiveCancelToken& token,
                      const ArchiveWork::Report& report) -> ExtractResult {
        return FileArchiver(limits).extract(archive, into, token, format, markEveryFile, report, only);
    };
    return work;
}

ArchiveJobEnvironment::StartWorker ArchiveJobEnvironment::threadStarter() {
    return [](const std::string& debugName, std::function<void()> body) {
        std::thread worker([name = debugName.substr(0, kThreadNameMax), body = std::move(body)] {
            pthread_setname_np(pthread_self(), name.c_str());
            body();
        });
        worker.detach();
    };
}

ArchiveMap makeCreateRequest(const std::vector<std::string>& sources, const std::string& destination,
                             ArchiveFormat format, CompressionLevel level) {
    ArchiveMap request = ArchiveMap::object();
    request["op"] = "create";
    request["sources"] = sources;
    request["destination"] = destination;
    request["format"] = std::string(archiveFormatName(format));
    request["level"] = std::string(compressionLevelName(level));
    return request;
}

ArchiveMap makeExtractRequest(const std::string& archive, const std::string& into, std::optional<ArchiveFormat> format,
                              const ArchiveLimits& limits, const std::optional<std::set<std::string>>& only,
                              bool markEveryFile) {
    ArchiveMap request = ArchiveMap::object();
    request["op"] = "extract";
    request["archive"] = archive;
    request["into"] = into;
    request["format"] = format ? ArchiveMap(std::string(archiveFormatName(*format))) : ArchiveMap(nullptr);
    request["limits"] = limits.toMap();
    request["only"] = only ? ArchiveMap(std::vector<std::string>(only->begin(), only->end())) : ArchiveMap(nullptr);
    request["markEveryFile"] = markEveryFile;
    return request;
}

void runArchiveWorker(const ArchiveMap& request, const ArchiveWork& work, const WallClock& clock,
                      const ArchiveCancelToken& token, const std::function<void(ArchiveMap)>& send) {
    WallClock::TimePoint lastSent{};  // the epoch: the first update always goes out
    const ArchiveWork::Report report = [&](const ArchiveProgress& progress) {
        const auto now = clock.now();
        if (now - lastSent >= kArchiveProgressInterval) {
            lastSent = now;
            ArchiveMap message = ArchiveMap::object();
            message["type"] = "progress";
            message["value"] = progress.toMap();
            send(std::move(message));
        }
    };
    ArchiveMap outcome = ArchiveMap::object();
    try {
        if (request.value("op", ArchiveMap()) == "create") {
            const auto sources = stringList(request.at("sources"));
            const auto destination = request.at("destination").get<std::string>();
            const auto formatName = request.at("format").get<std::string>();
            const auto levelName = request.at("level").get<std::string>();
            const auto format = archiveFormatFromName(formatName);
            const auto level = compressionLevelFromName(levelName);
            if (!format || !level) {
                throw std::invalid_argument("unknown format or level: " + formatName + ", " + levelName);
            }
            const auto result = work.create(sources, destination, *format, *level, token, report);
            outcome["type"] = "done";
            outcome["value"] = result.toMap();
        } else {
            const auto& formatValue = request.at("format");
            const auto& onlyValue = request.at("only");
            const auto limits = ArchiveLimits::fromMap(request.at("limits"));
            const auto archive = request.at("archive").get<std::string>();
            const auto into = request.at("into").get<std::string>();
            std::optional<ArchiveFormat> format;
            if (!formatValue.is_null()) {
                const auto name = formatValue.get<std::string>();
                format = archiveFormatFromName(name);
                if (!format) {
                    throw std::invalid_argument("unknown format: " + name);
                }
            }
            std::optional<std::set<std::string>> only;
            if (!onlyValue.is_null()) {
                const auto names = stringList(onlyValue);
                only.emplace(names.begin(), names.end());
            }
            const bool markEveryFile = request.contains("markEveryFile") && request["markEveryFile"].is_boolean() &&
                                       request["markEveryFile"].get<bool>();
            const auto result = work.extract(archive, into, format, limits, only, markEveryFile, token, report);
            outcome["type"] = "done";
            outcome["value"] = result.toMap();
        }
    } catch (const ArchiveCancelled&) {
        outcome = ArchiveMap::object();
        outcome["type"] = "cancelled";
    } catch (const ArchiveFailure& failure) {
        outcome = ArchiveMap::object();
        outcome["type"] = "failed";
        outcome["problem"] = std::string(archiveProblemName(failure.problem()));
        outcome["path"] = failure.path() ? ArchiveMap(*failure.path()) : ArchiveMap(nullptr);
        outcome["detail"] = failure.detail() ? ArchiveMap(*failure.detail()) : ArchiveMap(nullptr);
    } catch (const std::exception& error) {
        outcome = ArchiveMap::object();
        outcome["type"] = "failed";
        outcome["problem"] = "io";
        outcome["detail"] = std::string(error.what());
    }
    send(std::move(outcome));
}

ArchiveJob<ArchiveResult> startCreateArchive(const ArchiveJobEnvironment& env, const std::string& destination,
                                             ArchiveFormat format, CompressionLevel level,
                                             const std::vector<std::string>& sources) {
    return start<ArchiveResult>(env, makeCreateRequest(sources, destination, format, level),
                                [](const ArchiveMap& map) { return ArchiveResult::fromMap(map); });
}

ArchiveJob<ExtractResult> startExtractArchive(const ArchiveJobEnvironment& env, const std::string& archive,
                                              std::optional<ArchiveFormat> format, const std::string& into,
                                              const ArchiveLimits& limits, bool markEveryFile,
                                              const std::optional<std::set<std::string>>& only) {
    return start<ExtractResult>(env, makeExtractRequest(archive, into, format, limits, only, markEveryFile),
                                [](const ArchiveMap& map) { return ExtractResult::fromMap(map); });
}

}  // namespace quorvel::archive
