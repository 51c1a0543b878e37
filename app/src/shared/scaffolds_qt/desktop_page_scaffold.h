#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "shared/layout/page_insets.h"
#include "shared/scaffolds/desktop_page_layout.h"
#include "shared/scaffolds_qt/page_app_bar.h"

namespace quorvel {

// Where the page stands in the router, for the in-page header's leading control.
struct ScaffoldNavigation {
  scaffolds::HeaderRouteContext route;
  std::function<void()> pop;
  std::function<void(std::string_view location)> go;
};

// The page frame of most screens. On the desktop surface (window at least 900 wide) a standard
// PageAppBar becomes the in-page header above a centred column; below it the bar sits on top
// and the body is centred at the narrow maximum. The layout is chosen at every resize.
class DesktopPageScaffold : public QWidget {
  Q_OBJECT

 public:
  DesktopPageScaffold(std::unique_ptr<QWidget> body, layout::PageWidth width,
                      QWidget* parent = nullptr);

  // A PageAppBar is the standard bar; any other widget stays a bar on top in both layouts.
  void setAppBar(std::unique_ptr<QWidget> appBar);
  void setFloatingActionButton(std::unique_ptr<QWidget> button);
  void setBottomNavigationBar(std::unique_ptr<QWidget> bar);
  void setBackgroundColor(QColor color);
  void setNavigation(ScaffoldNavigation navigation);
  // Width of the window the breakpoints are asked with; the scaffold's own width by default.
  void setWindowWidthOverride(std::optional<double> width);

  [[nodiscard]] bool desktopLayout() const { return desktop_; }
  [[nodiscard]] QWidget* body() const { return body_; }
  [[nodiscard]] QWidget* appBar() const { return appBar_; }
  [[nodiscard]] QWidget* floatingActionButton() const { return fab_; }
  [[nodiscard]] layout::PageWidth pageWidth() const { return width_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();
  [[nodiscard]] PageAppBar* standardBar() const;

  QWidget* body_ = nullptr;
  QWidget* appBar_ = nullptr;
  QWidget* fab_ = nullptr;
  QWidget* bottomBar_ = nullptr;
  layout::PageWidth width_;
  ScaffoldNavigation navigation_;
  std::optional<double> windowWidth_;
  std::optional<QColor> background_;  // the theme's page background when unset
  bool desktop_ = false;
};

}  // namespace quorvel
