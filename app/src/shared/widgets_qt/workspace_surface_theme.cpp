#include "shared/widgets_qt/workspace_surface_theme.h"

#include <QVBoxLayout>

#include <memory>

#include "shared/styles/font_assets.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets/small_view_styles.h"

namespace quorvel::widgets {

WorkspaceSurfaceTheme::WorkspaceSurfaceTheme(QWidget* child, QWidget* parent) : QWidget(parent) {
  ThemeHost::wrapInTheme(*this, Brightness::light);
  QFont uiFont = font();
  uiFont.setFamily(QString::fromUtf8(kUiFontFamily.data(), static_cast<qsizetype>(kUiFontFamily.size())));
  setFont(uiFont);
  QPalette surface = palette();
  const QColor text = toQColor(kWorkspaceSurfaceTextColor);
  surface.setColor(QPalette::WindowText, text);
  surface.setColor(QPalette::Text, text);
  setPalette(surface);
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) {
    layout->addWidget(child);
  }
  setLayout(layout.release());
}

}  // namespace quorvel::widgets
