#include "shared/widgets_qt/formatted_markdown_text.h"

#include <utility>

#include "shared/assistant/inline_markdown.h"
#include "shared/assistant_qt/markdown_html.h"

namespace quorvel::widgets {

FormattedMarkdownText::FormattedMarkdownText(std::string content, std::optional<TextStyle> style,
                                             QWidget* parent)
    : QLabel(parent), content_(std::move(content)), style_(std::move(style)) {
  setTextFormat(Qt::RichText);
  setWordWrap(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  render();
}

void FormattedMarkdownText::setContent(std::string content) {
  content_ = std::move(content);
  render();
}

void FormattedMarkdownText::render() {
  const StyledTextSpan root = parseInlineMarkdown(content_, style_.value_or(TextStyle{}));
  setText(assistant::toHtml(root));
  // Screen readers get the words without the markdown markers.
  QString plain;
  for (const StyledTextSpan& span : root.children) plain += QString::fromStdString(span.text);
  setAccessibleName(plain);
}

}  // namespace quorvel::widgets
