#include "gallery/gallery_registry.h"

#include <algorithm>

namespace quorvel {
namespace {

// The gallery's one process-wide list; filled by static registrars before main() runs.
std::vector<GalleryEntry>& registry() {
  static std::vector<GalleryEntry> entries;
  return entries;
}

}  // namespace

void registerGalleryEntry(std::string name, GalleryFactory factory, GalleryWidthMode widthMode) {
  auto& entries = registry();
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const GalleryEntry& entry) { return entry.name == name; });
  GalleryEntry entry{std::move(name), std::move(factory), widthMode};
  if (found != entries.end()) {
    *found = std::move(entry);
  } else {
    entries.push_back(std::move(entry));
  }
}

std::vector<GalleryEntry> galleryEntries() {
  std::vector<GalleryEntry> sorted = registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const GalleryEntry& a, const GalleryEntry& b) { return a.name < b.name; });
  return sorted;
}

}  // namespace quorvel
