#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/domain/document.h"
#include "features/search/data/hybrid_search_ranker.h"
#include "features/search/data/parsed_query.h"
#include "features/search/data/search_citation.h"
#include "features/search/data/search_index_service.h"
#include "features/search/data/search_scoring_service.h"

namespace quorvel::search {

// What the library search box shows. Immutable.
struct SemanticSearchState {
    std::optional<ParsedQuery> query{};  // of the last completed search
    std::vector<ScoredDocument> results{};  // best first
    bool isLoading = false;
    bool isOffline = false;  // the last search failed for lack of network

    // No query, no results, not loading, online: before any search and after clear().
    static const SemanticSearchState& initial();

    friend bool operator==(const SemanticSearchState&, const SemanticSearchState&) = default;
};

// True when the failure means the network or the cloud backend cannot be reached: a socket error,
// a time-out, or a backend failure coded "unavailable", "deadline-exceeded" or
// "network-request-failed".
bool isOfflineSearchFailure(const std::exception_ptr& error);

// What a SemanticSearchController reads at the start of each search. Functions left empty give
// nothing (no documents, nobody signed in, no scores, online).
struct SemanticSearchServices {
    // Borrowed; must outlive the controller and its searches.
    Scheduler& scheduler;
    const WallClock& clock;
    const LocalTimeZone& zone;
    // Reads the text into a query (the parser trims); never fails.
    std::function<Future<ParsedQuery>(std::string text)> parse{};
    // The current value of the user's document list; may take long, or fail.
    std::function<Future<std::vector<documents::Document>>()> userDocuments{};
    // The signed-in user's id; none while nobody is signed in.
    std::function<std::optional<std::string>()> signedInUserId{};
    // Keyword-index scores (IndexedSearchRetrieval); database failures fail the future.
    std::function<Future<DocumentScores>(const ParsedQuery&)> keywordIndexScores{};
    // Embedding similarities (VectorSearchRetrieval); never fails.
    std::function<Future<DocumentScores>(const ParsedQuery&)> vectorScores{};
    // Whether the app knows it is offline now.
    std::function<bool()> isOffline{};
    // Empty: defaultSearchDebugLog().
    SearchDebugLog debugLog{};
};

// The state holder behind the library search box: parses the text, waits for the user's
// documents, keeps those the user may see, gathers keyword-index and embedding scores, ranks them
// and publishes the hits. Searches are neither cancelled nor serialised: the last to finish wins.
// Must outlive its searches.
class SemanticSearchController {
public:
    // The longest wait for the user's document list.
    static constexpr std::chrono::seconds kDocumentsTimeout{30};

    explicit SemanticSearchController(SemanticSearchServices services);

    const SemanticSearchState& state() const { return state_; }
    // Called with each new state (not for a state equal to the current one).
    void setListener(std::function<void(const SemanticSearchState&)> listener) { listener_ = std::move(listener); }

    // Never fails: the state tells what happened.
    Future<void> search(std::string text);
    void clear() { setState(SemanticSearchState::initial()); }

    // With nobody signed in every document; else the user's own, shared ones and those with
    // share ids.
    static std::vector<documents::Document> visibleDocuments(std::vector<documents::Document> documents,
                                                             const std::optional<std::string>& userId);

private:
    Task<void> searchTask(std::string text);
    void setState(SemanticSearchState next);

    SemanticSearchServices services_;
    SemanticSearchState state_{};
    std::function<void(const SemanticSearchState&)> listener_{};
};

}  // namespace quorvel::search
