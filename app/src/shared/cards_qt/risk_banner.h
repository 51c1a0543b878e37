#pragma once

#include <QLabel>
#include <QString>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel::cards {

// A tinted notice box: an 18 icon in the tone colour beside wrapping text.
class RiskBanner : public RoundedBox {
public:
    RiskBanner(char32_t lineIcon, Argb tone, const QString& text, QWidget* parent = nullptr);

    // The archive viewer's banner: warning icon, error colour of the theme, the given text.
    static RiskBanner* archiveRisk(Brightness brightness, const QString& text, QWidget* parent = nullptr);

    QLabel& textLabel() const { return *text_; }

protected:
    void themeChanged(Brightness brightness) override;

private:
    Argb tone_;
    QLabel* icon_;
    QLabel* text_;
};

}  // namespace quorvel::cards
