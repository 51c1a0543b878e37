#include "core/files/security_scoped_bookmarks.h"

#include <memory>
#include <utility>

#include "channels/method_result_functions.h"
#include "shared/utils/text_trim.h"

namespace quorvel::files {

using channels::EncodableMap;
using channels::EncodableValue;

std::optional<std::string> readCreatedBookmark(const EncodableValue& answer) {
    if (answer.isNull()) {
        return std::nullopt;
    }
    const auto* text = answer.getIf<std::string>();
    if (text == nullptr) {
        throw BookmarkAnswerError("bookmarks: the create answer is not text: " + answer.toDebugString());
    }
    if (text->empty()) {
        return std::nullopt;
    }
    return *text;
}

std::optional<ResolvedBookmark> readResolvedBookmark(const EncodableValue& answer) {
    if (answer.isNull()) {
        return std::nullopt;
    }
    const auto* map = answer.getIf<EncodableMap>();
    if (map == nullptr) {
        throw BookmarkAnswerError("bookmarks: the resolve answer is not a map: " + answer.toDebugString());
    }
    const EncodableValue* path = channels::findKey(*map, "path");
    if (path == nullptr || path->isNull()) {
        return std::nullopt;
    }
    const auto* pathText = path->getIf<std::string>();
    if (pathText == nullptr) {
        throw BookmarkAnswerError("bookmarks: \"path\" is not text: " + path->toDebugString());
    }
    if (pathText->empty()) {
        return std::nullopt;
    }
    ResolvedBookmark resolved;
    resolved.path = *pathText;
    if (const EncodableValue* stale = channels::findKey(*map, "stale")) {
        const auto* flag = stale->getIf<bool>();
        resolved.stale = flag != nullptr && *flag;
    }
    const EncodableValue* accessing = channels::findKey(*map, "accessing");
    if (accessing != nullptr && !accessing->isNull()) {
        const auto* flag = accessing->getIf<bool>();
        if (flag == nullptr) {
            throw BookmarkAnswerError("bookmarks: \"accessing\" is not a boolean: " + accessing->toDebugString());
        }
        resolved.accessing = *flag;
    }
    return resolved;
}

SecurityScopedBookmarks::SecurityScopedBookmarks(Scheduler& scheduler) : scheduler_(scheduler) {}

SecurityScopedBookmarks::SecurityScopedBookmarks(Scheduler& scheduler, channels::BinaryMessenger& messenger,
                                                 DebugTraceSink trace)
    : scheduler_(scheduler), trace_(std::move(trace)) {
    channel_.emplace(messenger, kBookmarksChannel);
}

Future<SecurityScopedBookmarks::Reply> SecurityScopedBookmarks::invoke(const std::string& method,
                                                                       EncodableValue arguments) {
    auto promise = std::make_shared<Promise<Reply>>(scheduler_);
    Future<Reply> future = promise->future();
    try {
        channel_->invokeMethod(
            method, std::move(arguments),
            std::make_unique<channels::MethodResultFunctions>(
                [promise](const EncodableValue& value) {
                    promise->trySetValue(Reply{Reply::Kind::value, value, {}});
                },
                [promise](const std::string&, const std::string& message, const EncodableValue&) {
                    promise->trySetValue(Reply{Reply::Kind::platformError, {}, message});
                },
                [promise] { promise->trySetValue(Reply{Reply::Kind::missingHandler, {}, {}}); }));
    } catch (...) {
        promise->trySetException(std::current_exception());
    }
    return future;
}

Future<std::optional<std::string>> SecurityScopedBookmarks::create(const std::string& path) {
    if (!enabled() || trimWhiteSpace(path).empty()) {
        return makeReadyFuture(scheduler_, std::optional<std::string>());
    }
    auto trace = trace_;
    return invoke("create", EncodableMap{{EncodableValue("path"), EncodableValue(path)}})
        .then([trace, path](const Reply& reply) -> std::optional<std::string> {
            switch (reply.kind) {
            case Reply::Kind::value:
                return readCreatedBookmark(reply.value);
            case Reply::Kind::platformError:
                if (trace) {
                    trace("bookmarks: create failed for " + path + ": " + reply.errorMessage);
                }
                break;
            case Reply::Kind::missingHandler:
                break;
            }
            return std::nullopt;
        });
}

Future<std::optional<std::string>> SecurityScopedBookmarks::resolve(const std::string& bookmark) {
    if (!enabled() || bookmark.empty()) {
        return makeReadyFuture(scheduler_, std::optional<std::string>());
    }
    return resolveDetailed(bookmark).then([](const std::optional<ResolvedBookmark>& resolved) {
        return resolved ? std::optional<std::string>(resolved->path) : std::nullopt;
    });
}

Future<std::optional<ResolvedBookmark>> SecurityScopedBookmarks::resolveDetailed(const std::string& bookmark) {
    if (!enabled() || bookmark.empty()) {
        return makeReadyFuture(scheduler_, std::optional<ResolvedBookmark>());
    }
    auto trace = trace_;
    return invoke("resolve", EncodableMap{{EncodableValue("bookmark"), EncodableValue(bookmark)}})
        .then([trace](const Reply& reply) -> std::optional<ResolvedBookmark> {
            switch (reply.kind) {
            case Reply::Kind::value:
                return readResolvedBookmark(reply.value);
            case Reply::Kind::platformError:
                if (trace) {
                    trace("bookmarks: resolve failed: " + reply.errorMessage);
                }
                break;
            case Reply::Kind::missingHandler:
                break;
            }
            return std::nullopt;
        });
}

Future<void> SecurityScopedBookmarks::release(const std::string& path) {
    if (!enabled() || path.empty()) {
        return makeReadyFuture(scheduler_);
    }
    auto trace = trace_;
    return invoke("release", EncodableMap{{EncodableValue("path"), EncodableValue(path)}})
        .then([trace, path](const Reply& reply) {
            if (reply.kind == Reply::Kind::platformError && trace) {
                trace("bookmarks: release failed for " + path + ": " + reply.errorMessage);
            }
        });
}

}  // namespace quorvel::files
