#include "shared/scaffolds_qt/desktop_page_scaffold.h"

#include <QResizeEvent>
#include <QTabBar>
#include <algorithm>

#include "shared/layout/breakpoints.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {

DesktopPageScaffold::DesktopPageScaffold(std::unique_ptr<QWidget> body, layout::PageWidth width,
                                         QWidget* parent)
    : QWidget(parent), width_(width) {
  body_ = body.release();
  body_->setParent(this);  // Qt parent owns it from here
  setAutoFillBackground(true);
}

void DesktopPageScaffold::setAppBar(std::unique_ptr<QWidget> appBar) {
  delete appBar_;
  appBar_ = appBar.release();
  if (appBar_ != nullptr) appBar_->setParent(this);
  setNavigation(navigation_);
}

void DesktopPageScaffold::setFloatingActionButton(std::unique_ptr<QWidget> button) {
  delete fab_;
  fab_ = button.release();
  if (fab_ != nullptr) fab_->setParent(this);
  relayout();
}

void DesktopPageScaffold::setBottomNavigationBar(std::unique_ptr<QWidget> bar) {
  delete bottomBar_;
  bottomBar_ = bar.release();
  if (bottomBar_ != nullptr) bottomBar_->setParent(this);
  relayout();
}

void DesktopPageScaffold::setBackgroundColor(QColor color) {
  background_ = color;
  relayout();
}

void DesktopPageScaffold::setNavigation(ScaffoldNavigation navigation) {
  navigation_ = std::move(navigation);
  if (auto* bar = standardBar()) {
    const auto kind = scaffolds::headerLeadingFor(false, bar->impliesLeading(), navigation_.route);
    bar->setImpliedLeading(kind, [this, kind] {
      if (kind == scaffolds::HeaderLeading::backToDashboard) {
        if (navigation_.go) navigation_.go(scaffolds::kDashboardRoute);
      } else if (navigation_.pop) {
        navigation_.pop();
      }
    });
  }
  relayout();
}

void DesktopPageScaffold::setWindowWidthOverride(std::optional<double> width) {
  windowWidth_ = width;
  relayout();
}

PageAppBar* DesktopPageScaffold::standardBar() const { return qobject_cast<PageAppBar*>(appBar_); }

void DesktopPageScaffold::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void DesktopPageScaffold::relayout() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window,
                   background_.value_or(toQColor(ThemeHost::themeAt(this).scaffoldBackground)));
  setPalette(palette);
  const double available = width();
  const double window = windowWidth_.value_or(available);
  desktop_ = layout::usesDesktopPageChrome(window);
  int top = 0;
  int bottom = height();
  if (bottomBar_ != nullptr) {
    const int h = bottomBar_->sizeHint().height();
    bottomBar_->setGeometry(0, height() - h, width(), h);
    bottom -= h;
  }
  PageAppBar* bar = standardBar();
  if (!desktop_) {
    if (appBar_ != nullptr) {
      if (bar != nullptr) bar->setHeaderMode(false);
      appBar_->show();
      const int h = std::max(appBar_->sizeHint().height(), appBar_->minimumHeight());
      appBar_->setGeometry(0, 0, width(), h);
      top = h;
      // On a narrow window the bar's bottom view sits right under the bar, unstyled.
      if (QWidget* under = bar != nullptr ? bar->bottom() : nullptr) {
        if (under->parentWidget() != this) under->setParent(this);
        if (auto* tabs = qobject_cast<QTabBar*>(under)) clearDesktopTabBarStyle(*tabs);
        under->show();
        const int underHeight = under->sizeHint().height();
        under->setGeometry(0, top, width(), underHeight);
        top += underHeight;
      }
    }
    const auto narrow = layout::narrowPageBody(available, width_);
    const double boxWidth = std::min(available, narrow.maxWidth);
    const double left = (available - boxWidth) / 2.0 + narrow.sidePadding;
    body_->setGeometry(static_cast<int>(left), top,
                       static_cast<int>(boxWidth - 2 * narrow.sidePadding), bottom - top);
  } else {
    const double inset = scaffolds::desktopColumnInset(available, width_);
    const bool custom = appBar_ != nullptr && bar == nullptr;
    if (custom) {
      const int h = appBar_->sizeHint().height();
      appBar_->setGeometry(0, 0, width(), h);
      top = h;
    }
    top += static_cast<int>(scaffolds::desktopPageTopPadding(custom, 0));
    if (bar != nullptr) {
      const bool hasLeading = bar->leadingKind() != scaffolds::HeaderLeading::none;
      bar->setHeaderMode(true, scaffolds::desktopHeaderInsets(inset, hasLeading));
      if (bar->isEmptyHeader()) {
        bar->hide();
      } else {
        bar->show();
        const int h = std::max(bar->sizeHint().height(), bar->minimumHeight());
        bar->setGeometry(0, top, width(), h);
        top += h;
      }
      if (QWidget* under = bar->bottom()) {
        if (under->parentWidget() != this) under->setParent(this);
        if (auto* tabs = qobject_cast<QTabBar*>(under)) {
          applyDesktopTabBarStyle(*tabs, ThemeHost::tokensAt(this));
        }
        under->show();
        const int h = under->sizeHint().height();
        top += bar->headerBottomGap();
        under->setGeometry(static_cast<int>(inset), top,
                           static_cast<int>(available - 2 * inset), h);
        top += h;
      }
    }
    top += static_cast<int>(scaffolds::kDesktopHeaderBodyGap);
    body_->setGeometry(static_cast<int>(inset), top, static_cast<int>(available - 2 * inset),
                       bottom - top);
  }
  if (fab_ != nullptr) {
    const QSize size = fab_->sizeHint();
    if (desktop_) {
      scaffolds::ColumnEndFabInput input;
      input.frameWidth = available;
      input.contentBottom = bottom;
      input.buttonWidth = size.width();
      input.buttonHeight = size.height();
      input.rightToLeft = layoutDirection() == Qt::RightToLeft;
      input.columnMaxWidth = layout::columnMaxWidth(width_);
      const auto pos = scaffolds::columnEndFabPosition(input);
      fab_->setGeometry(static_cast<int>(pos.x), static_cast<int>(pos.y), size.width(),
                        size.height());
    } else {
      constexpr int kMargin = 16;
      const int x = layoutDirection() == Qt::RightToLeft ? kMargin
                                                         : width() - size.width() - kMargin;
      fab_->setGeometry(x, bottom - size.height() - kMargin, size.width(), size.height());
    }
    fab_->raise();
  }
}

}  // namespace quorvel
