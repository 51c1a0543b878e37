#include "shared/assistant_qt/markdown_html.h"

#include "shared/cards_qt/label_style.h"

namespace quorvel::assistant {
namespace {

void appendSpan(const StyledTextSpan& span, QString& html) {
    if (!span.text.empty()) {
        QString css;
        if (!span.style.family.empty()) {
            css += QStringLiteral("font-family:'%1';").arg(QString::fromStdString(span.style.family));
        }
        if (span.style.size) {
            css += QStringLiteral("font-size:%1px;").arg(*span.style.size);
        }
        if (span.style.weight) {
            css += QStringLiteral("font-weight:%1;").arg(*span.style.weight);
        }
        if (span.italic) {
            css += QStringLiteral("font-style:italic;");
        }
        if (span.style.color) {
            css += QStringLiteral("color:%1;").arg(cards::cssColor(*span.style.color));
        }
        if (span.background) {
            css += QStringLiteral("background-color:%1;").arg(cards::cssColor(*span.background));
        }
        QString text = QString::fromStdString(span.text).toHtmlEscaped();
        text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(css, text);
    }
    for (const StyledTextSpan& child : span.children) {
        appendSpan(child, html);
    }
}

}  // namespace

QString toHtml(const StyledTextSpan& root) {
    QString html;
    appendSpan(root, html);
    return html;
}

}  // namespace quorvel::assistant
