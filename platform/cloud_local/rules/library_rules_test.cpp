#include "cloud_local/rules/library_rules.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cloud_local/rules/library_rule_set.h"
#include "cloud_local/rules/rule_test_support.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using testing::FakeRuleDocuments;
using testing::withFields;

const WallClock::TimePoint kNow{std::chrono::hours(24 * 365 * 55)};

CloudTimestamp at(std::chrono::hours offset) {
    return CloudTimestamp::fromTimePoint(kNow + offset);
}

RequestAuth user(const std::string& uid) {
    return RequestAuth{uid, uid + "@example.com", true, "password"};
}

// The shared world of the table tests: alice owns d1, shares it for editing with bob and for
// viewing with carol, and files it into her workspace w1 of which erin is a member; dave is
// a stranger with a share that alice revoked.
class LibraryRulesTest : public ::testing::Test {
protected:
    LibraryRulesTest() {
        store.stored = {
            {"documents/d1", CloudMap{{"userId", "alice"}, {"title", "Lease"}, {"workspaceIds", CloudArray{"w1"}}}},
            {"documents/d1/versions/v1", CloudMap{{"documentId", "d1"}, {"versionNumber", 1}}},
            {"documents/d2", CloudMap{{"userId", "dave"}, {"title", "Dave's"}}},
            {"document_collaborators/d1_bob", row("d1", "bob", "editor", "share", "s1")},
            {"document_collaborators/d1_carol", row("d1", "carol", "viewer", "share", "s2")},
            {"shares/s1", share("bob@example.com", "edit", "active")},
            {"shares/s2", share("carol@example.com", "view", "active")},
            {"shares/s3", share("dave@example.com", "edit", "revoked")},
            {"workspaces/w1",
             CloudMap{{"ownerUid", "alice"},
                      {"memberUids", CloudArray{"alice", "erin"}},
                      {"documentIds", CloudArray{"d1"}},
                      {"documents", CloudArray{CloudMap{{"documentId", "d1"}, {"ownerUid", "alice"}}}}}},
            {"deleted_documents/gone", CloudMap{{"deletedAt", at(std::chrono::hours(-1))}}},
            {"document_access_events/e1", event("bob", "d1")},
            {"folders/f1", CloudMap{{"userId", "alice"}, {"name", "Taxes"}}},
            {"users/alice/search_index/d1", CloudMap{{"title", "Lease"}}},
        };
    }

    static CloudMap row(const std::string& documentId, const std::string& uid, const std::string& role,
                        const std::string& source, const std::string& grantId) {
        CloudMap fields{{"documentId", documentId}, {"uid", uid},       {"ownerUid", "alice"},
                        {"source", source},         {"role", role},     {"verifiedAt", at(std::chrono::hours(0))}};
        fields[source == "share" ? "shareId" : "workspaceId"] = grantId;
        return fields;
    }

    static CloudMap share(const std::string& email, const std::string& permission, const std::string& status) {
        return CloudMap{{"ownerUserId", "alice"}, {"sharedWithEmail", email}, {"documentId", "d1"},
                        {"status", status},       {"permission", permission}};
    }

    static CloudMap event(const std::string& actor, const std::string& documentId) {
        return CloudMap{{"schemaVersion", 1},
                        {"actorId", actor},
                        {"documentId", documentId},
                        {"action", "view"},
                        {"outcome", "succeeded"},
                        {"timestamp", at(std::chrono::hours(0))},
                        {"clientTimestamp", at(std::chrono::hours(0))},
                        {"deviceMetadata", CloudMap{{"platform", "linux"}, {"source", "quorvel_app"}}}};
    }

    // Asks the rules as the database would: the stored document is the one in the store.
    bool allows(const std::string& who, AccessKind kind, const std::string& path,
                const std::optional<CloudMap>& incoming = std::nullopt) {
        AccessRequest request;
        request.kind = kind;
        request.path = path;
        if (!who.empty()) {
            request.auth = user(who);
        }
        request.existing = store.find(path);
        request.incoming = incoming ? &*incoming : nullptr;
        request.time = kNow;
        return rules.allows(request, store);
    }

