#include "features/documents/data/document_memory_graph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace quorvel::documents {
namespace {

const DocumentDateTime kMoment{std::chrono::seconds(1'800'000'000)};

nlohmann::json plain(const nlohmann::ordered_json& json) { return nlohmann::json::parse(json.dump()); }

std::vector<std::string> keysOf(const nlohmann::ordered_json& json) {
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

DocumentMemoryGraph fullGraph() {
    DocumentMemoryGraph graph;
    graph.generatedAt = kMoment;
    graph.entities.push_back(DocumentMemoryEntity{"d1-amount-4", DocumentMemoryEntityType::amount, "$1,250.00", "d1",
                                                  "rawText", "1250.00", 0.8, kMoment, DocumentMap{{"k", 1}}});
    graph.relationships.push_back(DocumentMemoryRelationship{"d1-invoice-link",
                                                             DocumentMemoryRelationshipType::invoiceToPayment, "d1",
                                                             "c9", {"d1-amount-4"}, "paid", 0.55, kMoment, {}});
    graph.permissions.push_back(DocumentMemoryGraphPermission{"d1", "u1", "org1", DocumentMemoryGraphAccessRole::editor,
                                                              kMoment + std::chrono::hours(1)});
    return graph;
}

TEST(DocumentMemoryGraphTest, JsonRoundTripKeepsEveryField) {
    const DocumentMemoryGraph graph = fullGraph();
    EXPECT_EQ(DocumentMemoryGraph::fromJson(plain(graph.toJson())), graph);
}

TEST(DocumentMemoryGraphTest, KeysAreWrittenInRecordOrderAndOptionalOnesOnlyWhenPresent) {
    const DocumentMemoryGraph graph = fullGraph();
    const auto json = graph.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"generatedAt", "entities", "relationships", "permissions"}));
    EXPECT_EQ(json["generatedAt"], "2027-01-15T08:00:00.000Z");
    EXPECT_EQ(keysOf(json["entities"][0]),
              (std::vector<std::string>{"id", "type", "label", "sourceDocumentId", "sourceField", "normalizedValue",
                                        "confidence", "updatedAt", "metadata"}));
    EXPECT_EQ(keysOf(json["relationships"][0]),
              (std::vector<std::string>{"id", "type", "fromDocumentId", "toDocumentId", "sourceEntityIds", "reason",
                                        "confidence", "updatedAt", "metadata"}));
    EXPECT_EQ(keysOf(json["permissions"][0]),
              (std::vector<std::string>{"documentId", "userId", "organizationId", "role", "expiresAt"}));

    EXPECT_EQ(keysOf(DocumentMemoryEntity{}.toJson()),
              (std::vector<std::string>{"id", "type", "label", "sourceDocumentId", "confidence", "updatedAt",
                                        "metadata"}));
    EXPECT_EQ(keysOf(DocumentMemoryRelationship{}.toJson()),
              (std::vector<std::string>{"id", "type", "fromDocumentId", "toDocumentId", "sourceEntityIds",
                                        "confidence", "updatedAt", "metadata"}));
    EXPECT_EQ(keysOf(DocumentMemoryGraphPermission{}.toJson()), (std::vector<std::string>{"documentId", "userId", "role"}));
}

TEST(DocumentMemoryGraphTest, EntityReaderFallsBackFieldByField) {
    struct Row {
        const char* name;
        const char* json;
        DocumentMemoryEntity expected;
    };
    const std::vector<Row> rows = {
        {"not an object", R"([1,2])", DocumentMemoryEntity{}},
        {"unknown type reads as obligation", R"({"type":"planet"})", DocumentMemoryEntity{}},
        {"type in other case is unknown", R"({"type":"Company"})", DocumentMemoryEntity{}},
        {"known type", R"({"type":"renewalTerm"})",
         DocumentMemoryEntity{.type = DocumentMemoryEntityType::renewalTerm}},
        {"text kept untrimmed", R"({"id":" e1 ","label":"Acme"})", DocumentMemoryEntity{.id = " e1 ", .label = "Acme"}},
        {"blank or mistyped texts take defaults", R"({"id":"  ","label":7,"sourceField":"","normalizedValue":" "})",
         DocumentMemoryEntity{}},
        {"confidence text above one clamps", R"({"confidence":"1.7"})", DocumentMemoryEntity{.confidence = 1.0}},
        {"confidence text", R"({"confidence":" 0.25 "})", DocumentMemoryEntity{.confidence = 0.25}},
        {"confidence unreadable text", R"({"confidence":"high"})", DocumentMemoryEntity{}},
        {"confidence negative clamps", R"({"confidence":-3})", DocumentMemoryEntity{}},
        {"confidence integer", R"({"confidence":1})", DocumentMemoryEntity{.confidence = 1.0}},
        {"confidence boolean", R"({"confidence":true})", DocumentMemoryEntity{}},
        {"confidence NaN text", R"({"confidence":"NaN"})", DocumentMemoryEntity{}},
        {"confidence huge exponent", R"({"confidence":"1e999"})", DocumentMemoryEntity{.confidence = 1.0}},
        {"bad date reads as the epoch", R"({"updatedAt":"yesterday"})", DocumentMemoryEntity{}},
        {"date with zone", R"({"updatedAt":"2027-01-15T08:00:00Z"})", DocumentMemoryEntity{.updatedAt = kMoment}},
        {"metadata not an object", R"({"metadata":[1]})", DocumentMemoryEntity{}},
        {"metadata object", R"({"metadata":{"a":[1,"x"]}})",
         DocumentMemoryEntity{.metadata = DocumentMap{{"a", nlohmann::json::array({1, "x"})}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DocumentMemoryEntity::fromJson(nlohmann::json::parse(row.json)), row.expected);
    }
}

TEST(DocumentMemoryGraphTest, RelationshipAndPermissionReadersFallBack) {
    const auto relationship = DocumentMemoryRelationship::fromJson(nlohmann::json::parse(
        R"({"type":"bogus","sourceEntityIds":["a"," ",3,"b"],"reason":"  ","confidence":"0.5"})"));
    EXPECT_EQ(relationship.type, DocumentMemoryRelationshipType::relatedDocument);
    EXPECT_EQ(relationship.sourceEntityIds, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(relationship.reason, std::nullopt);
    EXPECT_DOUBLE_EQ(relationship.confidence, 0.5);
    EXPECT_TRUE(DocumentMemoryRelationship::fromJson(nlohmann::json::parse(R"({"sourceEntityIds":"a"})"))
                    .sourceEntityIds.empty());

    const auto permission = DocumentMemoryGraphPermission::fromJson(
        nlohmann::json::parse(R"({"role":"root","expiresAt":"soon","organizationId":"org"})"));
    EXPECT_EQ(permission.role, DocumentMemoryGraphAccessRole::viewer);
    EXPECT_EQ(permission.expiresAt, std::nullopt);
    EXPECT_EQ(permission.organizationId, "org");
    EXPECT_EQ(DocumentMemoryGraphPermission::fromJson(nlohmann::json::parse(R"({"role":"admin"})")).role,
              DocumentMemoryGraphAccessRole::admin);
}

TEST(DocumentMemoryGraphTest, GraphReaderKeepsOnlyObjectItems) {
    const auto graph = DocumentMemoryGraph::fromJson(nlohmann::json::parse(
        R"({"generatedAt":5,"entities":[{"id":"e1"},"e2",null,{"id":"e3"}],"relationships":{"id":"r"},"permissions":[[]]})"));
    EXPECT_EQ(graph.generatedAt, DocumentDateTime{});
    ASSERT_EQ(graph.entities.size(), 2U);
    EXPECT_EQ(graph.entities[1].id, "e3");
    EXPECT_TRUE(graph.relationships.empty());
    EXPECT_TRUE(graph.permissions.empty());
    EXPECT_TRUE(graph.hasContent());

    DocumentMemoryGraph permissionsOnly;
    permissionsOnly.permissions.push_back(DocumentMemoryGraphPermission{});
    EXPECT_FALSE(permissionsOnly.hasContent());
    EXPECT_EQ(DocumentMemoryGraph::fromJson(nlohmann::json("text")), DocumentMemoryGraph{});
}

}  // namespace
}  // namespace quorvel::documents
