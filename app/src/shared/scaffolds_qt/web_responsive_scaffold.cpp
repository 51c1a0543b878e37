#include "shared/scaffolds_qt/web_responsive_scaffold.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <optional>
#include <unordered_map>

#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "shared/layout/breakpoints.h"
#include "shared/localization/ui_text_translations.h"
#include "shared/scaffolds_qt/scaffold_icons.h"
#include "shared/scaffolds_qt/tool_pieces.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

constexpr int kItemIconSize = 20;

QString labelOf(const scaffolds::SidebarEntry& entry) {
  const std::string text = entry.catalogKey
                               ? currentAppLocalizations().text(entry.label)
                               : UiTextTranslations::translate(entry.label, currentLanguageCode());
  return QString::fromStdString(text);
}

QString uiText(std::string_view english) {
  return QString::fromStdString(UiTextTranslations::translate(english, currentLanguageCode()));
}

// The standard ease-in-out cubic (control points 0.42,0 and 0.58,1) of the width change.
QEasingCurve sidebarWidthCurve() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
  return curve;
}

// What an entry shows at the moment; carried into the rebuilt entry so changes animate.
struct ItemShownState {
  QColor background;
  qreal expansion = 1.0;
};

// One sidebar entry: icon and label when expanded, the icon alone (with a tooltip) collapsed.
// Painted, so its look follows the selected and hovered states exactly.
class SidebarItem : public QAbstractButton {
 public:
  SidebarItem(const scaffolds::SidebarEntry& entry, QString label,
              const scaffolds::SidebarColors& colors, Argb accent, bool expanded,
              std::optional<ItemShownState> previous, QWidget* parent)
      : QAbstractButton(parent),
        id_(entry.id),
        glyph_(ScaffoldIcons::glyph(entry.glyph)),
        selected_(entry.selected),
        expanded_(expanded),
        colors_(colors),
        accent_(accent),
        background_(targetBackground()),
        expansion_(expanded ? 1.0 : 0.0) {
    setText(std::move(label));
    setAccessibleName(text());
    if (!expanded) setToolTip(text());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setProperty("selected", selected_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    backgroundAnimation_ = makeAnimation(WebSidebar::kBackgroundAnimationName);
    connect(backgroundAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showBackground(value.value<QColor>()); });
    paddingAnimation_ = makeAnimation(WebSidebar::kPaddingAnimationName);
    connect(paddingAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showExpansion(value.toReal()); });
    showBackground(background_);
    showExpansion(expansion_);
    if (previous) {
      animate(backgroundAnimation_, previous->background, background_);
      animate(paddingAnimation_, previous->expansion, expansion_);
    }
  }

  [[nodiscard]] scaffolds::SidebarEntryId id() const { return id_; }
  [[nodiscard]] ItemShownState shownState() const { return {background_, expansion_}; }

  [[nodiscard]] QSize sizeHint() const override {
    // Outer padding 12 at the sides and 2 above and below; inner 10 above and below.
    return {expanded_ ? 240 : 72, 2 + 10 + kItemIconSize + 10 + 2};
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QAbstractButton::event(event);
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      hovered_ = event->type() == QEvent::Enter;
      animate(backgroundAnimation_, background_, targetBackground());
    }
    return handled;
  }

  void paintEvent(QPaintEvent* /*event*/) override {
    const auto look = scaffolds::sidebarItemLook(colors_, accent_, selected_, hovered_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(12, 2, -12, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    painter.drawRoundedRect(box, 12, 12);
    if (hasFocus()) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(toQColor(accent_), 1.5));
      painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 11, 11);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF icon(0, box.center().y() - kItemIconSize / 2.0, kItemIconSize, kItemIconSize);
    // The icon slides between the centre (collapsed) and the start padding (expanded).
    const qreal centred = box.center().x() - kItemIconSize / 2.0;
    const qreal atStart = rtl ? box.right() - 12 - kItemIconSize : box.left() + 12;
    icon.moveLeft(centred + (atStart - centred) * expansion_);
    painter.setPen(toQColor(look.iconColor));
    painter.setFont(ScaffoldIcons::font(kItemIconSize));
    painter.drawText(icon, Qt::AlignCenter, glyph_);
    if (!expanded_) return;
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(look.labelWeight >= 700 ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(toQColor(look.labelColor));
    const QRectF label = rtl ? QRectF(box.left() + 12, box.top(), icon.left() - 12 - box.left() - 12,
                                      box.height())
                             : QRectF(icon.right() + 12, box.top(),
                                      box.right() - 12 - icon.right() - 12, box.height());
    if (label.width() <= 0) return;
    const QString shown =
        QFontMetrics(font).elidedText(text(), Qt::ElideRight, static_cast<int>(label.width()));
    painter.drawText(label, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
  }

 private:
  QVariantAnimation* makeAnimation(const char* name) {
    auto* animation = new QVariantAnimation(this);  // owned by this item
    animation->setObjectName(QString::fromLatin1(name));
    animation->setDuration(scaffolds::kSidebarItemAnimationMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    return animation;
  }

  // Runs from the shown value to the target; only a visible change needs the animation.
  static void animate(QVariantAnimation* animation, const QVariant& from, const QVariant& to) {
    animation->stop();
    if (from == to) return;
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
  }

  [[nodiscard]] QColor targetBackground() const {
    return toQColor(scaffolds::sidebarItemLook(colors_, accent_, selected_, hovered_).background);
  }

  void showBackground(const QColor& color) {
    background_ = color;
    setProperty(WebSidebar::kShownBackgroundProperty, color);
    update();
  }

  void showExpansion(qreal expansion) {
    expansion_ = expansion;
    setProperty(WebSidebar::kShownExpansionProperty, expansion);
    update();
  }

  scaffolds::SidebarEntryId id_;
  QString glyph_;
  bool selected_;
  bool expanded_;
  bool hovered_ = false;
  scaffolds::SidebarColors colors_;
  Argb accent_;
  QColor background_;
  qreal expansion_;
  QVariantAnimation* backgroundAnimation_ = nullptr;
  QVariantAnimation* paddingAnimation_ = nullptr;
};

}  // namespace

WebSidebar::WebSidebar(scaffolds::SidebarInputs inputs, EntryHandler onEntry, QWidget* parent)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      onEntry_(std::move(onEntry)),
      shownWidth_(static_cast<int>(inputs_.expanded ? layout::kSidebarExpandedWidth
                                                    : layout::kSidebarCollapsedWidth)) {
  setAutoFillBackground(true);
  new QVBoxLayout(this);  // owned by this widget
  widthAnimation_ = new QVariantAnimation(this);  // owned by this widget
  widthAnimation_->setDuration(scaffolds::kSidebarAnimationMs);
  widthAnimation_->setEasingCurve(sidebarWidthCurve());
  connect(widthAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { setShownWidth(value.toInt()); });
  setFixedWidth(shownWidth_);
  rebuild(false);
}

void WebSidebar::setInputs(scaffolds::SidebarInputs inputs) {
  const int target = static_cast<int>(inputs.expanded ? layout::kSidebarExpandedWidth
                                                      : layout::kSidebarCollapsedWidth);
  inputs_ = std::move(inputs);
  rebuild(true);
  widthAnimation_->stop();
  if (isVisible() && target != shownWidth_) {
    widthAnimation_->setStartValue(shownWidth_);
    widthAnimation_->setEndValue(target);
    widthAnimation_->start();
  } else {
    setShownWidth(target);
  }
}

void WebSidebar::setShownWidth(int width) {
  if (width == shownWidth_) return;
  shownWidth_ = width;
  setFixedWidth(width);
  emit shownWidthChanged(width);
}

void WebSidebar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The theme is looked up at the widget, so it is only known once the sidebar is placed.
  rebuild(false);
}

