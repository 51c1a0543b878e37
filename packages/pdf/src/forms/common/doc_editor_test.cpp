#include "forms/common/doc_editor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cos/cos_filters.h"
#include "cos/pdf_errors.h"
#include "forms/common/doc_editor_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::editorOf;
using testing::onePageFile;
using testing::PdfFixture;
using testing::text;

PdfClock fixedClock() {
    return [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)); };
}

// Objects for resolving: 4 a chain to 6, 6 a dictionary, 7/8 a loop,
// 9 an array with a name and an indirect number, 10 a stream with a filter, 11 an integer, 12 a
// reference to a missing object.
DocEditor resolvingEditor() {
    PdfFixture pdf = onePageFile("");
    pdf.object(4, "5 0 R").object(5, "6 0 R").object(6, "<< /Kind /Leaf /N 3 >>");
    pdf.object(7, "8 0 R").object(8, "7 0 R");
    pdf.object(9, "[1 2.5 /x 11 0 R]");
    pdf.stream(10, "/Filter /ASCIIHexDecode /Subtype /Form", "48 69>");
    pdf.object(11, "42").object(12, "99 0 R");
    return editorOf(pdf);
}

TEST(DocEditorTest, ResolvesThroughChangesFirst) {
    DocEditor editor = resolvingEditor();
    EXPECT_FALSE(editor.hasChanges());
    EXPECT_EQ(editor.nextNumber(), 13u);
    EXPECT_EQ(editor.dictOf(CosObject::ref(4))->name("Kind"), "Leaf");
    EXPECT_EQ(editor.object(4), CosObject::ref(5)) << "object() does not follow references";
    EXPECT_FALSE(editor.resolve(CosObject::ref(7)).has_value()) << "a loop gives none";
    EXPECT_FALSE(editor.resolve(CosObject::ref(12)).has_value()) << "a dangling reference gives none";

    editor.replace({6, 0}, CosObject::name("Replaced"));
    EXPECT_TRUE(editor.hasChanges());
    EXPECT_EQ(editor.nameOf(CosObject::ref(4)), "Replaced");
    editor.replace({8, 0}, CosObject::integer(1));
    EXPECT_EQ(editor.numberOf(CosObject::ref(7)), 1.0) << "the changed object breaks the loop";
}

TEST(DocEditorTest, ResolveGivesUpAfterThirtyTwoReferences) {
    PdfFixture pdf = onePageFile("");
    // 4 -> 5 -> ... -> 37 -> 38 (a number): reaching it from n follows 39 - n references.
    for (std::uint32_t n = 4; n < 38; ++n) {
        pdf.object(n, std::to_string(n + 1) + " 0 R");
    }
    pdf.object(38, "7");
    DocEditor editor = editorOf(pdf);
    EXPECT_FALSE(editor.numberOf(CosObject::ref(6)).has_value()) << "33 references";
    EXPECT_EQ(editor.numberOf(CosObject::ref(7)), 7.0) << "32 references still resolve";
}

TEST(DocEditorTest, TypedAccessGivesNoneForOtherKinds) {
    const DocEditor editor = resolvingEditor();
    struct Case {
        const char* name;
        CosObject value;
        bool dict, array, number, name_, string, boolean;
    };
    const std::vector<Case> cases = {
        {"dict", CosObject::ref(6), true, false, false, false, false, false},
        {"stream counts as dict", CosObject::ref(10), true, false, false, false, false, false},
        {"array", CosObject::ref(9), false, true, false, false, false, false},
        {"number", CosObject::ref(11), false, false, true, false, false, false},
        {"direct name", CosObject::name("N"), false, false, false, true, false, false},
        {"direct string", CosObject::string("s"), false, false, false, false, true, false},
        {"direct bool", CosObject::boolean(true), false, false, false, false, false, true},
        {"dangling", CosObject::ref(12), false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor.dictOf(c.value).has_value(), c.dict) << c.name;
        EXPECT_EQ(editor.arrayOf(c.value).has_value(), c.array) << c.name;
        EXPECT_EQ(editor.numberOf(c.value).has_value(), c.number) << c.name;
        EXPECT_EQ(editor.nameOf(c.value).has_value(), c.name_) << c.name;
        EXPECT_EQ(editor.stringOf(c.value).has_value(), c.string) << c.name;
        EXPECT_EQ(editor.boolOf(c.value).has_value(), c.boolean) << c.name;
    }
}

