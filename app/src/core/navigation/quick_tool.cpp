#include "core/navigation/quick_tool.h"

#include "core/navigation/destination_availability.h"
#include "core/navigation/destination_table.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

namespace quorvel::navigation {
namespace {

struct ToolRow {
    std::string_view id;
    char32_t icon;
    std::string_view labelKey;
    std::string_view route;
    bool visible;
    int order;
    bool webOnly;
};

// clang-format off
constexpr ToolRow kDefaultTools[] = {
    {"scan", 0xe329, "toolsScan", "/tools/scan", true, 0, false},
    {"carrowel", 0xe8eb, "toolsCarrowel", "/tools/carrowel", true, 2, true},
    {"request_files", 0xe168, "toolsRequestFiles", "/tools/request-files", true, 3, true},
    {"pdf_tools", 0xe415, "toolsPdfTools", "/tools/pdf", true, 1, false},
    {"sign", 0xe22b, "toolsSign", "/tools/signatures", true, 2, false},
    {"id_photo", 0xe416, "toolsIdPhoto", "/tools/id-photo-maker", true, 3, false},
    {"ocr", 0xe262, "toolsOcr", "/tools/scan", false, 4, false},
    {"templates", 0xe873, "toolsTemplates", "/workspace/templates", false, 5, false},
    {"watermark", 0xe06b, "toolsWatermark", "/tools/studio/watermark", false, 6, false},
    {"compress", 0xe149, "toolsCompress", "/tools/pdf", false, 7, false},
    {"ai_studio", 0xe40a, "toolsQuorvelStudio", "/tools/studio", false, 8, false},
    {"schedule", 0xe916, "toolsSchedule", "/tools/schedule", true, 9, false},
    {"ai_generator", 0xe90f, "toolsAiGenerator", "/tools/ai-generator", false, 9, false},
    {"explainer", 0xe880, "toolsExplainer", "/tools/ai-document-explainer", false, 10, false},
    {"reply_generator", 0xe15e, "toolsReplyGenerator", "/tools/ai-reply-generator", false, 11, false},
    {"pdf_editor", 0xe3c9, "toolsPdfEditor", "/tools/pdf-editor", false, 12, false},
    {"converter", 0xe8d4, "toolsConverter", "/tools/conversion", false, 13, false},
    {"privacy_redact", 0xe32a, "toolsPrivacyRedact", "/tools/privacy", false, 13, false},
    {"zip_archive", 0xe149, "toolsZipArchive", "/tools/zip", true, 14, false},
    {"form_filler", 0xe862, "toolsFormFiller", "/tools/form-filler", false, 15, false},
    {"translator", 0xe8e2, "toolsTranslator", "/tools/translator", false, 16, false},
    {"redline", 0xe915, "toolsRedline", "/tools/redline", true, 17, false},
    {"my_signatures", 0xe155, "toolsMySignatures", "/tools/signatures", false, 16, false},
    {"sign_requests", 0xe163, "toolsSignRequests", "/tools/signature-requests", false, 17, false},
    {"cv_builder", 0xe85e, "toolsCvBuilder", "/tools/cv-builder", false, 18, false},
    {"cover_letter", 0xe151, "toolsCoverLetterBuilder", "/tools/cover-letter", false, 19, false},
    {"ats_optimizer", 0xe8e5, "toolsAtsOptimizer", "/tools/ats-optimizer", false, 20, false},
    {"linkery", 0xe157, "toolsLinkery", "/linkery", false, 21, false},
    {"contracts", 0xe90e, "toolsContracts", "/tools/contracts", false, 21, false},
    {"receipt_creator", 0xe8b0, "toolsReceiptCreator", "/tools/receipt-creator", false, 25, false},
    {"ledgerine", 0xe84f, "toolsLedgerine", "/tools/ledgerine", true, 4, false},
    {"universal_print", 0xe8ad, "toolsUniversalPrint", "/tools/bridge/print-preview", false, 26, false},
    {"quorvel_drop", 0xe0e2, "toolsQuorvelDrop", "/tools/bridge/drop-scan", false, 27, false},
    {"pebblink", 0xe62b, "toolsPebblink", "/tools/pebblink", false, 28, false},
    {"cloud_fax", 0xe555, "toolsCloudFax", "/tools/bridge/fax-send", false, 29, false},
    {"verify", 0xe8e8, "toolsVerify", "/tools/verify", false, 30, false},
    {"measure", 0xe41c, "toolsMeasure", "/tools/measure", false, 31, false},
    {"code_scan", 0xe3b5, "toolsScanCode", "/tools/code-scan", false, 32, false},
    {"batch_scan", 0xe43c, "toolsBatchScan", "/tools/batch-scan", false, 33, false},
    {"qr_generator", 0xe3c2, "toolsGenerateQr", "/tools/qr-generator", false, 34, false},
    {"book_scanner", 0xe865, "toolsBookScanner", "/tools/book-scanner", false, 35, false},
    {"3d_scanner", 0xe84d, "tools3DScanner", "/tools/3d-scanner", false, 36, false},
    {"stellaro", 0xe87a, "toolsStellaro", "/tools/stellaro", false, 37, false},
    {"agents", 0xe7ef, "toolsAgents", "/tools/agents", false, 38, false},
    {"universal_inbox", 0xe89b, "toolsUniversalInbox", "/universal-inbox", false, 39, false},
    {"document_packs", 0xe431, "toolsDocumentPacks", "/tools/document-packs", false, 40, false},
    {"recallis", 0xe322, "toolsRecallis", "/tools/recallis", false, 41, false},
    {"document_wallet", 0xe850, "toolsDocumentWallet", "/tools/doc-wallet", false, 42, false},
    {"workflows", 0xe335, "toolsWorkflows", "/tools/workflows", false, 43, false},
    {"reelwick", 0xe404, "toolsReelwick", "/tools/reelwick", false, 44, false},
    {"business_card_hub", 0xe0d0, "toolsBusinessCardHub", "/tools/business-card", false, 45, false},
    {"business_card_scanner", 0xe0cf, "toolsBusinessCardScanner", "/tools/business-card-scanner", false, 46, false},
    {"signature_templates", 0xe14d, "toolsSignatureTemplates", "/tools/signature-templates", false, 47, false},
    {"sequential_signing", 0xe242, "toolsSequentialSigning", "/tools/sequential-signing", false, 48, false},
    {"presentations", 0xe41b, "toolsPresentations", "/tools/presentations", true, 49, false},
    {"vault", 0xe63f, "toolsVault", "/tools/vault", false, 50, false},
};
// clang-format on

// Saved entries of the separate contract tools that the contracts hub replaced.
constexpr std::string_view kFormerContractTools[] = {"nda_builder", "freelance_creator", "rental_creator"};
constexpr std::string_view kContractsTool = "contracts";
// A former release saved the finance tile hidden at this order by mistake; such a tile is shown.
constexpr std::string_view kLedgerineTool = "ledgerine";
constexpr int kLedgerineRepairOrder = 25;

std::optional<bool> savedVisibility(const nlohmann::json& entry) {
    const auto found = entry.find("isVisible");
    if (found == entry.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_boolean()) {
        throw QuickToolConfigError("home tools: \"isVisible\" of a saved tool is not a boolean");
    }
    return found->get<bool>();
}

std::optional<int> savedOrder(const nlohmann::json& entry) {
    const auto found = entry.find("order");
    if (found == entry.end() || found->is_null()) {
        return std::nullopt;
    }
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value);
        }
    }
    throw QuickToolConfigError("home tools: \"order\" of a saved tool is not an integer");
}

}  // namespace

