#pragma once

#include <QWidget>

#include <functional>

#include "core/async/future.h"

namespace quorvel::widgets {

// Puts the tool icon sheet and the sidebar logo into the image cache and decodes the sheet for
// the reference icons; a failure is swallowed. Completes when all three have.
Future<void> precacheQuorvelReferenceAssets();

// Placed once around the app by the root view: the first instance in the process starts the
// precache without waiting for it; later instances and rebuilds do nothing.
class QuorvelAssetPrecache : public QWidget {
 public:
  using Precache = std::function<void()>;

  explicit QuorvelAssetPrecache(QWidget* child, QWidget* parent = nullptr);
  QuorvelAssetPrecache(QWidget* child, Precache precache, QWidget* parent = nullptr);

  // Whether any instance has started the precache in this process.
  [[nodiscard]] static bool started();
};

}  // namespace quorvel::widgets
