// quorvel_gallery --out DIR [--only NAME] | --list
// Renders every registered control offscreen to DIR/<name>-<light|dark>-<width>.png.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "gallery/gallery_registry.h"
#include "gallery/gallery_render.h"

namespace {

int usage() {
  std::cerr << "usage: quorvel_gallery --out DIR [--only NAME]\n"
               "       quorvel_gallery --list\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> out;
  std::optional<std::string> only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--list") {
      list = true;
    } else if ((arg == "--out" || arg == "--only") && i + 1 < argc) {
      (arg == "--out" ? out : only) = argv[++i];
    } else {
      return usage();
    }
  }
  const auto entries = quorvel::galleryEntries();
  if (list) {
    for (const auto& entry : entries) {
      std::cout << entry.name << '\n';
    }
    return 0;
  }
  if (!out) {
    return usage();
  }
  // Rendering never needs a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  const auto result = quorvel::renderGallery(entries, *out, only, std::cout);
  for (const auto& failure : result.failures) {
    std::cerr << "quorvel_gallery: " << failure << '\n';
  }
  std::cout << result.written << " images written\n";
  return result.failures.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