nlohmann::json QuickTool::toJson() const {
    return nlohmann::json{{"id", id}, {"isVisible", isVisible}, {"order", order}, {"isWebOnly", isWebOnly}};
}

const std::vector<QuickTool>& defaultQuickTools() {
    // Process-wide constant.
    static const std::vector<QuickTool> tools = [] {
        std::vector<QuickTool> result;
        for (const ToolRow& row : kDefaultTools) {
            QuickTool tool;
            tool.id = row.id;
            tool.icon = IconGlyph{row.icon};
            tool.labelKey = row.labelKey;
            tool.route = row.route;
            tool.isVisible = row.visible;
            tool.order = row.order;
            tool.isWebOnly = row.webOnly;
            result.push_back(std::move(tool));
        }
        return result;
    }();
    return tools;
}

const AppDestination* quickToolDestination(std::string_view route) {
    for (const AppDestination& destination : appDestinations()) {
        if (destination.path == route) {
            return &destination;
        }
    }
    return nullptr;
}

bool quickToolRouteFlagOn(std::string_view route) {
    const AppDestination* destination = quickToolDestination(route);
    return destination == nullptr || !destination->flag || destinationFlagOn(*destination->flag);
}

QuickToolMerge mergeSavedQuickTools(const nlohmann::json& savedEntries, const std::vector<QuickTool>& defaultTools) {
    if (!savedEntries.is_array()) {
        throw QuickToolConfigError("home tools: the saved arrangement is not a list");
    }
    std::map<std::string, const nlohmann::json*, std::less<>> saved;
    for (const nlohmann::json& entry : savedEntries) {
        if (!entry.is_object()) {
            continue;
        }
        const auto id = entry.find("id");
        if (id != entry.end() && id->is_string()) {
            saved[id->get<std::string>()] = &entry;  // a later entry replaces an earlier one
        }
    }

    QuickToolMerge merge;
    merge.tools.reserve(defaultTools.size());
    for (const QuickTool& tool : defaultTools) {
        QuickTool merged = tool;
        const auto found = saved.find(tool.id);
        if (found != saved.end()) {
            merged.isVisible = savedVisibility(*found->second).value_or(tool.isVisible);
            merged.order = savedOrder(*found->second).value_or(tool.order);
            if (merged.id == kLedgerineTool && !merged.isVisible && merged.order == kLedgerineRepairOrder) {
                merged.isVisible = true;
            }
        }
        merge.tools.push_back(std::move(merged));
    }

    std::vector<const nlohmann::json*> formerContracts;
    for (std::string_view id : kFormerContractTools) {
        if (const auto found = saved.find(id); found != saved.end()) {
            formerContracts.push_back(found->second);
        }
    }
    if (formerContracts.empty()) {
        return merge;
    }
    merge.save = true;
    const auto contracts = std::find_if(merge.tools.begin(), merge.tools.end(),
                                        [](const QuickTool& tool) { return tool.id == kContractsTool; });
    if (contracts == merge.tools.end()) {
        return merge;
    }
    std::vector<const nlohmann::json*> candidates;
    candidates.reserve(formerContracts.size() + 1);
    if (const auto found = saved.find(kContractsTool); found != saved.end()) {
        candidates.push_back(found->second);
    }
    // One at a time: g++ 12 at -O2 misreads a range insert here as an out-of-bounds copy.
    for (const nlohmann::json* former : formerContracts) {
        candidates.push_back(former);
    }
    std::optional<int> smallestOrder;
    for (const nlohmann::json* entry : candidates) {
        if (savedVisibility(*entry) != true) {
            continue;
        }
        const int order = savedOrder(*entry).value_or(contracts->order);
        smallestOrder = smallestOrder ? std::min(*smallestOrder, order) : order;
    }
    if (smallestOrder) {
        contracts->isVisible = true;
        contracts->order = *smallestOrder;
    }
    return merge;
}

}  // namespace quorvel::navigation
