#include "features/documents/data/document_memory_graph_extraction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/logging/fake_wall_clock.h"

namespace quorvel::documents {
namespace {

const WallClock::TimePoint kNow{std::chrono::seconds(1'800'000'000)};

struct Found {
    std::string id;
    DocumentMemoryEntityType type;
    std::string label;
    std::optional<std::string> normalizedValue;

    friend bool operator==(const Found&, const Found&) = default;
};

void PrintTo(const Found& found, std::ostream* out) {
    *out << found.id << " " << documentMemoryEntityTypeName(found.type) << " '" << found.label << "' "
         << found.normalizedValue.value_or("-");
}

class DocumentMemoryGraphExtractionTest : public ::testing::Test {
protected:
    std::vector<Found> entitiesOf(const Document& document) const {
        std::vector<Found> found;
        for (const auto& entity : service.extract(document).entities) {
            found.push_back(Found{entity.id, entity.type, entity.label, entity.normalizedValue});
        }
        return found;
    }

    static Document withText(const std::string& rawText) {
        Document document;
        document.id = "d1";
        document.rawText = rawText;
        return document;
    }

    FakeWallClock clock{kNow};
    DocumentMemoryGraphExtractionService service{clock};
};

using Type = DocumentMemoryEntityType;

// Offsets count from the joined text: an empty title and its line break come first, so the raw
// text starts at offset 1.
TEST_F(DocumentMemoryGraphExtractionTest, FindsEntitiesInTheRawText) {
    struct Row {
        const char* name;
        const char* text;
        std::vector<Found> expected;
    };
    const std::vector<Row> rows = {
        {"company on its own line", "Acme Holdings Inc", {{"d1-company-1", Type::company, "Acme Holdings Inc", {}}}},
        {"lower-case company", "acme holdings inc", {}},
        {"company match takes in the words before it",
         "Invoice from Acme Holdings Inc",
         {{"d1-company-1", Type::company, "Invoice from Acme Holdings Inc", {}}}},
        {"dollar amount", "$1,250.00", {{"d1-amount-1", Type::amount, "$1,250.00", "1250.00"}}},
        {"currency code amount", "1,250.00 USD", {{"d1-amount-1", Type::amount, "1,250.00 USD", "1250.00"}}},
        {"currency code is case-sensitive", "1250 usd", {}},
        {"long number is cut after three digits", "$12345", {{"d1-amount-1", Type::amount, "$123", "123"}}},
        {"euro sign counts as one unit", "€ 5 and £7.50",
         {{"d1-amount-1", Type::amount, "€ 5", "5"}, {"d1-amount-9", Type::amount, "£7.50", "7.50"}}},
        {"dates in three forms", "on 3/14/2025, 2025-03-14 or march 14, 2025",
         {{"d1-date-4", Type::date, "3/14/2025", {}},
          {"d1-date-15", Type::date, "2025-03-14", {}},
          {"d1-date-29", Type::date, "march 14, 2025", {}}}},
        {"renewal in any case", "This AUTO-RENEW plan", {{"d1-renewal", Type::renewalTerm, "Renewal term detected", {}}}},
        {"renews alone is no renewal", "It renews yearly", {}},
        {"signature in any case", "E-SIGN here", {{"d1-signature", Type::signature, "Signature required", {}}}},
        {"please sign", "please   sign below", {{"d1-signature", Type::signature, "Signature required", {}}}},
        {"entity order is fixed",
         "Please sign: renewal of $5 on 2025-01-02 with Foo Bar LLC",
         {{"d1-company-47", Type::company, "Foo Bar LLC", {}},
          {"d1-amount-25", Type::amount, "$5", "5"},
          {"d1-date-31", Type::date, "2025-01-02", {}},
          {"d1-renewal", Type::renewalTerm, "Renewal term detected", {}},
          {"d1-signature", Type::signature, "Signature required", {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(entitiesOf(withText(row.text)), row.expected);
    }
}

TEST_F(DocumentMemoryGraphExtractionTest, OffsetsCountUtf16UnitsOfTitleTextSummaryAndTags) {
    Document document;
    document.id = "d7";
    document.title = "Ünïcödé 😀";  // 10 UTF-16 units
    document.aiSummary = "Total $9";
    document.tags = {"2024-01-31"};
    // title(10) \n, empty raw text, \n, "Total " → the amount starts at 18; the tag at 21.
    EXPECT_EQ(entitiesOf(document), (std::vector<Found>{{"d7-amount-18", Type::amount, "$9", "9"},
                                                        {"d7-date-21", Type::date, "2024-01-31", {}}}));
}

TEST_F(DocumentMemoryGraphExtractionTest, EveryEntityCarriesTheDocumentAndTheTime) {
    const auto graph = service.extract(withText("Acme Holdings Inc owes $5"));
    EXPECT_EQ(graph.generatedAt, kNow);
    ASSERT_EQ(graph.entities.size(), 2U);
    for (const auto& entity : graph.entities) {
        EXPECT_EQ(entity.sourceDocumentId, "d1");
        EXPECT_EQ(entity.updatedAt, kNow);
        EXPECT_EQ(entity.sourceField, std::nullopt);
        EXPECT_TRUE(entity.metadata.empty());
    }
    EXPECT_DOUBLE_EQ(graph.entities[0].confidence, 0.72);
    EXPECT_DOUBLE_EQ(graph.entities[1].confidence, 0.8);
    EXPECT_TRUE(graph.relationships.empty());
    EXPECT_TRUE(graph.permissions.empty());
}

TEST_F(DocumentMemoryGraphExtractionTest, BlankDocumentGivesAnEmptyGraph) {
    Document document;
    document.id = "d1";
    document.title = "  ";
    document.rawText = "\n\t";
    document.tags = {" "};
    const auto graph = service.extract(document);
    EXPECT_EQ(graph, DocumentMemoryGraph{.generatedAt = kNow});
    EXPECT_FALSE(graph.hasContent());
}

TEST_F(DocumentMemoryGraphExtractionTest, InvoiceLinksToItsContract) {
    struct Row {
        const char* name;
        DocumentType type;
        std::optional<DocumentMap> metadata;
        bool linked;
    };
    const std::vector<Row> rows = {
        {"invoice with contract", DocumentType::invoice, DocumentMap{{"linkedContractId", "c9"}}, true},
        {"invoice without metadata", DocumentType::invoice, std::nullopt, false},
        {"invoice without the key", DocumentType::invoice, DocumentMap{{"other", "c9"}}, false},
        {"empty contract id", DocumentType::invoice, DocumentMap{{"linkedContractId", ""}}, false},
        {"contract id not text", DocumentType::invoice, DocumentMap{{"linkedContractId", 9}}, false},
        {"not an invoice", DocumentType::contract, DocumentMap{{"linkedContractId", "c9"}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document document = withText("Amount due");
        document.type = row.type;
        document.metadata = row.metadata;
        const auto graph = service.extract(document);
        ASSERT_EQ(graph.relationships.size(), row.linked ? 1U : 0U);
        if (row.linked) {
            const auto& link = graph.relationships[0];
            EXPECT_EQ(link, (DocumentMemoryRelationship{"d1-invoice-link", DocumentMemoryRelationshipType::invoiceToPayment,
                                                        "d1", "c9", {}, std::nullopt, 0.55, kNow, {}}));
        }
    }
}

}  // namespace
}  // namespace quorvel::documents
