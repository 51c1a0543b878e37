#include "features/documents/data/document_access_audit_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "features/documents/data/document_access_audit_service.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;
using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;

// 2027-01-15T08:00:00Z
const DocumentDateTime kTime{std::chrono::seconds(1'800'000'000)};
const FixedOffsetTimeZone kPlusTwo{2h};

DocumentAccessAuditRecord stored(std::string id, DocumentAccessAction action) {
    DocumentAccessAuditRecord record;
    record.id = std::move(id);
    record.actorId = "u1";
    record.documentId = "d1";
    record.action = action;
    record.time = kTime + 250ms;
    return record;
}

TEST(DocumentAccessAuditExportTest, CsvWritesOneLinePerRecordWithQuotedCells) {
    DocumentAccessAuditRecord first = stored("e1", DocumentAccessAction::deleteDocument);
    first.orgId = "org \"A\"";
    first.details = CloudMap{{"note", "say \"hi\""}, {"n", 2}, {"pages", CloudArray{1, 2.5}},
                             {"sub", CloudMap{{"ok", true}, {"x", nullptr}}}};
    DocumentAccessAuditRecord second = stored("e2", DocumentAccessAction::exportDocument);
    second.outcome = DocumentAccessOutcome::denied;
    second.time = kTime + 1us;
    second.timeIsUtc = true;

    EXPECT_EQ(DocumentAccessAuditService::exportCsv({first, second}, kPlusTwo),
              "timestamp,actorId,documentId,action,outcome,orgId,details\n"
              "2027-01-15T10:00:00.250,\"u1\",\"d1\",delete,succeeded,\"org \"\"A\"\"\","
              "\"{n: 2, note: say \"\"hi\"\", pages: [1, 2.5], sub: {ok: true, x: null}}\"\n"
              "2027-01-15T08:00:00.000001Z,\"u1\",\"d1\",export,denied,\"\",\"\"\n");
    EXPECT_EQ(DocumentAccessAuditService::exportCsv({}, kPlusTwo),
              "timestamp,actorId,documentId,action,outcome,orgId,details\n");
}

TEST(DocumentAccessAuditExportTest, JsonHasTheExportHeaderAndOneObjectPerRecord) {
    DocumentAccessAuditRecord record = stored("e1", DocumentAccessAction::aiRead);
    record.orgId = "o1";
    record.details = CloudMap{{"when", CloudTimestamp::fromTimePoint(kTime)}};
    EXPECT_EQ(DocumentAccessAuditService::exportJson({record}, kTime + 5s, kPlusTwo),
              "{\n"
              "  \"schemaVersion\": 1,\n"
              "  \"exportedAt\": \"2027-01-15T08:00:05.000Z\",\n"
              "  \"eventCount\": 1,\n"
              "  \"events\": [\n"
              "    {\n"
              "      \"id\": \"e1\",\n"
              "      \"actorId\": \"u1\",\n"
              "      \"documentId\": \"d1\",\n"
              "      \"action\": \"aiRead\",\n"
              "      \"outcome\": \"succeeded\",\n"
              "      \"timestamp\": \"2027-01-15T10:00:00.250\",\n"
              "      \"orgId\": \"o1\",\n"
              "      \"details\": {\n"
              "        \"when\": \"2027-01-15T08:00:00.000Z\"\n"
              "      }\n"
              "    }\n"
              "  ]\n"
              "}");
    EXPECT_EQ(DocumentAccessAuditService::exportJson({}, kTime, kPlusTwo),
              "{\n"
              "  \"schemaVersion\": 1,\n"
              "  \"exportedAt\": \"2027-01-15T08:00:00.000Z\",\n"
              "  \"eventCount\": 0,\n"
              "  \"events\": []\n"
              "}");
}

TEST(DocumentAccessAuditRecordTest, ReadsStoredEventsLeniently) {
    const cloud::DocumentReference reference("document_access_events/e9");
    const auto read = [&](CloudMap data) {
        return DocumentAccessAuditRecord::fromFirestore(cloud::CloudDocumentSnapshot{reference, true, data, {}},
                                                        kTime + 1h);
    };
    const auto full = read(CloudMap{{"actorId", "u1"},
                                    {"documentId", "d1"},
                                    {"action", "workflowRun"},
                                    {"outcome", "failed"},
                                    {"timestamp", CloudTimestamp::fromTimePoint(kTime)},
                                    {"clientTimestamp", CloudTimestamp::fromTimePoint(kTime - 1s)},
                                    {"orgId", "o1"},
                                    {"details", CloudMap{{"k", 1}}}});
    EXPECT_EQ(full.id, "e9");
    EXPECT_EQ(full.action, DocumentAccessAction::workflowRun);
    EXPECT_EQ(full.outcome, DocumentAccessOutcome::failed);
    EXPECT_EQ(full.time, kTime);
    EXPECT_FALSE(full.timeIsUtc);
    EXPECT_EQ(full.details, std::optional<CloudMap>(CloudMap{{"k", 1}}));

    const auto sparse = read(CloudMap{{"action", "steal"}, {"outcome", "maybe"},
                                      {"clientTimestamp", CloudTimestamp::fromTimePoint(kTime - 1s)}});
    EXPECT_EQ(sparse.actorId, "");
    EXPECT_EQ(sparse.action, DocumentAccessAction::view);
    EXPECT_EQ(sparse.outcome, DocumentAccessOutcome::succeeded);
    EXPECT_EQ(sparse.time, kTime - 1s);
    EXPECT_FALSE(sparse.orgId.has_value());

    const auto timeless = read(CloudMap{});
    EXPECT_EQ(timeless.time, kTime + 1h);
    EXPECT_TRUE(timeless.timeIsUtc);

    EXPECT_THROW(read(CloudMap{{"actorId", 5}}), DocumentAccessAuditFormatError);
    EXPECT_THROW(read(CloudMap{{"timestamp", "2027-01-15"}}), DocumentAccessAuditFormatError);
    EXPECT_THROW(read(CloudMap{{"details", "x"}}), DocumentAccessAuditFormatError);
}

TEST(DocumentAccessActionTest, NamesRoundTrip) {
    for (int i = 0; i <= static_cast<int>(DocumentAccessAction::move); ++i) {
        const auto action = static_cast<DocumentAccessAction>(i);
        EXPECT_EQ(documentAccessActionFromName(documentAccessActionName(action)), action) << i;
    }
    EXPECT_EQ(documentAccessActionName(DocumentAccessAction::deleteDocument), "delete");
    EXPECT_EQ(documentAccessActionName(DocumentAccessAction::exportDocument), "export");
    EXPECT_EQ(documentAccessActionFromName("View"), std::nullopt);
}

}  // namespace
}  // namespace quorvel::documents
