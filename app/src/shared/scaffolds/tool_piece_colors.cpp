#include "shared/scaffolds/tool_piece_colors.h"

namespace quorvel::scaffolds {

Argb toolMutedText(bool dark) { return dark ? 0xFFCBD5E1 : 0xFF475569; }

ToolNoticeColors ToolNoticeColors::forTone(ToolNoticeTone tone, bool dark) {
  ToolNoticeColors colors;
  if (tone == ToolNoticeTone::error) {
    const Argb text = dark ? 0xFFFCA5A5 : 0xFFB91C1C;
    colors.fill = dark ? 0xFF4A1A1A : 0xFFFEE2E2;
    colors.icon = text;
    colors.title = text;
    colors.message = text;
    return colors;
  }
  colors.fill = dark ? 0xFF1E293B : kWhite;
  colors.border = dark ? 0xFF334155 : 0xFFE2E8F0;
  colors.icon = dark ? 0xFF94A3B8 : 0xFF576174;
  colors.title = dark ? 0xFFF8FAFC : 0xFF0F172A;
  colors.message = toolMutedText(dark);
  return colors;
}

}  // namespace quorvel::scaffolds
