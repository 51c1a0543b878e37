#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QLabel>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <string>
#include <vector>

#include "shared/scaffolds_qt/desktop_page_scaffold.h"
#include "shared/scaffolds_qt/page_app_bar.h"
#include "shared/scaffolds_qt/tool_pieces.h"
#include "shared/scaffolds_qt/web_responsive_scaffold.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

class ScaffoldsQtTest : public ::testing::Test {};

TEST_F(ScaffoldsQtTest, DesktopScaffoldSwitchesExactlyAt900) {
  DesktopPageScaffold page(std::make_unique<QWidget>(), layout::PageWidth::form);
  auto bar = std::make_unique<PageAppBar>(QStringLiteral("Settings"));
  PageAppBar* barPtr = bar.get();
  page.setAppBar(std::move(bar));
  page.show();
  page.resize(899, 800);
  EXPECT_FALSE(page.desktopLayout());
  EXPECT_FALSE(barPtr->headerMode());
  EXPECT_EQ(barPtr->geometry().top(), 0);
  // Narrow form page: above 768 the box is 720 with 24 padding, so the body is 672 wide.
  EXPECT_EQ(page.body()->width(), 672);
  page.resize(900, 800);
  EXPECT_TRUE(page.desktopLayout());
  EXPECT_TRUE(barPtr->headerMode());
  // Desktop form column at 900: gutter 54, column 640 -> inset 130.
  EXPECT_EQ(page.body()->x(), 130);
  EXPECT_EQ(page.body()->width(), 640);
  EXPECT_EQ(barPtr->y(), 28);
  page.resize(768, 800);  // no padding up to 720 + 48: the body is at most 720, unpadded
  EXPECT_FALSE(page.desktopLayout());
  EXPECT_EQ(page.body()->geometry(), QRect(24, 56, 720, 744));
  page.resize(700, 800);
  EXPECT_EQ(page.body()->geometry(), QRect(0, 56, 700, 744));
}

TEST_F(ScaffoldsQtTest, HeaderLeadingFollowsTheRoute) {
  DesktopPageScaffold page(std::make_unique<QWidget>(), layout::PageWidth::wide);
  auto bar = std::make_unique<PageAppBar>(QStringLiteral("Files"));
  PageAppBar* barPtr = bar.get();
  page.setAppBar(std::move(bar));
  std::vector<std::string> went;
  ScaffoldNavigation first;
  first.route = {false, false, true, true};
  first.go = [&went](std::string_view location) { went.emplace_back(location); };
  page.setNavigation(first);
  page.show();
  page.resize(1400, 800);
  ASSERT_EQ(barPtr->leadingKind(), scaffolds::HeaderLeading::backToDashboard);
  auto* back = qobject_cast<QToolButton*>(barPtr->leadingWidget());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->accessibleName(), QStringLiteral("Back"));
  back->click();
  EXPECT_EQ(went, std::vector<std::string>{"/dashboard"});

  ScaffoldNavigation dialog;
  dialog.route = {true, true, false, true};
  page.setNavigation(dialog);
  EXPECT_EQ(barPtr->leadingKind(), scaffolds::HeaderLeading::close);
  EXPECT_EQ(barPtr->leadingWidget()->accessibleName(), QStringLiteral("Close"));
}

TEST_F(ScaffoldsQtTest, EmptyHeaderTakesNoSpace) {
  DesktopPageScaffold page(std::make_unique<QWidget>(), layout::PageWidth::wide);
  auto bar = std::make_unique<PageAppBar>();
  bar->setImpliesLeading(false);
  PageAppBar* barPtr = bar.get();
  page.setAppBar(std::move(bar));
  page.show();
  page.resize(1200, 800);
  EXPECT_TRUE(barPtr->isHidden());
  EXPECT_EQ(page.body()->y(), 28 + 16);
}

