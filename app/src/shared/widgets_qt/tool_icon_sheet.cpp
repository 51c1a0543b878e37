#include "shared/widgets_qt/tool_icon_sheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <stdexcept>

#include "core/async_qt/qt_scheduler.h"
#include "shared/widgets/quorvel_reference_tool_icon.h"

namespace quorvel::widgets {

ToolIconSheet::ToolIconSheet(Scheduler& scheduler, Decoder decoder)
    : load_([&scheduler, decoder = std::move(decoder)] {
        auto promise = std::make_shared<Promise<SheetImage>>(scheduler);
        Future<SheetImage> future = promise->future();
        scheduler.post([promise, decoder] {
          try {
            QImage image = decoder();
            if (image.isNull()) {
              throw std::runtime_error("tool icon sheet decoded to nothing");
            }
            promise->setValue(std::make_shared<const QImage>(std::move(image)));
          } catch (...) {
            promise->setException(std::current_exception());
          }
        });
        return future;
      }) {}

QString ToolIconSheet::assetPath(std::string_view asset) {
  const QString relative = QString::fromUtf8(asset.data(), static_cast<qsizetype>(asset.size()));
  const QString resource = QStringLiteral(":/") + relative;
  if (QFile::exists(resource)) {
    return resource;
  }
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
}

QImage ToolIconSheet::decodePackagedSheet() {
  QImageReader reader(assetPath(kToolIconSheetAsset));
  QImage image = reader.read();  // the first frame
  if (image.isNull()) {
    throw std::runtime_error(("tool icon sheet: " + reader.errorString()).toStdString());
  }
  return image;
}

ToolIconSheet& ToolIconSheet::shared() {
  // Process-wide by design: one decode per run, shared by every screen.
  static QtScheduler scheduler;
  static ToolIconSheet sheet(scheduler, &ToolIconSheet::decodePackagedSheet);
  return sheet;
}

}  // namespace quorvel::widgets
