#pragma once

#include <QWidget>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::shell_qt {

// letFramePaint for a widget tree: paints the widget's window now, then yields one turn so the
// frame reaches the screen before the caller's heavy work starts.
Future<void> letWidgetFramePaint(QWidget& widget, Scheduler& scheduler);

}  // namespace quorvel::shell_qt
