#include "core/failures_qt/failure_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

#include "shared/cards_qt/label_style.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {

namespace {

constexpr int kIconSize = 18;
constexpr double kRadius = 12.0;
constexpr const char* kFailureIcon = "error_outline";
constexpr const char* kCancelledIcon = "info_outline";

}  // namespace

FailureCard::FailureCard(const QString& message, bool cancelled, bool offerHelp, OpenHelpTopic openHelpTopic,
                         QWidget* parent)
    : RoundedBox(parent), cancelled_(cancelled), icon_(new QLabel(this)), message_(new QLabel(message, this)) {
    setObjectName(QStringLiteral("convert-failure"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    icon_->setFixedSize(kIconSize, kIconSize);
    row->addWidget(icon_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message_);
    if (offerHelp) {
        help_ = new QPushButton(cards::catalogText("helpCenterTroubleshoot"), this);
        help_->setObjectName(QStringLiteral("convert-failure-help"));
        help_->setFlat(true);
        help_->setCursor(Qt::PointingHandCursor);
        connect(help_, &QPushButton::clicked, this, [open = std::move(openHelpTopic)] {
            if (open) {
                open(kConversionUnavailableHelpTopic);
            }
        });
        column->addWidget(help_, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    setAccessibleName(message);
    themeChanged(brightness());
}

void FailureCard::themeChanged(Brightness current) {
    static_cast<void>(current);
    const ColorScheme scheme = ThemeHost::themeAt(this).colorScheme;
    const Argb fill = cancelled_ ? scheme.resolvedSurfaceContainerHighest() : scheme.resolvedErrorContainer();
    const Argb text = cancelled_ ? scheme.resolvedOnSurfaceVariant() : scheme.resolvedOnErrorContainer();
    const Argb iconColor = cancelled_ ? scheme.resolvedOnSurfaceVariant() : scheme.error;
    setLook({fill, std::nullopt, kRadius, kTransparent, QMargins()});
    icon_->setPixmap(icons::iconPixmap(cancelled_ ? kCancelledIcon : kFailureIcon, kIconSize, toQColor(iconColor),
                                       devicePixelRatioF()));
    cards::styleLabel(*message_, ThemeHost::tokensAt(this).bodyS(), text);
    if (help_ != nullptr) {
        // Compact: the text button's colours with little padding.
        help_->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 6px; color: %1; }")
                                 .arg(cards::cssColor(cancelled_ ? scheme.primary : text)));
    }
}

}  // namespace quorvel
