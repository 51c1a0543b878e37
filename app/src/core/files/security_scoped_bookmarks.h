#pragma once

// Lasting access to a file the user chose, kept as an opaque bookmark, on systems that grant
// file access per user choice. This desktop has no such grants: the instances it creates are
// switched off and every operation answers at once with nothing, without any platform call.
// Switched on, the operations speak the method channel "quorvel/bookmarks".

#include <optional>
#include <stdexcept>
#include <string>

#include "channels/binary_messenger.h"
#include "channels/encodable_value.h"
#include "channels/method_channel.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "shared/utils/debug_trace.h"

namespace quorvel::files {

inline constexpr const char* kBookmarksChannel = "quorvel/bookmarks";

struct ResolvedBookmark {
    std::string path;  // never empty
    // The platform asks for the bookmark to be created again.
    bool stale = false;
    // The platform has started access to the path; release() ends it.
    bool accessing = true;

    friend bool operator==(const ResolvedBookmark&, const ResolvedBookmark&) = default;
};

// A platform answer of the wrong shape: a "path" that is not text, an "accessing" that is not a
// boolean, an answer of another type than the method gives.
class BookmarkAnswerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bookmark in a "create" answer: a non-empty text; empty or absent is no bookmark.
// Throws BookmarkAnswerError for any other value.
std::optional<std::string> readCreatedBookmark(const channels::EncodableValue& answer);
// A "resolve" answer: a map with "path" (text; absent or empty is no result), "stale"
// (true only when exactly the boolean true) and "accessing" (a boolean; true when absent).
// Throws BookmarkAnswerError when the shape is wrong.
std::optional<ResolvedBookmark> readResolvedBookmark(const channels::EncodableValue& answer);

class SecurityScopedBookmarks {
public:
    // Switched off: what this system creates.
    explicit SecurityScopedBookmarks(Scheduler& scheduler);
    // Switched on, over "quorvel/bookmarks" of `messenger`. Platform errors are written to
    // `trace` as console lines. The scheduler and the messenger must outlive this object.
    SecurityScopedBookmarks(Scheduler& scheduler, channels::BinaryMessenger& messenger,
                            DebugTraceSink trace = debugTraceSink());

    bool enabled() const { return channel_.has_value(); }

    // Each gives nothing, without a call, when switched off or when its input is empty (for
    // create: empty or white space only). A platform error gives nothing and writes a console
    // line; a channel without a native handler gives nothing silently; any other failure
    // (among them an answer of the wrong shape) fails the future.
    Future<std::optional<std::string>> create(const std::string& path);
    // The path the bookmark stands for.
    Future<std::optional<std::string>> resolve(const std::string& bookmark);
    Future<std::optional<ResolvedBookmark>> resolveDetailed(const std::string& bookmark);
    // Ends the access that resolve() started. Completes at once when switched off or the path
    // is empty; a platform error only writes a console line.
    Future<void> release(const std::string& path);

private:
    // What one channel call came back with.
    struct Reply {
        enum class Kind { value, platformError, missingHandler } kind = Kind::value;
        channels::EncodableValue value;
        std::string errorMessage;
    };

    Future<Reply> invoke(const std::string& method, channels::EncodableValue arguments);

    Scheduler& scheduler_;
    std::optional<channels::MethodChannel> channel_;
    DebugTraceSink trace_;
};

}  // namespace quorvel::files