    // The stored document with some fields changed, as an update would leave it.
    CloudMap changed(const std::string& path, const CloudMap& changes) const {
        const CloudMap* stored = store.find(path);
        return withFields(stored != nullptr ? *stored : CloudMap{}, changes);
    }

    struct Case {
        std::string name;
        std::string who;
        AccessKind kind;
        std::string path;
        std::optional<CloudMap> incoming;
        bool allowed;
    };

    void expectCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(allows(c.who, c.kind, c.path, c.incoming), c.allowed) << c.name;
        }
    }

    FakeRuleDocuments store;
    LibraryRules rules;
};

constexpr AccessKind kGet = AccessKind::get;
constexpr AccessKind kList = AccessKind::list;
constexpr AccessKind kCreate = AccessKind::create;
constexpr AccessKind kUpdate = AccessKind::update;
constexpr AccessKind kRemove = AccessKind::remove;

TEST_F(LibraryRulesTest, DocumentsAreReadByOwnerCollaboratorsAndWorkspaceMembers) {
    expectCases({
        {"owner gets", "alice", kGet, "documents/d1", {}, true},
        {"owner lists", "alice", kList, "documents/d1", {}, true},
        {"editor gets", "bob", kGet, "documents/d1", {}, true},
        {"viewer lists", "carol", kList, "documents/d1", {}, true},
        {"workspace member gets", "erin", kGet, "documents/d1", {}, true},
        {"stranger refused", "dave", kGet, "documents/d1", {}, false},
        {"stranger lists refused", "dave", kList, "documents/d1", {}, false},
        {"nobody refused", "", kGet, "documents/d1", {}, false},
        {"missing document refused, as the client expects", "alice", kGet, "documents/none", {}, false},
        {"owner of another document", "dave", kGet, "documents/d2", {}, true},
    });
}

TEST_F(LibraryRulesTest, DocumentAccessFollowsTheGrantsOfTheMoment) {
    // A collaborator row that names another owner grants nothing.
    store.stored["document_collaborators/d2_bob"] = withFields(row("d2", "bob", "editor", "share", "s1"), {});
    EXPECT_FALSE(allows("bob", kGet, "documents/d2"));
    // A row whose uid is not the caller's grants nothing either.
    store.stored["document_collaborators/d1_dave"] = row("d1", "carol", "editor", "share", "s1");
    EXPECT_FALSE(allows("dave", kGet, "documents/d1"));
    // Leaving the workspace ends a member's access; so does unfiling the document.
    store.stored["workspaces/w1"]["memberUids"] = CloudArray{"alice"};
    EXPECT_FALSE(allows("erin", kGet, "documents/d1"));
    store.stored["workspaces/w1"]["memberUids"] = CloudArray{"alice", "erin"};
    store.stored["documents/d1"]["workspaceIds"] = CloudArray{};
    EXPECT_FALSE(allows("erin", kGet, "documents/d1"));
}

TEST_F(LibraryRulesTest, WorkspaceLookupsAreBounded) {
    CloudArray many;
    for (int i = 0; i < 20; ++i) {
        many.emplace_back("other" + std::to_string(i));
    }
    many.emplace_back("w1");
    store.stored["documents/d1"]["workspaceIds"] = many;
    store.reads = 0;
    EXPECT_FALSE(allows("erin", kGet, "documents/d1"));
    EXPECT_LE(store.reads, 1 + static_cast<int>(library_rules::kMaxWorkspaceLookups));
}

