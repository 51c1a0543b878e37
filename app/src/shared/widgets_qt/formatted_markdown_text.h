#pragma once

#include <QLabel>
#include <optional>
#include <string>

#include "shared/styles/text_style.h"

namespace quorvel::widgets {

// An AI answer written in light markdown (bold, italic, inline code, headings, list markers) as
// selectable styled text; the label's own context menu offers Copy.
class FormattedMarkdownText : public QLabel {
 public:
  explicit FormattedMarkdownText(std::string content, std::optional<TextStyle> style = {},
                                 QWidget* parent = nullptr);

  void setContent(std::string content);
  [[nodiscard]] const std::string& content() const { return content_; }

 private:
  void render();

  std::string content_;
  std::optional<TextStyle> style_;
};

}  // namespace quorvel::widgets
