#include "features/documents/data/library_organize_gateway.h"

#include <chrono>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/logging/fake_wall_clock.h"
#include "features/documents/domain/fake_document_content_sealer.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;
using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using ::testing::ElementsAre;

const WallClock::TimePoint kNow = WallClock::TimePoint(std::chrono::sys_days(std::chrono::year{2025} / 2 / 3)) + 9h;
const WallClock::TimePoint kCreated = WallClock::TimePoint(std::chrono::sys_days(std::chrono::year{2023} / 7 / 1));

class LibraryOrganizeGatewayTest : public ::testing::Test {
protected:
    OrganizerDocument read(const CloudMap& data) const { return gateway.organizerDocumentFromData("doc-1", data); }

    FakeDocumentContentSealer sealer;
    FakeWallClock clock{kNow};
    FixedOffsetTimeZone zone{0s};
    LibraryOrganizeGateway gateway{sealer, clock, zone};
};

TEST_F(LibraryOrganizeGatewayTest, ReadsAFullRecord) {
    const CloudMap data{
        {"title", "Lease 2024"},
        {"type", "contract"},
        {"folderId", "f-1"},
        {"createdAt", CloudTimestamp::fromTimePoint(kCreated)},
        {"rawText", "tenant and landlord"},
        {"tags", CloudArray{"home", "legal"}},
        {"storagePath", "users/u/documents/doc-1/lease.PDF"},
        {"status", "localOnly"},
    };
    OrganizerDocument expected;
    expected.id = "doc-1";
    expected.title = "Lease 2024";
    expected.type = DocumentType::contract;
    expected.folderId = "f-1";
    expected.createdAt = kCreated;
    expected.text = "tenant and landlord";
    expected.tags = {"home", "legal"};
    expected.extension = "pdf";
    expected.isLocalOnly = true;
    EXPECT_EQ(read(data), expected);
}

TEST_F(LibraryOrganizeGatewayTest, MissingAndOddFieldsTakeTheirFallbacks) {
    const OrganizerDocument empty = read(CloudMap{});
    EXPECT_EQ(empty.title, "Untitled");
    EXPECT_EQ(empty.type, DocumentType::other);
    EXPECT_EQ(empty.folderId, std::nullopt);
    EXPECT_EQ(empty.createdAt, kNow);
    EXPECT_EQ(empty.text, "");
    EXPECT_TRUE(empty.tags.empty());
    EXPECT_EQ(empty.extension, std::nullopt);
    EXPECT_FALSE(empty.isInVault || empty.isImmutableArchive || empty.isLocalOnly);

    EXPECT_EQ(read(CloudMap{{"type", "Invoice"}}).type, DocumentType::other);
    EXPECT_EQ(read(CloudMap{{"type", "invoice"}}).type, DocumentType::invoice);
    EXPECT_EQ(read(CloudMap{{"folderId", ""}}).folderId, std::nullopt);
    EXPECT_EQ(read(CloudMap{{"createdAt", "not a date"}}).createdAt, kNow);
    EXPECT_EQ(read(CloudMap{{"createdAt", "2023-07-01T00:00:00Z"}}).createdAt, kCreated);
    EXPECT_EQ(read(CloudMap{{"createdAt", 12}}).createdAt, kNow);
    EXPECT_THAT(read(CloudMap{{"tags", CloudArray{1, "a", 2.5, true}}}).tags, ElementsAre("1", "a", "2.5", "true"));
    EXPECT_TRUE(read(CloudMap{{"tags", "a"}}).tags.empty());
    EXPECT_EQ(read(CloudMap{{"pdfPath", "x/y/file.docx"}}).extension, "docx");
    EXPECT_EQ(read(CloudMap{{"storagePath", "no-extension"}, {"pdfPath", "a.pdf"}}).extension, "pdf");
    EXPECT_FALSE(read(CloudMap{{"status", "completed"}}).isLocalOnly);
}

TEST_F(LibraryOrganizeGatewayTest, TextIsOpenedOrLeftOut) {
    struct Row {
        const char* name;
        CloudMap data;
        bool keyLoaded;
        std::string text;
    };
    const Row rows[] = {
        {"plain", {{"rawText", "hello"}}, true, "hello"},
        {"sealed", {{"rawText", "v1.secret"}}, true, "secret"},
        {"sealed without key", {{"rawText", "v1.secret"}}, false, ""},
        {"cannot be opened", {{"rawText", FakeDocumentContentSealer::unopenable()}}, true, ""},
        {"not text", {{"rawText", 5}}, true, ""},
        {"vault keeps it out", {{"rawText", "hello"}, {"isInVault", true}}, true, ""},
    };
    for (const Row& row : rows) {
        sealer.setKeyLoaded(row.keyLoaded);
        EXPECT_EQ(read(row.data).text, row.text) << row.name;
    }
    EXPECT_TRUE(read(CloudMap{{"isInVault", true}}).isInVault);
}

TEST_F(LibraryOrganizeGatewayTest, LockedByArchiveOrHold) {
    struct Row {
        const char* name;
        CloudMap data;
        bool locked;
    };
    const Row rows[] = {
        {"immutable archive", {{"metadata", CloudMap{{"immutableArchive", true}}}}, true},
        {"legal hold metadata", {{"metadata", CloudMap{{"legalHold", true}}}}, true},
        {"active hold", {{"hold", CloudMap{{"active", true}}}}, true},
        {"inactive hold", {{"hold", CloudMap{{"active", false}}}}, false},
        {"flag not true", {{"metadata", CloudMap{{"immutableArchive", "true"}}}}, false},
        {"nothing", {}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(read(row.data).isImmutableArchive, row.locked) << row.name;
    }
}

TEST_F(LibraryOrganizeGatewayTest, ALoadedDocumentKeepsItsVaultTextOut) {
    Document document;
    document.id = "d";
    document.title = "T";
    document.rawText = "secret";
    document.isInVault = true;
    document.folderId = "";
    document.pdfPath = "a.pdf";
    document.metadata = DocumentMap{{"immutableArchive", true}};
    const OrganizerDocument view = LibraryOrganizeGateway::organizerDocumentFrom(document);
    EXPECT_EQ(view.text, "");
    EXPECT_EQ(view.folderId, std::nullopt);
    EXPECT_EQ(view.extension, "pdf");
    EXPECT_TRUE(view.isInVault);
    EXPECT_TRUE(view.isImmutableArchive);
}

}  // namespace
}  // namespace quorvel::documents
