#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvel::badges {

// The kind of file a badge stands for, in the file type registry's order.
enum class FileBadgeKind : std::uint8_t {
    pdf,
    word,
    excel,
    txt,
    log,
    markdown,
    slides,
    image,
    kwb,
    video,
    audio,
    archive,
    code,
    data,
    web,
    config,
    executable,
    certificate,
    generic,
};

inline constexpr std::size_t kFileBadgeKindCount = 19;

inline constexpr std::array<FileBadgeKind, kFileBadgeKindCount> kAllFileBadgeKinds = {
    FileBadgeKind::pdf,      FileBadgeKind::word,       FileBadgeKind::excel,
    FileBadgeKind::txt,      FileBadgeKind::log,        FileBadgeKind::markdown,
    FileBadgeKind::slides,   FileBadgeKind::image,      FileBadgeKind::kwb,
    FileBadgeKind::video,    FileBadgeKind::audio,      FileBadgeKind::archive,
    FileBadgeKind::code,     FileBadgeKind::data,       FileBadgeKind::web,
    FileBadgeKind::config,   FileBadgeKind::executable, FileBadgeKind::certificate,
    FileBadgeKind::generic,
};

// The enum value's name, for logs and test output.
std::string_view fileBadgeKindName(FileBadgeKind kind);

}  // namespace quorvel::badges
