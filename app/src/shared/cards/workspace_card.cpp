#include "shared/cards/workspace_card.h"

namespace quorvel {

std::string workspaceCardMeta(const WorkspaceCardItem& item, std::string_view editedLabel) {
    if (!item.hasDocument && !editedLabel.empty()) {
        return item.sourceLabel + " \xC2\xB7 " + std::string(editedLabel);
    }
    return editedLabel.empty() ? item.sourceLabel : std::string(editedLabel);
}

WorkspaceCardTap workspaceCardTap(bool selectionMode) {
    return selectionMode ? WorkspaceCardTap::toggleSelection : WorkspaceCardTap::open;
}

WorkspaceCardColors workspaceCardColors(bool selected, bool dark) {
    const Argb accent = dark ? 0xFF9DAAFF : 0xFF173CFF;
    WorkspaceCardColors colors{};
    colors.accent = accent;
    colors.fill = selected ? withOpacity(accent, kSelectedFillOpacity) : (dark ? 0xFF1E293B : 0xFFFFFFFF);
    colors.outline = selected ? accent : (dark ? 0xFF334155 : 0xFFE2E8F0);
    colors.meta = dark ? 0xFFCBD5E1 : 0xFF475569;
    colors.star = dark ? 0xFFF59E0B : 0xFF92520B;
    return colors;
}

std::string documentRowBadgeFileName(std::string_view pdfPath, std::string_view title) {
    return std::string(pdfPath.empty() ? title : pdfPath);
}

RiskBannerColors riskBannerColors(Argb tone, bool dark) {
    return {withOpacity(tone, 0.08), withOpacity(tone, 0.3), dark ? 0xFFF8FAFC : 0xFF0F172A};
}

}  // namespace quorvel
