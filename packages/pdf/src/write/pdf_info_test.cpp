#include "write/pdf_info.h"

#include <gtest/gtest.h>

#include "cos/pdf_text.h"
#include "write/pdf_page_ops_test_support.h"

namespace quorvel::pdf {
namespace {

TEST(PdfInfoTest, ReadsStringEntries) {
    const PdfInfo info = PdfInfo::read(testing::sourceDocument());
    EXPECT_EQ(info.title, "Source");
    EXPECT_EQ(info.author, "Me");
    EXPECT_EQ(info.keywords, std::nullopt);
    EXPECT_EQ(info.custom, (std::map<std::string, std::string>{{"Shop", "Corner"}}));
    EXPECT_EQ(PdfInfo::read(PdfEditDocument::createEmpty()), PdfInfo{});
}

TEST(PdfInfoTest, ApplyWritesOnlyTheSetEntries) {
    PdfEditDocument document = testing::sourceDocument();
    PdfInfo change;
    change.keywords = "alpha quorvel-signed:x";
    change.creator = "Quorvel";
    change.title = "Zürich 中";
    change.custom["Shop"] = "Market";
    change.applyTo(document);
    const PdfEditDocument saved = PdfEditDocument::open(document.save());
    const PdfInfo info = PdfInfo::read(saved);
    EXPECT_EQ(info.title, "Zürich 中");
    EXPECT_EQ(info.keywords, "alpha quorvel-signed:x");
    EXPECT_EQ(info.creator, "Quorvel");
    EXPECT_EQ(info.author, "Me");
    EXPECT_EQ(info.custom.at("Shop"), "Market");
    const auto dict = saved.resolveDict(*saved.trailer().get("Info"));
    EXPECT_EQ(*dict->get("Trapped"), cName("False"));
    EXPECT_EQ(dict->get("Title")->asString().bytes, PdfText::encode("Zürich 中"));

    PdfEditDocument fresh = PdfEditDocument::createEmpty();
    PdfInfo titled;
    titled.title = "New";
    titled.applyTo(fresh);
    EXPECT_EQ(PdfInfo::read(fresh).title, "New");
}

}  // namespace
}  // namespace quorvel::pdf
