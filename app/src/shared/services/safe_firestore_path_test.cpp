#include "shared/services/safe_firestore_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/services/invalid_firestore_path_exception.h"

namespace quorvel {
namespace {

std::string repeat(std::string_view unit, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += unit;
    }
    return out;
}

struct IdCase {
    const char* name;
    std::optional<std::string> id;
    std::optional<std::string_view> reason;
};

std::vector<IdCase> idCases() {
    using P = SafeFirestorePath;
    return {
        {"absent", std::nullopt, P::kReasonEmpty},
        {"empty", "", P::kReasonEmpty},
        {"slash", "a/b", P::kReasonSlash},
        {"slash alone", "/", P::kReasonSlash},
        {"dot dot slash", "../x", P::kReasonSlash},
        {"dot", ".", P::kReasonDots},
        {"dot dot", "..", P::kReasonDots},
        {"three dots", "...", std::nullopt},
        {"leading dot", ".config", std::nullopt},
        {"reserved", "__x__", P::kReasonReserved},
        {"four underscores", "____", P::kReasonReserved},
        {"reserved with a line break", "__a\nb__", P::kReasonReserved},
        {"three underscores", "___", std::nullopt},
        {"only begins with two underscores", "__x", std::nullopt},
        {"only ends with two underscores", "x__", std::nullopt},
        {"reserved before length", "__" + repeat("a", 1500) + "__", P::kReasonReserved},
        {"1500 bytes", repeat("a", 1500), std::nullopt},
        {"1501 bytes", repeat("a", 1501), P::kReasonTooLong},
        {"1500 bytes of two-byte letters", repeat("\u00e9", 750), std::nullopt},
        {"751 two-byte letters are 1502 bytes", repeat("\u00e9", 751), P::kReasonTooLong},
        {"500 three-byte signs", repeat("\u20ac", 500), std::nullopt},
        {"blank and emoji", "my doc \U0001F600", std::nullopt},
        {"malformed UTF-8", "doc\xff", P::kReasonNotUtf8},
        {"ordinary id", "3FzK9aQ1", std::nullopt},
    };
}

TEST(SafeFirestorePathTest, DocumentIdRules) {
    const cloud::CollectionReference documents("users/u1/documents");
    for (const auto& c : idCases()) {
        const std::optional<std::string_view> id = c.id ? std::optional<std::string_view>(*c.id) : std::nullopt;
        EXPECT_EQ(SafeFirestorePath::isValidDocumentId(id), !c.reason.has_value()) << c.name;
        const auto safe = SafeFirestorePath::safeDoc(documents, id);
        if (!c.reason) {
            ASSERT_TRUE(safe.has_value()) << c.name;
            EXPECT_EQ(safe->path(), "users/u1/documents/" + *c.id) << c.name;
            EXPECT_EQ(SafeFirestorePath::requireDoc(documents, id), *safe) << c.name;
            continue;
        }
        EXPECT_FALSE(safe.has_value()) << c.name;
        try {
            SafeFirestorePath::requireDoc(documents, id);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const InvalidFirestorePathException& e) {
            EXPECT_EQ(e.reason(), *c.reason) << c.name;
            EXPECT_EQ(e.value(), c.id) << c.name;
        }
    }
}

TEST(SafeFirestorePathTest, ExceptionTextNamesReasonAndValue) {
    const cloud::CollectionReference shares("shares");
    try {
        SafeFirestorePath::requireDoc(shares, "a/b");
        FAIL() << "no exception";
    } catch (const InvalidFirestorePathException& e) {
        EXPECT_STREQ(e.what(), "InvalidFirestorePathException: a document id must not contain \"/\" (value: a/b)");
    }
    try {
        SafeFirestorePath::requireDoc(shares, std::nullopt);
        FAIL() << "no exception";
    } catch (const InvalidFirestorePathException& e) {
        EXPECT_STREQ(e.what(), "InvalidFirestorePathException: a document id must be non-empty (value: null)");
    }
}

TEST(DocumentReferenceTest, PathsAlternateCollectionsAndDocuments) {
    const cloud::CollectionReference users("users");
    const auto document = users.doc("u1").collection("documents").doc("d7");
    EXPECT_EQ(document.path(), "users/u1/documents/d7");
    EXPECT_EQ(document.id(), "d7");
    EXPECT_EQ(users.id(), "users");
    // One id never becomes several segments, even past the checks.
    EXPECT_THROW(users.doc("a/b"), std::invalid_argument);
    EXPECT_THROW(users.doc(""), std::invalid_argument);
    EXPECT_THROW(cloud::CollectionReference("users/u1"), std::invalid_argument);
    EXPECT_THROW(cloud::CollectionReference("users//x"), std::invalid_argument);
    EXPECT_THROW(cloud::DocumentReference("users"), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