TEST_F(LibraryRulesTest, DocumentsAreCreatedByTheirOwnerUnlessDeletedForGood) {
    expectCases({
        {"own new document", "alice", kCreate, "documents/new", CloudMap{{"userId", "alice"}}, true},
        {"someone else's name", "alice", kCreate, "documents/new", CloudMap{{"userId", "bob"}}, false},
        {"no owner", "alice", kCreate, "documents/new", CloudMap{{"title", "x"}}, false},
        {"permanently deleted id", "alice", kCreate, "documents/gone", CloudMap{{"userId", "alice"}}, false},
        {"server's hold field", "alice", kCreate, "documents/new",
         CloudMap{{"userId", "alice"}, {"hold", CloudMap{{"active", false}}}}, false},
        {"server's retention field", "alice", kCreate, "documents/new",
         CloudMap{{"userId", "alice"}, {"retention", CloudMap{}}}, false},
        {"own legal hold flag", "alice", kCreate, "documents/new",
         CloudMap{{"userId", "alice"}, {"metadata", CloudMap{{"legalHold", true}}}}, true},
        {"nobody", "", kCreate, "documents/new", CloudMap{{"userId", "alice"}}, false},
    });
}

TEST_F(LibraryRulesTest, DocumentsAreChangedByOwnerAndEditorsOnly) {
    const std::string d1 = "documents/d1";
    expectCases({
        {"owner renames", "alice", kUpdate, d1, changed(d1, {{"title", "New"}}), true},
        {"editor renames", "bob", kUpdate, d1, changed(d1, {{"title", "New"}}), true},
        {"editor checks out", "bob", kUpdate, d1, changed(d1, {{"checkedOutBy", "bob"}}), true},
        {"editor moves to trash", "bob", kUpdate, d1, changed(d1, {{"isDeleted", true}}), true},
        {"viewer refused", "carol", kUpdate, d1, changed(d1, {{"title", "New"}}), false},
        {"workspace member refused", "erin", kUpdate, d1, changed(d1, {{"title", "New"}}), false},
        {"stranger refused", "dave", kUpdate, d1, changed(d1, {{"title", "New"}}), false},
        {"owner gives it away", "alice", kUpdate, d1, changed(d1, {{"userId", "bob"}}), false},
        {"editor takes it", "bob", kUpdate, d1, changed(d1, {{"userId", "bob"}}), false},
        {"owner drops the owner field", "alice", kUpdate, d1, changed(d1, {{"userId", nullptr}}), false},
        {"owner files into a workspace", "alice", kUpdate, d1, changed(d1, {{"workspaceIds", CloudArray{"w2"}}}),
         true},
        {"editor files into a workspace", "bob", kUpdate, d1, changed(d1, {{"workspaceIds", CloudArray{"w2"}}}),
         false},
        {"nobody refused", "", kUpdate, d1, changed(d1, {{"title", "New"}}), false},
        {"owner deletes for good", "alice", kRemove, d1, {}, false},
        {"editor deletes for good", "bob", kRemove, d1, {}, false},
    });
}

TEST_F(LibraryRulesTest, HoldsKeepDocumentsOutOfTheTrashAndTheirFieldsFixed) {
    struct Hold {
        std::string name;
        CloudMap fields;
        bool held;
    };
    const std::vector<Hold> holds = {
        {"organisation hold", {{"hold", CloudMap{{"active", true}, {"holdIds", CloudArray{"h1"}}}}}, true},
        {"inactive organisation hold", {{"hold", CloudMap{{"active", false}}}}, false},
        {"hold not a map", {{"hold", true}}, false},
        {"retention ahead", {{"retention", CloudMap{{"retainUntil", at(std::chrono::hours(48))}}}}, true},
        {"retention as text ahead", {{"retention", CloudMap{{"retainUntil", "2099-01-01"}}}}, true},
        {"retention over", {{"retention", CloudMap{{"retainUntil", at(std::chrono::hours(-48))}}}}, false},
        {"retention ends now", {{"retention", CloudMap{{"retainUntil", at(std::chrono::hours(0))}}}}, false},
        {"personal legal hold", {{"metadata", CloudMap{{"legalHold", true}, {"orgId", "o1"}}}}, true},
        {"immutable archive", {{"metadata", CloudMap{{"immutableArchive", true}}}}, true},
        {"legal hold flag as text", {{"metadata", CloudMap{{"legalHold", "true"}}}}, false},
    };
    const std::string d1 = "documents/d1";
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        store.stored[d1] = withFields(store.stored[d1], hold.fields);
        // Into the trash: refused while held, for owner and editor alike.
        EXPECT_EQ(allows("alice", kUpdate, d1, changed(d1, {{"isDeleted", true}})), !hold.held);
        EXPECT_EQ(allows("bob", kUpdate, d1, changed(d1, {{"isDeleted", true}})), !hold.held);
        // Renames stay possible.
        EXPECT_TRUE(allows("alice", kUpdate, d1, changed(d1, {{"title", "Renamed"}})));
        // The server's fields never change through a client.
        EXPECT_FALSE(allows("alice", kUpdate, d1,
                            changed(d1, {{"hold", CloudMap{{"active", false}, {"holdIds", CloudArray{"new"}}}}})));
        EXPECT_FALSE(
            allows("alice", kUpdate, d1, changed(d1, {{"retention", CloudMap{{"retainUntil", "2000-01-01"}}}})));
        // The owner's own flags: set by the owner while nothing holds the document.
        EXPECT_EQ(allows("alice", kUpdate, d1,
                         changed(d1, {{"metadata", CloudMap{{"legalHold", false}, {"immutableArchive", false}}}})),
                  !hold.held);
        EXPECT_FALSE(allows("bob", kUpdate, d1,
                            changed(d1, {{"metadata", CloudMap{{"legalHold", true}, {"immutableArchive", true}}}})));
        store.stored[d1] = CloudMap{{"userId", "alice"}, {"workspaceIds", CloudArray{"w1"}}};
    }
}

