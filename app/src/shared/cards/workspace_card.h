#pragma once

#include <string>
#include <string_view>

#include "shared/styles/argb.h"

namespace quorvel {

// What the workspace library card reads of an item. Items shared into the workspace have no
// document of their own.
struct WorkspaceCardItem {
    std::string id;
    std::string title;
    std::string fileName;
    std::string sourceLabel;
    std::string mimeType;
    bool hasDocument = true;
    bool isFavourite = false;
};

inline constexpr std::string_view kUntitledDocumentKey = "workspaceHomeUntitledDocument";
inline constexpr std::string_view kWorkspaceCardKeyPrefix = "workspace_card_";
inline constexpr std::string_view kWorkspaceSelectKeyPrefix = "workspace_select_";
inline constexpr double kWorkspaceCardRadius = 10.0;
inline constexpr double kWorkspaceCardBadgeSize = 40.0;
inline constexpr double kWorkspaceCardStarSize = 14.0;
inline constexpr double kSelectedFillOpacity = 0.1;

enum class WorkspaceCardTap { open, toggleSelection };

// The meta line under the title.
std::string workspaceCardMeta(const WorkspaceCardItem& item, std::string_view editedLabel);
WorkspaceCardTap workspaceCardTap(bool selectionMode);

struct WorkspaceCardColors {
    Argb accent;
    Argb fill;
    Argb outline;
    Argb meta;
    Argb star;
};
WorkspaceCardColors workspaceCardColors(bool selected, bool dark);

// File name the document source row gives the badge: its PDF path, or its title without one.
std::string documentRowBadgeFileName(std::string_view pdfPath, std::string_view title);

// Colours of the archive risk banner for its tone colour.
struct RiskBannerColors {
    Argb fill;
    Argb border;
    Argb text;
};
RiskBannerColors riskBannerColors(Argb tone, bool dark);

}  // namespace quorvel