TEST(DocEditorTest, NumbersAndStreamData) {
    const DocEditor editor = resolvingEditor();
    EXPECT_EQ(editor.numbers(CosObject::ref(9)), (std::vector<double>{1, 2.5, 0, 42}));
    EXPECT_EQ(editor.numbers(CosObject::ref(9), 4), (std::vector<double>{1, 2.5, 0, 42}));
    EXPECT_FALSE(editor.numbers(CosObject::ref(9), 5).has_value()) << "shorter than the minimum";
    EXPECT_FALSE(editor.numbers(CosObject::ref(11)).has_value());
    EXPECT_EQ(text(*editor.streamData(CosObject::ref(10))), "Hi");
    EXPECT_FALSE(editor.streamData(CosObject::ref(6)).has_value());
}

TEST(DocEditorTest, AddingAndUpdating) {
    DocEditor editor = resolvingEditor();
    EXPECT_EQ(editor.reserve(), (CosRef{13, 0}));
    EXPECT_TRUE(editor.object(13)->isNull());
    EXPECT_EQ(editor.add(CosObject::integer(5)), (CosRef{14, 0}));

    const CosRef stream = editor.addStream(cDict({{"Filter", cName("LZWDecode")}, {"DecodeParms", CosDict()},
                                                  {"Subtype", cName("Form")}}),
                                           std::string_view("0 0 m"));
    EXPECT_EQ(stream, (CosRef{15, 0}));
    const CosDict dict = *editor.dictOf(stream);
    EXPECT_EQ(dict.name("Filter"), "FlateDecode");
    EXPECT_FALSE(dict.contains("DecodeParms"));
    EXPECT_EQ(dict.name("Subtype"), "Form");
    EXPECT_EQ(text(*editor.streamData(stream)), "0 0 m");

    editor.updateDict({6, 0}, {{"N", std::nullopt}, {"New", cInt(1)}, {"Kind", cName("Other")}});
    const CosDict updated = *editor.dictOf(CosObject::ref(6));
    ASSERT_EQ(updated.entries().size(), 2u);
    EXPECT_EQ(updated.entries()[0].first, "Kind") << "existing keys keep their place";
    EXPECT_EQ(updated.name("Kind"), "Other");
    EXPECT_EQ(updated.entries()[1].first, "New");

    editor.updateDict({10, 0}, {{"BBox", cNums({0, 0, 1, 1})}});
    EXPECT_TRUE(editor.dictOf(CosObject::ref(10))->contains("BBox"));
    EXPECT_EQ(text(*editor.streamData(CosObject::ref(10))), "Hi") << "a stream keeps its data";

    for (const std::uint32_t number : {11u, 12u, 99u}) {
        try {
            editor.updateDict({number, 0}, {{"X", cInt(1)}});
            ADD_FAILURE() << number;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), "object " + std::to_string(number) + " is not a dictionary");
        }
    }
}

TEST(DocEditorTest, CatalogAccess) {
    DocEditor editor = resolvingEditor();
    EXPECT_EQ(editor.catalogRef(), (CosRef{1, 0}));
    editor.updateCatalog({{"PageMode", cName("UseOutlines")}});
    EXPECT_EQ(editor.catalog().name("PageMode"), "UseOutlines");
    EXPECT_EQ(editor.catalog().name("Type"), "Catalog");

    editor.replace({1, 0}, CosObject::integer(0));
    try {
        (void)editor.catalog();
        ADD_FAILURE();
    } catch (const PdfFormatException& e) {
        EXPECT_EQ(e.message(), "no document catalog");
    }
}

TEST(DocEditorTest, OpenMapsErrors) {
    try {
        (void)DocEditor::open(Bytes{'x'});
        ADD_FAILURE();
    } catch (const PdfFormatException& e) {
        EXPECT_EQ(e.message(), "not a PDF (too short)");
    }
    EXPECT_THROW((void)DocEditor(nullptr), std::invalid_argument);
}

