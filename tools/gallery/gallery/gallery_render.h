#pragma once

#include <QImage>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gallery/gallery_registry.h"
#include "shared/styles/brightness.h"

namespace quorvel {

// Compact, medium and expanded layouts: one width inside each breakpoint band (600/900).
inline constexpr std::array<int, 3> kGalleryWidths{480, 800, 1280};
// Width of the frame a width-independent control is rendered in.
inline constexpr int kGalleryFixedWidth = 480;
// Room around each control so focus rings and shadows are not clipped.
inline constexpr int kGalleryMargin = 16;

[[nodiscard]] std::vector<int> galleryWidthsFor(GalleryWidthMode mode);

// "<name>-<light|dark>-<width>.png"
[[nodiscard]] std::string galleryFileName(const std::string& name, Brightness brightness,
                                          int width);

// Builds the entry's control inside a frame wearing the given theme and renders it offscreen.
// Needs a QApplication. A null image when the factory gives no widget.
[[nodiscard]] QImage renderGalleryEntry(const GalleryEntry& entry, Brightness brightness,
                                        int width);

struct GalleryRunResult {
  int written = 0;
  std::vector<std::string> failures;  // one line per file that could not be produced
};

// Renders the entries (or only the one named) into outDir, both themes and every width.
GalleryRunResult renderGallery(const std::vector<GalleryEntry>& entries, const std::string& outDir,
                               const std::optional<std::string>& only, std::ostream& log);

}  // namespace quorvel
