#include "shared/scaffolds_qt/page_app_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QToolButton>

#include "shared/layout/tool_app_bar_style.h"
#include "shared/scaffolds_qt/scaffold_icons.h"
#include "shared/scaffolds_qt/tool_pieces.h"
#include "shared/styles/app_colors.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

constexpr int kHeaderIconSize = 20;
// Where a tab bar keeps the style sheet it had before the desktop restyling.
constexpr const char* kPlainTabStyleProperty = "quorvelPlainTabStyle";

QString cssRgb(const QColor& color) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

}  // namespace

DesktopTabBarColors DesktopTabBarColors::forTheme(bool dark) {
  const AppColors colors(dark ? Brightness::dark : Brightness::light);
  const auto pick = [dark](Argb light, Argb darkColor) {
    return toQColor(dark ? darkColor : light);
  };
  return {toQColor(colors.accentIndigo()), pick(0xFFE2E8F0, 0xFF334155),
          pick(0xFF0F172A, 0xFFF8FAFC), pick(0xFF475569, 0xFFCBD5E1)};
}

void applyDesktopTabBarStyle(QTabBar& tabs, const DesignTokens& tokens) {
  if (!tabs.property(kPlainTabStyleProperty).isValid()) {
    tabs.setProperty(kPlainTabStyleProperty, tabs.styleSheet());
  }
  const auto colors = DesktopTabBarColors::forTheme(tokens.isDark());
  const auto label = tokens.labelL();
  tabs.setExpanding(false);
  tabs.setUsesScrollButtons(true);
  tabs.setElideMode(Qt::ElideNone);
  tabs.setDrawBase(false);
  tabs.setContentsMargins(0, 0, 0, 0);
  tabs.setFont(toQFont(label));
  const QString size =
      label.size ? QStringLiteral("font-size: %1px;").arg(*label.size) : QString();
  // The end padding is a margin so the indicator stays the width of the label.
  tabs.setStyleSheet(
      QStringLiteral(
          "QTabBar { background: transparent; border: none; border-bottom: %1px solid %2; }"
          "QTabBar::tab { background: transparent; border: none; margin: 0px %3px 0px 0px;"
          " padding: 12px 0px; border-bottom: %4px solid transparent; color: %5;"
          " font-weight: %6; %7 }"
          "QTabBar::tab:selected { color: %8; font-weight: %9; border-bottom-color: %10; }"
          "QTabBar::tab:hover, QTabBar::tab:pressed { background: rgba(%11, %12, %13, %14%); }")
          .arg(kDesktopTabDividerHeight)
          .arg(cssRgb(colors.divider))
          .arg(kDesktopTabLabelEndPadding)
          .arg(kDesktopTabIndicatorHeight)
          .arg(cssRgb(colors.unselectedLabel))
          .arg(kDesktopTabUnselectedWeight)
          .arg(size)
          .arg(cssRgb(colors.selectedLabel))
          .arg(kDesktopTabSelectedWeight)
          .arg(cssRgb(colors.indicator))
          .arg(colors.selectedLabel.red())
          .arg(colors.selectedLabel.green())
          .arg(colors.selectedLabel.blue())
          .arg(kDesktopTabOverlayPercent));
}

void clearDesktopTabBarStyle(QTabBar& tabs) {
  const QVariant plain = tabs.property(kPlainTabStyleProperty);
  if (!plain.isValid()) return;
  tabs.setStyleSheet(plain.toString());
  tabs.setProperty(kPlainTabStyleProperty, QVariant());
}