TEST_F(LibraryRulesTest, AHeldDocumentInTheTrashMayStayThere) {
    const std::string d1 = "documents/d1";
    store.stored[d1] = withFields(store.stored[d1], {{"isDeleted", true}, {"hold", CloudMap{{"active", true}}}});
    EXPECT_TRUE(allows("alice", kUpdate, d1, changed(d1, {{"deletedAt", at(std::chrono::hours(0))}})));
    EXPECT_TRUE(allows("alice", kUpdate, d1, changed(d1, {{"isDeleted", false}})));
}

TEST_F(LibraryRulesTest, VersionsShareTheirDocumentsAccess) {
    const std::string v1 = "documents/d1/versions/v1";
    const CloudMap version{{"documentId", "d1"}, {"versionNumber", 2}};
    expectCases({
        {"owner reads", "alice", kGet, v1, {}, true},
        {"viewer reads", "carol", kList, v1, {}, true},
        {"workspace member reads", "erin", kGet, v1, {}, true},
        {"missing version read by owner", "alice", kGet, "documents/d1/versions/v9", {}, true},
        {"stranger reads", "dave", kGet, v1, {}, false},
        {"owner saves", "alice", kCreate, "documents/d1/versions/v2", version, true},
        {"editor saves", "bob", kCreate, "documents/d1/versions/v2", version, true},
        {"editor names", "bob", kUpdate, v1, changed(v1, {{"label", "Final"}}), true},
        {"owner prunes", "alice", kRemove, v1, {}, true},
        {"viewer saves", "carol", kCreate, "documents/d1/versions/v2", version, false},
        {"member saves", "erin", kCreate, "documents/d1/versions/v2", version, false},
        {"stranger prunes", "dave", kRemove, v1, {}, false},
        {"no parent document", "alice", kCreate, "documents/none/versions/v1", version, false},
        {"deeper below a version", "bob", kGet, "documents/d1/versions/v1/notes/n1", {}, true},
        {"nobody", "", kGet, v1, {}, false},
    });
}

TEST_F(LibraryRulesTest, TombstonesAndDocumentKeysAreTheServersAlone) {
    expectCases({
        {"owner reads", "alice", kGet, "deleted_documents/gone", {}, false},
        {"anyone writes", "alice", kCreate, "deleted_documents/d1", CloudMap{{"userId", "alice"}}, false},
        {"anyone removes", "alice", kRemove, "deleted_documents/gone", {}, false},
        {"own keys read", "alice", kGet, "user_keys/alice", {}, false},
        {"own keys written", "alice", kCreate, "user_keys/alice", CloudMap{{"userId", "alice"}}, false},
    });
}