TEST_F(ScaffoldsQtTest, ToolAppBarLeadingOnlyWithBackCallback) {
  QWidget context;
  auto without = buildToolAppBar(&context, {}, QStringLiteral("Translator"));
  EXPECT_EQ(without->leadingWidget(), nullptr);
  EXPECT_EQ(without->accessibleName(), QStringLiteral("Translator"));
  int backs = 0;
  auto with = buildToolAppBar(&context, [&backs] { ++backs; }, QStringLiteral("Translator"));
  auto* back = qobject_cast<QToolButton*>(with->leadingWidget());
  ASSERT_NE(back, nullptr);
  back->click();
  EXPECT_EQ(backs, 1);
}

TEST_F(ScaffoldsQtTest, WebScaffoldShowsSidebarFrom900AndCollapses) {
  std::vector<std::string> pushed;
  std::vector<int> destinations;
  WebResponsiveScaffold shell(
      1, [&destinations](int index) { destinations.push_back(index); },
      std::make_unique<QWidget>(),
      [&pushed](std::string_view route) { pushed.emplace_back(route); }, false);
  shell.show();
  shell.resize(899, 700);
  EXPECT_FALSE(shell.showsSidebar());
  EXPECT_EQ(shell.content()->geometry(), QRect(0, 0, 899, 700));
  for (QShortcut* shortcut : shell.shortcuts()) EXPECT_FALSE(shortcut->isEnabled());
  shell.resize(900, 700);
  EXPECT_TRUE(shell.showsSidebar());
  EXPECT_EQ(shell.sidebar()->width(), 240);
  EXPECT_EQ(shell.content()->x(), 241);
  ASSERT_NE(shell.sidebar()->brandName(), nullptr);
  ASSERT_NE(shell.sidebar()->quickAccessLabel(), nullptr);

  const auto& buttons = shell.sidebar()->entryButtons();
  ASSERT_EQ(buttons.size(), 10U);  // no scanner
  const std::vector<QString> names = {"Home", "Files", "Tools", "Quorvel Studio", "PDF Tools",
                                      "CV Builder", "Signatures", "Trash", "Settings",
                                      "Collapse"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(buttons[i]->accessibleName(), names[i]) << i;
  }
  EXPECT_TRUE(buttons[1]->property("selected").toBool());
  buttons[0]->click();
  EXPECT_EQ(destinations, std::vector<int>{0});
  buttons[4]->click();
  EXPECT_EQ(pushed, std::vector<std::string>{"/tools/pdf"});

  shell.sidebar()->entryButtons().back()->click();  // Collapse
  EXPECT_FALSE(shell.sidebarExpanded());
  QVariantAnimation* widthAnimation = shell.sidebar()->widthAnimation();
  ASSERT_EQ(widthAnimation->state(), QAbstractAnimation::Running);
  EXPECT_EQ(shell.sidebar()->width(), 240);  // the width animates from where it was
  widthAnimation->setCurrentTime(widthAnimation->duration());
  EXPECT_EQ(shell.sidebar()->width(), 72);
  EXPECT_EQ(shell.content()->x(), 73);
  EXPECT_EQ(shell.sidebar()->brandName(), nullptr);
  EXPECT_EQ(shell.sidebar()->quickAccessLabel(), nullptr);
  EXPECT_EQ(shell.sidebar()->entryButtons()[0]->toolTip(), QStringLiteral("Home"));
  EXPECT_EQ(shell.sidebar()->entryButtons().back()->accessibleName(), QStringLiteral("Expand"));
  shell.sidebar()->entryButtons().back()->click();
  EXPECT_TRUE(shell.sidebarExpanded());
  widthAnimation->setCurrentTime(widthAnimation->duration());
  EXPECT_EQ(shell.sidebar()->width(), 240);
  EXPECT_EQ(shell.content()->x(), 241);
}

