#include "core/navigation/destination_table.h"

#include "core/navigation/destination_rows.h"
#include "core/navigation/location_text.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel::navigation {
namespace {

using Reason = NonNavigableReason;
using Flag = DestinationFlag;
using Kind = DestinationParamKind;

struct NoteRow {
    std::string_view id;
    Reason reason;
    std::string_view note;
};

// Rows that nothing may navigate to by id or by words, with the maintainers' reason.
constexpr NoteRow kNotNavigable[] = {
    {"splash", Reason::bootSurface, "The start screen; the router leaves it by itself once start-up settles."},
    {"landing", Reason::bootSurface, "The root location; the global redirect sends it to the reader."},
    {"workspaceHome", Reason::bootSurface, "The workspace shell; it redirects to the team workspaces."},
    {"onboardingSlides", Reason::bootSurface, "First-run slides; the desktop build skips them to the reader."},
    {"home", Reason::alias, "Old home path kept for links; it redirects to the reader home."},
    {"studioContentCalendarReturn", Reason::alias,
     "Return address of the content calendar sign-in; it redirects to the studio calendar."},
    {"pdfViewerUnderscore", Reason::alias, "Old spelling of the PDF viewer path, kept for links."},
    {"legalAgentLegacy", Reason::alias, "Former legal agent path; redirects to the agent under /tools/agents."},
    {"newsIntelligenceLegacy", Reason::alias, "Former news research path; redirects to Stellaro."},
    {"notOnThisPlatform", Reason::needsInput, "Explains a blocked place; needs the place it stands in for."},
    {"scheduleEventType", Reason::needsInput, "Edits one event type; needs the type from the schedule screen."},
    {"emailConnectMessage", Reason::needsInput, "Shows one e-mail; needs the message from the mailbox list."},
    {"studioDesignEditor", Reason::needsInput, "Edits one design; needs the design id."},
    {"studioDesignFile", Reason::needsInput, "Opens a design stored as a library document; needs the document."},
    {"scanEdit", Reason::needsInput, "Edits captured pages; needs the pages from the scanner."},
    {"documentPreview", Reason::needsInput, "Previews a file handed over by its caller."},
    {"smartAnalysis", Reason::needsInput, "Analyses one document; needs the document id."},
    {"officeViewer", Reason::needsInput, "Shows an office file; needs the file."},
    {"imageViewer", Reason::needsInput, "Shows images; needs their addresses."},
    {"docTextEditor", Reason::needsInput, "Edits the text of a document; needs the document."},
    {"viewerPageOrganizer", Reason::needsInput, "Reorders the pages of the open document; needs that document."},
    {"pdfViewer", Reason::needsInput, "Shows a PDF; needs its path or address."},
    {"businessCardReceived", Reason::needsInput, "Shows a received card; needs the card id."},
    {"pdfPlaceOnPage", Reason::needsInput, "Places content on a PDF page; needs the PDF and the content."},
    {"pdfFormBuilder", Reason::needsInput, "Adds fields to a PDF; needs the PDF."},
    {"cvImport", Reason::needsInput, "Imports a CV from a file the caller picked."},
    {"digitalIdFile", Reason::needsInput, "Imports a digital ID; needs the certificate file."},
    {"driveBrowser", Reason::needsInput, "Browses a drive folder opened from another screen."},
    {"inboxChat", Reason::needsInput, "One chat thread; needs the conversation."},
    {"presentationEditor", Reason::needsInput, "Edits one presentation; needs the deck."},
    {"pdfAnnotate", Reason::needsInput, "Annotates a PDF; needs the PDF."},
    {"ocrConfidenceReview", Reason::needsInput, "Reviews uncertain OCR words; needs the recognised pages."},
    {"approvalWorkflow", Reason::needsInput, "One approval run; needs the workflow id."},
    {"reelwickStudio", Reason::needsInput, "The media editor; needs the media chosen in Reelwick."},
    {"studioPrintOrders", Reason::sharedLink, "Print order status, reached from the order confirmation link."},
    {"studioContentCalendar", Reason::sharedLink, "Content calendar, reached from the studio's sharing link."},
    {"packSubmissionUpload", Reason::sharedLink, "Upload page of a document pack; needs the submission token."},
    {"businessCardPublic", Reason::sharedLink, "Public page of a business card link."},
    {"cvPublic", Reason::sharedLink, "Public page of a shared CV."},
    {"linkeryPublic", Reason::sharedLink, "Public Linkery page of a user name."},
    {"publicSignatureSign", Reason::sharedLink, "Signing page of a signature request link."},
    {"publicSignatureVerify", Reason::sharedLink, "Verification page of a signature request link."},
    {"publicOrganizationInvite", Reason::sharedLink, "Organisation invitation link."},
    {"publicShare", Reason::sharedLink, "Shared document link."},
    {"documentPublicViewer", Reason::sharedLink, "Public document viewer link."},
    {"jobDetail", Reason::sharedLink, "One job opening, reached from the careers page or its link."},
    {"presentationPublicViewer", Reason::sharedLink, "Public presentation link."},
    {"reelwickShare", Reason::sharedLink, "Shared video link."},
    {"transferImport", Reason::sharedLink, "Transfer import link; carries the transfer slug."},
    {"assistant", Reason::self, "The document agent itself; it cannot be sent to itself."},
    {"ovessaLink", Reason::self, "Link form of the document agent."},
};

constexpr std::string_view kGoMode[] = {
    "login",         "phoneLogin",      "register",        "dashboard",       "files",
    "tools",         "universalViewer", "readerHome",      "readerRecents",   "readerStarred",
    "readerRecentFolders", "readerTools", "readerTemplates", "readerWorkspace", "readerEvent",
    "readerNotes",
};

struct FlagRow {
    std::string_view id;
    Flag flag;
};

constexpr FlagRow kFlags[] = {
    {"faxSend", Flag::cloudFax},
    {"vault", Flag::vault},
    {"zkSetup", Flag::vault},
    {"zkRecovery", Flag::vault},
    {"vocawisp", Flag::vocawisp},
    {"quotes", Flag::quotes},
    {"quoteNew", Flag::quotes},
    {"quoteDetail", Flag::quotes},
    {"scheduling", Flag::scheduling},
    {"appointmentNew", Flag::scheduling},
    {"reviewRequests", Flag::reviewRequests},
    {"reviewRequestSettings", Flag::reviewRequests},
    {"threeDScanner", Flag::threeDModels},
    {"myDrive", Flag::driveCloud},
};

constexpr std::string_view kAiAndCloud[] = {
    "agents",     "agentMarketplace", "vocawisp",  "ledgerineAiController", "ledgerineAssistant",
    "legalAgent", "stellaro",         "workflowBusinessContext", "corpusChat",
};

constexpr std::string_view kAiOnly[] = {
    "studio",         "studioFlyerLab", "studioOnePager", "studioLogoGallery", "studioReferenceDesign",
    "cellarine",      "aiAssistant",    "aiGenerator",    "documentExplainer", "replyGenerator",
    "formFiller",     "translator",     "coverLetterNew", "coverLetterEdit",   "atsOptimizer",
    "translatePdf",   "agentMemory",
};

constexpr std::string_view kCloudOnly[] = {
    "quotes",          "quoteNew",           "quoteDetail",        "scheduling",
    "appointmentNew",  "reviewRequests",     "reviewRequestSettings", "schedule",
    "emailConnect",    "emailConnectCompose", "emailConnectImport", "emailConnectTemplates",
    "studioStockPhotos", "studioStockIcons", "ledgerine",          "ledgerineDesk",
    "ledgerineArAp",   "ledgerinePaymentCollection", "ledgerineEnterpriseAdmin", "ledgerineDashboard",
    "ledgerineInvoices", "ledgerineReconciliation", "ledgerineSavings", "ledgerineLedger",
    "ledgerinePeriodClose", "ledgerineReports", "ledgerineTaxCompliance", "ledgerineIntegrations",
    "ledgerineSpreadsheet", "ledgerineSettings", "ledgerineInvoiceReview", "ledgerineInvoiceDetail",
    "linkery",         "linkeryEdit",        "affiliate",          "vault",
    "zkSetup",         "zkRecovery",         "signatureRequests",  "bulkSignatureSend",
    "sequentialSigning", "myDrive",          "organization",       "documentAccessAudit",
    "sharedWithMe",    "inbox",              "universalInbox",     "conversations",
    "bulkExport",      "dropScan",           "faxSend",            "workspaces",
    "workspaceDetail", "documentPacks",      "workflows",          "workflowBuilder",
    "workflowDrafts",  "workflowMarketplace", "workflowMetrics",   "transfers",
    "transferDetail",  "carrowel",           "requestFiles",
};

struct ParamRow {
    std::string_view id;
    Kind kind;
    std::string_view name;
    std::string_view listId;  // empty for none
};

constexpr ParamRow kParams[] = {
    {"quoteDetail", Kind::quote, "id", "quotes"},
    {"document", Kind::document, "id", ""},
    {"cellarine", Kind::document, "id", ""},
    {"conversionWorkflow", Kind::conversion, "conversionId", "conversionTools"},
    {"cvEdit", Kind::cv, "id", "cvBuilder"},
    {"coverLetterEdit", Kind::coverLetter, "id", "coverLetterNew"},
    {"ledgerineInvoiceDetail", Kind::ledgerineInvoice, "id", "ledgerineInvoices"},
    {"receiptEdit", Kind::receipt, "id", "receiptCreator"},
    {"contractEdit", Kind::contract, "id", "contractCreator"},
    {"basePath", Kind::base, "baseId", "bases"},
    {"workspaceDetail", Kind::workspace, "id", "workspaces"},
    {"whiteboardBoard", Kind::whiteboard, "boardId", "whiteboards"},
    {"daublyCanvas", Kind::daubly, "canvasId", "daubly"},
    {"workflowMetrics", Kind::workflow, "id", "workflows"},
    {"versionHistory", Kind::document, "id", ""},
    {"transferDetail", Kind::transfer, "transferId", "transfers"},
};

struct PlaceRow {
    std::string_view id;
    ReaderPlace place;
};

constexpr PlaceRow kPlaces[] = {
    {"readerHome", ReaderPlace::home},
    {"readerRecents", ReaderPlace::recents},
    {"readerStarred", ReaderPlace::starred},
    {"readerRecentFolders", ReaderPlace::recentFolders},
    {"readerTools", ReaderPlace::tools},
    {"readerTemplates", ReaderPlace::templates},
    {"readerWorkspace", ReaderPlace::workspace},
    {"readerEvent", ReaderPlace::event},
    {"readerNotes", ReaderPlace::notes},
};

AppDestination& rowNamed(std::vector<AppDestination>& rows, std::string_view id) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const AppDestination& row) { return row.id == id; });
    if (found == rows.end()) {
        throw std::logic_error("destination table: no row " + std::string(id));
    }
    return *found;
}

