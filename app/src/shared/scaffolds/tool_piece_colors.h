#pragma once

#include <optional>

#include "shared/styles/argb.h"

namespace quorvel::scaffolds {

enum class ToolNoticeTone { neutral, error };

// Secondary text of the tool pieces (intro, section subtitle, neutral notice message).
Argb toolMutedText(bool dark);

struct ToolNoticeColors {
  Argb fill = 0;
  std::optional<Argb> border;  // error notices have none
  Argb icon = 0;
  Argb title = 0;
  Argb message = 0;

  static ToolNoticeColors forTone(ToolNoticeTone tone, bool dark);
};

}  // namespace quorvel::scaffolds