PageAppBar::PageAppBar(QString title, QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  row_ = new QHBoxLayout(this);  // Qt parent owns every child widget below
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  leadingBox_ = new QWidget(this);
  leadingBox_->setFixedWidth(static_cast<int>(scaffolds::kHeaderLeadingWidth));
  auto* leadingRow = new QHBoxLayout(leadingBox_);
  leadingRow->setContentsMargins(0, 0, 0, 0);
  leadingBox_->hide();
  title_ = new QLabel(std::move(title), this);
  title_->setTextFormat(Qt::PlainText);
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  actionsBox_ = new QWidget(this);
  actionsRow_ = new QHBoxLayout(actionsBox_);
  actionsRow_->setContentsMargins(0, 0, 0, 0);
  actionsRow_->setSpacing(0);
  actionsBox_->hide();
  row_->addWidget(leadingBox_);
  row_->addSpacing(titleSpacing_);
  row_->addWidget(title_, 1);
  row_->addWidget(actionsBox_);
  setAccessibleName(title_->text());
  restyle();
}

void PageAppBar::setTitle(const QString& title) {
  title_->setText(title);
  title_->setAccessibleName(title);
  setAccessibleName(title);
}

void PageAppBar::setLeading(QWidget* leading) {
  ownLeading_ = leading;
  rebuildLeading();
}

void PageAppBar::setImpliedLeading(scaffolds::HeaderLeading kind, std::function<void()> action) {
  implied_ = kind;
  impliedAction_ = std::move(action);
  rebuildLeading();
}

scaffolds::HeaderLeading PageAppBar::leadingKind() const {
  if (ownLeading_ != nullptr) return scaffolds::HeaderLeading::own;
  return impliesLeading_ ? implied_ : scaffolds::HeaderLeading::none;
}

QWidget* PageAppBar::leadingWidget() const {
  if (ownLeading_ != nullptr) return ownLeading_;
  return impliedButton_;
}

void PageAppBar::rebuildLeading() {
  auto* layout = leadingBox_->layout();
  if (impliedButton_ != nullptr) {
    layout->removeWidget(impliedButton_);
    impliedButton_->deleteLater();
    impliedButton_ = nullptr;
  }
  const auto kind = leadingKind();
  if (kind == scaffolds::HeaderLeading::own) {
    ownLeading_->setParent(leadingBox_);
    layout->addWidget(ownLeading_);
    layout->setAlignment(ownLeading_, Qt::AlignLeading | Qt::AlignVCenter);
  } else if (kind != scaffolds::HeaderLeading::none) {
    impliedButton_ = new QToolButton(leadingBox_);
    const bool close = kind == scaffolds::HeaderLeading::close;
    impliedButton_->setFixedSize(static_cast<int>(scaffolds::kHeaderLeadingWidth),
                                 static_cast<int>(scaffolds::kHeaderMinHeight));
    // Painted glyphs: the arrow points the other way in right-to-left layouts.
    auto* holder = new QHBoxLayout(impliedButton_);
    holder->setContentsMargins(0, 0, 0, 0);
    const QColor color = toQColor(ThemeHost::colorsAt(this).textPrimary());
    auto* glyph = close ? new DirectionalIcon(ScaffoldIcons::closeGlyph(), kHeaderIconSize, color,
                                              impliedButton_)
                        : new DirectionalIcon(61775, kHeaderIconSize, color, impliedButton_);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->addWidget(glyph, 0, Qt::AlignCenter);
    impliedButton_->setAutoRaise(true);
    impliedButton_->setAccessibleName(close ? tr("Close") : tr("Back"));
    impliedButton_->setToolTip(impliedButton_->accessibleName());
    impliedButton_->setFocusPolicy(Qt::StrongFocus);
    impliedButton_->setLayoutDirection(layoutDirection());
    connect(impliedButton_, &QToolButton::clicked, this, [this] {
      if (impliedAction_) impliedAction_();
    });
    layout->addWidget(impliedButton_);
  }
  leadingBox_->setVisible(kind != scaffolds::HeaderLeading::none);
  restyle();
}

void PageAppBar::addAction(QWidget* action) {
  action->setParent(actionsBox_);
  actionsRow_->addWidget(action);
  actions_.push_back(action);
  actionsBox_->show();
  restyle();
}

void PageAppBar::addTrailingGap(int width) { actionsRow_->addSpacing(width); }

