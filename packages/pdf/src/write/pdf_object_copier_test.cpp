#include "write/pdf_object_copier.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "forms/common/cos_build.h"
#include "write/pdf_page_ops_test_support.h"

namespace quorvel::pdf {
namespace {

std::size_t addedObjects(const PdfEditDocument& before, const PdfEditDocument& after) {
    return after.objectNumbers().size() - before.objectNumbers().size();
}

TEST(PdfObjectCopierTest, EachObjectIsCopiedOnceAndReferencesAreRenumbered) {
    PdfEditDocument source = PdfEditDocument::createEmpty();
    const CosRef shared = source.add(cDict({{"Type", cName("Font")}, {"BaseFont", cName("Helvetica")}}));
    const CosRef a = source.add(cDict({{"Font", shared}}));
    const CosRef b = source.add(cDict({{"Font", shared}, {"Sibling", a}}));
    PdfEditDocument target = PdfEditDocument::createEmpty();
    const PdfEditDocument empty = target;
    PdfObjectCopier copier(source, target);
    const CosObject copy = copier.copy(CosArray{a, b, shared});
    EXPECT_EQ(addedObjects(empty, target), 3u);
    const auto& items = copy.asArray();
    const auto copyB = target.resolveDict(items[1]);
    ASSERT_TRUE(copyB);
    EXPECT_EQ(*copyB->get("Font"), items[2]);
    EXPECT_EQ(*copyB->get("Sibling"), items[0]);
    EXPECT_EQ(copier.copied(a.number), items[0].asRef());
    // A later copy reuses the earlier ones.
    EXPECT_EQ(copier.copy(b), items[1]);
    EXPECT_EQ(addedObjects(empty, target), 3u);
}

TEST(PdfObjectCopierTest, StreamsKeepTheirData) {
    PdfEditDocument source = PdfEditDocument::createEmpty();
    const CosRef length = source.add(cInt(3));
    const CosRef stream = source.add(CosStream(cDict({{"Length", length}}), Bytes{'a', 'b', 'c'}));
    PdfEditDocument target = PdfEditDocument::createEmpty();
    PdfObjectCopier copier(source, target);
    const auto copy = target.resolve(copier.copy(stream));
    ASSERT_TRUE(copy && copy->isStream());
    EXPECT_EQ(copy->asStream().data(), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(target.resolveNumber(*copy->asStream().dict().get("Length")), 3.0);
}

TEST(PdfObjectCopierTest, PageReferencesDependOnTheTarget) {
    PdfEditDocument source = testing::sourceDocument();
    const CosObject link = *source.object(8);  // /P and /Dest name pages 4 and 5
    const struct {
        const char* name;
        bool same;
    } cases[] = {{"other document", false}, {"same document", true}};
    for (const auto& c : cases) {
        PdfEditDocument other = PdfEditDocument::createEmpty();
        PdfEditDocument& target = c.same ? source : other;
        PdfObjectCopier copier(source, target);
        const auto copy = target.resolveDict(copier.copy(CosRef{8, 0}));
        ASSERT_TRUE(copy) << c.name;
        const CosObject page = *copy->get("P");
        const CosObject destPage = (*target.resolveArray(*copy->get("Dest")))[0];
        if (c.same) {
            EXPECT_EQ(page, CosObject(CosRef{4, 0})) << c.name;
            EXPECT_EQ(destPage, CosObject(CosRef{5, 0})) << c.name;
        } else {
            EXPECT_TRUE(page.isNull()) << c.name;
            EXPECT_TRUE(destPage.isNull()) << c.name;
        }
    }
    // A reference to the page tree itself does not pull in the tree.
    PdfEditDocument target = PdfEditDocument::createEmpty();
    PdfObjectCopier copier(source, target);
    EXPECT_TRUE(copier.copy(CosRef{2, 0}).isNull());
}

TEST(PdfObjectCopierTest, SameDocumentSharesFontsButCopiesTheRest) {
    PdfEditDocument document = PdfEditDocument::createEmpty();
    const CosRef font = document.add(cDict({{"Type", cName("Font")}}));
    const CosRef descriptor = document.add(cDict({{"Type", cName("FontDescriptor")}}));
    const CosRef state = document.add(cDict({{"Type", cName("ExtGState")}}));
    const CosRef encoding = document.add(cDict({{"Type", cName("Encoding")}}));
    const CosRef image = document.add(CosStream(cDict({{"Subtype", cName("Image")}}), Bytes{1}));
    PdfObjectCopier copier(document, document);
    const CosArray copy = copier.copy(CosArray{font, descriptor, state, encoding, image}).asArray();
    EXPECT_EQ(copy[0], CosObject(font));
    EXPECT_EQ(copy[1], CosObject(descriptor));
    EXPECT_EQ(copy[2], CosObject(state));
    EXPECT_EQ(copy[3], CosObject(encoding));
    EXPECT_NE(copy[4], CosObject(image));
}

TEST(PdfObjectCopierTest, LongChainsAndCyclesAreCopiedWithoutRecursion) {
    constexpr std::size_t kLength = 100'000;
    PdfEditDocument source = PdfEditDocument::createEmpty();
    CosObject next;
    for (std::size_t i = 0; i < kLength; ++i) {
        next = source.add(cDict({{"Next", next}}));
    }
    const CosRef head = next.asRef();
    // Close the chain into a cycle: the last item points back at the head.
    const CosRef tail{head.number - static_cast<std::uint32_t>(kLength - 1), 0};
    source.set(tail, cDict({{"Next", head}}));
    PdfEditDocument target = PdfEditDocument::createEmpty();
    const PdfEditDocument empty = target;
    PdfObjectCopier copier(source, target);
    const CosObject copy = copier.copy(head);
    EXPECT_EQ(addedObjects(empty, target), kLength);
    // Follow the copied chain back to its start.
    CosObject at = copy;
    for (std::size_t i = 0; i < kLength; ++i) {
        at = *target.resolveDict(at)->get("Next");
    }
    EXPECT_EQ(at, copy);
}

TEST(PdfObjectCopierTest, MissingObjectsBecomeNull) {
    PdfEditDocument source = PdfEditDocument::createEmpty();
    PdfEditDocument target = PdfEditDocument::createEmpty();
    PdfObjectCopier copier(source, target);
    EXPECT_TRUE(copier.copy(CosRef{999, 0}).isNull());
    EXPECT_EQ(copier.copy(cDict({{"A", CosRef{999, 0}}, {"B", cInt(1)}})),
              CosObject(cDict({{"A", CosObject()}, {"B", cInt(1)}})));
}

}  // namespace
}  // namespace quorvel::pdf
