#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/cloud_value.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/document_keys/document_keys.h"
#include "features/documents/domain/document.h"

namespace quorvel::search {

// Where the search components' diagnostic lines go (each begins with its bracketed tag).
using SearchDebugLog = std::function<void(std::string_view line)>;

// The debug builds' console (standard error); nothing in release builds.
SearchDebugLog defaultSearchDebugLog();

// What a SearchIndexService works with; all borrowed, outliving the service and its futures.
struct SearchIndexServices {
    Scheduler& scheduler;
    cloud::DocumentDatabase& database;
    cloud::AuthPort& auth;
    // The signed-in user's keys: their index key blinds the stored words.
    const DocumentKeys& keys;
    // Empty: defaultSearchDebugLog().
    SearchDebugLog debugLog{};
};

// The signed-in user's keyword index: one entry per library document in
// "users/<uid>/search_index/<document id>", holding the document's words as index tokens (blind
// tokens once the index key is loaded, so the stored index never shows a plain word). With nobody
// signed in every operation does nothing and queries find nothing. Holds no state of its own.
class SearchIndexService {
public:
    static constexpr std::string_view kUsersCollection = "users";
    static constexpr std::string_view kIndexCollection = "search_index";
    // The most entries one keyword query reads; further words are tested on the device.
    static constexpr std::int64_t kMaxQueryEntries = 200;
    static constexpr std::int64_t kBlindIndexVersion = 2;
    static constexpr std::int64_t kPlainIndexVersion = 1;

    explicit SearchIndexService(SearchIndexServices services);

    // Writes or refreshes the document's entry (merged into what the entry holds). A document
    // with words while the index key is not loaded is refused (DocumentKeysUnavailable): never
    // indexed in plain text. Never fails: failures go to the debug log as
    // "[SearchIndex] Index failed for <id>: <error>".
    Future<void> indexDocument(documents::Document document);

    // Deletes the document's entry. Never fails: "[SearchIndex] Delete failed for <id>: <error>".
    Future<void> removeDocument(std::string documentId);

    // The ids of the documents whose entries hold every word. Only the first word's token is asked
    // of the database (at most 200 entries, in its order); the others are tested on what came back.
    // Empty when nobody is signed in, no word is given or the first word is blank. Database errors
    // fail the future.
    Future<std::vector<std::string>> queryByKeywords(std::vector<std::string> words);

    // The entry written for the document (fields of the index; "indexedAt" the server's time).
    // Throws DocumentKeysUnavailable for a document with words while `indexKey` is null.
    static cloud::CloudMap buildEntry(const documents::Document& document, const DocumentKey* indexKey);

    // "users/<uid>/search_index".
    static cloud::CollectionReference indexCollection(std::string_view userId);

private:
    Task<void> indexTask(documents::Document document);
    Task<void> removeTask(std::string documentId);
    Task<std::vector<std::string>> queryTask(std::vector<std::string> words);

    std::optional<std::string> currentUserId() const;
    // The index key when it is loaded for `userId`.
    std::optional<DocumentKey> indexKeyFor(const std::string& userId) const;
    void debug(const std::string& line) const;

    SearchIndexServices services_;
};

}  // namespace quorvel::search
