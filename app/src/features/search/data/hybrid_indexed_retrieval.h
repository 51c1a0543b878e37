#pragma once

#include <cstdint>

#include "cloud/auth_port.h"
#include "cloud/document_database.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/document_keys/document_keys.h"
#include "features/search/data/hybrid_search_ranker.h"
#include "features/search/data/parsed_query.h"

namespace quorvel::search {

// The keyword-index score of the signed-in user's documents for a query: the share of the query's
// words each index entry holds. Everything is borrowed and must outlive the retrieval and its
// futures. Keeps no state between calls.
class IndexedSearchRetrieval {
public:
    // The most index entries one query reads.
    static constexpr std::int64_t kMaxEntries = 100;

    IndexedSearchRetrieval(Scheduler& scheduler, cloud::DocumentDatabase& database, cloud::AuthPort& auth,
                           const DocumentKeys& keys)
        : scheduler_(scheduler), database_(database), auth_(auth), keys_(keys) {}

    // Scores by document id; empty with nobody signed in or no keywords. Database errors fail the
    // future.
    Future<DocumentScores> scoreDocuments(ParsedQuery query) const;

private:
    Task<DocumentScores> scoreTask(ParsedQuery query) const;

    Scheduler& scheduler_;
    cloud::DocumentDatabase& database_;
    cloud::AuthPort& auth_;
    const DocumentKeys& keys_;
};

}  // namespace quorvel::search
