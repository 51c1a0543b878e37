#include "gallery/gallery_render.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

#include "shared/styles_qt/theme_host.h"

namespace quorvel {

std::vector<int> galleryWidthsFor(GalleryWidthMode mode) {
  if (mode == GalleryWidthMode::fixed) {
    return {kGalleryFixedWidth};
  }
  return {kGalleryWidths.begin(), kGalleryWidths.end()};
}

std::string galleryFileName(const std::string& name, Brightness brightness, int width) {
  return name + (brightness == Brightness::dark ? "-dark-" : "-light-") + std::to_string(width) +
         ".png";
}

QImage renderGalleryEntry(const GalleryEntry& entry, Brightness brightness, int width) {
  std::unique_ptr<QWidget> control = entry.factory ? entry.factory() : nullptr;
  if (control == nullptr) {
    return {};
  }
  QWidget frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.setAutoFillBackground(true);
  ThemeHost::wrapInTheme(frame, brightness);
  auto* layout = new QVBoxLayout(&frame);  // owned by the frame
  layout->setContentsMargins(kGalleryMargin, kGalleryMargin, kGalleryMargin, kGalleryMargin);
  const Qt::Alignment alignment =
      entry.widthMode == GalleryWidthMode::fixed ? Qt::AlignLeft | Qt::AlignTop : Qt::Alignment{};
  layout->addWidget(control.release(), 0, alignment);  // the frame's layout takes ownership
  frame.setFixedWidth(width);
  frame.show();
  QApplication::processEvents();
  layout->activate();
  const int height = layout->hasHeightForWidth() ? layout->heightForWidth(width)
                                                 : layout->sizeHint().height();
  frame.setFixedHeight(std::max(height, 2 * kGalleryMargin + 1));
  QApplication::processEvents();
  return frame.grab().toImage();
}

GalleryRunResult renderGallery(const std::vector<GalleryEntry>& entries, const std::string& outDir,
                               const std::optional<std::string>& only, std::ostream& log) {
  GalleryRunResult result;
  const QDir dir(QString::fromStdString(outDir));
  if (!dir.mkpath(QStringLiteral("."))) {
    result.failures.push_back("cannot create " + outDir);
    return result;
  }
  for (const GalleryEntry& entry : entries) {
    if (only && *only != entry.name) {
      continue;
    }
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const int width : galleryWidthsFor(entry.widthMode)) {
        const std::string fileName = galleryFileName(entry.name, brightness, width);
        const QImage image = renderGalleryEntry(entry, brightness, width);
        if (image.isNull() || !image.save(dir.filePath(QString::fromStdString(fileName)), "PNG")) {
          result.failures.push_back(fileName);
          log << "failed: " << fileName << '\n';
          continue;
        }
        ++result.written;
        log << "wrote " << fileName << '\n';
      }
    }
  }
  if (only && result.written == 0 && result.failures.empty()) {
    result.failures.push_back("no entry named " + *only);
  }
  return result;
}

}  // namespace quorvel