TEST_F(ScaffoldsQtTest, SidebarWidthAnimationUsesEaseInOutOver200ms) {
  WebResponsiveScaffold shell(0, {}, std::make_unique<QWidget>(), {}, false);
  shell.show();
  shell.resize(1200, 700);
  QVariantAnimation* animation = shell.sidebar()->widthAnimation();
  EXPECT_EQ(animation->duration(), 200);
  // Ease-in-out: slow at both ends, halfway at the middle.
  const QEasingCurve curve = animation->easingCurve();
  EXPECT_NEAR(curve.valueForProgress(0.5), 0.5, 1e-3);
  EXPECT_LT(curve.valueForProgress(0.1), 0.05);
  EXPECT_GT(curve.valueForProgress(0.9), 0.95);

  shell.collapseSidebar();
  animation->setCurrentTime(animation->duration() / 2);
  EXPECT_EQ(shell.sidebar()->width(), (240 + 72) / 2);
  EXPECT_EQ(shell.content()->x(), (240 + 72) / 2 + 1);
  // Expanding midway starts from the width shown, not from the collapsed end.
  shell.expandSidebar();
  EXPECT_EQ(animation->startValue().toInt(), (240 + 72) / 2);
  animation->setCurrentTime(animation->duration());
  EXPECT_EQ(shell.sidebar()->width(), 240);
}

TEST_F(ScaffoldsQtTest, SidebarItemBackgroundAndPaddingAnimateOver150ms) {
  WebResponsiveScaffold shell(1, {}, std::make_unique<QWidget>(), {}, false);
  shell.show();
  shell.resize(1200, 700);
  const auto animationOf = [](QAbstractButton* button, const char* name) {
    return button->findChild<QVariantAnimation*>(QString::fromLatin1(name));
  };
  const auto background = [](QAbstractButton* button) {
    return button->property(WebSidebar::kShownBackgroundProperty).value<QColor>();
  };
  QAbstractButton* files = shell.sidebar()->entryButtons()[1];
  const QColor selectedBackground = background(files);
  EXPECT_GT(selectedBackground.alpha(), 0);

  // Selecting home: the new home entry fades in the selected background, files fades it out.
  shell.setSelectedIndex(0);
  QAbstractButton* home = shell.sidebar()->entryButtons()[0];
  files = shell.sidebar()->entryButtons()[1];
  for (QAbstractButton* button : {home, files}) {
    QVariantAnimation* animation = animationOf(button, WebSidebar::kBackgroundAnimationName);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 150);
    EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::Linear);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
  }
  EXPECT_EQ(background(home).alpha(), 0);
  EXPECT_EQ(background(files), selectedBackground);
  for (QAbstractButton* button : {home, files}) {
    QVariantAnimation* animation = animationOf(button, WebSidebar::kBackgroundAnimationName);
    animation->setCurrentTime(animation->duration());
  }
  EXPECT_EQ(background(home), selectedBackground);
  EXPECT_EQ(background(files).alpha(), 0);

  // Collapsing slides each icon from the start padding to the centre.
  shell.collapseSidebar();
  home = shell.sidebar()->entryButtons()[0];
  QVariantAnimation* padding = animationOf(home, WebSidebar::kPaddingAnimationName);
  ASSERT_NE(padding, nullptr);
  EXPECT_EQ(padding->duration(), 150);
  EXPECT_DOUBLE_EQ(home->property(WebSidebar::kShownExpansionProperty).toReal(), 1.0);
  padding->setCurrentTime(padding->duration());
  EXPECT_DOUBLE_EQ(home->property(WebSidebar::kShownExpansionProperty).toReal(), 0.0);
}

TEST_F(ScaffoldsQtTest, HiddenSidebarChangesWithoutAnimation) {
  WebResponsiveScaffold shell(0, {}, std::make_unique<QWidget>(), {}, false);
  shell.show();
  shell.resize(800, 700);  // sidebar hidden below the desktop surface
  shell.collapseSidebar();
  EXPECT_NE(shell.sidebar()->widthAnimation()->state(), QAbstractAnimation::Running);
  EXPECT_EQ(shell.sidebar()->shownWidth(), 72);
  for (QAbstractButton* button : shell.sidebar()->entryButtons()) {
    auto* animation = button->findChild<QVariantAnimation*>(
        QString::fromLatin1(WebSidebar::kPaddingAnimationName));
    ASSERT_NE(animation, nullptr);
    EXPECT_NE(animation->state(), QAbstractAnimation::Running) << button->accessibleName().toStdString();
  }
}

