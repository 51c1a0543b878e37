#include "core/file_types/file_type_spec.h"

#include <array>
#include <cstddef>

namespace quorvel::file_types {

namespace {

struct BadgeDefault {
    std::string_view text;
    char32_t glyph;
};

// In FileBadgeKind order.
constexpr std::array<BadgeDefault, badges::kFileBadgeKindCount> kBadgeDefaults = {{
    {"PDF", 62163},
    {"W", 62163},
    {"XLS", 62748},
    {"TXT", 61724},
    {"LOG", 61697},
    {"MD", 62015},
    {"PPT", 62570},
    {"IMG", 62309},
    {"KWB", 62657},
    {"VID", 62175},
    {"AUD", 62467},
    {"ZIP", 61744},
    {"CODE", 62016},
    {"DATA", 61892},
    {"WEB", 62266},
    {"CFG", 62649},
    {"APP", 61742},
    {"PFX", 62143},
    {"FILE", 62117},
}};

const BadgeDefault& badgeDefault(FileBadgeKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kBadgeDefaults[index < kBadgeDefaults.size() ? index : kBadgeDefaults.size() - 1];
}

}  // namespace

std::string_view defaultBadgeText(FileBadgeKind kind) { return badgeDefault(kind).text; }

char32_t defaultBadgeGlyph(FileBadgeKind kind) { return badgeDefault(kind).glyph; }

std::string FileTypeSpec::primaryExtension() const {
    return fields_.extensions.empty() ? std::string() : fields_.extensions.front();
}

std::string FileTypeSpec::badgeLabel() const {
    return fields_.badgeText ? *fields_.badgeText : std::string(defaultBadgeText(fields_.badge));
}

char32_t FileTypeSpec::badgeGlyph() const { return fields_.glyph.value_or(defaultBadgeGlyph(fields_.badge)); }

std::string FileTypeSpec::toString() const { return "FileTypeSpec(" + fields_.id + ")"; }

}  // namespace quorvel::file_types
