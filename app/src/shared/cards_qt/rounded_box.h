#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

#include "shared/styles/argb.h"
#include "shared/styles/brightness.h"

namespace quorvel::cards {

// A painted rounded surface that may react to taps: pointer release inside, or Enter, Return
// and Space while focused. Subclasses re-colour in themeChanged(), called whenever the theme
// in effect at the widget may have changed.
class RoundedBox : public QWidget {
public:
    struct Look {
        Argb fill = kTransparent;
        std::optional<Argb> border;
        double radius = 0.0;
        Argb hoverFill = kTransparent;  // painted over the fill while hovered and tappable
        QMargins inset;                 // room left unpainted around the box
    };

    explicit RoundedBox(QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return look_; }
    // A tap action makes the box focusable; without one it is inert.
    void setOnTap(std::function<void()> onTap);
    bool isTappable() const { return static_cast<bool>(onTap_); }
    bool isHovered() const { return hovered_; }
    // Runs the tap action as a pointer or key would, when enabled.
    void tap();

protected:
    virtual void themeChanged(Brightness brightness);
    virtual void hoverChanged(bool hovered);
    Brightness brightness() const;

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void syncTheme();

    Look look_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    std::optional<Brightness> syncedBrightness_;
};

}  // namespace quorvel::cards
