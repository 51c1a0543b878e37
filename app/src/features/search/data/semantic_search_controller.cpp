#include "features/search/data/semantic_search_controller.h"

#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud/net_errors.h"
#include "core/async/async_errors.h"
#include "features/search/data/keyword_tokens.h"
#include "shared/errors/error_text.h"

namespace quorvel::search {
namespace {

template <class T>
Future<T> readyValue(Scheduler& scheduler, T value) {
    return makeReadyFuture(scheduler, std::move(value));
}

}  // namespace

const SemanticSearchState& SemanticSearchState::initial() {
    static const SemanticSearchState state{};
    return state;
}

bool isOfflineSearchFailure(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const net::SocketException&) {
        return true;
    } catch (const TimeoutException&) {
        return true;
    } catch (const cloud::BackendFailure& failure) {
        const std::string& code = failure.code();
        return code == cloud::codes::kUnavailable || code == cloud::codes::kDeadlineExceeded ||
               code == cloud::codes::kNetworkRequestFailed;
    } catch (...) {
        return false;
    }
}

SemanticSearchController::SemanticSearchController(SemanticSearchServices services) : services_(std::move(services)) {
    if (!services_.debugLog) {
        services_.debugLog = defaultSearchDebugLog();
    }
}

Future<void> SemanticSearchController::search(std::string text) { return searchTask(std::move(text)).start(services_.scheduler); }

std::vector<documents::Document> SemanticSearchController::visibleDocuments(std::vector<documents::Document> documents,
                                                                            const std::optional<std::string>& userId) {
    if (!userId) {
        return documents;
    }
    std::vector<documents::Document> visible;
    for (documents::Document& document : documents) {
        if (document.userId == *userId || document.isShared || !document.shareIds.empty()) {
            visible.push_back(std::move(document));
        }
    }
    return visible;
}

Task<void> SemanticSearchController::searchTask(std::string text) {
    if (KeywordTokens::isBlank(text)) {
        setState(SemanticSearchState::initial());
        co_return;
    }
    SemanticSearchState loading = state_;
    loading.isLoading = true;
    setState(std::move(loading));

    // The providers are read once, at the start of the search.
    SemanticSearchServices services = services_;
    Scheduler& scheduler = services.scheduler;
    std::exception_ptr failure;
    try {
        const SearchScoringService scorer(services.clock, services.zone);
        const HybridSearchRanker ranker(scorer);

        Future<ParsedQuery> parsing =
            services.parse ? services.parse(text) : readyValue(scheduler, ParsedQuery(ParsedQuery::Fields{text}));
        const ParsedQuery query = co_await parsing;

        Future<std::vector<documents::Document>> listed =
            (services.userDocuments ? services.userDocuments()
                                    : readyValue(scheduler, std::vector<documents::Document>{}))
                .timeoutOrFail(kDocumentsTimeout);
        std::vector<documents::Document> all = co_await listed;
        const std::optional<std::string> userId =
            services.signedInUserId ? services.signedInUserId() : std::optional<std::string>();
        const std::vector<documents::Document> candidates = visibleDocuments(std::move(all), userId);

        Future<DocumentScores> indexing = services.keywordIndexScores ? services.keywordIndexScores(query)
                                                                      : readyValue(scheduler, DocumentScores{});
        const DocumentScores indexScores = co_await indexing;
        Future<DocumentScores> embedding =
            services.vectorScores ? services.vectorScores(query) : readyValue(scheduler, DocumentScores{});
        const DocumentScores vectorScores = co_await embedding;

        std::vector<ScoredDocument> ranked = ranker.rankDocuments(candidates, query, indexScores, vectorScores);
        setState(SemanticSearchState{query, std::move(ranked), false, false});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    const bool offline = (services.isOffline && services.isOffline()) || isOfflineSearchFailure(failure);
    if (offline) {
        services.debugLog("[SemanticSearch] Offline: " + errorTextOf(failure));
        setState(SemanticSearchState{std::nullopt, {}, false, true});
    } else {
        services.debugLog("[SemanticSearch] Search failed: " + errorTextOf(failure));
        setState(SemanticSearchState::initial());
    }
}

void SemanticSearchController::setState(SemanticSearchState next) {
    if (next == state_) {
        return;
    }
    state_ = std::move(next);
    if (listener_) {
        const auto listener = listener_;
        listener(state_);
    }
}

}  // namespace quorvel::search
