#include "forms/common/doc_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_lexer.h"
#include "cos/pdf_errors.h"
#include "forms/common/doc_editor_test_support.h"
#include "forms/common/page_resources.h"

namespace quorvel::pdf {
namespace {

using testing::editorOf;
using testing::onePageFile;
using testing::PdfFixture;
using testing::text;

std::vector<CosObject> refs(std::initializer_list<std::uint32_t> numbers) {
    std::vector<CosObject> out;
    for (const std::uint32_t n : numbers) {
        out.push_back(CosObject::ref(n));
    }
    return out;
}

TEST(DocEditorPageTest, PageRefAndRange) {
    PdfFixture pdf = onePageFile("");
    DocEditor editor = editorOf(pdf);
    EXPECT_EQ(editor.pageRef(0), (CosRef{3, 0}));
    EXPECT_EQ(editor.pageBox(0), (PageBox{0, 0, 200, 100}));
    EXPECT_THROW((void)editor.pageRef(1), std::out_of_range);
    EXPECT_THROW(editor.updatePage(1, {}), std::out_of_range);
    editor.updatePage(0, {{"Rotate", cInt(90)}, {"MediaBox", std::nullopt}});
    EXPECT_EQ(editor.pageDict(0).get("Rotate")->asNumber().value, 90);
    EXPECT_FALSE(editor.pageDict(0).contains("MediaBox"));
}

TEST(DocEditorPageTest, AddAnnotCreatesADirectArray) {
    PdfFixture pdf = onePageFile("");
    DocEditor editor = editorOf(pdf);
    editor.addAnnot(0, {20, 0});
    EXPECT_EQ(editor.pageDict(0).get("Annots")->asArray().items(), refs({20}));
    editor.addAnnot(0, {21, 0});
    EXPECT_EQ(editor.annotEntries(0), refs({20, 21}));
}

TEST(DocEditorPageTest, AddAnnotWritesIntoAnIndirectArray) {
    PdfFixture pdf = onePageFile("/Annots 4 0 R");
    pdf.object(4, "[5 0 R]");
    DocEditor editor = editorOf(pdf);
    editor.addAnnot(0, {6, 0});
    EXPECT_EQ(editor.pageDict(0).get("Annots")->asRef(), (CosRef{4, 0})) << "the page is not touched";
    EXPECT_EQ(editor.changes().count(3), 0u);
    EXPECT_EQ(editor.arrayOf(CosObject::ref(4))->items(), refs({5, 6}));
}

TEST(DocEditorPageTest, RemoveAnnotRefs) {
    struct Case {
        const char* name;
        std::string annots;
        std::unordered_set<std::uint32_t> remove;
        bool pageHasAnnots;
        std::vector<CosObject> expected;
    };
    const std::vector<Case> cases = {
        {"only element of a direct array removes the key", "/Annots [5 0 R]", {5}, false, {}},
        {"only element of an indirect array leaves an empty array", "/Annots 4 0 R", {5}, true, {}},
        {"generation not compared, order kept", "/Annots [5 0 R 6 1 R 7 0 R]", {6}, true, refs({5, 7})},
        {"number not listed still rewrites", "/Annots [5 0 R 7 0 R]", {9}, true, refs({5, 7})},
        {"non-references are kept", "/Annots [<< /Subtype /Text >> 5 0 R]", {5}, true,
         {CosObject(CosDict{{"Subtype", CosObject::name("Text")}})}},
    };
    for (const auto& c : cases) {
        PdfFixture pdf = onePageFile(c.annots);
        pdf.object(4, "[5 0 R]");
        DocEditor editor = editorOf(pdf);
        editor.removeAnnotRefs(0, c.remove);
        EXPECT_TRUE(editor.hasChanges()) << c.name;
        EXPECT_EQ(editor.pageDict(0).contains("Annots"), c.pageHasAnnots) << c.name;
        EXPECT_EQ(editor.annotEntries(0), c.expected) << c.name;
    }
    PdfFixture pdf = onePageFile("/Annots 4 0 R");
    pdf.object(4, "[5 0 R]");
    DocEditor editor = editorOf(pdf);
    editor.removeAnnotRefs(0, {5});
    EXPECT_EQ(editor.object(4), CosObject(CosArray())) << "the array object itself is emptied";
}

TEST(DocEditorPageTest, PageContentJoinsDecodedStreams) {
    struct Case {
        const char* name;
        std::string contents;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"two streams in an array", "/Contents [4 0 R 5 0 R]", "BT\nET\n"},
        {"one stream", "/Contents 4 0 R", "BT\n"},
        {"indirect array", "/Contents 7 0 R", "BT\nET\n"},
        {"broken filter keeps its line feed", "/Contents [4 0 R 6 0 R 5 0 R]", "BT\n\nET\n"},
        {"non-streams are skipped", "/Contents [4 0 R 8 0 R 99 0 R]", "BT\n"},
        {"missing", "", ""},
    };
    for (const auto& c : cases) {
        PdfFixture pdf = onePageFile(c.contents);
        pdf.stream(4, "", "BT").stream(5, "/Filter /ASCIIHexDecode", "4554>");
        pdf.stream(6, "/Filter /NoSuchFilter", "xx").object(7, "[4 0 R 5 0 R]").object(8, "12");
        const DocEditor editor = editorOf(pdf);
        EXPECT_EQ(text(editor.pageContent(0)), c.expected) << c.name;
    }
}

// The page's /Contents after appending and the decoded text of its first and last stream.
struct Appended {
    std::vector<CosObject> contents;
    std::string head;
    std::string tail;
};

Appended appendedOf(const DocEditor& editor) {
    Appended out;
    out.contents = editor.arrayOf(*editor.pageDict(0).get("Contents"))->items();
    out.head = text(*editor.streamData(out.contents.front()));
    out.tail = text(*editor.streamData(out.contents.back()));
    return out;
}

TEST(DocEditorPageTest, AppendContentClosesOpenSaves) {
    struct Case {
        const char* name;
        std::string content;
        std::string tailStart;
    };
    const std::vector<Case> cases = {
        {"one q left open", "q 1 0 0 1 50 50 cm", "Q\nQ\n0 g"},
        {"balanced", "q Q", "Q\n0 g"},
        {"extra Q does not go negative", "Q Q q", "Q\nQ\n0 g"},
        {"unparsable content counts nothing", "q q BI /W 1 ID xx", "Q\n0 g"},
    };
    for (const auto& c : cases) {
        PdfFixture pdf = onePageFile("/Contents 4 0 R");
        pdf.stream(4, "", c.content);
        DocEditor editor = editorOf(pdf);
        editor.appendContent(0, "0 g");
        const Appended result = appendedOf(editor);
        EXPECT_EQ(result.head, "q\n") << c.name;
        EXPECT_EQ(result.tail, c.tailStart + "\n") << c.name;
        ASSERT_EQ(result.contents.size(), 3u) << c.name;
        EXPECT_EQ(result.contents[1], CosObject::ref(4)) << c.name << ": the existing stream stays as it is";
    }
}

TEST(DocEditorPageTest, AppendContentKeepsTheStoredElements) {
    struct Case {
        const char* name;
        std::string contents;
        std::vector<CosObject> middle;
    };
    const std::vector<Case> cases = {
        {"indirect array gives its elements", "/Contents 6 0 R", refs({4, 5})},
        {"direct array", "/Contents [5 0 R 4 0 R]", refs({5, 4})},
        {"missing", "", {}},
    };
    for (const auto& c : cases) {
        PdfFixture pdf = onePageFile(c.contents);
        pdf.stream(4, "", "q").stream(5, "", "BT ET").object(6, "[4 0 R 5 0 R]");
        DocEditor editor = editorOf(pdf);
        editor.appendContent(0, "1 w");
        const Appended result = appendedOf(editor);
        const std::vector<CosObject> middle(result.contents.begin() + 1, result.contents.end() - 1);
        EXPECT_EQ(middle, c.middle) << c.name;
        const std::size_t open = c.middle.empty() ? 0 : 1;
        EXPECT_EQ(result.tail, std::string(open == 1 ? "Q\nQ\n" : "Q\n") + "1 w\n") << c.name;
    }
}

// Counts of q and Q over the page's whole content: every q the appended text meets is closed.
TEST(DocEditorPageTest, AppendedContentRunsInTheInitialState) {
    PdfFixture pdf = onePageFile("/Contents [4 0 R 5 0 R]");
    pdf.stream(4, "", "q q 2 0 0 2 0 0 cm").stream(5, "", "q 1 0 0 1 50 50 cm Q");
    DocEditor editor = editorOf(pdf);
    editor.appendContent(0, "0 0 10 10 re f");
    int depth = 0;
    int depthAtPaint = -1;
    for (const ContentOp& op : ContentLexer::parse(editor.pageContent(0))) {
        depth += op.op == "q" ? 1 : (op.op == "Q" ? -1 : 0);
        if (op.op == "f") {
            depthAtPaint = depth;
        }
    }
    EXPECT_EQ(depthAtPaint, 0);
    EXPECT_EQ(depth, 0);
}

TEST(DocEditorPageTest, ResourcesInheritedThenWrittenToThePage) {
    PdfFixture pdf = onePageFile("/Contents 4 0 R", "/Resources << /ProcSet [/PDF] /Font 5 0 R >>");
    pdf.stream(4, "", "BT ET").object(5, "<< /F1 6 0 R >>").object(6, "<< /Type /Font >>");
    DocEditor editor = editorOf(pdf);
    PageResources resources = editor.resources(0);
    ASSERT_NE(resources.subdict("Font"), nullptr);
    EXPECT_EQ(*resources.subdict("Font")->get("F1"), CosObject::ref(6));
    EXPECT_TRUE(resources.entries().contains("ProcSet"));

    EXPECT_EQ(resources.add("QVRf", {7, 0}), "QVRf0");
    editor.appendContent(0, "/QVRf0 Do", resources);
    const CosDict own = *editor.dictOf(*editor.pageDict(0).get("Resources"));
    ASSERT_TRUE(own.get("Font")->isDict()) << "the font category is written as a direct dictionary";
    EXPECT_EQ(*own.get("Font")->asDict().get("F1"), CosObject::ref(6));
    EXPECT_EQ(own.entries().front().first, "ProcSet") << "plain entries come first";
    EXPECT_EQ(*own.get("XObject")->asDict().get("QVRf0"), CosObject::ref(7));
    EXPECT_EQ(*editor.dictOf(CosObject::ref(5)), (CosDict{{"F1", CosObject::ref(6)}}))
        << "the shared font dictionary is not changed";

    EXPECT_EQ(editor.resources(0).subdict("XObject")->size(), 1u) << "the page's own resources are read now";
}

TEST(DocEditorPageTest, PageResourcesCopying) {
    PdfFixture pdf = onePageFile("/Resources << /XObject << /QVRf0 8 0 R >> /Gone 99 0 R /Shading 5 0 R >>");
    pdf.object(5, "<< /Sh1 6 0 R >>");
    DocEditor editor = editorOf(pdf);
    PageResources resources = editor.resources(0);
    EXPECT_FALSE(resources.entries().contains("Gone")) << "unresolvable values are left out";
    EXPECT_EQ(resources.add("QVRf", {10, 0}), "QVRf1");
    EXPECT_EQ(resources.add("QVRf", {11, 0}), "QVRf2");
    EXPECT_EQ(resources.add("Im", {12, 0}), "Im0");
    resources.ensureSubdict("Shading").set("Sh2", CosObject::ref(13));
    EXPECT_EQ(editor.dictOf(CosObject::ref(5))->size(), 1u) << "the copy is independent of the document";
    const CosDict built = resources.build();
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built.entries()[0].first, "XObject");
    EXPECT_EQ(built.get("XObject")->asDict().size(), 4u);
    EXPECT_EQ(built.get("Shading")->asDict().size(), 2u);
}

