#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::design_format {

inline constexpr std::string_view kDesignFileExtension = ".qvdesign";
inline constexpr std::string_view kDesignMimeType = "application/vnd.quorvel.design+json";
inline constexpr std::string_view kDesignPreviewSuffix = "preview.pdf";

// The part before the first ";", trimmed and lower-cased, is the design MIME type.
bool isDesignMimeType(std::optional<std::string_view> mimeType);

// Whether a name, path or link names a design file: trimmed and lower-cased, an http or https
// link cut at its first "?" or "#", ending with ".qvdesign". Local names are never cut.
bool isDesignFileName(std::string_view nameOrLink);

// "users/" user "/documents/" document "/assets/" hash: where a design's picture is stored.
std::string designAssetStoragePath(std::string_view documentId, std::string_view userId, std::string_view hash);

// The local preview beside a design file: its path + "." + "preview.pdf".
std::string designLocalPreviewPath(std::string_view localPath);

}  // namespace quorvel::design_format
