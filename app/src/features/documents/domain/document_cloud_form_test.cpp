#include <functional>

#include <gtest/gtest.h>

#include "core/document_keys/document_keys_test_support.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "core/document_keys/document_text_cipher.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_test_support.h"
#include "features/documents/domain/fake_document_content_sealer.h"
#include "shared/errors/document_decryption_failure.h"

namespace quorvel::documents {
namespace {

using cloud::CloudArray;
using cloud::CloudDocumentSnapshot;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using cloud::DocumentReference;
using nlohmann::json;

const DocumentDateTime kNow = testTime(1'750'000'000'000'000);

CloudDocumentSnapshot snapshotOf(std::string id, CloudMap data, bool exists = true) {
    CloudDocumentSnapshot snapshot{DocumentReference("documents/" + id), exists, std::move(data), {}};
    return snapshot;
}

// The sealer the data layer builds over the real cipher, here with a fixed key.
class CipherSealer final : public DocumentContentSealer {
public:
    explicit CipherSealer(std::optional<DocumentKey> key) : key_(std::move(key)) {}
    bool isSealed(std::string_view text) const override { return DocumentTextCipher::isCiphertext(text); }
    bool hasKey() const override { return key_.has_value(); }
    std::string seal(std::string_view text) const override {
        if (!key_) {
            throw DocumentKeysUnavailable();
        }
        return DocumentTextCipher::encrypt(text, *key_);
    }
    json sealJson(const json& value) const override {
        if (!key_) {
            throw DocumentKeysUnavailable();
        }
        return DocumentTextCipher::sealJson(value, *key_);
    }
    std::string open(std::string_view sealed) const override { return DocumentTextCipher::decrypt(sealed, *key_); }
    json openJson(const json& sealed) const override {
        return DocumentTextCipher::openJson(sealed, key_ ? &*key_ : nullptr);
    }

private:
    std::optional<DocumentKey> key_;
};

TEST(DocumentCloudFormTest, WritesTheThirtyFiveFieldsWithNullsAndTimestamps) {
    FakeDocumentContentSealer sealer;
    Document d = fullDocument();
    d.description.reset();
    d.fileSize.reset();
    const CloudMap fields = d.toFirestore(sealer);
    EXPECT_EQ(fields.size(), 35u);
    EXPECT_FALSE(fields.contains("id"));
    EXPECT_TRUE(fields.at("description").isNull());
    EXPECT_TRUE(fields.at("fileSize").isNull());
    EXPECT_EQ(fields.at("createdAt"), CloudValue(CloudTimestamp{1'700'000'000'123'456}));
    EXPECT_EQ(fields.at("type"), CloudValue("contract"));
    EXPECT_EQ(fields.at("status"), CloudValue("analyzed"));
    EXPECT_EQ(fields.at("version"), CloudValue(4));
    EXPECT_EQ(fields.at("rawText"), CloudValue("v1.The tenant shall pay rent monthly."));
    EXPECT_EQ(fields.at("aiSummary"), CloudValue("v1.A lease."));
    // Only the memory record inside the map is sealed.
    const auto& extracted = fields.at("extractedData").as<CloudMap>();
    EXPECT_EQ(extracted.at("rent"), CloudValue(1200));
    EXPECT_EQ(extracted.at("quorvelMemory"), CloudValue(R"(v1.{"amounts":[1200.5],"type":"contract"})"));
    EXPECT_EQ(fields.at("suggestedActions"),
              CloudValue(CloudArray{CloudValue(CloudMap{{"action", "remind"}, {"days", 30}})}));

    const CloudMap empty = Document{.id = "x", .createdAt = testTime(0)}.toFirestore(sealer);
    EXPECT_EQ(empty.size(), 35u);
    EXPECT_EQ(empty.at("tags"), CloudValue(CloudArray{}));
    EXPECT_TRUE(empty.at("extractedData").isNull());
    EXPECT_EQ(sealer.sealCalls, 4);
}

TEST(DocumentCloudFormTest, FullDocumentRoundTripsThroughTheCloudForm) {
    FakeDocumentContentSealer sealer;
    const Document original = fullDocument();
    const Document read = Document::fromFirestore(snapshotOf("doc-1", original.toFirestore(sealer)), sealer, kNow);
    EXPECT_EQ(read, original) << read.toString() << "\n" << original.toString();
}

TEST(DocumentCloudFormTest, FullDocumentRoundTripsThroughTheRealCipher) {
    const CipherSealer sealer(quorvel::testing::testKey(7));
    const Document original = fullDocument();
    const CloudMap fields = original.toFirestore(sealer);
    EXPECT_TRUE(DocumentTextCipher::isCiphertext(fields.at("rawText").as<std::string>()));
    EXPECT_EQ(Document::fromFirestore(snapshotOf("doc-1", fields), sealer, kNow), original);

    // Collaborators never open: the texts and the memory record go, the rest stays.
    const Document shared = Document::fromSharedFirestore(snapshotOf("doc-1", fields), CipherSealer(std::nullopt), kNow);
    EXPECT_EQ(shared.rawText, std::nullopt);
    EXPECT_FALSE(shared.extractedData->contains("quorvelMemory"));
    EXPECT_EQ(shared.extractedData->at("rent"), 1200);
    EXPECT_EQ(shared.title, original.title);
}

TEST(DocumentCloudFormTest, BothFormsTogetherAreLossless) {
    FakeDocumentContentSealer sealer;
    const Document original = fullDocument();
    const Document viaCloud = Document::fromFirestore(snapshotOf("doc-1", original.toFirestore(sealer)), sealer, kNow);
    EXPECT_EQ(Document::fromJson(viaCloud.toJson()), original);
}

TEST(DocumentCloudFormTest, RecordWithoutDataTakesEveryFallback) {
    FakeDocumentContentSealer sealer(false);
    const Document read = Document::fromFirestore(snapshotOf("gone", {}, false), sealer, kNow);
    Document expected;
    expected.id = "gone";
    expected.userId = "";
    expected.title = "Untitled document";
    expected.type = DocumentType::other;
    expected.status = DocumentStatus::completed;
    expected.createdAt = kNow;
    EXPECT_EQ(read, expected) << read.toString();
}

TEST(DocumentCloudFormTest, LenientReadsTakeTheirFallbacks) {
    struct Row {
        const char* name;
        CloudMap data;
        std::function<void(const Document&)> check;
    };
    const CloudTimestamp stamp{1'700'000'000'000'000};
    const Row rows[] = {
        {"empty title stays empty", {{"title", ""}}, [](const Document& d) { EXPECT_EQ(d.title, ""); }},
        {"numeric title is untitled", {{"title", 5}}, [](const Document& d) { EXPECT_EQ(d.title, "Untitled document"); }},
        {"numeric owner is empty", {{"userId", 5}}, [](const Document& d) { EXPECT_EQ(d.userId, ""); }},
        {"empty folder is the root", {{"folderId", ""}}, [](const Document& d) { EXPECT_EQ(d.folderId, std::nullopt); }},
        {"created at as text is now", {{"createdAt", "2024-01-01T00:00:00Z"}},
         [](const Document& d) { EXPECT_EQ(d.createdAt, kNow); }},
        {"created at as timestamp", {{"createdAt", stamp}},
         [stamp](const Document& d) { EXPECT_EQ(d.createdAt, stamp.toTimePoint()); }},
        {"expiry as text is none", {{"expiryDate", "2030-01-01"}},
         [](const Document& d) { EXPECT_EQ(d.expiryDate, std::nullopt); }},
        {"file size 12.7 is 12", {{"fileSize", 12.7}}, [](const Document& d) { EXPECT_EQ(d.fileSize, 12); }},
        {"file size as text is none", {{"fileSize", "12"}},
         [](const Document& d) { EXPECT_EQ(d.fileSize, std::nullopt); }},
        {"confidence from an integer", {{"autoProcessConfidence", 1}},
         [](const Document& d) { EXPECT_EQ(d.autoProcessConfidence, 1.0); }},
        {"tags skip non-texts", {{"tags", CloudArray{"a", 3, nullptr, "b"}}},
         [](const Document& d) { EXPECT_EQ(d.tags, (std::vector<std::string>{"a", "b"})); }},
        {"tags as a map are empty", {{"tags", CloudMap{{"a", "b"}}}}, [](const Document& d) { EXPECT_TRUE(d.tags.empty()); }},
        {"actions keep only maps", {{"suggestedActions", CloudArray{"call", CloudMap{{"a", 1}}, 2}}},
         [](const Document& d) {
             ASSERT_EQ(d.suggestedActions.size(), 1u);
             EXPECT_EQ(d.suggestedActions[0], (DocumentMap{{"a", 1}}));
         }},
        {"metadata as a list is none", {{"metadata", CloudArray{1}}},
         [](const Document& d) { EXPECT_EQ(d.metadata, std::nullopt); }},
        {"timestamp inside metadata becomes text", {{"metadata", CloudMap{{"at", CloudTimestamp{0}}}}},
         [](const Document& d) { EXPECT_TRUE(d.metadata->at("at").is_string()); }},
        {"capitalised type is other", {{"type", "Invoice"}},
         [](const Document& d) { EXPECT_EQ(d.type, DocumentType::other); }},
        {"known type", {{"type", "receipt"}}, [](const Document& d) { EXPECT_EQ(d.type, DocumentType::receipt); }},
        {"status missing is completed", {{"status", nullptr}},
         [](const Document& d) { EXPECT_EQ(d.status, DocumentStatus::completed); }},
        {"known status", {{"status", "localOnly"}},
         [](const Document& d) { EXPECT_EQ(d.status, DocumentStatus::localOnly); }},
        {"flag as text is false", {{"isFavorite", "true"}, {"isShared", true}},
         [](const Document& d) {
             EXPECT_FALSE(d.isFavorite);
             EXPECT_TRUE(d.isShared);
         }},
        {"version 2.9 is 2", {{"version", 2.9}}, [](const Document& d) { EXPECT_EQ(d.version, 2); }},
        {"version null is 0", {{"version", nullptr}}, [](const Document& d) { EXPECT_EQ(d.version, 0); }},
        {"plain raw text passes", {{"rawText", "hello"}}, [](const Document& d) { EXPECT_EQ(d.rawText, "hello"); }},
        {"empty raw text is none", {{"rawText", ""}}, [](const Document& d) { EXPECT_EQ(d.rawText, std::nullopt); }},
    };
    FakeDocumentContentSealer sealer(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check(Document::fromData("id", row.data, sealer, kNow));
        row.check(Document::fromData("id", row.data, sealer, kNow, false));
    }
}

TEST(DocumentCloudFormTest, VersionOfAnotherTypeFailsTheRead) {
    FakeDocumentContentSealer sealer;
    for (const CloudValue& version : {CloudValue("3"), CloudValue(true), CloudValue(CloudArray{}), CloudValue(1e300)}) {
        EXPECT_THROW(Document::fromData("id", {{"version", version}}, sealer, kNow), DocumentFormatError);
    }
}

TEST(DocumentCloudFormTest, OwnerReadWithoutKeyNamesTheFirstSealedText) {
    FakeDocumentContentSealer sealer(false);
    const CloudMap data{{"rawText", "plain"}, {"aiSummary", "v1.s"}, {"aiExplanation", "v1.e"}};
    try {
        Document::fromData("id", data, sealer, kNow);
        FAIL() << "read without a key succeeded";
    } catch (const DocumentDecryptionFailure& failure) {
        EXPECT_EQ(failure.message(), "aiSummary is encrypted but no document key is loaded");
    }

    const CloudMap memoryOnly{{"metadata", CloudMap{{"quorvelMemory", "v1.{}"}}}};
    try {
        Document::fromData("id", memoryOnly, sealer, kNow);
        FAIL() << "read without a key succeeded";
    } catch (const DocumentDecryptionFailure& failure) {
        EXPECT_EQ(failure.message(), "a sealed block was found but no document key is loaded");
    }

    // With the key loaded the same record opens.
    sealer.setKeyLoaded(true);
    const Document read = Document::fromData("id", data, sealer, kNow);
    EXPECT_EQ(read.rawText, "plain");
    EXPECT_EQ(read.aiSummary, "s");
    EXPECT_EQ(read.aiExplanation, "e");
    const Document withMemory = Document::fromData("id", memoryOnly, sealer, kNow);
    EXPECT_EQ(withMemory.metadata->at("quorvelMemory"), json::object());
}

TEST(DocumentCloudFormTest, CipherFailureFailsTheOwnerReadButNotTheSharedRead) {
    FakeDocumentContentSealer sealer;
    const CloudMap data{{"rawText", FakeDocumentContentSealer::unopenable()}};
    EXPECT_THROW(Document::fromData("id", data, sealer, kNow), DocumentDecryptionFailure);
    EXPECT_EQ(Document::fromData("id", data, sealer, kNow, false).rawText, std::nullopt);
    EXPECT_EQ(sealer.openCalls, 1);
}

TEST(DocumentCloudFormTest, SharedReadDropsSealedValuesOnly) {
    FakeDocumentContentSealer sealer(false);
    const CloudMap data{{"rawText", "v1.secret"},
                        {"aiSummary", "plain summary"},
                        {"extractedData", CloudMap{{"quorvelMemory", "v1.{}"}, {"total", 12}}},
                        {"metadata", CloudMap{{"quorvelMemory", CloudMap{{"plain", true}}}}}};
    const Document read =
        Document::fromSharedFirestore(snapshotOf("d", data), sealer, kNow);
    EXPECT_EQ(read.rawText, std::nullopt);
    EXPECT_EQ(read.aiSummary, "plain summary");
    EXPECT_EQ(read.extractedData, (DocumentMap{{"total", 12}}));
    // A memory value that is not sealed is not a secret to drop.
    EXPECT_EQ(read.metadata, (DocumentMap{{"quorvelMemory", {{"plain", true}}}}));
    EXPECT_EQ(sealer.openCalls, 0);
}

TEST(DocumentCloudFormTest, WritingWithoutKeyNeedsNothingToSeal) {
    FakeDocumentContentSealer sealer(false);
    struct Row {
        const char* name;
        DocumentChanges changes;
        bool refused;
    };
    const Row rows[] = {
        {"texts absent", {}, false},
        {"texts empty", {.rawText = "", .aiSummary = "", .aiExplanation = ""}, false},
        {"texts already sealed", {.rawText = "v1.a", .aiSummary = "v1.b"}, false},
        {"memory empty text", {.extractedData = DocumentMap{{"quorvelMemory", ""}}}, false},
        {"memory null", {.metadata = DocumentMap{{"quorvelMemory", nullptr}}}, false},
        {"memory already sealed", {.metadata = DocumentMap{{"quorvelMemory", "v1.x"}}}, false},
        {"map without memory", {.metadata = DocumentMap{{"immutableArchive", true}}}, false},
        {"plain raw text", {.rawText = "secret"}, true},
        {"plain explanation", {.aiExplanation = "why"}, true},
        {"memory map value", {.extractedData = DocumentMap{{"quorvelMemory", json::object()}}}, true},
        {"memory text value", {.metadata = DocumentMap{{"quorvelMemory", "x"}}}, true},
    };
    const Document base{.id = "d", .createdAt = testTime(0)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Document d = base.copyWith(row.changes);
        if (row.refused) {
            EXPECT_THROW(d.toFirestore(sealer), DocumentKeysUnavailable);
        } else {
            EXPECT_NO_THROW(d.toFirestore(sealer));
        }
    }
}

TEST(DocumentCloudFormTest, SealedValuesAreSealedOnlyOnce) {
    FakeDocumentContentSealer sealer;
    const Document d = fullDocument();
    const CloudMap first = d.toFirestore(sealer);
    const int sealsOfFirstWrite = sealer.sealCalls;
    // The record as the repository keeps it after writing: sealed values in place.
    Document written = d;
    written.rawText = first.at("rawText").as<std::string>();
    written.aiSummary = first.at("aiSummary").as<std::string>();
    written.aiExplanation = first.at("aiExplanation").as<std::string>();
    written.extractedData = cloud::toPlainJson(first.at("extractedData")).get<DocumentMap>();
    EXPECT_EQ(written.toFirestore(sealer), first);
    EXPECT_EQ(sealer.sealCalls, sealsOfFirstWrite);
    // The caller's map is never changed by sealing.
    EXPECT_TRUE(d.extractedData->at("quorvelMemory").is_object());
}

}  // namespace
}  // namespace quorvel::documents
