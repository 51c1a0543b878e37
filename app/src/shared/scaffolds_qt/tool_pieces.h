#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "shared/scaffolds/tool_piece_colors.h"

namespace quorvel {

// The pieces every single-purpose tool screen is assembled from. Texts arrive localised.

// An intro line in bodyM, muted, with 24 below.
class ToolIntro : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBottomSpace = 24;
  explicit ToolIntro(const QString& text, QWidget* parent = nullptr);
  [[nodiscard]] QLabel* label() const { return label_; }

 private:
  QLabel* label_ = nullptr;
};

// A titled section: title row (with an optional trailing view), optional subtitle, 12 gap,
// then the child, then the bottom spacing.
class ToolSection : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTrailingGap = 8;
  static constexpr int kSubtitleGap = 2;
  static constexpr int kChildGap = 12;

  ToolSection(const QString& title, std::unique_ptr<QWidget> child, int bottomSpacing = 24,
              const QString& subtitle = {}, std::unique_ptr<QWidget> trailing = nullptr,
              QWidget* parent = nullptr);
  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  [[nodiscard]] QLabel* subtitleLabel() const { return subtitle_; }
  [[nodiscard]] QWidget* child() const { return child_; }

 private:
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QWidget* child_ = nullptr;
};

// A full-width filled button, 52 high, that shows a spinner and is disabled while busy.
class ToolPrimaryButton : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kHeight = 52;
  static constexpr int kIconSize = 18;

  ToolPrimaryButton(const QString& label, char32_t lucideIcon, std::function<void()> onPressed,
                    QWidget* parent = nullptr);
  void setBusy(bool busy, const QString& busyLabel = {});
  [[nodiscard]] bool busy() const { return busy_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  QString label_;
  QString busyLabel_;
  char32_t icon_;
  bool busy_ = false;
};

// A notice box for information or an error, with optional actions under the text.
class ToolNotice : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPadding = 16;
  static constexpr int kRadius = 12;
  static constexpr int kIconSize = 20;
  static constexpr int kActionsIndent = 32;

  ToolNotice(char32_t lucideIcon, const QString& title, const QString& message,
             std::vector<std::unique_ptr<QWidget>> actions, scaffolds::ToolNoticeTone tone,
             QWidget* parent = nullptr);
  [[nodiscard]] scaffolds::ToolNoticeTone tone() const { return tone_; }
  [[nodiscard]] const scaffolds::ToolNoticeColors& colors() const { return colors_; }
  [[nodiscard]] QWidget* actionsBox() const { return actions_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  scaffolds::ToolNoticeTone tone_;
  scaffolds::ToolNoticeColors colors_;
  QWidget* actions_ = nullptr;
};

// An icon glyph that mirrors horizontally in right-to-left layouts.
class DirectionalIcon : public QWidget {
  Q_OBJECT

 public:
  DirectionalIcon(char32_t lucideIcon, int size, QColor color, QWidget* parent = nullptr);
  // A ready glyph of the icon font; painted rather than set as a label font, so application
  // style sheets cannot swap its family.
  DirectionalIcon(QString glyph, int size, QColor color, QWidget* parent = nullptr);
  void setColor(QColor color);
  [[nodiscard]] bool mirrored() const { return layoutDirection() == Qt::RightToLeft; }
  [[nodiscard]] QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString glyph_;
  int size_;
  QColor color_;
};

}  // namespace quorvel
