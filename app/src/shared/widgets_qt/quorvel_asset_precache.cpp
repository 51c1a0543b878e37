#include "shared/widgets_qt/quorvel_asset_precache.h"

#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <atomic>

#include "shared/widgets/quorvel_reference_tool_icon.h"
#include "shared/widgets_qt/tool_icon_sheet.h"

namespace quorvel::widgets {
namespace {

// Process-wide: set before the work starts, so the precache runs once per run.
std::atomic<bool> gPrecacheStarted{false};

void cacheAssetImage(std::string_view asset) {
  const QString path = ToolIconSheet::assetPath(asset);
  QPixmap pixmap;
  if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path)) {
    QPixmapCache::insert(path, pixmap);
  }
}

}  // namespace

Future<void> precacheQuorvelReferenceAssets() {
  cacheAssetImage(kToolIconSheetAsset);
  cacheAssetImage(kQuorvelLogoAsset);
  return ToolIconSheet::shared().load().then([](const SheetImage&) {}).recover([](std::exception_ptr) {});
}

QuorvelAssetPrecache::QuorvelAssetPrecache(QWidget* child, QWidget* parent)
    : QuorvelAssetPrecache(child, [] { precacheQuorvelReferenceAssets(); }, parent) {}

QuorvelAssetPrecache::QuorvelAssetPrecache(QWidget* child, Precache precache, QWidget* parent) : QWidget(parent) {
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) {
    layout->addWidget(child);
  }
  setLayout(layout.release());
  if (!gPrecacheStarted.exchange(true) && precache) {
    precache();
  }
}

bool QuorvelAssetPrecache::started() { return gPrecacheStarted.load(); }

}  // namespace quorvel::widgets