void PageAppBar::setBottom(QWidget* bottom) { bottom_ = bottom; }

int PageAppBar::headerBottomGap() const {
  return static_cast<int>(qobject_cast<QTabBar*>(bottom_) != nullptr
                              ? scaffolds::kHeaderTabBottomGap
                              : scaffolds::kHeaderOtherBottomGap);
}

void PageAppBar::setTitleSpacing(int spacing) {
  titleSpacing_ = spacing;
  restyle();
}

void PageAppBar::setBackground(QColor color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
}

void PageAppBar::setHeaderMode(bool header, scaffolds::HeaderInsets insets) {
  header_ = header;
  insets_ = insets;
  restyle();
}

bool PageAppBar::isEmptyHeader() const {
  return scaffolds::desktopHeaderIsEmpty(leadingKind() != scaffolds::HeaderLeading::none,
                                         hasTitle(), !actions_.empty());
}

void PageAppBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The theme is looked up at the widget, so it can change when the bar is re-parented.
  if (event->type() == QEvent::ParentChange) restyle();
}

void PageAppBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  restyle();
}

void PageAppBar::restyle() {
  const auto tokens = ThemeHost::tokensAt(this);
  const auto& colors = tokens.colors();
  auto titleStyle = header_ ? tokens.headingM() : tokens.headingS();
  title_->setFont(toQFont(titleStyle));
  QPalette titlePalette = title_->palette();
  titlePalette.setColor(QPalette::WindowText, toQColor(colors.textPrimary()));
  title_->setPalette(titlePalette);
  const bool hasLeading = leadingKind() != scaffolds::HeaderLeading::none;
  // The spacer after the leading box is item 1 of the row.
  if (auto* spacer = row_->itemAt(1)->spacerItem()) {
    const int spacing = header_ ? 0 : (hasLeading ? titleSpacing_ : kTitleSpacingWithoutLeading);
    spacer->changeSize(spacing, 0);
  }
  if (header_) {
    row_->setContentsMargins(static_cast<int>(insets_.start), 0, static_cast<int>(insets_.end),
                             0);
    actionsRow_->setContentsMargins(actions_.empty() ? 0 : static_cast<int>(
                                                               scaffolds::kHeaderActionsGap),
                                    0, 0, 0);
    setMinimumHeight(static_cast<int>(scaffolds::kHeaderMinHeight));
    setMaximumHeight(QWIDGETSIZE_MAX);
    setAutoFillBackground(false);
    title_->setAccessibleDescription(QStringLiteral("header"));
  } else {
    row_->setContentsMargins(0, 0, 0, 0);
    actionsRow_->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(kBarHeight);
    setAutoFillBackground(true);
    title_->setAccessibleDescription({});
  }
  row_->invalidate();
}

std::unique_ptr<PageAppBar> buildToolAppBar(QWidget* context, std::function<void()> onBack,
                                            const QString& title, std::vector<QWidget*> actions) {
  const bool dark = ThemeHost::brightnessAt(context) == Brightness::dark;
  const auto style = layout::ToolAppBarStyle::forTheme(dark, static_cast<bool>(onBack));
  auto bar = std::make_unique<PageAppBar>(title);
  bar->setBackground(toQColor(style.background));
  bar->setTitleSpacing(static_cast<int>(style.titleSpacing));
  bar->setImpliesLeading(static_cast<bool>(onBack));
  if (onBack) bar->setImpliedLeading(scaffolds::HeaderLeading::back, std::move(onBack));
  for (QWidget* action : actions) {
    QPalette palette = action->palette();
    palette.setColor(QPalette::ButtonText, toQColor(style.actionIconColor));
    palette.setColor(QPalette::WindowText, toQColor(style.actionIconColor));
    action->setPalette(palette);
    bar->addAction(action);
  }
  if (!actions.empty()) {
    bar->addTrailingGap(static_cast<int>(layout::ToolAppBarStyle::kTrailingGap));
  }
  return bar;
}

}  // namespace quorvel
