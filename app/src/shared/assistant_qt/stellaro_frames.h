#pragma once

#include <QLabel>
#include <string>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel::assistant {

// A tinted square holding an icon in the colour; the icon is 23 in frames of 46 and up, else 20.
class StellaroIconFrame : public cards::RoundedBox {
public:
    StellaroIconFrame(std::string iconName, Argb color, double size, QWidget* parent = nullptr);
    int iconSize() const;

protected:
    void themeChanged(Brightness brightness) override;

private:
    std::string iconName_;
    Argb color_;
    double size_;
    QLabel* icon_;
};

// The assistant's mark: a blue rounded square with a white robot.
class StellaroBrandIcon : public cards::RoundedBox {
public:
    explicit StellaroBrandIcon(double size, QWidget* parent = nullptr);
};

}  // namespace quorvel::assistant