TEST(DocEditorPageTest, PageOperationsRollBackInATransaction) {
    PdfFixture pdf = onePageFile("/Contents 4 0 R /Annots [5 0 R]");
    pdf.stream(4, "", "BT ET");
    DocEditor editor = editorOf(pdf);
    const Bytes original = editor.document().bytes();
    EXPECT_THROW(editor.transaction([&] {
        editor.appendContent(0, "0 g");
        editor.removeAnnotRefs(0, {5});
        editor.updateDict({4, 0}, {{"X", cInt(1)}});
        editor.updateDict({99, 0}, {{"X", cInt(1)}});
    }),
                 std::logic_error);
    EXPECT_EQ(editor.pageDict(0), editor.pages()[0].dict);
    EXPECT_EQ(editor.save(), original);
}

// The appended text is drawn where its own operators put it, not shifted by the open cm.
TEST(DocEditorPageTest, SavedAppendedTextIsPlacedInPageSpace) {
    if (!testing::haveTool("qpdf") || !testing::haveTool("pdftotext")) {
        GTEST_SKIP() << "qpdf or pdftotext not installed";
    }
    PdfFixture pdf = onePageFile("/Contents 4 0 R");
    pdf.stream(4, "", "q 1 0 0 1 50 50 cm");
    DocEditor editor = editorOf(pdf);
    PageResources resources = editor.resources(0);
    const CosRef font = editor.add(
        cDict({{"Type", cName("Font")}, {"Subtype", cName("Type1")}, {"BaseFont", cName("Helvetica")}}));
    resources.ensureSubdict("Font").set("Fa", font);
    editor.appendContent(0, "BT /Fa 10 Tf 20 30 Td (Stamped) Tj ET", resources);
    const Bytes saved = editor.save();

    const std::string path = ::testing::TempDir() + "doc_editor_append.pdf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(saved.data()),
                                                 static_cast<std::streamsize>(saved.size()));
    EXPECT_TRUE(testing::runCommand("qpdf --check '" + path + "'"));
    const std::string bbox = testing::commandOutput("pdftotext -bbox '" + path + "' - 2>/dev/null");
    const auto at = bbox.find("xMin=\"");
    ASSERT_NE(at, std::string::npos) << bbox;
    EXPECT_NE(bbox.find(">Stamped<"), std::string::npos) << bbox;
    const double xMin = std::stod(bbox.substr(at + 6));
    EXPECT_NEAR(xMin, 20, 1) << "not moved by the 50-point translation left open";
    std::filesystem::remove(path);
}