void addPolicies(std::vector<AppDestination>& rows, std::initializer_list<DestinationPolicy> policies,
                 std::span<const std::string_view> ids) {
    for (std::string_view id : ids) {
        rowNamed(rows, id).policies = PolicySet(policies);
    }
}

std::vector<AppDestination> buildTable() {
    std::vector<AppDestination> rows = detail::mainColumns();
    for (const NoteRow& entry : kNotNavigable) {
        AppDestination& row = rowNamed(rows, entry.id);
        row.notNavigable = entry.reason;
        row.note = std::string(entry.note);
    }
    rowNamed(rows, "daubly").largeScreenOnly = true;
    rowNamed(rows, "daublyCanvas").largeScreenOnly = true;
    rowNamed(rows, "myDrive").beta = true;
    for (std::string_view id : kGoMode) {
        rowNamed(rows, id).mode = DestinationMode::go;
    }
    for (const FlagRow& entry : kFlags) {
        rowNamed(rows, entry.id).flag = entry.flag;
    }
    // The finance rows share the ledgerine flag: the hub and every row from the desk to the invoice.
    for (AppDestination& row : rows) {
        if (row.id.starts_with("ledgerine")) {
            row.flag = Flag::ledgerine;
        }
    }
    addPolicies(rows, {DestinationPolicy::ai, DestinationPolicy::cloud}, kAiAndCloud);
    addPolicies(rows, {DestinationPolicy::ai}, kAiOnly);
    addPolicies(rows, {DestinationPolicy::cloud}, kCloudOnly);
    for (const ParamRow& entry : kParams) {
        DestinationParam param{entry.kind, std::string(entry.name), std::nullopt};
        if (!entry.listId.empty()) {
            param.listId = std::string(entry.listId);
        }
        rowNamed(rows, entry.id).param = std::move(param);
    }
    for (const PlaceRow& entry : kPlaces) {
        rowNamed(rows, entry.id).place = entry.place;
    }
    return rows;
}

