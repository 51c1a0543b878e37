#include "security/pdf_permissions.h"

#include <gtest/gtest.h>

namespace quorvel::pdf {
namespace {

TEST(PdfPermissionsTest, ReadsBitsOfSignedAndUnsignedForms) {
    // -3904 is 0xFFFFF0C0: of bits 1-12 only the reserved bits 7 and 8 are set.
    const PdfPermissions none(-3904);
    EXPECT_FALSE(none.canPrint());
    EXPECT_FALSE(none.canModify());
    EXPECT_FALSE(none.canCopy());
    EXPECT_FALSE(none.canAnnotate());
    EXPECT_FALSE(none.canFillForms());
    EXPECT_FALSE(none.canExtractForAccessibility());
    EXPECT_FALSE(none.canAssemble());
    EXPECT_FALSE(none.canPrintHighQuality());
    EXPECT_TRUE(none.has(7));

    const PdfPermissions all(-4);
    EXPECT_EQ(all, PdfPermissions(4294967292LL));
    EXPECT_EQ(all.value(), -4);
    EXPECT_TRUE(all.canPrint() && all.canModify() && all.canAnnotate() && all.canPrintHighQuality());
    EXPECT_FALSE(all.has(1));
    EXPECT_FALSE(all.has(0));
    EXPECT_FALSE(all.has(33));
}

TEST(PdfPermissionsTest, WithChangesOneBit) {
    const PdfPermissions p = PdfPermissions(-4).with(PdfPermissions::kModify, false);
    EXPECT_FALSE(p.canModify());
    EXPECT_TRUE(p.canAnnotate());
    EXPECT_EQ(p.value(), -4 & ~8);
    EXPECT_EQ(p.with(PdfPermissions::kModify, true), PdfPermissions(-4));
    EXPECT_EQ(p.with(40, true), p);
}

}  // namespace
}  // namespace quorvel::pdf
