#include "shared/badges/file_badge_style.h"

#include <gtest/gtest.h>

#include "shared/badges/file_type_badge_geometry.h"

namespace quorvel::badges {
namespace {

TEST(FileBadgeLookTest, ScalesFromItsHeight) {
    struct Row {
        double height, width, glyph, label, radius, fold;
    };
    const Row rows[] = {{54, 44, 17, 12, 4, 12}, {27, 22, 8.5, 6, 2, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        FileBadgeSettings settings;
        settings.kind = FileBadgeKind::pdf;
        settings.height = row.height;
        const FileBadgeLook look = FileBadgeLook::resolve(settings);
        EXPECT_DOUBLE_EQ(look.page.width, row.width);
        EXPECT_DOUBLE_EQ(look.page.height, row.height);
        EXPECT_DOUBLE_EQ(look.glyphSize, row.glyph);
        EXPECT_DOUBLE_EQ(look.labelFontSize, row.label);
        EXPECT_DOUBLE_EQ(look.page.cornerRadius, row.radius);
        EXPECT_DOUBLE_EQ(look.page.foldSize, row.fold);
    }
}

TEST(FileBadgeLookTest, WhiteFillIsDrawnLight) {
    FileBadgeSettings txt;
    txt.kind = FileBadgeKind::txt;
    FileBadgeLook look = FileBadgeLook::resolve(txt);
    EXPECT_EQ(look.page.fill, 0xFFFFFFFFu);
    EXPECT_EQ(look.page.outline, 0xFF9AA5B5u);
    EXPECT_EQ(look.page.foldFill, 0xFFE8ECF2u);
    EXPECT_EQ(look.foreground, 0xFF4A5568u);
    EXPECT_EQ(look.label, "TXT");

    txt.color = 0xFF64748B;
    look = FileBadgeLook::resolve(txt);
    EXPECT_EQ(look.page.fill, 0xFF64748Bu);
    EXPECT_FALSE(look.page.outline.has_value());
    EXPECT_EQ(look.page.foldFill, 0x3DFFFFFFu);
    EXPECT_EQ(look.foreground, 0xFFFFFFFFu);

    FileBadgeSettings whitePdf;
    whitePdf.kind = FileBadgeKind::pdf;
    whitePdf.color = 0xFFFFFFFF;
    EXPECT_EQ(FileBadgeLook::resolve(whitePdf).page.outline, 0xFF9AA5B5u);
}

TEST(FileBadgeLookTest, DefaultsByKindAndOverrides) {
    struct Row {
        FileBadgeKind kind;
        std::uint32_t fill;
        const char* label;
    };
    const Row rows[] = {
        {FileBadgeKind::pdf, 0xFFC0392B, "PDF"},      {FileBadgeKind::word, 0xFF2B7CD3, "W"},
        {FileBadgeKind::excel, 0xFF1E8449, "XLS"},    {FileBadgeKind::txt, 0xFFFFFFFF, "TXT"},
        {FileBadgeKind::log, 0xFFE08A1E, "LOG"},      {FileBadgeKind::markdown, 0xFF6C4CE0, "MD"},
        {FileBadgeKind::slides, 0xFFD24726, "PPT"},   {FileBadgeKind::image, 0xFF0E7C86, "IMG"},
        {FileBadgeKind::kwb, 0xFF1767FC, "KWB"},      {FileBadgeKind::video, 0xFF7C3AED, "VID"},
        {FileBadgeKind::audio, 0xFFBE185D, "AUD"},    {FileBadgeKind::archive, 0xFF92400E, "ZIP"},
        {FileBadgeKind::code, 0xFF334155, "CODE"},    {FileBadgeKind::data, 0xFFB45309, "DATA"},
        {FileBadgeKind::web, 0xFFC2410C, "WEB"},      {FileBadgeKind::config, 0xFF475569, "CFG"},
        {FileBadgeKind::executable, 0xFF1F2937, "APP"},
        {FileBadgeKind::certificate, 0xFF0F766E, "PFX"},
        {FileBadgeKind::generic, 0xFF6B7280, "FILE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fileBadgeKindName(row.kind));
        FileBadgeSettings settings;
        settings.kind = row.kind;
        const FileBadgeLook look = FileBadgeLook::resolve(settings);
        EXPECT_EQ(look.page.fill, row.fill);
        EXPECT_EQ(look.label, row.label);
    }

    // Only PDF and Word share a default glyph.
    for (FileBadgeKind a : kAllFileBadgeKinds) {
        for (FileBadgeKind b : kAllFileBadgeKinds) {
            if (a >= b) continue;
            const bool shared = a == FileBadgeKind::pdf && b == FileBadgeKind::word;
            EXPECT_EQ(fileBadgeDefaults(a).glyph == fileBadgeDefaults(b).glyph, shared)
                << fileBadgeKindName(a) << " / " << fileBadgeKindName(b);
        }
    }

    const FileTypeSpec ipynb{FileBadgeKind::code, std::string("IPYNB"), char32_t{61000},
                             0xFF101010};
    const FileBadgeLook look = FileBadgeLook::resolve(FileBadgeSettings::forSpec(ipynb, 27));
    EXPECT_EQ(look.label, "IPYNB");
    EXPECT_EQ(look.glyph, char32_t{61000});
    EXPECT_EQ(look.page.fill, 0xFF101010u);
    EXPECT_DOUBLE_EQ(look.page.height, 27);
}

TEST(FileTypeBadgeGeometryTest, ScalesWithTheSide) {
    const FileTypeBadgeGeometry g = FileTypeBadgeGeometry::forSide(40);
    EXPECT_DOUBLE_EQ(g.cornerRadius, 8.8);
    EXPECT_DOUBLE_EQ(g.foldSide, 11.2);
    EXPECT_DOUBLE_EQ(g.glyphSize, 16.8);
    EXPECT_DOUBLE_EQ(g.labelFontSize, 6.8);
    EXPECT_DOUBLE_EQ(g.foldInnerRadius, 7.2);
    EXPECT_DOUBLE_EQ(g.pillPaddingY, 1.0);
}

TEST(FileTypeBadgeGeometryTest, FoldIsTheAccentAtTwelvePercent) {
    EXPECT_EQ(FileTypeBadgeGeometry::foldColor(0xFFDC2626), 0x1FDC2626u);
    EXPECT_EQ(withOpacity(0xFFFFFFFF, 0.24), 0x3DFFFFFFu);
    EXPECT_EQ(withOpacity(0x00123456, 1.0), 0xFF123456u);
    EXPECT_EQ(withOpacity(0xFF123456, -1.0), 0x00123456u);
}

}  // namespace
}  // namespace quorvel::badges