TEST_F(LibraryRulesTest, AccessEventsAreAppendedByTheirActor) {
    const std::string path = "document_access_events/e2";
    const CloudMap valid = event("carol", "d1");
    expectCases({
        {"valid event", "carol", kCreate, path, valid, true},
        {"with org and details", "carol", kCreate, path,
         withFields(valid, {{"orgId", "o1"}, {"details", CloudMap{{"bulk", true}}}}), true},
        {"outcome denied", "carol", kCreate, path, withFields(valid, {{"outcome", "denied"}}), true},
        {"document id with blanks around", "carol", kCreate, path, withFields(valid, {{"documentId", " d1 "}}), true},
        {"another actor", "dave", kCreate, path, valid, false},
        {"nobody", "", kCreate, path, valid, false},
        {"unknown action", "carol", kCreate, path, withFields(valid, {{"action", "steal"}}), false},
        {"unknown outcome", "carol", kCreate, path, withFields(valid, {{"outcome", "maybe"}}), false},
        {"schema 2", "carol", kCreate, path, withFields(valid, {{"schemaVersion", 2}}), false},
        {"schema as double", "carol", kCreate, path, withFields(valid, {{"schemaVersion", 1.0}}), false},
        {"no server time", "carol", kCreate, path, withFields(valid, {{"timestamp", nullptr}}), false},
        {"time as text", "carol", kCreate, path,
         withFields(valid, {{"clientTimestamp", "2024-01-01T00:00:00.000000Z"}}), false},
        {"no device map", "carol", kCreate, path, withFields(valid, {{"deviceMetadata", nullptr}}), false},
        {"blank document id", "carol", kCreate, path, withFields(valid, {{"documentId", "  "}}), false},
        {"blank org", "carol", kCreate, path, withFields(valid, {{"orgId", " "}}), false},
        {"details not a map", "carol", kCreate, path, withFields(valid, {{"details", "x"}}), false},
        {"field outside the schema", "carol", kCreate, path, withFields(valid, {{"id", "e2"}}), false},
        {"rewrite of a delivered event", "bob", kUpdate, "document_access_events/e1", event("bob", "d1"), false},
        {"removal", "bob", kRemove, "document_access_events/e1", {}, false},
        {"actor reads", "bob", kGet, "document_access_events/e1", {}, true},
        {"document owner lists", "alice", kList, "document_access_events/e1", {}, true},
        {"viewer of the document reads", "carol", kGet, "document_access_events/e1", {}, false},
        {"stranger reads", "dave", kGet, "document_access_events/e1", {}, false},
        {"missing event", "bob", kGet, "document_access_events/none", {}, false},
    });
}

TEST_F(LibraryRulesTest, AccessEventOfAnUnusableDocumentIdIsReadByItsActorOnly) {
    store.stored["document_access_events/e3"] = event("bob", "a/b");
    EXPECT_TRUE(allows("bob", kGet, "document_access_events/e3"));
    EXPECT_FALSE(allows("alice", kGet, "document_access_events/e3"));
}

