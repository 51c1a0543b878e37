#include "shared/cards_qt/label_style.h"

#include "shared/localization/ui_text_translations.h"

namespace quorvel::cards {

QString cssColor(Argb color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(redOf(color))
        .arg(greenOf(color))
        .arg(blueOf(color))
        .arg(alphaOf(color));
}

void styleLabel(QLabel& label, const TextStyle& style, Argb color, bool italic) {
    QString css = QStringLiteral("QLabel { background: transparent; color: %1;").arg(cssColor(color));
    if (style.size) {
        css += QStringLiteral(" font-size: %1px;").arg(*style.size);
    }
    if (style.weight) {
        css += QStringLiteral(" font-weight: %1;").arg(*style.weight);
    }
    if (italic) {
        css += QStringLiteral(" font-style: italic;");
    }
    css += QStringLiteral(" }");
    label.setStyleSheet(css);
}

QString catalogText(std::string_view key) { return QString::fromStdString(currentAppLocalizations().text(key)); }

QString catalogFormat(std::string_view key, const MessageArgs& args) {
    return QString::fromStdString(currentAppLocalizations().format(key, args));
}

QString uiText(std::string_view english) {
    return QString::fromStdString(UiTextTranslations::translate(english, currentAppLocalizations().localeName()));
}

}  // namespace quorvel::cards
