#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

#include "core/async/future.h"

namespace quorvel::feedback {

// Deletes the controllers of a closed dialog once its closing has been drawn (see the Qt-free
// disposeAfterDialog); objects already gone by then are skipped.
Future<void> disposeAfterDialog(Scheduler& scheduler, std::vector<QPointer<QObject>> objects);

}  // namespace quorvel::feedback