void WebSidebar::rebuild(bool carryOver) {
  auto* column = qobject_cast<QVBoxLayout*>(layout());
  // While shown, each rebuilt entry starts from what its predecessor showed.
  std::unordered_map<scaffolds::SidebarEntryId, ItemShownState> previous;
  if (carryOver && isVisible()) {
    for (QAbstractButton* button : buttons_) {
      const auto* item = static_cast<SidebarItem*>(button);
      previous.emplace(item->id(), item->shownState());
    }
  }
  while (QLayoutItem* item = column->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();  // deleted later, but must not paint meanwhile
      widget->deleteLater();
    }
    delete item;
  }
  buttons_.clear();
  brandName_ = nullptr;
  quickAccess_ = nullptr;

  const bool dark = ThemeHost::brightnessAt(this) == Brightness::dark;
  const auto colors = scaffolds::SidebarColors::forTheme(dark);
  const Argb accent = ThemeHost::themeAt(this).colorScheme.primary;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, toQColor(colors.background));
  setPalette(palette);
  const bool expanded = inputs_.expanded;
  const int side = static_cast<int>(scaffolds::sidebarSidePadding(expanded));
  column->setContentsMargins(0, 0, 0, 12);
  column->setSpacing(0);

  auto* brand = new QWidget(this);
  auto* brandRow = new QHBoxLayout(brand);
  brandRow->setContentsMargins(side, 20, side, 20);
  // The logo asset is not packaged yet: the fallback tile, primary with a white document glyph.
  auto* logo = new QLabel(brand);
  logo->setFixedSize(40, 40);
  logo->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(cssColor(accent)));
  auto* logoRow = new QHBoxLayout(logo);
  logoRow->setContentsMargins(0, 0, 0, 0);
  logoRow->addWidget(new DirectionalIcon(scaffolds::kLogoFallbackGlyph, kItemIconSize, Qt::white,
                                         logo),
                     0, Qt::AlignCenter);
  brandRow->addWidget(logo);
  if (expanded) {
    brandRow->addSpacing(12);
    brandName_ = new QLabel(uiText("Quorvel"), brand);
    QFont font = brandName_->font();
    font.setPixelSize(20);
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    brandName_->setFont(font);
    brandName_->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(colors.text)));
    brandRow->addWidget(brandName_, 1);
  }
  column->addWidget(brand);

  const auto divider = [&] {
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(side, 0, side, 0);
    row->addWidget(line);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(colors.divider)));
    column->addWidget(holder);
  };

  entries_ = scaffolds::sidebarEntries(inputs_);
  column->addSpacing(8);
  auto group = scaffolds::SidebarGroup::destinations;
  for (const auto& entry : entries_) {
    if (entry.group != group) {
      if (entry.group == scaffolds::SidebarGroup::quickAccess) {
        column->addSpacing(8);
        divider();
        column->addSpacing(8);
        if (expanded) {
          quickAccess_ = new QLabel(uiText("QUICK ACCESS"), this);
          QFont font = quickAccess_->font();
          font.setPixelSize(10);
          font.setWeight(QFont::Bold);
          font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
          quickAccess_->setFont(font);
          quickAccess_->setContentsMargins(20, 4, 20, 4);
          quickAccess_->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(colors.muted)));
          column->addWidget(quickAccess_);
        }
      } else {
        column->addStretch(1);
        divider();
        column->addSpacing(4);
      }
      group = entry.group;
    }
    const QString label = labelOf(entry);
    std::optional<ItemShownState> before;
    if (const auto found = previous.find(entry.id); found != previous.end()) {
      before = found->second;
    }
    auto* button = new SidebarItem(entry, label, colors, accent, expanded, before, this);
    if (!entry.elementKey.empty()) button->setObjectName(QString::fromStdString(entry.elementKey));
    const auto id = entry.id;
    connect(button, &QAbstractButton::clicked, this, [this, id] {
      for (const auto& candidate : entries_) {
        if (candidate.id == id && onEntry_) {
          const auto copy = candidate;  // the handler may rebuild the sidebar
          onEntry_(copy);
          return;
        }
      }
    });
    column->addWidget(button);
    buttons_.push_back(button);
  }
}

