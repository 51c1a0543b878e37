#include "shared/widgets_qt/quorvel_reference_tool_icon_widget.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QtMath>

namespace quorvel::widgets {

QuorvelReferenceToolIcon::QuorvelReferenceToolIcon(QuorvelReferenceToolIconId id, double height,
                                                   ToolIconSheet& sheet, QWidget* parent)
    : QWidget(parent), id_(id), size_(referenceToolIconWidth(id, height), height) {
  setFixedSize(qCeil(size_.width()), qCeil(size_.height()));
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(QString::fromUtf8(referenceToolIconName(id).data(),
                                      static_cast<qsizetype>(referenceToolIconName(id).size())));
  QPointer<QuorvelReferenceToolIcon> self(this);
  sheet.load().onComplete([self](const Outcome<SheetImage>& outcome) {
    if (self && outcome.ok()) {
      self->image_ = outcome.value();
      self->update();
    }
  });
}

QuorvelReferenceToolIcon::QuorvelReferenceToolIcon(QuorvelReferenceToolIconId id, double height, QWidget* parent)
    : QuorvelReferenceToolIcon(id, height, ToolIconSheet::shared(), parent) {}

void QuorvelReferenceToolIcon::paintEvent(QPaintEvent* /*event*/) {
  if (!image_) {
    return;
  }
  const SpriteRect crop = spriteRectFor(id_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(0, 0), size_), *image_, QRectF(crop.left, crop.top, crop.width(), crop.height()));
}

std::unique_ptr<QWidget> buildQuorvelQuickToolReferenceIcon(std::string_view quickToolId, double height,
                                                            double opacity, QWidget* parent) {
  const auto id = quorvelReferenceIconForQuickToolId(quickToolId);
  if (!id) {
    return nullptr;
  }
  auto icon = std::make_unique<QuorvelReferenceToolIcon>(*id, height, parent);
  if (opacity < 1.0) {
    auto effect = std::make_unique<QGraphicsOpacityEffect>();
    effect->setOpacity(opacity);
    icon->setGraphicsEffect(effect.release());  // the icon takes ownership
  }
  return icon;
}

}  // namespace quorvel::widgets
