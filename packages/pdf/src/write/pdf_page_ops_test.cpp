#include "write/pdf_page_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cos/pdf_errors.h"
#include "write/pdf_outlines.h"
#include "write/pdf_page_ops_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::contentOf;
using testing::onePageDocument;
using testing::sourceDocument;

std::size_t countOfType(const PdfEditDocument& document, const std::string& type) {
    std::size_t count = 0;
    for (const std::uint32_t n : document.objectNumbers()) {
        const auto object = document.object(n);
        if (object) {
            if (const auto dict = document.resolveDict(*object); dict && dict->name("Type") == type) {
                ++count;
            }
        }
    }
    return count;
}

// Saved and parsed again, so the checks see what a reader of the file sees.
PdfEditDocument reopened(const PdfEditDocument& document) { return PdfEditDocument::open(document.save()); }

TEST(PdfPageOpsTest, ImportKeepsTheGivenOrderAndInheritedAttributes) {
    const PdfEditDocument source = sourceDocument();
    PdfEditDocument target = onePageDocument("existing");
    const auto created = PdfPageOps::importPages(target, source, {2, 1, 0});
    ASSERT_EQ(created.size(), 3u);
    const PdfEditDocument saved = reopened(target);
    ASSERT_EQ(saved.pageCount(), 4u);
    const std::string expected[] = {"existing", "page three", "page two", "page one"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(contentOf(saved, i).find(expected[i]), std::string::npos) << "page " << i;
    }
    for (std::size_t i = 1; i < 4; ++i) {
        const CosDict page = saved.pageDict(i);
        EXPECT_TRUE(page.contains("Resources")) << "page " << i;
        EXPECT_TRUE(page.contains("MediaBox")) << "page " << i;
        EXPECT_EQ(saved.rotation(i), 90) << "page " << i;
        const auto resources = saved.resolveDict(*page.get("Resources"));
        ASSERT_TRUE(resources);
        const auto fonts = saved.resolveDict(*resources->get("Font"));
        ASSERT_TRUE(fonts && fonts->contains("F1")) << "page " << i;
    }
    EXPECT_EQ(saved.mediaBox(1), (PageBox{0, 0, 300, 400}));
    EXPECT_EQ(saved.mediaBox(2), (PageBox{0, 0, 200, 200}));
    EXPECT_EQ(saved.rotation(0), 0);
    EXPECT_TRUE(saved.checkPageTree().ok());
}

TEST(PdfPageOpsTest, SharedObjectsAreCopiedOnce) {
    const PdfEditDocument source = sourceDocument();
    PdfEditDocument target = PdfEditDocument::createEmpty();
    PdfPageOps::importPages(target, source, {0, 1, 2});
    // The inherited font, used by every page and by the form's DR.
    EXPECT_EQ(countOfType(reopened(target), "Font"), 1u);
    EXPECT_EQ(countOfType(reopened(target), "Page"), 3u);
}

TEST(PdfPageOpsTest, AnnotationsPointAtTheCopiedPage) {
    const PdfEditDocument source = sourceDocument();
    const struct {
        const char* name;
        std::vector<std::size_t> indices;
        bool linkTargetCopied;
    } cases[] = {
        {"with the linked page", {0, 1}, true},
        {"without the linked page", {0}, false},
    };
    for (const auto& c : cases) {
        PdfEditDocument target = PdfEditDocument::createEmpty();
        const auto created = PdfPageOps::importPages(target, source, c.indices);
        const auto annots = target.resolveArray(*target.pageDict(0).get("Annots"));
        ASSERT_TRUE(annots && annots->size() == 4) << c.name;
        const auto link = target.resolveDict((*annots)[0]);
        const auto widget = target.resolveDict((*annots)[1]);
        const auto popup = target.resolveDict((*annots)[2]);
        const auto note = target.resolveDict((*annots)[3]);
        ASSERT_TRUE(link && widget && popup && note) << c.name;
        for (const auto* annotation : {&*link, &*widget, &*popup, &*note}) {
            ASSERT_TRUE(annotation->contains("P")) << c.name;
            EXPECT_EQ(*annotation->get("P"), CosObject(created[0])) << c.name;
        }
        ASSERT_TRUE(popup->contains("Parent")) << c.name;
        EXPECT_EQ(*popup->get("Parent"), (*annots)[0]) << c.name;
        // The note's parent lives on the third page, which is not copied.
        EXPECT_FALSE(note->contains("Parent")) << c.name;
        ASSERT_TRUE(link->contains("Dest")) << c.name;
        const auto dest = target.resolveArray(*link->get("Dest"));
        ASSERT_TRUE(dest) << c.name;
        if (c.linkTargetCopied) {
            EXPECT_EQ((*dest)[0], CosObject(created[1])) << c.name;
        } else {
            EXPECT_TRUE((*dest)[0].isNull()) << c.name;
        }
        EXPECT_EQ(countOfType(target, "Annot"), 4u) << c.name;
        EXPECT_EQ(countOfType(target, "Page"), c.indices.size()) << c.name;
    }
}

