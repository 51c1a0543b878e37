#include "features/search/data/saved_search_query.h"

#include <gtest/gtest.h>

namespace quorvel::search {
namespace {

using documents::DocumentStatus;
using documents::DocumentType;

TEST(SavedSearchQueryTest, WritesEveryKeyInOrderAndReadsItBack) {
    DocumentSearchQuery query;
    query.rawQuery = "invoices from acme";
    query.mode = DocumentSearchMode::naturalLanguage;
    query.sort = DocumentSearchSort::amountHighToLow;
    query.createdAt = *documents::parseDocumentDateTime("2026-03-05T14:07:09.120Z");
    query.filters.folderId = "f1";
    query.filters.types = {DocumentType::invoice, DocumentType::receipt};
    query.filters.tags = {"Work"};
    query.filters.statuses = {DocumentStatus::localOnly};
    query.filters.amountMin = 12.5;
    query.filters.dueTo = *documents::parseDocumentDateTime("2026-04-01T00:00:00.000Z");

    const nlohmann::ordered_json json = query.toJson();
    EXPECT_EQ(json.dump(),
              R"({"rawQuery":"invoices from acme","mode":"naturalLanguage","filters":{"ownerId":null,)"
              R"("folderId":"f1","types":["invoice","receipt"],"tags":["Work"],"statuses":["localOnly"],)"
              R"("createdFrom":null,"createdTo":null,"amountMin":12.5,"amountMax":null,"signerId":null,)"
              R"("customerId":null,"dueFrom":null,"dueTo":"2026-04-01T00:00:00.000Z"},"sort":"amountHighToLow",)"
              R"("createdAt":"2026-03-05T14:07:09.120Z"})");
    EXPECT_EQ(DocumentSearchQuery::fromJson(nlohmann::json::parse(json.dump())), query);
    EXPECT_EQ(DocumentSearchFilters::fromJson(nlohmann::json::parse(DocumentSearchFilters::empty().toJson().dump())),
              DocumentSearchFilters::empty());
}

TEST(SavedSearchQueryTest, ReadsLeniently) {
    const DocumentSearchQuery query = DocumentSearchQuery::fromJson(nlohmann::json::parse(R"({
        "rawQuery": "tax", "createdAt": "not a date",
        "filters": {"ownerId": "  ", "signerId": " s1 ", "types": ["invoice", "nonsense", 3, "id"],
                    "statuses": "pending", "tags": ["a", " ", 7, "b"], "amountMin": "12.5", "amountMax": "lots",
                    "createdFrom": 5, "dueFrom": "2026-01-02"}})"));
    EXPECT_EQ(query.rawQuery, "tax");
    EXPECT_EQ(query.mode, DocumentSearchMode::hybrid);
    EXPECT_EQ(query.sort, DocumentSearchSort::relevance);
    EXPECT_FALSE(query.createdAt);
    const DocumentSearchFilters& filters = query.filters;
    EXPECT_FALSE(filters.ownerId);
    EXPECT_EQ(filters.signerId, " s1 ");
    EXPECT_EQ(filters.types, (std::vector<DocumentType>{DocumentType::invoice, DocumentType::id}));
    EXPECT_TRUE(filters.statuses.empty());
    EXPECT_EQ(filters.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(filters.amountMin, 12.5);
    EXPECT_FALSE(filters.amountMax);
    EXPECT_FALSE(filters.createdFrom);
    EXPECT_TRUE(filters.dueFrom);

    const DocumentSearchQuery bad = DocumentSearchQuery::fromJson(
        nlohmann::json::parse(R"({"mode": "fuzzy", "sort": 3, "filters": [1]})"));
    EXPECT_EQ(bad, DocumentSearchQuery{});
    EXPECT_EQ(DocumentSearchQuery::fromJson(nlohmann::json(42)), DocumentSearchQuery{});
}

}  // namespace
}  // namespace quorvel::search