TEST_F(LibraryRulesTest, CollaboratorRowsNeedARealGrant) {
    const std::string dave = "document_collaborators/d1_dave";
    const std::string erin = "document_collaborators/d1_erin";
    const std::string carol = "document_collaborators/d1_carol";
    const std::string bob = "document_collaborators/d1_bob";
    expectCases({
        {"edit share, editor claim", "bob", kUpdate, bob, row("d1", "bob", "editor", "share", "s1"), true},
        {"edit share, viewer claim", "bob", kUpdate, bob, row("d1", "bob", "viewer", "share", "s1"), true},
        {"view share, viewer claim", "carol", kUpdate, carol, row("d1", "carol", "viewer", "share", "s2"), true},
        {"view share, editor claim", "carol", kUpdate, carol, row("d1", "carol", "editor", "share", "s2"), false},
        {"someone else's share", "carol", kUpdate, carol, row("d1", "carol", "viewer", "share", "s1"), false},
        {"revoked share", "dave", kCreate, dave, row("d1", "dave", "viewer", "share", "s3"), false},
        {"missing share", "dave", kCreate, dave, row("d1", "dave", "viewer", "share", "s9"), false},
        {"workspace member, editor claim", "erin", kCreate, erin, row("d1", "erin", "editor", "workspace", "w1"),
         true},
        {"workspace non-member", "dave", kCreate, dave, row("d1", "dave", "viewer", "workspace", "w1"), false},
        {"row for another user", "dave", kCreate, erin, row("d1", "erin", "viewer", "workspace", "w1"), false},
        {"id not document and uid", "erin", kCreate, "document_collaborators/d1-erin",
         row("d1", "erin", "viewer", "workspace", "w1"), false},
        {"unknown role", "bob", kUpdate, bob,
         withFields(row("d1", "bob", "editor", "share", "s1"), {{"role", "admin"}}), false},
        {"unknown source", "bob", kUpdate, bob,
         withFields(row("d1", "bob", "editor", "share", "s1"), {{"source", "magic"}}), false},
        {"share naming a workspace too", "bob", kUpdate, bob,
         withFields(row("d1", "bob", "editor", "share", "s1"), {{"workspaceId", "w1"}}), false},
        {"share source without share id", "bob", kUpdate, bob,
         withFields(row("d1", "bob", "editor", "share", "s1"), {{"shareId", nullptr}}), false},
        {"row naming a false owner", "bob", kUpdate, bob,
         withFields(row("d1", "bob", "editor", "share", "s1"), {{"ownerUid", "dave"}}), false},
        {"row of a missing document", "bob", kCreate, "document_collaborators/none_bob",
         withFields(row("none", "bob", "viewer", "share", "s1"), {}), false},
        {"nobody", "", kCreate, dave, row("d1", "dave", "viewer", "share", "s3"), false},
    });
}

TEST_F(LibraryRulesTest, ShareGrantsMatchTheCallersEmailTrimmedAndInLowerCase) {
    store.stored["shares/s4"] = share("  Dave@Example.COM ", "view", "active");
    EXPECT_TRUE(allows("dave", kCreate, "document_collaborators/d1_dave", row("d1", "dave", "viewer", "share", "s4")));
    AccessRequest request;
    request.kind = kCreate;
    request.path = "document_collaborators/d1_dave";
    request.auth = RequestAuth{"dave", std::nullopt, false, "anonymous"};
    const CloudMap incoming = row("d1", "dave", "viewer", "share", "s4");
    request.incoming = &incoming;
    request.time = kNow;
    EXPECT_FALSE(rules.allows(request, store)) << "a caller without e-mail matches no share";
}

TEST_F(LibraryRulesTest, ForgedGrantsOpenNothing) {
    // Dave shares alice's document "himself" and claims a row naming himself as owner.
    store.stored["shares/forged"] = withFields(share("dave@example.com", "edit", "active"), {{"ownerUserId", "dave"}});
    CloudMap claim = withFields(row("d1", "dave", "editor", "share", "forged"), {{"ownerUid", "dave"}});
    EXPECT_FALSE(allows("dave", kCreate, "document_collaborators/d1_dave", claim));
    // Dave adds alice's document to his own workspace, naming alice as its owner.
    store.stored["workspaces/dw"] =
        CloudMap{{"ownerUid", "dave"},
                 {"memberUids", CloudArray{"dave"}},
                 {"documentIds", CloudArray{"d1"}},
                 {"documents", CloudArray{CloudMap{{"documentId", "d1"}, {"ownerUid", "alice"}}}}};
    EXPECT_FALSE(
        allows("dave", kCreate, "document_collaborators/d1_dave", row("d1", "dave", "viewer", "workspace", "dw")))
        << "alice never filed d1 into dave's workspace";
}