TEST(PdfPageOpsTest, FormFieldsJoinTheTargetForm) {
    const PdfEditDocument source = sourceDocument();
    PdfEditDocument target = onePageDocument("existing");
    PdfPageOps::importPages(target, source, {0});
    ASSERT_TRUE(target.catalog().contains("AcroForm"));
    const auto form = target.resolveDict(*target.catalog().get("AcroForm"));
    ASSERT_TRUE(form);
    const auto fields = target.resolveArray(*form->get("Fields"));
    ASSERT_TRUE(fields && fields->size() == 1);
    const auto field = target.resolveDict((*fields)[0]);
    ASSERT_TRUE(field && field->contains("Kids"));
    EXPECT_EQ(field->get("T")->asString().latin1Text(), "name");
    const auto kids = target.resolveArray(*field->get("Kids"));
    ASSERT_TRUE(kids && kids->size() == 1);
    const auto annots = target.resolveArray(*target.pageDict(1).get("Annots"));
    EXPECT_EQ((*kids)[0], (*annots)[1]);
    EXPECT_EQ(form->get("DA")->asString().latin1Text(), "/Helv 0 Tf 0 g");
    EXPECT_TRUE(form->contains("DR"));

    // A second import adds to the same form and keeps its DA.
    PdfEditDocument other = sourceDocument();
    PdfPageOps::importPages(target, other, {0});
    const auto again = target.resolveDict(*target.catalog().get("AcroForm"));
    EXPECT_EQ(target.resolveArray(*again->get("Fields"))->size(), 2u);
    EXPECT_EQ(again->get("DA")->asString().latin1Text(), "/Helv 0 Tf 0 g");

    // Pages without widgets bring no form.
    PdfEditDocument plain = PdfEditDocument::createEmpty();
    PdfPageOps::importPages(plain, source, {2});
    EXPECT_FALSE(plain.catalog().contains("AcroForm"));
}

TEST(PdfPageOpsTest, BookmarksFollowTheCopiedPages) {
    const PdfEditDocument source = sourceDocument();
    PdfEditDocument target = onePageDocument("existing");
    PdfPageOps::importPages(target, source, {2, 0});
    const auto items = PdfOutlines::read(reopened(target));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "One");
    EXPECT_EQ(items[0].page, 2u);
    EXPECT_EQ(items[0].view, (CosArray{cName("XYZ"), cInt(0), cInt(400), CosObject()}));
    EXPECT_EQ(items[1].title, "Two");
    EXPECT_EQ(items[1].page, 1u);
    ASSERT_EQ(items[1].children.size(), 1u);
    EXPECT_EQ(items[1].children[0].title, "Child");
    EXPECT_EQ(items[1].children[0].page, std::nullopt);

    PdfEditDocument without = PdfEditDocument::createEmpty();
    PdfPageOps::importPages(without, source, {0}, false);
    EXPECT_TRUE(PdfOutlines::read(without).empty());
}

