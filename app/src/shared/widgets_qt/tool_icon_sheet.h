#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "shared/widgets/shared_load.h"

namespace quorvel::widgets {

using SheetImage = std::shared_ptr<const QImage>;

// Decodes the tool icon sprite sheet once and hands the same pending or finished result to every
// caller; a failed decode is forgotten so the next request tries again.
class ToolIconSheet {
 public:
  // Returns the decoded image or throws; runs on the scheduler, never inside load().
  using Decoder = std::function<QImage()>;

  ToolIconSheet(Scheduler& scheduler, Decoder decoder);

  Future<SheetImage> load() { return load_.get(); }
  [[nodiscard]] bool hasStarted() const { return load_.hasStarted(); }

  // Reads and decodes the packaged sheet (resource ":/assets/..." first, then beside the program).
  static QImage decodePackagedSheet();
  static QString assetPath(std::string_view asset);

  // The process-wide sheet the app's icons share; lives until exit, like the decoded image.
  static ToolIconSheet& shared();

 private:
  SharedLoad<SheetImage> load_;
};

}  // namespace quorvel::widgets
