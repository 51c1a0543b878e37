#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/document_keys/document_key.h"
#include "core/document_keys/document_keys_callable.h"
#include "core/logging/app_logger.h"
#include "secure_store/secure_store.h"

namespace quorvel {

// The signed-in user's two document keys: the text key that seals and opens text
// (DocumentTextCipher) and the index key of blind search tokens. The app holds one instance
// for the whole process (one set of keys at a time); sign-in starts a load, repositories call
// ensureReady before sealing or opening, sign-out calls forgetCurrent.
//
// Keys come from the device's secure store, entries "quorvel_doc_key_" + user id + "_text" and
// "_index" (standard base64), or else from the backend's "getDocumentKeys" function, after which
// they are stored. Store errors never fail a load; a load never fails (false instead); forgetting
// never fails.
//
// A load applies its keys only while it is still the newest load and no forget came in between:
// a fetch that ends after sign-out, or after a load for another user began, changes nothing.
//
// Use on the scheduler's thread. The scheduler, store, function and logger are borrowed and must
// outlive this object, which must outlive the futures it gave.
class DocumentKeys {
public:
    // How long ensureReady waits for a running load, and then for its own.
    static constexpr Scheduler::Duration kReadyWait = std::chrono::seconds(8);

    static std::string textEntryName(std::string_view userId);
    static std::string indexEntryName(std::string_view userId);

    DocumentKeys(Scheduler& scheduler, secure_store::SecureStore& store, DocumentKeysCallable& backend,
                 AppLogger& logger = AppLogger::shared());
    DocumentKeys(const DocumentKeys&) = delete;
    DocumentKeys& operator=(const DocumentKeys&) = delete;

    // True when the keys are ready for `userId` (for any user when nothing is given): at once
    // when they are; else after the running load (at most kReadyWait); else, for a non-empty
    // id, after a load begun here (false when it takes longer than kReadyWait).
    Future<bool> ensureReady(std::optional<std::string> userId = std::nullopt);
    // Starts load and records it as the running load.
    Future<bool> begin(const std::string& userId);
    // True when both keys of `userId` are loaded at the end: at once when they already are;
    // false for an empty id; else restored from the secure store, else fetched and stored.
    Future<bool> load(const std::string& userId);
    // Clears the keys, their user and the running load, then deletes the user's two entries
    // from the secure store (each failure ignored).
    Future<void> forget(const std::string& userId);
    // Clears the keys and, when keys of a user were loaded, forgets that user's entries.
    Future<void> forgetCurrent();

    // Both keys loaded, and `userId` absent or the user they belong to.
    bool isReadyFor(std::optional<std::string_view> userId) const;
    std::optional<DocumentKey> textKey() const { return textKey_; }
    std::optional<DocumentKey> indexKey() const { return indexKey_; }
    const std::optional<std::string>& userId() const noexcept { return userId_; }

private:
    struct LoadTicket {
        std::string userId;
        std::uint64_t forgetEpoch = 0;
    };

    Task<bool> ensureReadyTask(std::optional<std::string> userId);
    Task<bool> loadTask(std::string userId);
    Task<std::optional<bool>> restoreTask(LoadTicket ticket);
    Task<bool> fetchTask(LoadTicket ticket);
    Task<void> deleteEntriesTask(std::string userId);

    bool stillCurrent(const LoadTicket& ticket) const;
    void setKeys(DocumentKey text, DocumentKey index, const std::string& userId);
    void clearMemory();

    Scheduler& scheduler_;
    secure_store::SecureStore& store_;
    DocumentKeysCallable& backend_;
    AppLogger& logger_;

    std::optional<DocumentKey> textKey_;
    std::optional<DocumentKey> indexKey_;
    std::optional<std::string> userId_;
    // Completes (never with an error) when the last begun load ends; invalid when none.
    Future<void> runningLoad_;
    std::uint64_t forgetEpoch_ = 0;
    std::optional<std::string> newestLoadUser_;
};

}  // namespace quorvel