TEST_F(LibraryRulesTest, WorkspaceEntriesNameTheOwner) {
    const std::string erin = "document_collaborators/d1_erin";
    const CloudMap claim = row("d1", "erin", "viewer", "workspace", "w1");
    auto entries = [&](CloudArray list) { store.stored["workspaces/w1"]["documents"] = std::move(list); };
    entries(CloudArray{CloudMap{{"documentId", "d1"}, {"addedByUid", "alice"}}});
    EXPECT_TRUE(allows("erin", kCreate, erin, claim)) << "added by the owner";
    entries(CloudArray{CloudMap{{"documentId", "d1"}, {"addedByUid", "erin"}}});
    EXPECT_FALSE(allows("erin", kCreate, erin, claim)) << "added by someone else";
    entries(CloudArray{CloudMap{{"documentId", "d1"}, {"addedByUid", "bob"}},
                       CloudMap{{"documentId", "d1"}, {"ownerUid", "alice"}}});
    EXPECT_FALSE(allows("erin", kCreate, erin, claim)) << "the first entry decides";
    entries(CloudArray{});
    EXPECT_FALSE(allows("erin", kCreate, erin, claim)) << "no entry";
    store.stored["workspaces/w1"].erase("documents");
    EXPECT_FALSE(allows("erin", kCreate, erin, claim)) << "no list";
}

TEST_F(LibraryRulesTest, CollaboratorRowsAreReadAndRemovedByTheirPair) {
    expectCases({
        {"the user reads", "bob", kGet, "document_collaborators/d1_bob", {}, true},
        {"the owner lists", "alice", kList, "document_collaborators/d1_bob", {}, true},
        {"another collaborator reads", "carol", kGet, "document_collaborators/d1_bob", {}, false},
        {"own missing row", "dave", kGet, "document_collaborators/d1_dave", {}, true},
        {"own missing row, id with underscores", "dave", kGet, "document_collaborators/a_b_dave", {}, true},
        {"someone else's missing row", "dave", kGet, "document_collaborators/d1_erin", {}, false},
        {"bare suffix", "dave", kGet, "document_collaborators/_dave", {}, false},
        {"the user leaves", "bob", kRemove, "document_collaborators/d1_bob", {}, true},
        {"the owner removes", "alice", kRemove, "document_collaborators/d1_bob", {}, true},
        {"another removes", "carol", kRemove, "document_collaborators/d1_bob", {}, false},
        {"nobody reads", "", kGet, "document_collaborators/d1_bob", {}, false},
    });
}

TEST_F(LibraryRulesTest, SharesAndWorkspacesBelongToTheirOwners) {
    const CloudMap newShare = share("erin@example.com", "view", "active");
    const CloudMap newWorkspace{{"ownerUid", "erin"}, {"memberUids", CloudArray{"erin"}}};
    expectCases({
        {"share owner reads", "alice", kGet, "shares/s1", {}, true},
        {"recipient reads", "bob", kList, "shares/s1", {}, true},
        {"other reads", "carol", kGet, "shares/s1", {}, false},
        {"owner shares", "alice", kCreate, "shares/s9", newShare, true},
        {"share in another's name", "erin", kCreate, "shares/s9", newShare, false},
        {"owner revokes", "alice", kUpdate, "shares/s1", changed("shares/s1", {{"status", "revoked"}}), true},
        {"recipient upgrades", "bob", kUpdate, "shares/s2", changed("shares/s2", {{"permission", "edit"}}), false},
        {"owner hands over", "alice", kUpdate, "shares/s1", changed("shares/s1", {{"ownerUserId", "bob"}}), false},
        {"owner removes", "alice", kRemove, "shares/s1", {}, true},
        {"recipient removes", "bob", kRemove, "shares/s1", {}, false},
        {"member reads workspace", "erin", kGet, "workspaces/w1", {}, true},
        {"owner reads workspace", "alice", kList, "workspaces/w1", {}, true},
        {"non-member reads workspace", "dave", kGet, "workspaces/w1", {}, false},
        {"creates own workspace", "erin", kCreate, "workspaces/w9", newWorkspace, true},
        {"creates in another's name", "dave", kCreate, "workspaces/w9", newWorkspace, false},
        {"owner adds a member", "alice", kUpdate, "workspaces/w1",
         changed("workspaces/w1", {{"memberUids", CloudArray{"alice", "erin", "dave"}}}), true},
        {"member adds herself a document", "erin", kUpdate, "workspaces/w1",
         changed("workspaces/w1", {{"documentIds", CloudArray{"d1", "d2"}}}), false},
        {"owner deletes workspace", "alice", kRemove, "workspaces/w1", {}, true},
        {"member deletes workspace", "erin", kRemove, "workspaces/w1", {}, false},
        {"nobody", "", kGet, "shares/s1", {}, false},
    });
}

