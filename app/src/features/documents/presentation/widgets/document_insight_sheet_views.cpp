#include "features/documents/presentation/widgets/document_insight_sheet_views.h"

#include <QLabel>
#include <QVBoxLayout>

#include <string>

#include "l10n/app_localizations.h"
#include "shared/styles/app_colors.h"
#include "shared/styles/app_theme.h"
#include "shared/styles/design_tokens.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets_qt/loading_indicators.h"

namespace quorvel::documents {

namespace {

constexpr const char* kNothingYetEnglish = "Nothing to show for this document yet.";

// The catalog's message; its English text while the catalog does not carry the key yet.
QString nothingYetText() {
    const AppLocalizations& catalog = currentAppLocalizations();
    const std::string text = catalog.has(DocumentInsightSheetEmpty::kMessageKey)
                                 ? catalog.text(DocumentInsightSheetEmpty::kMessageKey)
                                 : std::string(kNothingYetEnglish);
    return QString::fromStdString(text);
}

}  // namespace

DocumentInsightSheetLoading::DocumentInsightSheetLoading(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kVerticalSpace, 0, kVerticalSpace);
    layout->addWidget(new widgets::AppLoadingIndicator(this), 0, Qt::AlignCenter);
}

DocumentInsightSheetEmpty::DocumentInsightSheetEmpty(QWidget* parent) : QWidget(parent) {
    setObjectName(kKey);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kVerticalSpace, 0, kVerticalSpace);
    auto* message = new QLabel(nothingYetText(), this);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    const Brightness brightness = ThemeHost::brightnessAt(parent);
    const ThemeData theme = brightness == Brightness::dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    message->setFont(toQFont(DesignTokens::of(theme).bodyM()));
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, toQColor(AppColors(brightness).textSecondary()));
    message->setPalette(palette);
    layout->addWidget(message, 0, Qt::AlignCenter);
}

}  // namespace quorvel::documents
