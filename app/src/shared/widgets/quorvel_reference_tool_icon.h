#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quorvel::widgets {

// The tools whose illustrated icon is a region of the tool icon sprite sheet.
enum class QuorvelReferenceToolIconId {
  stellaro,
  documentWallet,
  workflows,
  quorvelStudio,
  reelwick,
  aiGenerator,
  explainer,
  replyGenerator,
  smartAnalysis,
  aiPresentations,
  measure,
  verify,
  translator,
  formFiller,
  receiptCreator,
  universalPrint,
  cloudFax,
  quorvelDrop,
  pebblink,
  scanCode,
  generateQr,
  batchScan,
  bookScanner,
  cvBuilder,
  atsOptimizer,
  linkery,
  linkedinImport,
  coverLetter,
  employmentContracts,
  freelanceContracts,
  ndaBuilder,
  rentalAgreements,
  secureVault,
  organization,
};

inline constexpr std::size_t kQuorvelReferenceToolIconCount = 34;

// Asset paths of the sheet and of the logo warmed together with it.
inline constexpr std::string_view kToolIconSheetAsset = "assets/images/quorvel_tools_icons_v3.png";
inline constexpr std::string_view kQuorvelLogoAsset = "assets/images/quorvel_logo_20260501.png";

// A crop of the sheet in sheet pixels; right and bottom are exclusive.
struct SpriteRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  [[nodiscard]] constexpr int width() const { return right - left; }
  [[nodiscard]] constexpr int height() const { return bottom - top; }
  friend constexpr bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

[[nodiscard]] const std::array<QuorvelReferenceToolIconId, kQuorvelReferenceToolIconCount>& allReferenceToolIconIds();
[[nodiscard]] SpriteRect spriteRectFor(QuorvelReferenceToolIconId id);
[[nodiscard]] std::string_view referenceToolIconName(QuorvelReferenceToolIconId id);

// Width of an icon drawn `height` high, keeping its crop's aspect ratio.
[[nodiscard]] double referenceToolIconWidth(QuorvelReferenceToolIconId id, double height);

// The icon of a home-screen quick tool, or nothing for an id without one.
[[nodiscard]] std::optional<QuorvelReferenceToolIconId> quorvelReferenceIconForQuickToolId(std::string_view quickToolId);

}  // namespace quorvel::widgets
