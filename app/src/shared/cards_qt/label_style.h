#pragma once

#include <QLabel>
#include <QString>
#include <string>
#include <string_view>

#include "l10n/app_localizations.h"
#include "shared/styles/argb.h"
#include "shared/styles/text_style.h"

namespace quorvel::cards {

// "rgba(r, g, b, a)" for style sheets.
QString cssColor(Argb color);

// Gives the label the style's size, weight and colour through its own style sheet, which wins
// over the theme's sheet on its ancestors.
void styleLabel(QLabel& label, const TextStyle& style, Argb color, bool italic = false);

// Message catalog texts of the current language.
QString catalogText(std::string_view key);
QString catalogFormat(std::string_view key, const MessageArgs& args);
// An English inline text through the UI text table of the current language.
QString uiText(std::string_view english);

}  // namespace quorvel::cards
