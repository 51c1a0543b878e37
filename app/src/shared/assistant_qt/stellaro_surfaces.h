#pragma once

#include <QLabel>
#include <QMargins>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel::assistant {

class StellaroIconFrame;

// A full-width surface card; with a tap action it is focusable and reacts to taps.
class StellaroSurfaceCard : public cards::RoundedBox {
public:
    // `child` is taken over by the card.
    StellaroSurfaceCard(QWidget* child, QMargins padding, QMargins margin, std::optional<Argb> borderColor,
                        std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void themeChanged(Brightness brightness) override;

private:
    QMargins margin_;
    std::optional<Argb> borderColor_;
};

// The accent header box of an assistant screen: icon frame, title and subtitle, an optional
// action at the end and an optional wrapping row of chips below.
class StellaroHeroPanel : public cards::RoundedBox {
public:
    // Chips and action are taken over by the panel; the action may be null.
    StellaroHeroPanel(std::string iconName, const QString& title, const QString& subtitle, Argb accent,
                      std::vector<QWidget*> chips, QWidget* action, QWidget* parent = nullptr);
    bool hasChipsRow() const { return chipsRow_ != nullptr; }
    StellaroIconFrame& iconFrame() const { return *frame_; }

protected:
    void themeChanged(Brightness brightness) override;

private:
    Argb accent_;
    StellaroIconFrame* frame_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* chipsRow_ = nullptr;
};

// A section heading: icon frame (accent, or the theme's primary), title and faint subtitle.
class StellaroSectionHeader : public QWidget {
public:
    StellaroSectionHeader(std::string iconName, const QString& title, const QString& subtitle,
                          std::optional<Argb> accent, QWidget* parent = nullptr);
    StellaroIconFrame& iconFrame() const { return *frame_; }

private:
    StellaroIconFrame* frame_;
};

// The agent memory screen's placeholder while no memory exists.
std::unique_ptr<QWidget> makeEmptyMemoryState(QWidget* themeSource = nullptr);

}  // namespace quorvel::assistant