TEST_F(ScaffoldsQtTest, WebScaffoldScannerEntryAndTrashSelection) {
  WebResponsiveScaffold shell(-1, {}, std::make_unique<QWidget>(), {}, true);
  shell.setCurrentPath("/trash");
  shell.show();
  shell.resize(1200, 700);
  const auto& buttons = shell.sidebar()->entryButtons();
  ASSERT_EQ(buttons.size(), 11U);
  EXPECT_EQ(buttons[3]->objectName(), QStringLiteral("web_sidebar_scanner"));
  int selected = 0;
  for (QAbstractButton* button : buttons) selected += button->property("selected").toBool() ? 1 : 0;
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(buttons[8]->property("selected").toBool());  // Trash
}

TEST_F(ScaffoldsQtTest, BusyPrimaryButtonKeepsLabelAndCannotBePressed) {
  int presses = 0;
  ToolPrimaryButton button(QStringLiteral("Translate"), 62163, [&presses] { ++presses; });
  EXPECT_EQ(button.accessibleName(), QStringLiteral("Translate"));
  EXPECT_EQ(button.height(), 52);
  button.click();
  EXPECT_EQ(presses, 1);
  button.setBusy(true);
  EXPECT_EQ(button.text(), QStringLiteral("Translate"));
  EXPECT_FALSE(button.isEnabled());
  button.click();
  EXPECT_EQ(presses, 1);
  button.setBusy(true, QStringLiteral("Translating..."));
  EXPECT_EQ(button.accessibleName(), QStringLiteral("Translating..."));
  button.setBusy(false);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(button.text(), QStringLiteral("Translate"));
}

TEST_F(ScaffoldsQtTest, NoticeBorderToneAndActionsIndent) {
  ToolNotice error(62163, QStringLiteral("Failed"), QStringLiteral("Try again"), {},
                   scaffolds::ToolNoticeTone::error);
  EXPECT_FALSE(error.colors().border.has_value());
  EXPECT_EQ(error.actionsBox(), nullptr);
  EXPECT_EQ(error.accessibleName(), QStringLiteral("Failed. Try again"));
  EXPECT_TRUE(error.property("liveRegion").toBool());

  std::vector<std::unique_ptr<QWidget>> actions;
  actions.push_back(std::make_unique<QPushButton>(QStringLiteral("Retry")));
  ToolNotice neutral(62163, QStringLiteral("Note"), {}, std::move(actions),
                     scaffolds::ToolNoticeTone::neutral);
  EXPECT_TRUE(neutral.colors().border.has_value());
  EXPECT_FALSE(neutral.property("liveRegion").toBool());
  neutral.resize(400, 200);
  neutral.show();
  ASSERT_NE(neutral.actionsBox(), nullptr);
  EXPECT_EQ(neutral.actionsBox()->x(), ToolNotice::kPadding + ToolNotice::kActionsIndent);
}

TEST_F(ScaffoldsQtTest, SectionSpacingAndHeader) {
  ToolSection plain(QStringLiteral("Source"), std::make_unique<QWidget>(), 24);
  plain.resize(400, 300);
  plain.show();
  EXPECT_EQ(plain.subtitleLabel(), nullptr);
  EXPECT_EQ(plain.child()->y() - plain.titleLabel()->geometry().bottom() - 1,
            ToolSection::kChildGap);
  EXPECT_EQ(plain.accessibleName(), QStringLiteral("Source"));
}

