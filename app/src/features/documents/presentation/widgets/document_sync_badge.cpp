#include "features/documents/presentation/widgets/document_sync_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPen>

#include <utility>

#include "core/connectivity/connectivity_providers.h"
#include "features/documents/data/document_providers.h"
#include "l10n/app_language.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/localization/ui_text.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::documents {

SyncBadgeDot::SyncBadgeDot(QColor color, std::string icon, QString label, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), icon_(std::move(icon)) {
    setFixedSize(kDiameter, kDiameter);
    setAccessibleName(label);
    setToolTip(label);
}

void SyncBadgeDot::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = kBorderWidth / 2.0;
    const QRectF circle(inset, inset, kDiameter - kBorderWidth, kDiameter - kBorderWidth);
    painter.setPen(QPen(Qt::white, kBorderWidth));
    painter.setBrush(color_);
    painter.drawEllipse(circle);
    const QPixmap glyph = icons::iconPixmap(icon_, kIconSize, Qt::white, devicePixelRatioF());
    const QPointF at((kDiameter - kIconSize) / 2.0, (kDiameter - kIconSize) / 2.0);
    painter.drawPixmap(at, glyph);
}

DocumentSyncBadge::DocumentSyncBadge(ProviderContainer& container, std::string documentId, QWidget* parent)
    : QWidget(parent), documentId_(std::move(documentId)) {
    auto* layout = new QHBoxLayout(this);  // owned by the widget
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedSize(0, 0);
    cachedSubscription_ = container.listen(
        isDocumentCachedProvider(documentId_),
        [this](const std::optional<AsyncValue<bool>>&, const AsyncValue<bool>& next) {
            cached_ = next;
            render();
        },
        FireImmediately::Yes);
    onlineSubscription_ = container.listen(
        isOnlineProvider,
        [this](const std::optional<bool>&, bool online) {
            online_ = online;
            render();
        },
        FireImmediately::Yes);
}

DocumentSyncBadge::~DocumentSyncBadge() {
    cachedSubscription_.cancel();
    onlineSubscription_.cancel();
}

void DocumentSyncBadge::render() {
    const std::optional<SyncBadgeKind> next = syncBadgeFor(cached_, online_);
    const Brightness brightness = ThemeHost::brightnessAt(this);
    if (next == kind_ && (!dot_ || dot_->color() == toQColor(syncBadgeColor(*next, brightness)))) {
        return;
    }
    kind_ = next;
    delete dot_;
    dot_ = nullptr;
    if (!kind_) {
        setFixedSize(0, 0);
        return;
    }
    const std::string label = uiText(syncBadgeLabel(*kind_), currentLanguageCode());
    dot_ = new SyncBadgeDot(toQColor(syncBadgeColor(*kind_, brightness)), std::string(syncBadgeIcon(*kind_)),
                            QString::fromStdString(label), this);
    layout()->addWidget(dot_);
    setFixedSize(SyncBadgeDot::kDiameter, SyncBadgeDot::kDiameter);
}

}  // namespace quorvel::documents