TEST(DocEditorTest, TransactionRollsBackAndRethrows) {
    DocEditor editor = resolvingEditor();
    const Bytes original = editor.document().bytes();
    EXPECT_THROW(editor.transaction([&] {
        editor.add(CosObject::integer(1));
        editor.updateDict({6, 0}, {{"Half", cInt(1)}});
        editor.updateDict({11, 0}, {{"Fails", cInt(1)}});
    }),
                 std::logic_error);
    EXPECT_FALSE(editor.hasChanges());
    EXPECT_EQ(editor.nextNumber(), 13u);
    EXPECT_FALSE(editor.dictOf(CosObject::ref(6))->contains("Half"));
    EXPECT_EQ(editor.save(fixedClock()), original) << "nothing half-applied is saved";

    const int result = editor.transaction([&] {
        editor.add(CosObject::integer(1));
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(editor.nextNumber(), 14u);
}

TEST(DocEditorTest, NestedTransactionFailureKeepsTheOuterWork) {
    DocEditor editor = resolvingEditor();
    editor.transaction([&] {
        editor.updateDict({6, 0}, {{"Outer", cInt(1)}});
        try {
            editor.transaction([&] {
                editor.updateDict({6, 0}, {{"Inner", cInt(1)}});
                editor.reserve();
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        editor.add(CosObject::integer(2));
    });
    const CosDict dict = *editor.dictOf(CosObject::ref(6));
    EXPECT_TRUE(dict.contains("Outer"));
    EXPECT_FALSE(dict.contains("Inner"));
    EXPECT_EQ(editor.object(13), CosObject::integer(2)) << "the inner reserve was undone";
    EXPECT_EQ(editor.nextNumber(), 14u);

    EXPECT_THROW(editor.transaction([&] {
        editor.transaction([&] { editor.updateDict({6, 0}, {{"Committed", cInt(1)}}); });
        throw std::runtime_error("outer");
    }),
                 std::runtime_error);
    EXPECT_FALSE(editor.dictOf(CosObject::ref(6))->contains("Committed")) << "the outer failure undoes the inner work";
    EXPECT_TRUE(editor.dictOf(CosObject::ref(6))->contains("Outer"));
}

TEST(DocEditorTest, SaveWithoutChangesGivesTheInput) {
    const DocEditor editor = resolvingEditor();
    EXPECT_EQ(editor.save(fixedClock()), editor.document().bytes());
}

TEST(DocEditorTest, SaveAppendsOneUpdateThatReopens) {
    PdfFixture pdf = onePageFile("/Contents 4 0 R");
    pdf.stream(4, "", "0 g").object(5, "<< /N 1 >>").object(6, "<< /Kind /Leaf >>");
    pdf.object(7, "[1 2]").object(8, "(text)").object(9, "true").object(10, "/Name").object(11, "42");
    pdf.object(12, "<< >>");
    DocEditor editor = editorOf(pdf);
    const Bytes original = editor.document().bytes();
    const CosRef added = editor.addStream(CosDict(), std::string_view("BT ET"));
    editor.updateDict({6, 0}, {{"Added", added}});
    const CosRef reserved = editor.reserve();
    editor.replace(reserved, cDict({{"Late", cInt(3)}}));
    const Bytes saved = editor.save(fixedClock());

    ASSERT_GT(saved.size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), saved.begin())) << "the input is a byte prefix";
    EXPECT_EQ(editor.save(fixedClock()), saved) << "the same clock gives the same bytes";

    const CosDocument reopened = CosDocument::open(saved);
    EXPECT_FALSE(reopened.repaired());
    EXPECT_EQ(reopened.size(), 15);
    EXPECT_EQ(reopened.resolveDict(CosObject::ref(6))->get("Added")->asRef(), added);
    EXPECT_EQ(text(reopened.streamData(reopened.object(added.number)->asStream())), "BT ET");
    EXPECT_EQ(reopened.resolveDict(CosObject::ref(reserved.number))->get("Late")->asNumber().value, 3);
    EXPECT_EQ(reopened.pages().size(), 1u);

    if (!testing::haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf not installed";
    }
    const std::string path = ::testing::TempDir() + "doc_editor_save.pdf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(saved.data()),
                                                 static_cast<std::streamsize>(saved.size()));
    EXPECT_TRUE(testing::runCommand("qpdf --check '" + path + "'"))
        << testing::commandOutput("qpdf --check '" + path + "' 2>&1");
    std::filesystem::remove(path);
}

TEST(DocEditorTest, SaveRefusesARepairedFile) {
    PdfFixture pdf = onePageFile("");
    pdf.raw("trailer\n<< /Root 1 0 R >>\nstartxref\n999999\n%%EOF\n");
    DocEditor editor = DocEditor::open(pdf.bytes());
    ASSERT_TRUE(editor.document().repaired());
    editor.add(CosObject::integer(1));
    try {
        (void)editor.save(fixedClock());
        ADD_FAILURE();
    } catch (const CosFormatException& e) {
        EXPECT_EQ(e.message(),
                  "the cross-reference table is damaged; an incremental update would point into guessed offsets");
    }
}

}  // namespace
}  // namespace quorvel::pdf