TEST_F(ScaffoldsQtTest, DirectionalIconMirrorsInRightToLeft) {
  DirectionalIcon icon(61775, 20, Qt::black);
  EXPECT_FALSE(icon.mirrored());
  icon.setLayoutDirection(Qt::RightToLeft);
  EXPECT_TRUE(icon.mirrored());
}


TEST_F(ScaffoldsQtTest, HeaderBottomGapAndDesktopTabColours) {
  struct Row {
    const char* name;
    Brightness brightness;
    bool tabs;
    int gap;
    QRgb selected;
    QRgb unselected;
    QRgb divider;
    QRgb indicator;
  };
  for (const Row& row :
       {Row{"light tabs", Brightness::light, true, 12, 0xFF0F172A, 0xFF475569, 0xFFE2E8F0,
            0xFF173CFF},
        Row{"dark tabs", Brightness::dark, true, 12, 0xFFF8FAFC, 0xFFCBD5E1, 0xFF334155,
            0xFF9DAAFF},
        Row{"other view", Brightness::light, false, 8, 0, 0, 0, 0}}) {
    SCOPED_TRACE(row.name);
    QWidget host;
    ThemeHost::wrapInTheme(host, row.brightness);
    auto* page = new DesktopPageScaffold(std::make_unique<QWidget>(), layout::PageWidth::form,
                                         &host);
    auto bar = std::make_unique<PageAppBar>(QStringLiteral("Reports"));
    PageAppBar* barPtr = bar.get();
    QWidget* under = nullptr;
    QTabBar* tabs = nullptr;
    if (row.tabs) {
      tabs = new QTabBar(barPtr);
      tabs->addTab(QStringLiteral("Open"));
      tabs->addTab(QStringLiteral("Done"));
      tabs->setCurrentIndex(1);
      under = tabs;
    } else {
      under = new QLabel(QStringLiteral("filter"), barPtr);
    }
    barPtr->setBottom(under);
    page->setAppBar(std::move(bar));
    host.show();
    page->resize(1200, 800);
    ASSERT_TRUE(page->desktopLayout());
    EXPECT_EQ(barPtr->headerBottomGap(), row.gap);
    EXPECT_EQ(under->y(), barPtr->geometry().bottom() + 1 + row.gap);
    EXPECT_EQ(under->x(), page->body()->x());
    if (tabs == nullptr) {
      EXPECT_TRUE(under->styleSheet().isEmpty());
      continue;
    }
    // Same tabs and selection, desktop styling on top.
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(tabs->expanding());
    EXPECT_TRUE(tabs->usesScrollButtons());
    const auto colors = DesktopTabBarColors::forTheme(row.brightness == Brightness::dark);
    EXPECT_EQ(colors.selectedLabel.rgba(), row.selected);
    EXPECT_EQ(colors.unselectedLabel.rgba(), row.unselected);
    EXPECT_EQ(colors.divider.rgba(), row.divider);
    EXPECT_EQ(colors.indicator.rgba(), row.indicator);
    const QString css = tabs->styleSheet();
    for (const QColor& color : {colors.selectedLabel, colors.unselectedLabel, colors.divider,
                                colors.indicator}) {
      const QString rgb = QStringLiteral("rgb(%1, %2, %3)")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue());
      EXPECT_TRUE(css.contains(rgb)) << rgb.toStdString() << " in " << css.toStdString();
    }
    EXPECT_TRUE(css.contains(QStringLiteral("margin: 0px 28px 0px 0px"))) << css.toStdString();
    EXPECT_TRUE(css.contains(QStringLiteral("font-weight: 600"))) << css.toStdString();
    EXPECT_TRUE(css.contains(QStringLiteral("font-weight: 500"))) << css.toStdString();
    // A narrow window puts the tab bar under the bar again, without the desktop styling.
    page->resize(700, 800);
    ASSERT_FALSE(page->desktopLayout());
    EXPECT_TRUE(tabs->styleSheet().isEmpty());
    EXPECT_EQ(tabs->y(), barPtr->geometry().bottom() + 1);
  }
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
