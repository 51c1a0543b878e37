#pragma once

#include <QLabel>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel::assistant {

// A rounded pill with the value (bold, in the colour) before a muted label.
class StellaroMetricPill : public cards::RoundedBox {
public:
    StellaroMetricPill(const QString& label, const QString& value, Argb color, QWidget* parent = nullptr);

protected:
    void themeChanged(Brightness brightness) override;

private:
    Argb color_;
    QLabel* value_;
    QLabel* label_;
};

// A rounded status badge: optional 13 icon and a caption label in the colour.
class StellaroStatusBadge : public cards::RoundedBox {
public:
    StellaroStatusBadge(const QString& label, Argb color, std::optional<std::string> iconName = std::nullopt,
                        QWidget* parent = nullptr);

protected:
    void themeChanged(Brightness brightness) override;

private:
    Argb color_;
    QLabel* label_;
};

// A choice chip "<label> <count>"; choosing it in either state calls onSelected.
class StellaroFilterPill : public cards::RoundedBox {
public:
    // `label` is an English UI text.
    StellaroFilterPill(std::string_view label, int count, bool selected, std::function<void()> onSelected, Argb color,
                       QWidget* parent = nullptr);
    QLabel& textLabel() const { return *text_; }
    bool isSelected() const { return selected_; }

protected:
    void themeChanged(Brightness brightness) override;

private:
    bool selected_;
    Argb color_;
    QLabel* text_;
};

}  // namespace quorvel::assistant
