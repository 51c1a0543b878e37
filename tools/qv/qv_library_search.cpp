#include "qv_library_search.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ai/scripted_ai_gateway.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/document_version.h"
#include "features/documents/data/document_version_history.h"
#include "features/documents/data/office_text_extractor.h"
#include "features/documents/domain/document_date_time.h"
#include "features/search/data/doc_embedding_service.h"
#include "features/search/data/gateway_semantic_query_model.h"
#include "features/search/data/hybrid_indexed_retrieval.h"
#include "features/search/data/hybrid_vector_retrieval.h"
#include "features/search/data/search_index_service.h"
#include "features/search/data/semantic_query_parser.h"
#include "features/search/data/semantic_search_controller.h"
#include "qv_await.h"

namespace qv {
namespace {

using namespace quorvel;
using Args = std::vector<std::string>;

// The debug lines of the search services, kept to explain a failure.
struct DebugLines {
    std::vector<std::string> lines;

    search::SearchDebugLog sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
    void print() const {
        for (const auto& line : lines) {
            std::cerr << line << "\n";
        }
    }
};

search::SearchIndexService indexService(const LibrarySession& session, DebugLines& debug) {
    return search::SearchIndexService(
        search::SearchIndexServices{session.scheduler, session.database, session.auth, session.keys, debug.sink()});
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// save-version ID FILE [--note TEXT]: the file as the document's next version, with its text
// (when the library can read it) sealed into the record and indexed for search, as the editor
// saves.
int saveVersion(const LibrarySession& session, const std::string& documentId, const std::filesystem::path& file,
                std::string note) {
    const auto bytes = readBytes(file);
    if (!bytes) {
        std::cerr << documents::DocumentRepository::kFileNotFound << "\n";
        return 1;
    }
    const auto current = await(session.scheduler, session.repository.getDocument(documentId));
    if (!current.ok()) {
        std::cerr << current.failure() << "\n";
        return 1;
    }

    DebugLines debug;
    search::SearchIndexService index = indexService(session, debug);
    documents::DocumentRepository::VersionServices services;
    services.indexForSearch = [&index](documents::Document document) {
        return index.indexDocument(std::move(document));
    };
    session.repository.setVersionServices(std::move(services));

    documents::DocumentRepository::VersionSaveOptions options;
    options.plainText = documents::OfficeTextExtractor::extractFromFile(file.string());
    try {
        const auto saved = await(session.scheduler,
                                 session.repository.saveDocumentVersion(*bytes, std::move(note), documentId,
                                                                        current.value().version,
                                                                        file.filename().string(), std::move(options)));
        if (!saved.ok()) {
            std::cerr << saved.failure() << "\n";
            return 1;
        }
        const documents::Document& document = saved.value();
        std::cout << nlohmann::json{{"id", document.id},
                                    {"title", document.title},
                                    {"version", document.version},
                                    {"fileSize", document.fileSize ? nlohmann::json(*document.fileSize) : nullptr},
                                    {"hasText", document.rawText.has_value()}}
                         .dump()
                  << "\n";
    } catch (const documents::DocumentVersionConflict& conflict) {
        std::cerr << conflict.what() << "\n";
        return 1;
    }
    debug.print();
    return 0;
}

int listVersions(const LibrarySession& session, const std::string& documentId) {
    const auto versions = await(session.scheduler, session.repository.versionHistory().getVersions(documentId));
    for (const auto& version : versions) {
        nlohmann::json line{{"version", version.versionNumber},
                            {"savedAt", documents::formatDocumentDateTime(version.savedAt)},
                            {"savedBy", version.savedBy}};
        if (version.savedByName) {
            line["savedByName"] = *version.savedByName;
        }
        if (version.changeDescription) {
            line["change"] = *version.changeDescription;
        }
        if (version.fileSize) {
            line["fileSize"] = *version.fileSize;
        }
        if (version.label) {
            line["label"] = *version.label;
        }
        std::cout << line.dump() << "\n";
    }
    return 0;
}

// The signed-in user's documents, every page.
std::optional<std::vector<documents::Document>> userDocuments(const LibrarySession& session) {
    std::vector<documents::Document> all;
    std::optional<documents::DocumentPageCursor> cursor;
    do {
        const auto page = await(session.scheduler, session.repository.getDocumentsPage(cursor));
        if (!page.ok()) {
            std::cerr << page.failure() << "\n";
            return std::nullopt;
        }
        all.insert(all.end(), page.value().documents.begin(), page.value().documents.end());
        cursor = page.value().nextCursor;
    } while (cursor);
    return all;
}

// The local scripted AI gateway; its script is the file QUORVEL_AI_GATEWAY_SCRIPT names, if any.
ai::ScriptedAiGateway scriptedGateway(ManualScheduler& scheduler) {
    const char* script = std::getenv(std::string(ai::ScriptedAiGateway::kScriptPathSetting).c_str());
    return ai::ScriptedAiGateway::fromScriptFile(scheduler, script == nullptr ? "" : script);
}

std::shared_ptr<search::GatewayDocEmbeddingService> embeddingService(const LibrarySession& session,
                                                                     ai::StudioAiGateway& gateway) {
    return std::make_shared<search::GatewayDocEmbeddingService>(
        search::DocEmbeddingServices{session.scheduler, session.database, session.auth, gateway, session.sealer});
}

// search TEXT: the library search box's search: the query read by the rules and, where they find
// no filter, by the gateway's model; keyword-index and embedding scores.
int searchLibrary(const LibrarySession& session, const std::string& text) {
    auto documents = userDocuments(session);
    if (!documents) {
        return 1;
    }
    const SystemLocalTimeZone zone;
    auto gateway = scriptedGateway(session.scheduler);
    search::SemanticQueryParserOptions parserOptions;
    parserOptions.cloudModel = search::GatewaySemanticQueryModel::create(gateway);
    const search::SemanticQueryParser parser(session.scheduler, session.clock, zone, std::move(parserOptions));
    const search::IndexedSearchRetrieval retrieval(session.scheduler, session.database, session.auth, session.keys);
    const search::VectorSearchRetrieval vectors(session.scheduler, embeddingService(session, gateway));
    DebugLines debug;

    search::SemanticSearchServices services{session.scheduler, session.clock, zone};
    services.parse = [&parser](std::string query) { return parser.parse(query); };
    services.vectorScores = [&vectors](const search::ParsedQuery& query) { return vectors.scoreDocuments(query); };
    services.userDocuments = [&session, &documents] { return makeReadyFuture(session.scheduler, *documents); };
    services.signedInUserId = [&session]() -> std::optional<std::string> {
        const auto user = session.auth.currentUser();
        return user ? std::optional(user->uid) : std::nullopt;
    };
    services.keywordIndexScores = [&retrieval](const search::ParsedQuery& query) {
        return retrieval.scoreDocuments(query);
    };
    services.debugLog = debug.sink();
    search::SemanticSearchController controller(std::move(services));
    await(session.scheduler, controller.search(text));

    const search::SemanticSearchState& state = controller.state();
    if (state.isOffline || (!state.query && !debug.lines.empty())) {
        debug.print();
        return 1;
    }
    for (const auto& hit : state.results) {
        nlohmann::json line{{"id", hit.document.id}, {"title", hit.document.title}, {"score", hit.score}};
        if (!hit.citations.empty()) {
            nlohmann::json citations = nlohmann::json::array();
            for (const auto& citation : hit.citations) {
                citations.push_back(citation.label());
            }
            line["citations"] = std::move(citations);
        }
        std::cout << line.dump() << "\n";
    }
    return 0;
}

// index ID: writes the document's keyword index entry now (as a save does).
int indexDocument(const LibrarySession& session, const std::string& documentId) {
    const auto document = await(session.scheduler, session.repository.getDocument(documentId));
    if (!document.ok()) {
        std::cerr << document.failure() << "\n";
        return 1;
    }
    DebugLines debug;
    search::SearchIndexService index = indexService(session, debug);
    await(session.scheduler, index.indexDocument(document.value()));
    // The document's embeddings too, through the local gateway.
    auto gateway = scriptedGateway(session.scheduler);
    const std::int64_t chunks = await(session.scheduler, embeddingService(session, gateway)->indexDocument(document.value()));
    if (!debug.lines.empty()) {
        debug.print();
    }
    // The service never fails; its failure shows only as a debug line.
    for (const auto& line : debug.lines) {
        if (line.find("Index failed") != std::string::npos) {
            return 1;
        }
    }
    std::cout << nlohmann::json{{"id", documentId}, {"indexed", true}, {"chunks", chunks}}.dump() << "\n";
    return 0;
}

}  // namespace

std::optional<int> runLibrarySearchCommand(const LibrarySession& session, const Args& args) {
    const std::string& command = args.at(0);
    if (command == "save-version" && args.size() == 3) {
        return saveVersion(session, args[1], args[2], std::string(documents::DocumentRepository::kEditedChange));
    }
    if (command == "save-version" && args.size() == 5 && args[3] == "--note") {
        return saveVersion(session, args[1], args[2], args[4]);
    }
    if (command == "versions" && args.size() == 2) {
        return listVersions(session, args[1]);
    }
    if (command == "search" && args.size() == 2) {
        return searchLibrary(session, args[1]);
    }
    if (command == "index" && args.size() == 2) {
        return indexDocument(session, args[1]);
    }
    return std::nullopt;
}

}  // namespace qv
