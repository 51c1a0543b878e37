#pragma once

#include <QLabel>
#include <QWidget>

#include <optional>
#include <string>

#include "shared/styles/argb.h"

namespace quorvel::widgets {

// A section header of the proactive assistant's panels: a tinted 36-pixel glyph frame, then the
// title and a muted subtitle. Both texts are English UI texts, translated when shown.
class StellaroSectionHeader : public QWidget {
 public:
  // `glyph` is a Material icon name (see shared/icons); accent defaults to the theme's primary.
  StellaroSectionHeader(std::string glyph, const std::string& title, const std::string& subtitle,
                        std::optional<Argb> accent = std::nullopt, QWidget* parent = nullptr);

  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  [[nodiscard]] QLabel* subtitleLabel() const { return subtitle_; }
  [[nodiscard]] Argb accentColor() const;

 private:
  class GlyphFrame;
  std::optional<Argb> accent_;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
};

}  // namespace quorvel::widgets
