#include "font_families.h"

#include <gtest/gtest.h>

namespace quorvel::runner {
namespace {

TEST(FontFamilies, OrderedOnceEachWithoutVerticalVariants) {
    const QStringList faces{"dejavu sans", "Arial", "@MS Gothic", "", "DejaVu Sans", "Zapf", "arial", "MS Gothic"};
    const QStringList ordered = orderFontFamilies(faces);
    ASSERT_EQ(ordered.size(), 4);
    EXPECT_EQ(ordered[0].toLower(), "arial");
    EXPECT_EQ(ordered[1].toLower(), "dejavu sans");
    EXPECT_EQ(ordered[2], "MS Gothic");
    EXPECT_EQ(ordered[3], "Zapf");
}

}  // namespace
}  // namespace quorvel::runner
