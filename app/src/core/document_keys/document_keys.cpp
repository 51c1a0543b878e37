#include "core/document_keys/document_keys.h"

#include <exception>
#include <utility>

#include "text/base64.h"
#include "secure_store/secret_bytes.h"
#include "zip/format_exception.h"

namespace quorvel {

namespace {

constexpr std::string_view kEntryPrefix = "quorvel_doc_key_";
constexpr std::string_view kWrongLengthWarning = "[DocumentKeys] server returned a key of the wrong length";
constexpr std::string_view kLoadFailedWarning = "[DocumentKeys] could not load document keys";

// A key of the function's answer: the text form of the field, decoded as standard base64.
// Nothing when it decodes to another length; FormatException when it does not decode at all.
std::optional<DocumentKey> issuedKey(const nlohmann::json& answer, const char* field) {
    const auto found = answer.find(field);
    const nlohmann::json value = found != answer.end() ? *found : nlohmann::json(nullptr);
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    auto bytes = text::decodeBase64(text);
    secure_store::wipe(std::span<char>(text));
    if (!bytes) {
        throw FormatException(std::string("the document key \"") + field + "\" is not base64");
    }
    auto key = DocumentKey::fromBytes(*bytes);
    secure_store::wipe(std::span<std::uint8_t>(*bytes));
    return key;
}

std::optional<DocumentKey> storedKey(std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    auto key = DocumentKey::fromBase64(*text);
    secure_store::wipe(std::span<char>(*text));
    return key;
}

}  // namespace

std::string DocumentKeys::textEntryName(std::string_view userId) {
    return std::string(kEntryPrefix) + std::string(userId) + "_text";
}

std::string DocumentKeys::indexEntryName(std::string_view userId) {
    return std::string(kEntryPrefix) + std::string(userId) + "_index";
}

DocumentKeys::DocumentKeys(Scheduler& scheduler, secure_store::SecureStore& store, DocumentKeysCallable& backend,
                           AppLogger& logger)
    : scheduler_(scheduler), store_(store), backend_(backend), logger_(logger) {}

bool DocumentKeys::isReadyFor(std::optional<std::string_view> userId) const {
    return textKey_ && indexKey_ && (!userId || (userId_ && *userId_ == *userId));
}

Future<bool> DocumentKeys::ensureReady(std::optional<std::string> userId) {
    return ensureReadyTask(std::move(userId)).start(scheduler_);
}

Future<bool> DocumentKeys::begin(const std::string& userId) {
    Future<bool> result = load(userId);
    runningLoad_ = result.then([](bool) {}).recover([](const std::exception_ptr&) {});
    return result;
}

Future<bool> DocumentKeys::load(const std::string& userId) { return loadTask(userId).start(scheduler_); }

Future<void> DocumentKeys::forget(const std::string& userId) {
    clearMemory();
    return deleteEntriesTask(userId).start(scheduler_);
}

Future<void> DocumentKeys::forgetCurrent() {
    const std::optional<std::string> noted = userId_;
    clearMemory();
    if (noted) {
        return forget(*noted);
    }
    return makeReadyFuture(scheduler_);
}

Task<bool> DocumentKeys::ensureReadyTask(std::optional<std::string> userId) {
    if (isReadyFor(userId)) {
        co_return true;
    }
    if (runningLoad_.valid()) {
        co_await runningLoad_.timeout(kReadyWait, [] {});
    }
    if (isReadyFor(userId)) {
        co_return true;
    }
    if (userId && !userId->empty()) {
        co_return co_await begin(*userId).timeout(kReadyWait, false);
    }
    co_return false;
}

Task<bool> DocumentKeys::loadTask(std::string userId) {
    if (isReadyFor(userId)) {
        co_return true;
    }
    if (userId.empty()) {
        co_return false;
    }
    newestLoadUser_ = userId;
    const LoadTicket ticket{userId, forgetEpoch_};
    if (const std::optional<bool> restored = co_await restoreTask(ticket)) {
        co_return *restored;
    }
    co_return co_await fetchTask(ticket);
}

// Nothing when the keys could not be restored (and should be fetched).
Task<std::optional<bool>> DocumentKeys::restoreTask(LoadTicket ticket) {
    try {
        std::optional<std::string> textEntry = co_await store_.read(textEntryName(ticket.userId));
        std::optional<std::string> indexEntry = co_await store_.read(indexEntryName(ticket.userId));
        std::optional<DocumentKey> text = storedKey(textEntry);
        std::optional<DocumentKey> index = storedKey(indexEntry);
        if (!text || !index) {
            co_return std::nullopt;
        }
        if (!stillCurrent(ticket)) {
            co_return false;
        }
        setKeys(*std::move(text), *std::move(index), ticket.userId);
        co_return true;
    } catch (...) {
        // A store that cannot be read only means the keys are fetched again.
    }
    co_return std::nullopt;
}

Task<bool> DocumentKeys::fetchTask(LoadTicket ticket) {
    try {
        const nlohmann::json answer = co_await backend_.getDocumentKeys();
        if (!answer.is_object()) {
            throw FormatException("the answer of getDocumentKeys is not a map");
        }
        std::optional<DocumentKey> text = issuedKey(answer, "textKey");
        std::optional<DocumentKey> index = issuedKey(answer, "indexKey");
        if (!text || !index) {
            logger_.warning(kWrongLengthWarning);
            co_return false;
        }
        if (!stillCurrent(ticket)) {
            co_return false;
        }
        setKeys(*text, *index, ticket.userId);
        // Not awaited: a slow or failing store must not hold back keys that are already here.
        try {
            store_.write(textEntryName(ticket.userId), text->base64ForStorage());
            store_.write(indexEntryName(ticket.userId), index->base64ForStorage());
        } catch (...) {
            // The next start fetches the keys again.
        }
        co_return true;
    } catch (const std::exception& error) {
        logger_.warning(kLoadFailedWarning, error);
    } catch (...) {
        logger_.warning(kLoadFailedWarning);
    }
    co_return false;
}

Task<void> DocumentKeys::deleteEntriesTask(std::string userId) {
    try {
        co_await store_.remove(textEntryName(userId));
    } catch (...) {
        // Ignored: the keys are gone from memory, and the index entry is still deleted.
    }
    try {
        co_await store_.remove(indexEntryName(userId));
    } catch (...) {
        // Ignored.
    }
}

bool DocumentKeys::stillCurrent(const LoadTicket& ticket) const {
    return ticket.forgetEpoch == forgetEpoch_ && newestLoadUser_ == ticket.userId;
}

void DocumentKeys::setKeys(DocumentKey text, DocumentKey index, const std::string& userId) {
    textKey_ = std::move(text);
    indexKey_ = std::move(index);
    userId_ = userId;
}

void DocumentKeys::clearMemory() {
    textKey_.reset();
    indexKey_.reset();
    userId_.reset();
    runningLoad_ = Future<void>();
    ++forgetEpoch_;
    newestLoadUser_.reset();
}

}  // namespace quorvel