WebResponsiveScaffold::WebResponsiveScaffold(int selectedIndex, DestinationCallback onDestination,
                                             std::unique_ptr<QWidget> content,
                                             RoutePusher pushRoute, bool scannerAvailable,
                                             QWidget* parent)
    : QWidget(parent),
      selectedIndex_(selectedIndex),
      scannerAvailable_(scannerAvailable),
      onDestination_(std::move(onDestination)),
      pushRoute_(std::move(pushRoute)) {
  content_ = content.release();
  content_->setParent(this);  // Qt parent owns it from here
  sidebar_ = new WebSidebar({}, [this](const scaffolds::SidebarEntry& entry) { onEntry(entry); },
                            this);
  sidebar_->setAccessibleName(uiText("Sidebar"));
  connect(sidebar_, &WebSidebar::shownWidthChanged, this, [this] { relayout(); });
  divider_ = new QWidget(this);
  for (const auto& binding : scaffolds::scaffoldShortcuts(scannerAvailable_)) {
    auto* shortcut =
        new QShortcut(QKeySequence(QString::fromStdString(binding.keys)), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(true);
    const auto action = binding.action;
    connect(shortcut, &QShortcut::activated, this, [this, action] { run(action); });
    shortcuts_.push_back(shortcut);
  }
  setFocusPolicy(Qt::StrongFocus);
  refreshSidebar();
}

void WebResponsiveScaffold::setSelectedIndex(int index) {
  selectedIndex_ = index;
  refreshSidebar();
}

void WebResponsiveScaffold::setCurrentPath(std::string path) {
  currentPath_ = std::move(path);
  refreshSidebar();
}

void WebResponsiveScaffold::collapseSidebar() {
  state_.collapseSidebar();
  refreshSidebar();
}

void WebResponsiveScaffold::expandSidebar() {
  if (!state_.sidebarExpanded()) state_.toggleSidebar();
  refreshSidebar();
}

void WebResponsiveScaffold::toggleSidebar() {
  state_.toggleSidebar();
  refreshSidebar();
}

void WebResponsiveScaffold::run(scaffolds::ShortcutAction action) {
  using scaffolds::ShortcutAction;
  switch (action) {
    case ShortcutAction::destinationHome: if (onDestination_) onDestination_(0); break;
    case ShortcutAction::destinationFiles: if (onDestination_) onDestination_(1); break;
    case ShortcutAction::destinationTools: if (onDestination_) onDestination_(2); break;
    case ShortcutAction::search: if (pushRoute_) pushRoute_(layout::kSearchRoute); break;
    case ShortcutAction::scan: if (pushRoute_) pushRoute_(scaffolds::kScanRoute); break;
    case ShortcutAction::settings: if (pushRoute_) pushRoute_(scaffolds::kSettingsRoute); break;
    case ShortcutAction::collapseSidebar: collapseSidebar(); break;
    case ShortcutAction::expandSidebar: expandSidebar(); break;
  }
}

void WebResponsiveScaffold::onEntry(const scaffolds::SidebarEntry& entry) {
  if (entry.id == scaffolds::SidebarEntryId::toggle) {
    toggleSidebar();
  } else if (entry.destination) {
    if (onDestination_) onDestination_(*entry.destination);
  } else if (pushRoute_) {
    pushRoute_(entry.route);
  }
}

void WebResponsiveScaffold::refreshSidebar() {
  scaffolds::SidebarInputs inputs;
  inputs.selectedIndex = selectedIndex_;
  inputs.expanded = state_.sidebarExpanded();
  inputs.scannerAvailable = scannerAvailable_;
  inputs.currentPath = currentPath_;
  sidebar_->setInputs(std::move(inputs));
  relayout();
}

void WebResponsiveScaffold::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void WebResponsiveScaffold::relayout() {
  showsSidebar_ = layout::isDesktopSurface(width());
  for (QShortcut* shortcut : shortcuts_) shortcut->setEnabled(showsSidebar_);
  sidebar_->setVisible(showsSidebar_);
  divider_->setVisible(showsSidebar_);
  if (!showsSidebar_) {
    content_->setGeometry(0, 0, width(), height());
    return;
  }
  const auto colors =
      scaffolds::SidebarColors::forTheme(ThemeHost::brightnessAt(this) == Brightness::dark);
  divider_->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(colors.divider)));
  const int sidebarWidth = sidebar_->shownWidth();
  sidebar_->setGeometry(0, 0, sidebarWidth, height());
  divider_->setGeometry(sidebarWidth, 0, 1, height());
  content_->setGeometry(sidebarWidth + 1, 0, std::max(0, width() - sidebarWidth - 1), height());
}

}  // namespace quorvel
