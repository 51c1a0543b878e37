#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "core/providers/async_value.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_subscription.h"
#include "features/documents/presentation/widgets/sync_badge_kind.h"

namespace quorvel::documents {

// The dot itself: a circle 18 points across in `color` with a white border 1.5 points wide and a
// white Material icon of 10 points; `label` is its accessible name.
class SyncBadgeDot final : public QWidget {
public:
    static constexpr int kDiameter = 18;
    static constexpr double kBorderWidth = 1.5;
    static constexpr int kIconSize = 10;

    SyncBadgeDot(QColor color, std::string icon, QString label, QWidget* parent = nullptr);

    const QColor& color() const { return color_; }
    const std::string& icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    std::string icon_;
};

// The offline-availability dot of a document card. Follows isDocumentCachedProvider of its
// document and isOnlineProvider (see syncBadgeFor); shows nothing as an empty box of zero size.
// The label is translated into the app's language.
class DocumentSyncBadge final : public QWidget {
public:
    // The container must outlive the badge.
    DocumentSyncBadge(ProviderContainer& container, std::string documentId, QWidget* parent = nullptr);
    ~DocumentSyncBadge() override;

    std::optional<SyncBadgeKind> kind() const { return kind_; }
    // The dot while one is shown.
    SyncBadgeDot* dot() const { return dot_; }

private:
    void render();

    std::string documentId_;
    AsyncValue<bool> cached_ = AsyncValue<bool>::loading();
    bool online_ = true;
    std::optional<SyncBadgeKind> kind_;
    SyncBadgeDot* dot_ = nullptr;
    // Declared last: cancelled before the state they feed goes.
    ProviderSubscription cachedSubscription_;
    ProviderSubscription onlineSubscription_;
};

}  // namespace quorvel::documents
