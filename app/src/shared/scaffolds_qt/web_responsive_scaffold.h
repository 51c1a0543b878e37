#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/layout/web_scaffold_state.h"
#include "shared/scaffolds/web_sidebar_model.h"

class QShortcut;
class QAbstractButton;
class QLabel;
class QVariantAnimation;

namespace quorvel {

// The navigation sidebar of the wide shell: brand, destinations, quick access entries,
// settings and the collapse toggle. Rebuilt whenever its inputs change; while shown, width
// changes and the entries' background and padding changes animate.
class WebSidebar : public QWidget {
  Q_OBJECT

 public:
  // Each entry button carries these dynamic properties with its painted state: the background
  // (QColor) and how far its content sits in the expanded layout (0 centred, 1 expanded).
  static constexpr const char* kShownBackgroundProperty = "shownBackground";
  static constexpr const char* kShownExpansionProperty = "shownExpansion";
  // Object names of each entry button's animations (children of the button).
  static constexpr const char* kBackgroundAnimationName = "sidebarItemBackgroundAnimation";
  static constexpr const char* kPaddingAnimationName = "sidebarItemPaddingAnimation";

  using EntryHandler = std::function<void(const scaffolds::SidebarEntry&)>;

  WebSidebar(scaffolds::SidebarInputs inputs, EntryHandler onEntry, QWidget* parent = nullptr);

  void setInputs(scaffolds::SidebarInputs inputs);
  [[nodiscard]] const scaffolds::SidebarInputs& inputs() const { return inputs_; }
  // The entry buttons, top to bottom, in the order of sidebarEntries.
  [[nodiscard]] const std::vector<QAbstractButton*>& entryButtons() const { return buttons_; }
  [[nodiscard]] QLabel* brandName() const { return brandName_; }
  [[nodiscard]] QLabel* quickAccessLabel() const { return quickAccess_; }
  // The width the sidebar takes now; between the two widths while the width animates.
  [[nodiscard]] int shownWidth() const { return shownWidth_; }
  [[nodiscard]] QVariantAnimation* widthAnimation() const { return widthAnimation_; }

 signals:
  void shownWidthChanged(int width);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // carryOver: rebuilt entries animate from what the old ones showed.
  void rebuild(bool carryOver);
  void setShownWidth(int width);

  scaffolds::SidebarInputs inputs_;
  EntryHandler onEntry_;
  std::vector<scaffolds::SidebarEntry> entries_;
  std::vector<QAbstractButton*> buttons_;
  QLabel* brandName_ = nullptr;
  QLabel* quickAccess_ = nullptr;
  QVariantAnimation* widthAnimation_ = nullptr;
  int shownWidth_;
};

// The shell of the top-level destinations. On the desktop surface: sidebar, a 1-pixel divider
// and the content, with app-wide shortcuts; below it the content alone.
class WebResponsiveScaffold : public QWidget {
  Q_OBJECT

 public:
  using DestinationCallback = std::function<void(int index)>;
  using RoutePusher = std::function<void(std::string_view route)>;

  WebResponsiveScaffold(int selectedIndex, DestinationCallback onDestination,
                        std::unique_ptr<QWidget> content, RoutePusher pushRoute,
                        bool scannerAvailable, QWidget* parent = nullptr);

  void setSelectedIndex(int index);
  void setCurrentPath(std::string path);
  [[nodiscard]] bool sidebarExpanded() const { return state_.sidebarExpanded(); }
  [[nodiscard]] bool showsSidebar() const { return showsSidebar_; }
  [[nodiscard]] WebSidebar* sidebar() const { return sidebar_; }
  [[nodiscard]] QWidget* content() const { return content_; }
  [[nodiscard]] const std::vector<QShortcut*>& shortcuts() const { return shortcuts_; }

  void collapseSidebar();
  void expandSidebar();
  void toggleSidebar();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void run(scaffolds::ShortcutAction action);
  void onEntry(const scaffolds::SidebarEntry& entry);
  void relayout();
  void refreshSidebar();

  layout::WebScaffoldState state_;
  int selectedIndex_;
  std::string currentPath_;
  bool scannerAvailable_;
  DestinationCallback onDestination_;
  RoutePusher pushRoute_;
  QWidget* content_ = nullptr;
  WebSidebar* sidebar_ = nullptr;
  QWidget* divider_ = nullptr;
  std::vector<QShortcut*> shortcuts_;
  bool showsSidebar_ = false;
};

}  // namespace quorvel