TEST_F(LibraryRulesTest, UserTreesAndOwnedCollections) {
    const CloudMap aliceFolder{{"userId", "alice"}, {"name", "New"}};
    expectCases({
        {"own user record", "alice", kGet, "users/alice", {}, true},
        {"own search entry", "alice", kUpdate, "users/alice/search_index/d1", CloudMap{{"title", "x"}}, true},
        {"own embeddings", "alice", kRemove, "users/alice/doc_embeddings/d1_0", {}, true},
        {"own deep record", "alice", kCreate, "users/alice/a/b/c/d", CloudMap{}, true},
        {"another user's tree", "bob", kGet, "users/alice/search_index/d1", {}, false},
        {"another user's record", "bob", kUpdate, "users/alice", CloudMap{}, false},
        {"nobody", "", kGet, "users/alice/search_index/d1", {}, false},
        {"own folder", "alice", kGet, "folders/f1", {}, true},
        {"another's folder", "bob", kGet, "folders/f1", {}, false},
        {"create own folder", "alice", kCreate, "folders/f2", aliceFolder, true},
        {"create folder for another", "bob", kCreate, "folders/f2", aliceFolder, false},
        {"rename own folder", "alice", kUpdate, "folders/f1", changed("folders/f1", {{"name", "Old"}}), true},
        {"hand folder over", "alice", kUpdate, "folders/f1", changed("folders/f1", {{"userId", "bob"}}), false},
        {"delete own folder", "alice", kRemove, "folders/f1", {}, true},
        {"delete another's folder", "bob", kRemove, "folders/f1", {}, false},
        {"missing folder", "alice", kGet, "folders/none", {}, false},
        {"top-level search entry", "alice", kCreate, "search_index/d1", aliceFolder, true},
        {"top-level embedding of another", "bob", kCreate, "doc_embeddings/d1", aliceFolder, false},
        {"later collection, owner", "alice", kCreate, "templates/t1", aliceFolder, true},
        {"later collection, another", "bob", kCreate, "templates/t1", aliceFolder, false},
        {"below a later collection", "alice", kCreate, "templates/t1/parts/p1", aliceFolder, false},
        {"below a folder", "alice", kCreate, "folders/f1/items/i1", aliceFolder, false},
        {"below a share", "alice", kGet, "shares/s1/log/l1", {}, false},
    });
}

TEST_F(LibraryRulesTest, MalformedPathsAreRefused) {
    const CloudMap mine{{"userId", "alice"}};
    for (const std::string path : {"", "documents", "documents//x", "/documents/d1", "documents/d1/", "a/b/c"}) {
        EXPECT_FALSE(allows("alice", kCreate, path, mine)) << '"' << path << '"';
    }
}

TEST_F(LibraryRulesTest, AddedRulesComeFirst) {
    rules.add("comments/{id}", [](const RuleContext& context) { return context.isRead(); });
    rules.add("documents/{id}/notes/{note}", [](const RuleContext&) { return false; });
    EXPECT_TRUE(allows("dave", kGet, "comments/c1"));
    EXPECT_FALSE(allows("dave", kCreate, "comments/c1", CloudMap{{"userId", "dave"}}));
    EXPECT_FALSE(allows("alice", kGet, "documents/d1/notes/n1"));
    EXPECT_FALSE(allows("", kGet, "comments/c1")) << "nobody still reaches no rule";
    EXPECT_THROW(rules.add("comments//x", [](const RuleContext&) { return true; }), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel::cloud_local
