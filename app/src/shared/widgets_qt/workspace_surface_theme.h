#pragma once

#include <QWidget>

namespace quorvel::widgets {

// Keeps a workspace surface light whatever the app theme: the light theme, the UI typeface and
// dark text 0xFF0B1220 for everything inside.
class WorkspaceSurfaceTheme : public QWidget {
 public:
  explicit WorkspaceSurfaceTheme(QWidget* child, QWidget* parent = nullptr);
};

}  // namespace quorvel::widgets
