#include "shared/scaffolds_qt/tool_pieces.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "shared/scaffolds_qt/scaffold_icons.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

bool isDark(const QWidget* widget) { return ThemeHost::brightnessAt(widget) == Brightness::dark; }

void setTextColor(QLabel* label, Argb color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, toQColor(color));
  label->setPalette(palette);
}

// Lays children out left to right, wrapping to new rows; fixed gaps both ways.
class WrapBox : public QWidget {
 public:
  WrapBox(int gap, QWidget* parent) : QWidget(parent), gap_(gap) {}

  void add(std::unique_ptr<QWidget> child) {
    child->setParent(this);
    items_.push_back(child.release());  // owned by this widget from here
  }
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override { return place(width, false); }
  [[nodiscard]] QSize sizeHint() const override { return {0, place(400, false)}; }

 protected:
  void resizeEvent(QResizeEvent* /*event*/) override { place(width(), true); }

 private:
  int place(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* item : items_) {
      const QSize size = item->sizeHint();
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += rowHeight + gap_;
        rowHeight = 0;
      }
      if (apply) item->setGeometry(x, y, size.width(), size.height());
      x += size.width() + gap_;
      rowHeight = std::max(rowHeight, size.height());
    }
    return items_.empty() ? 0 : y + rowHeight;
  }

  int gap_;
  std::vector<QWidget*> items_;
};

}  // namespace

ToolIntro::ToolIntro(const QString& text, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);  // owned by this widget
  column->setContentsMargins(0, 0, 0, kBottomSpace);
  label_ = new QLabel(text, this);
  label_->setWordWrap(true);
  label_->setFont(toQFont(ThemeHost::tokensAt(this).bodyM()));
  setTextColor(label_, scaffolds::toolMutedText(isDark(this)));
  column->addWidget(label_);
}

ToolSection::ToolSection(const QString& title, std::unique_ptr<QWidget> child, int bottomSpacing,
                         const QString& subtitle, std::unique_ptr<QWidget> trailing,
                         QWidget* parent)
    : QWidget(parent) {
  const auto tokens = ThemeHost::tokensAt(this);
  auto* column = new QVBoxLayout(this);  // owned by this widget
  column->setContentsMargins(0, 0, 0, bottomSpacing);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  title_ = new QLabel(title, this);
  title_->setFont(toQFont(tokens.titleM()));
  title_->setAccessibleName(title);
  title_->setAccessibleDescription(QStringLiteral("header"));
  row->addWidget(title_, 1);
  if (trailing) {
    row->addSpacing(kTrailingGap);
    row->addWidget(trailing.release());  // the layout's widget takes it
  }
  column->addLayout(row);
  if (!subtitle.isEmpty()) {
    column->addSpacing(kSubtitleGap);
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setWordWrap(true);
    subtitle_->setFont(toQFont(tokens.bodyS()));
    setTextColor(subtitle_, scaffolds::toolMutedText(tokens.isDark()));
    column->addWidget(subtitle_);
  }
  column->addSpacing(kChildGap);
  child_ = child.release();
  column->addWidget(child_);  // the layout's widget takes it
  setAccessibleName(title);
}

ToolPrimaryButton::ToolPrimaryButton(const QString& label, char32_t lucideIcon,
                                     std::function<void()> onPressed, QWidget* parent)
    : QPushButton(parent), label_(label), icon_(lucideIcon) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, [this, onPressed = std::move(onPressed)] {
    if (!busy_ && onPressed) onPressed();
  });
  refresh();
}

void ToolPrimaryButton::setBusy(bool busy, const QString& busyLabel) {
  busy_ = busy;
  busyLabel_ = busyLabel;
  refresh();
}

void ToolPrimaryButton::refresh() {
  const QString shown = busy_ && !busyLabel_.isEmpty() ? busyLabel_ : label_;
  setText(shown);
  setAccessibleName(shown);
  setEnabled(!busy_);
  update();
}

void ToolPrimaryButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto theme = ThemeHost::themeAt(this);
  const Argb fill = isEnabled() ? theme.colorScheme.primary
                                : withOpacity(theme.colorScheme.onSurface, 0.12);
  const Argb ink = isEnabled() ? theme.colorScheme.onPrimary
                               : withOpacity(theme.colorScheme.onSurface, 0.38);
  painter.setPen(Qt::NoPen);
  painter.setBrush(toQColor(fill));
  painter.drawRoundedRect(rect(), 12, 12);
  const QFontMetrics metrics(font());
  const int gap = 8;
  const QString text = metrics.elidedText(this->text(), Qt::ElideRight,
                                          width() - 2 * 24 - kIconSize - gap);
  const int total = kIconSize + gap + metrics.horizontalAdvance(text);
  const int left = (width() - total) / 2;
  const QRect iconRect(left, (height() - kIconSize) / 2, kIconSize, kIconSize);
  if (busy_) {
    QPen pen(toQColor(withOpacity(theme.colorScheme.onSurface, 0.6)));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawArc(iconRect.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
  } else {
    painter.setPen(toQColor(ink));
    painter.setFont(ScaffoldIcons::font(kIconSize));
    painter.drawText(iconRect, Qt::AlignCenter, ScaffoldIcons::glyph(icon_));
  }
  painter.setPen(toQColor(ink));
  painter.setFont(font());
  painter.drawText(QRect(left + kIconSize + gap, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(ink), 1, Qt::DotLine));
    painter.drawRoundedRect(rect().adjusted(3, 3, -3, -3), 10, 10);
  }
}

ToolNotice::ToolNotice(char32_t lucideIcon, const QString& title, const QString& message,
                       std::vector<std::unique_ptr<QWidget>> actions,
                       scaffolds::ToolNoticeTone tone, QWidget* parent)
    : QWidget(parent),
      tone_(tone),
      colors_(scaffolds::ToolNoticeColors::forTone(tone, isDark(this))) {
  const auto tokens = ThemeHost::tokensAt(this);
  auto* column = new QVBoxLayout(this);  // owned by this widget
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setSpacing(12);
  auto* iconBox = new QVBoxLayout();
  iconBox->setContentsMargins(0, 1, 0, 0);
  iconBox->addWidget(new DirectionalIcon(lucideIcon, kIconSize, toQColor(colors_.icon), this));
  iconBox->addStretch(1);
  row->addLayout(iconBox);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  auto* titleLabel = new QLabel(title, this);
  titleLabel->setWordWrap(true);
  titleLabel->setFont(toQFont(tokens.titleSmall()));
  setTextColor(titleLabel, colors_.title);
  texts->addWidget(titleLabel);
  if (!message.isEmpty()) {
    auto* messageLabel = new QLabel(message, this);
    messageLabel->setWordWrap(true);
    messageLabel->setFont(toQFont(tokens.bodyS()));
    setTextColor(messageLabel, colors_.message);
    texts->addWidget(messageLabel);
  }
  row->addLayout(texts, 1);
  column->addLayout(row);
  if (!actions.empty()) {
    column->addSpacing(12);
    auto* box = new WrapBox(8, this);
    for (auto& action : actions) box->add(std::move(action));
    box->setContentsMargins(0, 0, 0, 0);
    auto* indent = new QHBoxLayout();
    indent->setContentsMargins(kActionsIndent, 0, 0, 0);
    indent->addWidget(box);
    column->addLayout(indent);
    actions_ = box;
  }
  setAccessibleName(message.isEmpty() ? title : title + QStringLiteral(". ") + message);
  if (tone == scaffolds::ToolNoticeTone::error) {
    setProperty("liveRegion", true);
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
  }
}

void ToolNotice::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(toQColor(colors_.fill));
  if (colors_.border) {
    painter.setPen(QPen(toQColor(*colors_.border), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  } else {
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(rect(), kRadius, kRadius);
  }
}

DirectionalIcon::DirectionalIcon(char32_t lucideIcon, int size, QColor color, QWidget* parent)
    : DirectionalIcon(ScaffoldIcons::glyph(lucideIcon), size, color, parent) {}

DirectionalIcon::DirectionalIcon(QString glyph, int size, QColor color, QWidget* parent)
    : QWidget(parent), glyph_(std::move(glyph)), size_(size), color_(color) {
  setFixedSize(size, size);
}

void DirectionalIcon::setColor(QColor color) {
  color_ = color;
  update();
}

void DirectionalIcon::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (mirrored()) {
    painter.translate(width(), 0);
    painter.scale(-1, 1);
  }
  painter.setPen(color_);
  painter.setFont(ScaffoldIcons::font(size_));
  painter.drawText(rect(), Qt::AlignCenter, glyph_);
}

}  // namespace quorvel
