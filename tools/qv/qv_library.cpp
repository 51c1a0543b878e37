#include "qv_library.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "cloud/backend_failure.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/async/manual_scheduler.h"
#include "qv_await.h"
#include "qv_library_manage.h"
#include "qv_library_search.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/document_keys/callable_document_keys.h"
#include "core/document_keys/document_keys.h"
#include "core/policy/enterprise_policy_service.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "features/documents/data/document_access_audit_service.h"
#include "features/documents/data/document_collaborator_access.h"
#include "features/documents/data/document_keys_sealer.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/folder_repository.h"
#include "features/documents/data/local_document_sync.h"
#include "features/documents/data/offline_document_cache.h"
#include "features/documents/data/office_text_extractor.h"
#include "features/search/data/semantic_query_parser.h"
#include "core/telemetry/local_date_time.h"
#include "secure_store/in_memory_secure_store.h"

namespace {

using namespace quorvel;
using Args = std::vector<std::string>;
using qv::await;
using qv::kTick;

// qv's session, shared with qv cloud.
constexpr const char* kClientName = "qv";
constexpr int kAuditLimit = 100;

nlohmann::json summary(const documents::Document& document) {
    return {{"id", document.id},
            {"title", document.title},
            {"type", documents::documentTypeName(document.type)},
            {"status", documents::documentStatusName(document.status)}};
}

int run(const std::filesystem::path& data, const std::string& email, const Args& args) {
    ManualScheduler scheduler;
    SystemWallClock clock;
    cloud_local::LocalCloudServer server(cloud_local::DataFolder(data), scheduler, clock);
    auto client = server.connect(kClientName);
    auto& auth = client->auth();
    const auto user = auth.currentUser();
    if (!user || user->email != email) {
        std::string password;
        std::getline(std::cin, password);
        await(scheduler, auth.signInWithEmail(email, password));
    }

    // The library's services as the app assembles them, over qv's session. The backend is on this
    // machine, so the connection always counts as wired; nothing here outlives the command.
    InMemoryPreferencesStore preferences(scheduler);
    FakeConnectivityPlugin connectivity(scheduler);
    connectivity.answerChecksWith({ConnectionKind::ethernet});
    secure_store::InMemorySecureStore secrets(scheduler);
    CallableDocumentKeys keysFunction(client->functions());
    DocumentKeys keys(scheduler, secrets, keysFunction);
    await(scheduler, keys.ensureReady(auth.currentUser()->uid));
    const documents::DocumentKeysSealer sealer(keys);
    documents::OfflineDocumentCacheServices cacheServices;
    cacheServices.sealer = &sealer;
    documents::OfflineDocumentCache cache(scheduler, preferences, data / "qv_documents", cacheServices);
    documents::DocumentAccessAuditService audit(scheduler, auth, client->database(), preferences);
    documents::DocumentCollaboratorAccess collaborators(scheduler, auth, client->database());
    documents::DocumentRepository repository(documents::DocumentRepositoryServices{
        scheduler, clock, client->database(), auth, sealer, cache, connectivity, audit, collaborators,
        AppLogger::shared(), &client->storage(), &client->functions()});

    // The organisation's policy decides whether anything may go to the cloud, as in the app.
    await(scheduler, policy::EnterprisePolicyService::shared(scheduler).load());

    const qv::LibrarySession session{scheduler, clock, client->database(), auth, keys, repository,
                                     client->functions(), sealer};
    if (const auto handled = qv::runLibrarySearchCommand(session, args)) {
        return *handled;
    }
    if (const auto handled = qv::runLibraryManageCommand(session, args)) {
        return *handled;
    }

    const std::string& command = args.at(0);
    if (command == "list" && args.size() == 1) {
        std::optional<documents::DocumentPageCursor> cursor;
        do {
            const auto page = await(scheduler, repository.getDocumentsPage(cursor));
            if (!page.ok()) {
                std::cerr << page.failure() << "\n";
                return 1;
            }
            for (const auto& document : page.value().documents) {
                std::cout << summary(document).dump() << "\n";
            }
            cursor = page.value().nextCursor;
        } while (cursor);
    } else if (command == "get" && args.size() == 2) {
        const auto document = await(scheduler, repository.getDocument(args[1]));
        if (!document.ok()) {
            std::cerr << document.failure() << "\n";
            return 1;
        }
        std::cout << document.value().toJson().dump(2) << "\n";
    } else if (command == "create" && args.size() == 3) {
        // A local-first document of the file, as the app creates one from a file on this device.
        documents::DocumentRepository::CreateDocumentOptions options;
        options.pdfPath = std::filesystem::absolute(args[2]).string();
        const auto created =
            await(scheduler, repository.createDocument(args[1], documents::DocumentType::other, options));
        if (!created.ok()) {
            std::cerr << created.failure() << "\n";
            return 1;
        }
        std::cout << summary(created.value()).dump() << "\n";
    } else if (command == "sync" && args.size() == 2) {
        const auto outcome = await(scheduler, repository.syncLocalDocument(args[1]));
        std::cout << documents::localDocumentSyncName(outcome) << "\n";
        return outcome == documents::LocalDocumentSync::synced ? 0 : 1;
    } else if (command == "folders" && args.size() == 1) {
        documents::FolderRepository folders(client->database(), auth, scheduler, clock);
        std::optional<std::vector<documents::Folder>> first;
        const Subscription listening =
            folders.watchFolders().listen([&first](const std::vector<documents::Folder>& list) {
                if (!first) {
                    first = list;
                }
            });
        while (!first) {
            std::this_thread::sleep_for(kTick);
            scheduler.advance(kTick);
        }
        for (const auto& folder : *first) {
            std::cout << nlohmann::json{{"id", folder.id}, {"name", folder.name}}.dump() << "\n";
        }
    } else if (command == "audit" && args.size() <= 2) {
        const std::optional<std::string> documentId = args.size() == 2 ? std::optional(args[1]) : std::nullopt;
        const auto events = await(scheduler, audit.listEvents(documentId, kAuditLimit));
        std::cout << documents::DocumentAccessAuditService::exportCsv(events);
    } else {
        std::cerr << "qv library: unknown command\n";
        return 2;
    }
    return 0;
}

// Commands that need no backend: text FILE, parse-query TEXT.
int offlineCommand(const Args& args) {
    if (args[1] == "text" && args.size() == 3) {
        const auto text = documents::OfficeTextExtractor::extractFromFile(args[2]);
        if (!text) {
            std::cerr << documents::OfficeTextExtractor::lastError().value_or("no text") << "\n";
            return 1;
        }
        std::cout << *text << "\n";
        return 0;
    }
    if (args[1] == "parse-query" && args.size() == 3) {
        ManualScheduler scheduler;
        SystemWallClock clock;
        SystemLocalTimeZone zone;
        const search::SemanticQueryParser parser(scheduler, clock, zone);
        std::cout << parser.parseLocally(args[2]).toJson().dump(2) << "\n";
        return 0;
    }
    std::cerr << "usage: qv library text FILE | parse-query TEXT\n";
    return 2;
}

}  // namespace

int qvLibrary(const std::vector<std::string>& args) {
    if (args.size() >= 2 && (args[1] == "text" || args[1] == "parse-query")) {
        return offlineCommand(args);
    }
    if (args.size() < 6 || args[1] != "--data" || args[3] != "--user") {
        std::cerr << "usage: qv library --data DIR --user EMAIL list|get ID|create TITLE FILE|sync ID|folders|audit [ID]\n"
                     "         |save-version ID FILE [--note TEXT]|versions ID|search TEXT|index ID\n"
                     "         |trash ID|restore ID|delete-forever ID|empty-trash|rename ID TITLE|move FOLDER|- ID...\n"
                     "         |checkout ID|checkin ID|share-link ID|share-open SHARE_ID|tags ID\n"
                     "       qv library text FILE | parse-query TEXT\n";
        return 2;
    }
    try {
        return run(args[2], args[4], Args(args.begin() + 5, args.end()));
    } catch (const quorvel::cloud::BackendFailure& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "qv library: " << error.what() << "\n";
        return 1;
    }
}
