#pragma once

#include <vector>

#include "cloud/cloud_query.h"
#include "cloud/cloud_snapshot.h"
#include "cloud/field_path.h"

namespace quorvel::cloud_local {

// The order of a query's results as the hosted service sorts them: the orderBy fields, then the
// inequality fields not ordered yet (by field path), then the document path, the added ones in
// the direction of the last orderBy (ascending without one).
class QueryOrdering {
public:
    explicit QueryOrdering(const cloud::CloudQuery& query);

    // Whether `a` sorts before `b`; a document lacking an order field sorts first (the query
    // excludes such documents, so this only keeps the order strict).
    bool before(const cloud::CloudDocumentSnapshot& a, const cloud::CloudDocumentSnapshot& b) const;

    const std::vector<cloud::QueryOrder>& orders() const { return orders_; }

private:
    std::vector<cloud::QueryOrder> orders_;
};

// Every document of a first result as added, at its position.
std::vector<cloud::DocumentChange> initialChanges(const std::vector<cloud::CloudDocumentSnapshot>& documents);

// The changes from `previous` to `current` (both results of `query`, in its order) as the hosted
// client lists them: removals, then additions, then modifications (documents whose data
// differs), each group in query order. Each index counts as if the changes listed before it were
// already applied: oldIndex in the result with the earlier changes applied, newIndex after
// applying this one too, so that a client replaying the changes in turn rebuilds `current`. With
// one change these are plain positions in the previous and the new result. Every change's
// document carries `metadata`.
std::vector<cloud::DocumentChange> queryChanges(const cloud::CloudQuery& query,
                                                const std::vector<cloud::CloudDocumentSnapshot>& previous,
                                                const std::vector<cloud::CloudDocumentSnapshot>& current,
                                                const cloud::SnapshotMetadata& metadata);

}  // namespace quorvel::cloud_local
