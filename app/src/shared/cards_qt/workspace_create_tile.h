#pragma once

#include <QLabel>
#include <QString>
#include <functional>
#include <string>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel::cards {

// A tile of the workspace home's create grid: icon, title over subtitle and a chevron. While
// hovered the background turns light blue and the icon takes the accent colour.
class WorkspaceCreateTile : public RoundedBox {
public:
    static constexpr Argb kHoverFill = 0xFFEEF4FF;
    static constexpr Argb kAccent = 0xFF173CFF;
    static constexpr Argb kMuted = 0xFF64748B;

    // `iconName` is a Material glyph name; title and subtitle are English UI texts.
    WorkspaceCreateTile(std::string iconName, std::string_view title, std::string_view subtitle,
                        std::function<void()> onTap, QWidget* parent = nullptr);

    QLabel& titleLabel() const { return *title_; }
    QLabel& subtitleLabel() const { return *subtitle_; }
    Argb iconColor() const { return isHovered() ? kAccent : kMuted; }

protected:
    void hoverChanged(bool hovered) override;

private:
    void paintState();

    std::string iconName_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* subtitle_;
};

}  // namespace quorvel::cards
