#include "shared/badges/file_badge_style.h"

#include <array>
#include <cstddef>

namespace quorvel::badges {
namespace {

// The PDF and Word pages share one glyph: both read as a text page.
constexpr char32_t kTextPageGlyph = 62164;

constexpr std::array<FileBadgeDefaults, kFileBadgeKindCount> kDefaults = {{
    {0xFFC0392B, "PDF", kTextPageGlyph},
    {0xFF2B7CD3, "W", kTextPageGlyph},
    {0xFF1E8449, "XLS", 62159},
    {0xFFFFFFFF, "TXT", 61724},
    {0xFFE08A1E, "LOG", 61697},
    {0xFF6C4CE0, "MD", 62015},
    {0xFFD24726, "PPT", 62570},
    {0xFF0E7C86, "IMG", 62309},
    {0xFF1767FC, "KWB", 62657},
    {0xFF7C3AED, "VID", 62175},
    {0xFFBE185D, "AUD", 62467},
    {0xFF92400E, "ZIP", 61744},
    {0xFF334155, "CODE", 62016},
    {0xFFB45309, "DATA", 61892},
    {0xFFC2410C, "WEB", 62266},
    {0xFF475569, "CFG", 62649},
    {0xFF1F2937, "APP", 61742},
    {0xFF0F766E, "PFX", 62143},
    {0xFF6B7280, "FILE", 62117},
}};

}  // namespace

const FileBadgeDefaults& fileBadgeDefaults(FileBadgeKind kind) {
    return kDefaults[static_cast<std::size_t>(kind)];
}

FileBadgeSettings FileBadgeSettings::forSpec(const FileTypeSpec& spec, double height) {
    FileBadgeSettings settings;
    settings.kind = spec.badgeKind;
    settings.label = spec.badgeLabel;
    settings.glyph = spec.glyph;
    settings.color = spec.badgeColor;
    settings.height = height;
    return settings;
}

PageShape PageShape::forSize(double width, double height, std::uint32_t fill,
                             std::optional<std::uint32_t> outline) {
    const double s = height / kDesignHeight;
    PageShape shape;
    shape.width = width;
    shape.height = height;
    shape.cornerRadius = 4.0 * s;
    shape.foldSize = 12.0 * s;
    shape.fill = fill;
    shape.outline = outline;
    shape.foldFill = outline ? kOutlinedFoldColor : kPlainFoldColor;
    return shape;
}

FileBadgeLook FileBadgeLook::resolve(const FileBadgeSettings& settings) {
    const FileBadgeDefaults& defaults = fileBadgeDefaults(settings.kind);
    const double s = settings.height / PageShape::kDesignHeight;
    const std::uint32_t fill = settings.color.value_or(defaults.fill);
    const bool light = fill == kWhite;

    FileBadgeLook look;
    look.page = PageShape::forSize(PageShape::kDesignWidth * s, settings.height, fill,
                                   light ? std::optional<std::uint32_t>(kLightOutline)
                                         : std::nullopt);
    look.foreground = light ? kLightForeground : kWhite;
    look.label = settings.label.value_or(defaults.label);
    look.glyph = settings.glyph.value_or(defaults.glyph);
    look.glyphSize = 17.0 * s;
    look.labelFontSize = 12.0 * s;
    look.paddingLeft = 4.0 * s;
    look.paddingRight = 4.0 * s;
    look.paddingTop = 7.0 * s;
    look.paddingBottom = 6.0 * s;
    return look;
}

}  // namespace quorvel::badges
