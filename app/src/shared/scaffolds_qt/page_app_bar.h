#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "shared/scaffolds/desktop_page_layout.h"
#include "shared/styles/design_tokens.h"

class QHBoxLayout;
class QTabBar;
class QToolButton;

namespace quorvel {

// Colours of a tab bar under the desktop in-page header.
struct DesktopTabBarColors {
  QColor indicator;
  QColor divider;
  QColor selectedLabel;
  QColor unselectedLabel;

  static DesktopTabBarColors forTheme(bool dark);
};

// The desktop restyling of a tab bar under the in-page header: scrollable, start-aligned tabs
// with 28 after each label, an indigo indicator under the label, a 1-pixel divider, labelL
// labels at 600 (selected) and 500, and a faint hover and press overlay of the selected colour.
// The tabs and their current index stay as they are.
inline constexpr int kDesktopTabLabelEndPadding = 28;
inline constexpr int kDesktopTabIndicatorHeight = 2;
inline constexpr int kDesktopTabDividerHeight = 1;
inline constexpr int kDesktopTabSelectedWeight = 600;
inline constexpr int kDesktopTabUnselectedWeight = 500;
inline constexpr int kDesktopTabOverlayPercent = 4;
void applyDesktopTabBarStyle(QTabBar& tabs, const DesignTokens& tokens);
// Gives the tab bar back the style it had before applyDesktopTabBarStyle.
void clearDesktopTabBarStyle(QTabBar& tabs);

// The standard app bar of a page: an optional leading control, a one-line title and actions,
// with an optional bottom view (a QTabBar gets the desktop tab styling in the in-page header).
// DesktopPageScaffold shows it as a bar on narrow windows and as the in-page header on the
// desktop surface.
class PageAppBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBarHeight = 56;
  static constexpr int kTitleSpacingWithLeading = 0;
  static constexpr int kTitleSpacingWithoutLeading = 20;

  explicit PageAppBar(QString title = {}, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  [[nodiscard]] QString title() const { return title_->text(); }
  [[nodiscard]] bool hasTitle() const { return !title_->text().isEmpty(); }

  // The bar's own leading view; it replaces any implied one.
  void setLeading(QWidget* leading);
  // Whether the bar may show a back or close control of its own accord.
  void setImpliesLeading(bool implies) { impliesLeading_ = implies; }
  [[nodiscard]] bool impliesLeading() const { return impliesLeading_; }
  [[nodiscard]] bool hasOwnLeading() const { return ownLeading_ != nullptr; }
  // The leading control chosen from the route; ignored while the bar has its own leading view.
  void setImpliedLeading(scaffolds::HeaderLeading kind, std::function<void()> action);
  [[nodiscard]] scaffolds::HeaderLeading leadingKind() const;
  [[nodiscard]] QWidget* leadingWidget() const;

  void addAction(QWidget* action);
  [[nodiscard]] const std::vector<QWidget*>& actions() const { return actions_; }

  // Empty space after the actions.
  void addTrailingGap(int width);

  void setBottom(QWidget* bottom);
  [[nodiscard]] QWidget* bottom() const { return bottom_; }
  // Space between the in-page header and its bottom view: 12 for a tab bar, 8 for anything else.
  [[nodiscard]] int headerBottomGap() const;

  void setTitleSpacing(int spacing);
  void setBackground(QColor color);

  // Desktop: in-page header with the header's insets and headingM title; otherwise a bar.
  void setHeaderMode(bool header, scaffolds::HeaderInsets insets = {});
  [[nodiscard]] bool headerMode() const { return header_; }
  // A header with nothing to show is hidden and takes no space.
  [[nodiscard]] bool isEmptyHeader() const;

  [[nodiscard]] QLabel* titleLabel() const { return title_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void restyle();
  void rebuildLeading();

  QHBoxLayout* row_ = nullptr;
  QWidget* leadingBox_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* actionsBox_ = nullptr;
  QHBoxLayout* actionsRow_ = nullptr;
  QWidget* ownLeading_ = nullptr;
  QToolButton* impliedButton_ = nullptr;
  scaffolds::HeaderLeading implied_ = scaffolds::HeaderLeading::none;
  std::function<void()> impliedAction_;
  bool impliesLeading_ = true;
  std::vector<QWidget*> actions_;
  QWidget* bottom_ = nullptr;
  bool header_ = false;
  int titleSpacing_ = kTitleSpacingWithoutLeading;
  scaffolds::HeaderInsets insets_;
};

// The app bar of a tool screen: a back button only with a back callback, the title in
// headingS, actions followed by a 4-pixel gap, colours of the tool bar style.
std::unique_ptr<PageAppBar> buildToolAppBar(QWidget* context, std::function<void()> onBack,
                                            const QString& title,
                                            std::vector<QWidget*> actions = {});

}  // namespace quorvel