TEST(PdfPageOpsTest, ImportErrorsLeaveBothDocumentsUnchanged) {
    const PdfEditDocument source = sourceDocument();
    const struct {
        const char* name;
        std::vector<std::size_t> indices;
        bool range;
        const char* message;
    } cases[] = {
        {"past the end", {0, 3}, true, "page index"},
        {"far past the end", {static_cast<std::size_t>(-1)}, true, "page index"},
        {"twice", {1, 0, 1}, false, "each source page can be imported once per call; use duplicate()"},
    };
    for (const auto& c : cases) {
        PdfEditDocument target = onePageDocument("existing");
        const auto touched = target.touchedNumbers();
        try {
            PdfPageOps::importPages(target, source, c.indices);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::out_of_range& error) {
            EXPECT_TRUE(c.range) << c.name;
            EXPECT_STREQ(error.what(), c.message) << c.name;
        } catch (const std::invalid_argument& error) {
            EXPECT_FALSE(c.range) << c.name;
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
        EXPECT_EQ(target.touchedNumbers(), touched) << c.name;
        EXPECT_EQ(target.pageCount(), 1u) << c.name;
    }
}

TEST(PdfPageOpsTest, ImportFromTheSameDocumentSharesFonts) {
    PdfEditDocument document = sourceDocument();
    const auto created = PdfPageOps::importPages(document, document, {0}, false);
    ASSERT_EQ(document.pageCount(), 4u);
    EXPECT_EQ(document.pageRefs()[3], created[0]);
    EXPECT_EQ(countOfType(document, "Font"), 1u);
    EXPECT_EQ(countOfType(reopened(document), "Page"), 4u);
    // The copy's link still goes to the original second page.
    const auto annots = document.resolveArray(*document.pageDict(3).get("Annots"));
    const auto link = document.resolveDict((*annots)[0]);
    EXPECT_EQ((*document.resolveArray(*link->get("Dest")))[0], CosObject(CosRef{5, 0}));
}

TEST(PdfPageOpsTest, MergeConcatenatesPagesAndTakesTheFirstInfo) {
    const std::vector<PdfEditDocument> documents = {sourceDocument(), onePageDocument("second"),
                                                    onePageDocument("third")};
    const PdfEditDocument merged = reopened(PdfPageOps::merge(documents));
    ASSERT_EQ(merged.pageCount(), 5u);
    EXPECT_NE(contentOf(merged, 0).find("page one"), std::string::npos);
    EXPECT_NE(contentOf(merged, 3).find("second"), std::string::npos);
    EXPECT_NE(contentOf(merged, 4).find("third"), std::string::npos);
    const auto info = merged.resolveDict(*merged.trailer().get("Info"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("Title")->asString().latin1Text(), "Source");
    EXPECT_EQ(*info->get("Trapped"), cName("False"));
    EXPECT_EQ(*info->get("Rev"), cInt(3));
    EXPECT_FALSE(info->contains("Extra"));
    EXPECT_EQ(PdfOutlines::read(merged).size(), 2u);

    const std::vector<PdfEditDocument> single = {onePageDocument("alone")};
    const PdfEditDocument one = PdfPageOps::merge(single);
    EXPECT_EQ(one.pageCount(), 1u);
    EXPECT_EQ(one.trailer().get("Info"), nullptr);
}

TEST(PdfPageOpsTest, InsertBlankAndDelete) {
    const struct {
        const char* name;
        std::int64_t index;
        std::size_t expectedAt;
    } cases[] = {{"front", 0, 0}, {"middle", 2, 2}, {"end", 3, 3}};
    for (const auto& c : cases) {
        PdfEditDocument document = sourceDocument();
        const CosRef page = PdfPageOps::insertBlank(document, c.index, 100, 50);
        const PdfEditDocument saved = reopened(document);
        ASSERT_EQ(saved.pageCount(), 4u) << c.name;
        EXPECT_EQ(document.pageRefs()[c.expectedAt], page) << c.name;
        EXPECT_EQ(saved.mediaBox(c.expectedAt), (PageBox{0, 0, 100, 50})) << c.name;
        EXPECT_TRUE(saved.pageDict(c.expectedAt).contains("Resources")) << c.name;
    }
    for (const std::int64_t bad : {std::int64_t{-1}, std::int64_t{4}}) {
        PdfEditDocument document = sourceDocument();
        try {
            PdfPageOps::insertBlank(document, bad, 100, 50);
            ADD_FAILURE() << bad << ": no error";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "insert index") << bad;
        }
        EXPECT_EQ(document.pageCount(), 3u);
        EXPECT_TRUE(document.touchedNumbers().empty()) << bad;
    }
}

TEST(PdfPageOpsTest, ExtractMakesADocumentOfThePages) {
    const PdfEditDocument source = sourceDocument();
    const PdfEditDocument part = reopened(PdfPageOps::extract(source, {1}));
    ASSERT_EQ(part.pageCount(), 1u);
    EXPECT_NE(contentOf(part, 0).find("page two"), std::string::npos);
    // "One" leads to a page left out; "Two" does too but holds a bookmark to the extracted page.
    const auto items = PdfOutlines::read(part);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "Two");
    EXPECT_FALSE(items[0].page);
    EXPECT_EQ(items[0].children[0].page, 0u);
}

TEST(PdfPageOpsTest, ThousandPageMerge) {
    PdfEditDocument big = PdfEditDocument::createEmpty();
    std::vector<CosRef> pages;
    for (int i = 0; i < 1000; ++i) {
        pages.push_back(big.add(cDict({{"Type", cName("Page")}, {"MediaBox", cNums({0, 0, 200, 200})}})));
    }
    big.setPages(pages);
    const std::vector<PdfEditDocument> documents = {big, big};
    const PdfEditDocument merged = PdfPageOps::merge(documents);
    EXPECT_EQ(reopened(merged).pageCount(), 2000u);
}

}  // namespace
}  // namespace quorvel::pdf
