#include "shared/widgets/quorvel_reference_tool_icon.h"

#include <utility>

namespace quorvel::widgets {
namespace {

using Id = QuorvelReferenceToolIconId;

struct SpriteEntry {
  Id id;
  std::string_view name;
  SpriteRect rect;
};

// Crops in the pixel coordinates of quorvel_tools_icons_v3.png; valid only for that sheet's layout.
constexpr std::array<SpriteEntry, kQuorvelReferenceToolIconCount> kSprites = {{
    {Id::stellaro, "stellaro", {37, 149, 166, 267}},
    {Id::documentWallet, "documentWallet", {190, 148, 322, 267}},
    {Id::workflows, "workflows", {364, 149, 489, 267}},
    {Id::quorvelStudio, "quorvelStudio", {542, 149, 662, 268}},
    {Id::reelwick, "reelwick", {681, 149, 800, 265}},
    {Id::aiGenerator, "aiGenerator", {816, 149, 930, 265}},
    {Id::explainer, "explainer", {945, 149, 1055, 265}},
    {Id::replyGenerator, "replyGenerator", {1070, 149, 1185, 265}},
    {Id::smartAnalysis, "smartAnalysis", {543, 302, 662, 411}},
    {Id::aiPresentations, "aiPresentations", {681, 302, 799, 411}},
    {Id::measure, "measure", {37, 459, 166, 564}},
    {Id::verify, "verify", {190, 458, 307, 564}},
    {Id::translator, "translator", {333, 459, 444, 564}},
    {Id::formFiller, "formFiller", {466, 459, 576, 564}},
    {Id::receiptCreator, "receiptCreator", {598, 459, 708, 564}},
    {Id::universalPrint, "universalPrint", {37, 618, 166, 708}},
    {Id::cloudFax, "cloudFax", {190, 619, 310, 708}},
    {Id::quorvelDrop, "quorvelDrop", {336, 619, 457, 708}},
    {Id::pebblink, "pebblink", {483, 619, 608, 708}},
    {Id::scanCode, "scanCode", {37, 761, 165, 843}},
    {Id::generateQr, "generateQr", {197, 761, 309, 843}},
    {Id::batchScan, "batchScan", {337, 761, 456, 843}},
    {Id::bookScanner, "bookScanner", {488, 761, 606, 843}},
    {Id::cvBuilder, "cvBuilder", {37, 902, 164, 983}},
    {Id::atsOptimizer, "atsOptimizer", {197, 902, 310, 983}},
    {Id::linkery, "linkery", {338, 902, 442, 983}},
    {Id::linkedinImport, "linkedinImport", {460, 902, 559, 983}},
    {Id::coverLetter, "coverLetter", {576, 902, 674, 983}},
    {Id::employmentContracts, "employmentContracts", {37, 1035, 184, 1110}},
    {Id::freelanceContracts, "freelanceContracts", {220, 1035, 370, 1110}},
    {Id::ndaBuilder, "ndaBuilder", {404, 1035, 519, 1110}},
    {Id::rentalAgreements, "rentalAgreements", {547, 1035, 662, 1110}},
    {Id::secureVault, "secureVault", {37, 1167, 167, 1239}},
    {Id::organization, "organization", {198, 1167, 325, 1239}},
}};

constexpr bool entriesFollowEnumOrder() {
  for (std::size_t i = 0; i < kSprites.size(); ++i) {
    if (static_cast<int>(kSprites[i].id) != static_cast<int>(i)) {
      return false;
    }
  }
  return true;
}
static_assert(entriesFollowEnumOrder(), "sprite table is indexed by the enum");

constexpr std::array<std::pair<std::string_view, Id>, 27> kQuickTools = {{
    {"ai_studio", Id::quorvelStudio},
    {"ai_generator", Id::aiGenerator},
    {"explainer", Id::explainer},
    {"reply_generator", Id::replyGenerator},
    {"form_filler", Id::formFiller},
    {"translator", Id::translator},
    {"cv_builder", Id::cvBuilder},
    {"cover_letter", Id::coverLetter},
    {"ats_optimizer", Id::atsOptimizer},
    {"linkery", Id::linkery},
    {"contracts", Id::employmentContracts},
    {"nda_builder", Id::ndaBuilder},
    {"freelance_creator", Id::freelanceContracts},
    {"rental_creator", Id::rentalAgreements},
    {"receipt_creator", Id::receiptCreator},
    {"universal_print", Id::universalPrint},
    {"quorvel_drop", Id::quorvelDrop},
    {"pebblink", Id::pebblink},
    {"cloud_fax", Id::cloudFax},
    {"verify", Id::verify},
    {"measure", Id::measure},
    {"code_scan", Id::scanCode},
    {"batch_scan", Id::batchScan},
    {"qr_generator", Id::generateQr},
    {"book_scanner", Id::bookScanner},
    {"presentations", Id::aiPresentations},
    {"vault", Id::secureVault},
}};

constexpr std::array<Id, kQuorvelReferenceToolIconCount> makeAllIds() {
  std::array<Id, kQuorvelReferenceToolIconCount> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ids[i] = kSprites[i].id;
  }
  return ids;
}

const SpriteEntry& entryFor(Id id) { return kSprites.at(static_cast<std::size_t>(id)); }

}  // namespace

const std::array<QuorvelReferenceToolIconId, kQuorvelReferenceToolIconCount>& allReferenceToolIconIds() {
  static constexpr auto kIds = makeAllIds();
  return kIds;
}

SpriteRect spriteRectFor(QuorvelReferenceToolIconId id) { return entryFor(id).rect; }

std::string_view referenceToolIconName(QuorvelReferenceToolIconId id) { return entryFor(id).name; }

double referenceToolIconWidth(QuorvelReferenceToolIconId id, double height) {
  const SpriteRect rect = spriteRectFor(id);
  return static_cast<double>(rect.width()) * height / static_cast<double>(rect.height());
}

std::optional<QuorvelReferenceToolIconId> quorvelReferenceIconForQuickToolId(std::string_view quickToolId) {
  for (const auto& [key, id] : kQuickTools) {
    if (key == quickToolId) {
      return id;
    }
  }
  return std::nullopt;
}

}  // namespace quorvel::widgets
