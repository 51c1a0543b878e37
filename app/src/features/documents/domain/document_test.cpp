#include "features/documents/domain/document.h"

#include <functional>
#include <unordered_set>

#include <gtest/gtest.h>

#include "features/documents/domain/document_test_support.h"

namespace quorvel::documents {
namespace {

using nlohmann::json;
using std::chrono::hours;
using std::chrono::minutes;

constexpr std::int64_t kDay = 86'400'000'000;

Document minimalDocument() {
    Document d;
    d.id = "d";
    d.userId = "u";
    d.title = "";
    d.type = DocumentType::id;
    d.status = DocumentStatus::localOnly;
    d.createdAt = testTime(0);
    return d;
}

std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

TEST(DocumentJsonTest, FullDocumentRoundTripsExactly) {
    const Document original = fullDocument();
    const Document read = Document::fromJson(original.toJson());
    EXPECT_EQ(read, original) << read.toString() << "\n" << original.toString();
    // And through text, as the device stores it.
    EXPECT_EQ(Document::fromJson(json::parse(original.toJson().dump())), original);
}

TEST(DocumentJsonTest, WritesKeysInOrderAndOmitsOnlyAbsentOptionalValues) {
    EXPECT_EQ(keysOf(minimalDocument().toJson()),
              (std::vector<std::string>{"id", "user_id", "title", "type", "status", "created_at", "image_paths", "tags",
                                        "expiry_reminder_sent", "related_document_ids", "suggested_actions",
                                        "is_shared", "share_ids", "is_in_vault", "is_favorite", "is_deleted",
                                        "auto_processed", "version"}));
    EXPECT_EQ(keysOf(fullDocument().toJson()),
              (std::vector<std::string>{
                  "id", "user_id", "title", "type", "status", "created_at", "description", "folder_id", "updated_at",
                  "raw_text", "ai_summary", "ai_explanation", "image_paths", "pdf_path", "storage_path", "tags",
                  "extracted_data", "metadata", "category", "mime_type", "expiry_date", "expiry_reminder_sent",
                  "related_document_ids", "suggested_actions", "is_shared", "share_ids", "is_in_vault", "file_size",
                  "is_favorite", "is_deleted", "deleted_at", "auto_processed", "auto_process_confidence",
                  "integrity_hash", "last_verified_at", "version"}));

    const auto written = fullDocument().toJson();
    EXPECT_EQ(written["type"], "contract");
    EXPECT_EQ(written["status"], "analyzed");
    EXPECT_EQ(written["created_at"], "2023-11-14T22:13:20.123456Z");
    // Texts stay in the clear in the device form; the memory record stays a plain value.
    EXPECT_EQ(written["raw_text"], "The tenant shall pay rent monthly.");
    EXPECT_TRUE(written["extracted_data"]["quorvelMemory"].is_object());
}

TEST(DocumentJsonTest, EmptyTextsAndAbsentOrNullOptionalKeysReadBack) {
    Document withEmpties = minimalDocument();
    withEmpties.description = "";
    withEmpties.rawText = "";
    EXPECT_EQ(Document::fromJson(withEmpties.toJson()), withEmpties);

    json nulls = json(minimalDocument().toJson());
    for (const char* key : {"description", "updated_at", "image_paths", "suggested_actions", "metadata",
                            "is_shared", "file_size", "auto_process_confidence", "version"}) {
        nulls[key] = nullptr;
    }
    nulls.erase("tags");
    nulls.erase("is_deleted");
    const Document read = Document::fromJson(nulls);
    EXPECT_EQ(read, minimalDocument());
}

TEST(DocumentJsonTest, NumbersAreTruncatedTowardZero) {
    json record = json(minimalDocument().toJson());
    record["file_size"] = -12.7;
    record["version"] = 3.99;
    record["auto_process_confidence"] = 1;
    const Document read = Document::fromJson(record);
    EXPECT_EQ(read.fileSize, -12);
    EXPECT_EQ(read.version, 3);
    EXPECT_EQ(read.autoProcessConfidence, 1.0);
}

TEST(DocumentJsonTest, BadRecordIsRejectedWhole) {
    struct Row {
        const char* name;
        std::function<void(json&)> spoil;
    };
    const Row rows[] = {
        {"not a map", [](json& j) { j = json::array(); }},
        {"id missing", [](json& j) { j.erase("id"); }},
        {"user_id null", [](json& j) { j["user_id"] = nullptr; }},
        {"title a number", [](json& j) { j["title"] = 5; }},
        {"type missing", [](json& j) { j.erase("type"); }},
        {"type capitalised", [](json& j) { j["type"] = "Invoice"; }},
        {"status unknown", [](json& j) { j["status"] = "archived"; }},
        {"created_at missing", [](json& j) { j.erase("created_at"); }},
        {"created_at a number", [](json& j) { j["created_at"] = 1700000000; }},
        {"updated_at not ISO", [](json& j) { j["updated_at"] = "last Tuesday"; }},
        {"description a list", [](json& j) { j["description"] = json::array(); }},
        {"tags not a list", [](json& j) { j["tags"] = "lease"; }},
        {"tags with a number", [](json& j) { j["tags"] = json::array({"a", 1}); }},
        {"suggested_actions with text", [](json& j) { j["suggested_actions"] = json::array({"call"}); }},
        {"metadata a list", [](json& j) { j["metadata"] = json::array(); }},
        {"is_shared as text", [](json& j) { j["is_shared"] = "true"; }},
        {"is_deleted as 1", [](json& j) { j["is_deleted"] = 1; }},
        {"file_size as text", [](json& j) { j["file_size"] = "12"; }},
        {"file_size beyond 64 bits", [](json& j) { j["file_size"] = 1e300; }},
        {"version unsigned beyond 64 bits", [](json& j) { j["version"] = 18446744073709551615ULL; }},
        {"auto_process_confidence as bool", [](json& j) { j["auto_process_confidence"] = true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        json record = json(fullDocument().toJson());
        row.spoil(record);
        EXPECT_THROW(Document::fromJson(record), DocumentFormatError);
    }
}

TEST(DocumentTest, EqualityAndHashAreDeep) {
    const Document a = fullDocument();
    Document b = fullDocument();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Document>{}(a), std::hash<Document>{}(b));

    b.extractedData->at("parties")[1] = "C";
    EXPECT_NE(a, b);
    b = fullDocument();
    b.tags = {"home", "lease"};
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<Document>{}(a), std::hash<Document>{}(b));

    const std::unordered_set<Document> set{a, fullDocument(), minimalDocument()};
    EXPECT_EQ(set.size(), 2u);
}

TEST(DocumentTest, CopyWithKeepsReplacesAndClears) {
    const Document original = fullDocument();
    EXPECT_EQ(original.copyWith({}), original);

    const Document changed = original.copyWith({.title = "New title",
                                                .folderId = clearedValue<std::string>(),
                                                .tags = std::vector<std::string>{},
                                                .fileSize = std::int64_t{7},
                                                .autoProcessConfidence = clearedValue<double>(),
                                                .version = 5});
    EXPECT_EQ(changed.title, "New title");
    EXPECT_EQ(changed.folderId, std::nullopt);
    EXPECT_TRUE(changed.tags.empty());
    EXPECT_EQ(changed.fileSize, 7);
    EXPECT_EQ(changed.autoProcessConfidence, std::nullopt);
    EXPECT_EQ(changed.version, 5);
    // Everything else kept.
    EXPECT_EQ(changed.copyWith({.title = original.title,
                                .folderId = original.folderId,
                                .tags = original.tags,
                                .fileSize = original.fileSize,
                                .autoProcessConfidence = original.autoProcessConfidence,
                                .version = original.version}),
              original);
}

TEST(DocumentTest, TextFormListsEveryFieldInOrder) {
    const std::string text = minimalDocument().toString();
    EXPECT_TRUE(text.starts_with("Document(id: d, userId: u, title: , type: DocumentType.id, status: "
                                 "DocumentStatus.localOnly, createdAt: 1970-01-01T00:00:00.000Z, description: null, "))
        << text;
    EXPECT_TRUE(text.ends_with(", lastVerifiedAt: null, version: 0)")) << text;
}

TEST(DocumentDerivedValuesTest, Expiry) {
    const DocumentDateTime now = testTime(1'700'000'000'000'000);
    struct Row {
        const char* name;
        std::optional<DocumentDateTime> expiry;
        bool expired;
        bool soon;
        std::optional<std::int64_t> days;
    };
    const Row rows[] = {
        {"no expiry", std::nullopt, false, false, std::nullopt},
        {"23 hours ahead", now + hours(23), false, false, 0},
        {"1 day ahead", now + hours(24), false, true, 1},
        {"30 days 5 hours ahead", now + hours(30 * 24 + 5), false, true, 30},
        {"31 days ahead", now + hours(31 * 24), false, false, 31},
        {"2 hours past", now - hours(2), true, false, 0},
        {"3 days past", now - hours(72), true, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Document d = minimalDocument().copyWith({.expiryDate = OptionalFieldChange<DocumentDateTime>(row.expiry)});
        EXPECT_EQ(d.isExpired(now), row.expired);
        EXPECT_EQ(d.isExpiringSoon(now), row.soon);
        EXPECT_EQ(d.daysUntilExpiry(now), row.days);
    }
}

TEST(DocumentDerivedValuesTest, TrashCountdown) {
    const DocumentDateTime now = testTime(1'700'000'000'000'000);
    struct Row {
        const char* name;
        bool deleted;
        std::optional<DocumentDateTime> deletedAt;
        bool expired;
        std::optional<std::int64_t> daysLeft;
    };
    const Row rows[] = {
        {"not in the trash", false, now - hours(24 * 40), false, std::nullopt},
        {"trashed without a time", true, std::nullopt, false, std::nullopt},
        {"just trashed", true, now, false, 30},
        {"29 days 23 hours ago", true, now - hours(29 * 24 + 23), false, 1},
        {"30 days ago", true, now - hours(30 * 24), true, 0},
        {"45 days ago", true, now - hours(45 * 24), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document d = minimalDocument();
        d.isDeleted = row.deleted;
        d.deletedAt = row.deletedAt;
        EXPECT_EQ(d.isTrashExpired(now), row.expired);
        EXPECT_EQ(d.daysUntilPermanentDelete(now), row.daysLeft);
    }
    Document barelyNot = minimalDocument();
    barelyNot.isDeleted = true;
    barelyNot.deletedAt = now - std::chrono::microseconds(30 * kDay - 1);
    EXPECT_FALSE(barelyNot.isTrashExpired(now));
}

TEST(DocumentDerivedValuesTest, FileSizeDisplay) {
    struct Row {
        std::optional<std::int64_t> size;
        const char* shown;
    };
    const Row rows[] = {{std::nullopt, "Unknown"},        {0, "0 B"},           {1023, "1023 B"},
                        {1024, "1.0 KB"},                 {1536, "1.5 KB"},     {1'048'575, "1024.0 KB"},
                        {1'048'576, "1.0 MB"},            {5'000'000'000, "4768.4 MB"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        Document d = minimalDocument();
        d.fileSize = row.size;
        EXPECT_EQ(d.fileSizeDisplay(), row.shown);
    }
}

TEST(DocumentTypeTest, NamesRoundTripAndAreCaseSensitive) {
    for (const DocumentType type : kAllDocumentTypes) {
        EXPECT_EQ(documentTypeNamed(documentTypeName(type)), type);
    }
    for (const DocumentStatus status : kAllDocumentStatuses) {
        EXPECT_EQ(documentStatusNamed(documentStatusName(status)), status);
    }
    EXPECT_EQ(documentStatusName(DocumentStatus::localOnly), "localOnly");
    EXPECT_EQ(documentTypeNamed("Invoice"), std::nullopt);
    EXPECT_EQ(documentStatusNamed("localonly"), std::nullopt);
}

}  // namespace
}  // namespace quorvel::documents
