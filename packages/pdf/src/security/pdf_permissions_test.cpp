#include "security/pdf_permissions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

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

namespace quorvel::pdf {
namespace {

TEST(PdfPermissionsTest, FromFlagsGrantsEachPermissionByItsBit) {
    struct Row {
        const char* name;
        std::array<bool, 8> granted;  // print, modify, copy, annotate, fill, access, assemble, hq
        std::uint32_t bits;
    };
    const Row rows[] = {
        {"nothing", {}, 0xFFFFF0C0U},
        {"everything", {true, true, true, true, true, true, true, true}, 0xFFFFFFFCU},
        {"print", {true, false, false, false, false, false, false, false}, 0xFFFFF0C4U},
        {"modify", {false, true, false, false, false, false, false, false}, 0xFFFFF0C8U},
        {"copy", {false, false, true, false, false, false, false, false}, 0xFFFFF0D0U},
        {"annotate", {false, false, false, true, false, false, false, false}, 0xFFFFF0E0U},
        {"fill", {false, false, false, false, true, false, false, false}, 0xFFFFF1C0U},
        {"access", {false, false, false, false, false, true, false, false}, 0xFFFFF2C0U},
        {"assemble", {false, false, false, false, false, false, true, false}, 0xFFFFF4C0U},
        {"hq", {false, false, false, false, false, false, false, true}, 0xFFFFF8C0U},
    };
    for (const Row& row : rows) {
        const auto& g = row.granted;
        const PdfPermissions p = PdfPermissions::fromFlags(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
        EXPECT_EQ(p.bits(), row.bits) << row.name;
        EXPECT_LT(p.value(), 0) << row.name;
        const std::array<bool, 8> read{p.canPrint(),    p.canModify(),    p.canCopy(),
                                       p.canAnnotate(), p.canFillForms(), p.canExtractForAccessibility(),
                                       p.canAssemble(), p.canPrintHighQuality()};
        EXPECT_EQ(read, row.granted) << row.name;
    }
    EXPECT_EQ(PdfPermissions::fromFlags(true, true, true, true, true, true, true, true).value(), -4);
}

TEST(PdfPermissionsTest, TextFormNamesTheValueAndEveryPermission) {
    EXPECT_EQ(PdfPermissions::fromFlags(true, false, false, false, false, false, false, true).toString(),
              "PdfPermissions(0xfffff8c4: print=true modify=false copy=false annotate=false fill=false access=false "
              "assemble=false hq=true)");
    EXPECT_EQ(PdfPermissions(4).toString(),
              "PdfPermissions(0x4: print=true modify=false copy=false annotate=false fill=false access=false "
              "assemble=false hq=false)");
}

TEST(PdfPermissionsTest, EqualityAndHashUseTheLow32BitsOnly) {
    const PdfPermissions low(-4);
    const PdfPermissions high(static_cast<std::int64_t>(0x7'FFFF'FFFCULL));
    EXPECT_EQ(low, high);
    EXPECT_EQ(std::hash<PdfPermissions>{}(low), std::hash<PdfPermissions>{}(high));
    EXPECT_EQ(std::hash<PdfPermissions>{}(low), std::size_t{0xFFFFFFFCU});
    EXPECT_NE(low, PdfPermissions(-8));
}

}  // namespace
}  // namespace quorvel::pdf
