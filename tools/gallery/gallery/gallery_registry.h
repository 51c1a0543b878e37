#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

// Whether a control's look changes with the available width. Responsive controls are
// rendered at every gallery width, fixed ones once.
enum class GalleryWidthMode { responsive, fixed };

using GalleryFactory = std::function<std::unique_ptr<QWidget>()>;

struct GalleryEntry {
  std::string name;  // file-name safe: letters, digits, '_' and '-'
  GalleryFactory factory;
  GalleryWidthMode widthMode = GalleryWidthMode::responsive;
};

// Adds a control to the gallery. Called from static registrars before main(); a repeated
// name replaces the earlier entry.
void registerGalleryEntry(std::string name, GalleryFactory factory,
                          GalleryWidthMode widthMode = GalleryWidthMode::responsive);

// Every registered entry, sorted by name.
[[nodiscard]] std::vector<GalleryEntry> galleryEntries();

// Registers at static initialisation; one per control in tools/gallery/entries/<area>.cpp:
//   namespace { const quorvel::GalleryRegistrar kButton{"button", [] { return ...; }}; }
class GalleryRegistrar {
 public:
  GalleryRegistrar(std::string name, GalleryFactory factory,
                   GalleryWidthMode widthMode = GalleryWidthMode::responsive) {
    registerGalleryEntry(std::move(name), std::move(factory), widthMode);
  }
};

}  // namespace quorvel
