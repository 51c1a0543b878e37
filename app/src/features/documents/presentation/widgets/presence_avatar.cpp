#include "features/documents/presentation/widgets/presence_avatar.h"

#include <QFont>
#include <QPainter>

#include "features/documents/presentation/widgets/presence_initials.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel::documents {

PresenceAvatar::PresenceAvatar(const std::optional<std::string>& displayName, std::optional<std::uint32_t> color,
                               std::string_view fallbackName, QWidget* parent)
    : QWidget(parent),
      initials_(QString::fromStdString(presenceInitials(displayName, fallbackName))),
      background_(color.value_or(kPresenceAvatarDefaultColor)) {
    setFixedSize(2 * kRadius, 2 * kRadius);
    // Left out of the accessibility tree: the strip names the people present.
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PresenceAvatar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(background_));
    painter.drawEllipse(rect());
    QFont font = painter.font();
    font.setPixelSize(kFontSize);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, initials_);
}

}  // namespace quorvel::documents
