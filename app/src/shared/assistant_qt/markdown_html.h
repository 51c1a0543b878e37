#pragma once

#include <QString>

#include "shared/assistant/inline_markdown.h"

namespace quorvel::assistant {

// Rich text for a QLabel: each styled span as an HTML span; text is escaped and line feeds
// become line breaks.
QString toHtml(const StyledTextSpan& root);

}  // namespace quorvel::assistant
