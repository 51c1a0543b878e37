#pragma once

#include <QWidget>

#include <memory>
#include <string_view>

#include "shared/widgets/quorvel_reference_tool_icon.h"
#include "shared/widgets_qt/tool_icon_sheet.h"

namespace quorvel::widgets {

// One tool's illustrated icon, cut from the sprite sheet and drawn `height` high with its crop's
// aspect ratio. Until the sheet is decoded (or when it cannot be) it is an empty box of the same
// size, so layouts do not jump when the image arrives.
class QuorvelReferenceToolIcon : public QWidget {
 public:
  QuorvelReferenceToolIcon(QuorvelReferenceToolIconId id, double height, ToolIconSheet& sheet,
                           QWidget* parent = nullptr);
  QuorvelReferenceToolIcon(QuorvelReferenceToolIconId id, double height, QWidget* parent = nullptr);

  [[nodiscard]] QuorvelReferenceToolIconId iconId() const { return id_; }
  [[nodiscard]] QSizeF iconSize() const { return size_; }
  [[nodiscard]] bool hasImage() const { return image_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QuorvelReferenceToolIconId id_;
  QSizeF size_;
  SheetImage image_;
};

// The icon of a home-screen quick tool, or nothing when the id has none. Below full opacity the
// icon is wrapped in an opacity effect.
[[nodiscard]] std::unique_ptr<QWidget> buildQuorvelQuickToolReferenceIcon(std::string_view quickToolId, double height,
                                                                          double opacity, QWidget* parent = nullptr);

}  // namespace quorvel::widgets
