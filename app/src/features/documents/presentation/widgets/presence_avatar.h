#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// The initials avatar of one present user in a document's presence strip: a circle of radius
// 13 in the user's presence colour (ARGB; kPresenceAvatarDefaultColor without one) with the
// initials (presenceInitials) in white, 11 points, semi-bold. Hidden from assistive technology:
// the strip carries the label.
class PresenceAvatar final : public QWidget {
public:
    static constexpr int kRadius = 13;
    static constexpr int kFontSize = 11;

    // `fallbackName` stands in for a user without a display name (the strip passes the catalog's
    // librarySomeone, "Another person").
    PresenceAvatar(const std::optional<std::string>& displayName, std::optional<std::uint32_t> color,
                   std::string_view fallbackName, QWidget* parent = nullptr);

    const QString& initials() const { return initials_; }
    std::uint32_t background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initials_;
    std::uint32_t background_;
};

}  // namespace quorvel::documents