std::vector<std::string_view> splitSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            segments.push_back(path.substr(start));
            return segments;
        }
        segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

}  // namespace

std::span<const AppDestination> appDestinations() {
    // Process-wide constant, built on first use.
    static const std::vector<AppDestination> table = buildTable();
    return table;
}

const AppDestination* destinationById(std::string_view id) {
    for (const AppDestination& row : appDestinations()) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

const AppDestination* destinationByPath(std::string_view path) {
    for (const AppDestination& row : appDestinations()) {
        if (row.navigable() && row.path == path) {
            return &row;
        }
    }
    return nullptr;
}

const AppDestination* destinationForLocation(std::string_view location) {
    const std::string path = locationPath(location);
    if (const AppDestination* exact = destinationByPath(path)) {
        return exact;
    }
    const std::vector<std::string_view> segments = splitSegments(path);
    for (const AppDestination& row : appDestinations()) {
        if (!row.navigable() || row.path.find(':') == std::string::npos) {
            continue;
        }
        const std::vector<std::string_view> pattern = splitSegments(row.path);
        if (pattern.size() != segments.size()) {
            continue;
        }
        bool matches = true;
        for (std::size_t i = 0; i < pattern.size() && matches; ++i) {
            matches = pattern[i].starts_with(':') || pattern[i] == segments[i];
        }
        if (matches) {
            return &row;
        }
    }
    return nullptr;
}

const std::vector<const AppDestination*>& navigableDestinations() {
    static const std::vector<const AppDestination*> rows = [] {
        std::vector<const AppDestination*> result;
        for (const AppDestination& row : appDestinations()) {
            if (row.navigable()) {
                result.push_back(&row);
            }
        }
        return result;
    }();
    return rows;
}

}  // namespace quorvel::navigation