TEST(DocEditorPageTest, EditsEveryPageOfALargeFile) {
    constexpr std::uint32_t kPages = 1000;
    constexpr std::uint32_t kContent = kPages + 3;
    PdfFixture pdf;
    std::string kids;
    for (std::uint32_t n = 3; n < kPages + 3; ++n) {
        kids += std::to_string(n) + " 0 R ";
    }
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    for (std::uint32_t n = 3; n < kPages + 3; ++n) {
        pdf.object(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents " +
                          std::to_string(kContent) + " 0 R >>");
    }
    pdf.stream(kContent, "", "q");
    DocEditor editor = editorOf(pdf);
    editor.transaction([&] {
        for (std::size_t i = 0; i < kPages; ++i) {
            editor.appendContent(i, "0 g");
            editor.addAnnot(i, editor.add(cDict({{"Type", cName("Annot")}, {"Subtype", cName("Square")},
                                                 {"Rect", cNums({0, 0, 10, 10})}})));
        }
    });
    const CosDocument reopened = CosDocument::open(editor.save());
    ASSERT_EQ(reopened.pages().size(), kPages);
    const PageContent last = reopened.pageContent(reopened.pages().back());
    EXPECT_EQ(text(last.bytes), "q\n\nq\nQ\nQ\n0 g\n\n");
    EXPECT_EQ(reopened.resolveArray(*reopened.pages().back().dict.get("Annots"))->size(), 1u);
}

}  // namespace
}  // namespace quorvel::pdf
