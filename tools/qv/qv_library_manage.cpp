#include "qv_library_manage.h"

#include <iostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/preferences/in_memory_preferences_store.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/document_lock_service.h"
#include "features/documents/data/public_document_share_service.h"
#include "features/documents/data/tag_suggestion_service.h"
#include "features/documents/data/trash_purge_outcome.h"
#include "features/documents/domain/document_rename_failure.h"
#include "qv_await.h"

namespace qv {

namespace {

using namespace quorvel;
using Args = std::vector<std::string>;

// Prints the failure of a repository result; the exit code.
template <class T>
int report(const documents::RepositoryResult<T>& result, const std::string& done) {
    if (!result.ok()) {
        std::cerr << result.failure() << "\n";
        return 1;
    }
    std::cout << done << "\n";
    return 0;
}

// Runs a lock change; its failure text is the one the app shows.
int lockChange(ManualScheduler& scheduler, Future<void> change, const std::string& done) {
    try {
        await(scheduler, std::move(change));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::cout << done << "\n";
    return 0;
}

}  // namespace

std::optional<int> runLibraryManageCommand(const LibrarySession& session, const Args& args) {
    auto& scheduler = session.scheduler;
    auto& repository = session.repository;
    const std::string& command = args.at(0);
    if (command == "trash" && args.size() == 2) {
        return report(await(scheduler, repository.deleteDocument(args[1])), "trashed");
    }
    if (command == "restore" && args.size() == 2) {
        return report(await(scheduler, repository.restoreDocument(args[1])), "restored");
    }
    if (command == "delete-forever" && args.size() == 2) {
        return report(await(scheduler, repository.permanentlyDeleteDocument(args[1])), "deleted");
    }
    if (command == "empty-trash" && args.size() == 1) {
        const documents::TrashPurgeOutcome outcome = await(scheduler, repository.emptyTrashWithOutcome());
        std::cout << nlohmann::json{{"deleted", outcome.deletedCount},
                                    {"notDeleted", outcome.notDeletedCount},
                                    {"failed", outcome.failedCount}}
                         .dump()
                  << "\n";
        if (outcome.error) {
            std::cerr << *outcome.error << "\n";
        }
        return outcome.error || outcome.failedCount > 0 ? 1 : 0;
    }
    if (command == "rename" && args.size() == 3) {
        const auto renamed = await(scheduler, repository.renameDocument(args[1], args[2]));
        if (!renamed.ok()) {
            const auto& failure = renamed.failure();
            std::cerr << failure.message.value_or(failure.toString()) << "\n";
            return 1;
        }
        std::cout << renamed.value() << "\n";
        return 0;
    }
    if (command == "move" && args.size() >= 3) {
        // "-" takes the documents out of every folder.
        const std::optional<std::string> folder = args[1] == "-" ? std::nullopt : std::optional(args[1]);
        const auto moved =
            await(scheduler, repository.bulkMoveToFolder(std::vector<std::string>(args.begin() + 2, args.end()), folder));
        return moved.ok() ? report(moved, std::to_string(moved.value()) + " moved") : report(moved, "");
    }
    if ((command == "checkout" || command == "checkin") && args.size() == 2) {
        documents::DocumentCheckoutService locks(scheduler, session.database, session.auth);
        return command == "checkout" ? lockChange(scheduler, locks.checkOut(args[1]), "checked out")
                                     : lockChange(scheduler, locks.checkIn(args[1]), "checked in");
    }
    if ((command == "share-link" || command == "share-open") && args.size() == 2) {
        documents::PublicDocumentShareService shares(scheduler, session.functions);
        try {
            if (command == "share-link") {
                std::cout << await(scheduler, shares.create(args[1])).url << "\n";
                return 0;
            }
            const documents::PublicDocumentShare share = await(scheduler, shares.resolve(args[1]));
            std::cout << nlohmann::json{{"title", share.title},
                                        {"pdfUrl", share.pdfUrl.value_or("")},
                                        {"downloadUrl", share.downloadUrl.value_or("")},
                                        {"fileName", share.fileName.value_or("")},
                                        {"pageCount", share.pageCount}}
                             .dump()
                      << "\n";
            return 0;
        } catch (const std::exception& error) {
            std::cerr << error.what() << "\n";
            return 1;
        }
    }
    if (command == "tags" && args.size() == 2) {
        const auto document = await(scheduler, repository.getDocument(args[1]));
        if (!document.ok()) {
            std::cerr << document.failure() << "\n";
            return 1;
        }
        InMemoryPreferencesStore preferences(scheduler);
        SystemLocalTimeZone zone;
        documents::TagSuggestionService tags(preferences, scheduler, session.clock, zone);
        const auto& found = document.value();
        const auto result = await(scheduler, tags.suggestTags(found.id, found.title, found.rawText, found.createdAt));
        for (const auto& suggestion : result.suggestions) {
            std::cout << suggestion.toJson().dump() << "\n";
        }
        return 0;
    }
    return std::nullopt;
}

}  // namespace qv
