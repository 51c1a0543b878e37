#include "core/navigation/destination_rows.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace quorvel::navigation::detail {
namespace {

using A = DestinationAccess;
using P = DestinationPlatform;

constexpr PlatformSet kNone{};
constexpr PlatformSet kAll = kAllPlatforms;
constexpr PlatformSet kDesktop{P::desktop};
constexpr PlatformSet kMobile{P::mobile};
constexpr PlatformSet kWeb{P::web};
constexpr PlatformSet kDesktopWeb{P::desktop, P::web};
constexpr PlatformSet kMobileWeb{P::mobile, P::web};
constexpr PlatformSet kDesktopMobile{P::desktop, P::mobile};

// Glyphs of the icon font used by the rows.
namespace icon {
constexpr char32_t blank = 0;
constexpr char32_t accessTime = 0xe192;
constexpr char32_t accountBalance = 0xe84f;
constexpr char32_t accountBalanceWallet = 0xe850;
constexpr char32_t accountCircle = 0xe853;
constexpr char32_t addCircle = 0xe147;
constexpr char32_t alarm = 0xe855;
constexpr char32_t archive = 0xe149;
constexpr char32_t assessment = 0xe85c;
constexpr char32_t assignment = 0xe85d;
constexpr char32_t assignmentInd = 0xe85e;
constexpr char32_t assignmentTurnedIn = 0xe862;
constexpr char32_t assistant = 0xe39f;
constexpr char32_t autorenew = 0xe863;
constexpr char32_t book = 0xe865;
constexpr char32_t borderColor = 0xe22b;
constexpr char32_t brandingWatermark = 0xe06b;
constexpr char32_t brush = 0xe3ae;
constexpr char32_t bugReport = 0xe868;
constexpr char32_t build = 0xe869;
constexpr char32_t burstMode = 0xe43c;
constexpr char32_t business = 0xe0af;
constexpr char32_t businessCenter = 0xeb3f;
constexpr char32_t cameraAlt = 0xe3b0;
constexpr char32_t cardGiftcard = 0xe8f6;
constexpr char32_t centerFocusWeak = 0xe3b5;
constexpr char32_t chat = 0xe0b7;
constexpr char32_t chatBubble = 0xe0ca;
constexpr char32_t chromeReaderMode = 0xe86d;
constexpr char32_t cloud = 0xe2bd;
constexpr char32_t cloudUpload = 0xe2c3;
constexpr char32_t collections = 0xe3b6;
constexpr char32_t collectionsBookmark = 0xe431;
constexpr char32_t colorLens = 0xe3b7;
constexpr char32_t compare = 0xe3b9;
constexpr char32_t compareArrows = 0xe915;
constexpr char32_t contactMail = 0xe0d0;
constexpr char32_t contactPhone = 0xe0cf;
constexpr char32_t contentCopy = 0xe14d;
constexpr char32_t create = 0xe150;
constexpr char32_t crop = 0xe3be;
constexpr char32_t cropFree = 0xe3c2;
constexpr char32_t cropLandscape = 0xe3c3;
constexpr char32_t dashboard = 0xe871;
constexpr char32_t dataUsage = 0xe1af;
constexpr char32_t dateRange = 0xe916;
constexpr char32_t deleteIcon = 0xe872;
constexpr char32_t description = 0xe873;
constexpr char32_t deviceHub = 0xe335;
constexpr char32_t devices = 0xe1b1;
constexpr char32_t dns = 0xe875;
constexpr char32_t doneAll = 0xe877;
constexpr char32_t drafts = 0xe151;
constexpr char32_t edit = 0xe3c9;
constexpr char32_t email = 0xe0be;
constexpr char32_t enhancedEncryption = 0xe63f;
constexpr char32_t event = 0xe878;
constexpr char32_t eventAvailable = 0xe614;
constexpr char32_t eventNote = 0xe616;
constexpr char32_t explore = 0xe87a;
constexpr char32_t extension = 0xe87b;
constexpr char32_t fileDownload = 0xe2c4;
constexpr char32_t findInPage = 0xe880;
constexpr char32_t fingerprint = 0xe90d;
constexpr char32_t folder = 0xe2c7;
constexpr char32_t folderOpen = 0xe2c8;
constexpr char32_t folderShared = 0xe2c9;
constexpr char32_t folderSpecial = 0xe617;
constexpr char32_t formatListNumbered = 0xe242;
constexpr char32_t forum = 0xe0bf;
constexpr char32_t gavel = 0xe90e;
constexpr char32_t gesture = 0xe155;
constexpr char32_t getApp = 0xe884;
constexpr char32_t gradient = 0xe3e9;
constexpr char32_t gridOn = 0xe3ec;
constexpr char32_t group = 0xe7ef;
constexpr char32_t groupWork = 0xe886;
constexpr char32_t gTranslate = 0xe927;
constexpr char32_t help = 0xe887;
constexpr char32_t history = 0xe889;
constexpr char32_t home = 0xe88a;
constexpr char32_t https = 0xe88d;
constexpr char32_t image = 0xe3f4;
constexpr char32_t importContacts = 0xe0e0;
constexpr char32_t inbox = 0xe156;
constexpr char32_t info = 0xe88e;
constexpr char32_t infoOutline = 0xe88f;
constexpr char32_t insertChart = 0xe24b;
constexpr char32_t insertDriveFile = 0xe24d;
constexpr char32_t insertInvitation = 0xe24f;
constexpr char32_t insertLink = 0xe250;
constexpr char32_t keyboardVoice = 0xe31d;
constexpr char32_t layers = 0xe53b;
constexpr char32_t layersClear = 0xe53c;
constexpr char32_t libraryBooks = 0xe02f;
constexpr char32_t lightbulbOutline = 0xe90f;
constexpr char32_t link = 0xe157;
constexpr char32_t list = 0xe896;
constexpr char32_t localOffer = 0xe54e;
constexpr char32_t localPrintshop = 0xe555;
constexpr char32_t lock = 0xe897;
constexpr char32_t mail = 0xe158;
constexpr char32_t markunreadMailbox = 0xe89b;
constexpr char32_t memory = 0xe322;
constexpr char32_t modeEdit = 0xe254;
constexpr char32_t moneyOff = 0xe25c;
constexpr char32_t movieCreation = 0xe404;
constexpr char32_t moveToInbox = 0xe168;
constexpr char32_t nearMe = 0xe569;
constexpr char32_t note = 0xe06f;
constexpr char32_t noteAdd = 0xe89c;
constexpr char32_t notifications = 0xe7f4;
constexpr char32_t openWith = 0xe89f;
constexpr char32_t pages = 0xe7f9;
constexpr char32_t palette = 0xe40a;
constexpr char32_t payment = 0xe8a1;
constexpr char32_t peopleOutline = 0xe7fc;
constexpr char32_t person = 0xe7fd;
constexpr char32_t personAdd = 0xe7fe;
constexpr char32_t phoneAndroid = 0xe324;
constexpr char32_t photo = 0xe410;
constexpr char32_t photoLibrary = 0xe413;
constexpr char32_t photoSizeSelectLarge = 0xe433;
constexpr char32_t pictureAsPdf = 0xe415;
constexpr char32_t portrait = 0xe416;
constexpr char32_t print = 0xe8ad;
constexpr char32_t questionAnswer = 0xe8af;
constexpr char32_t rateReview = 0xe560;
constexpr char32_t receipt = 0xe8b0;
constexpr char32_t recordVoiceOver = 0xe91f;
constexpr char32_t removeRedEye = 0xe417;
constexpr char32_t reply = 0xe15e;
constexpr char32_t scanner = 0xe329;
constexpr char32_t screenShare = 0xe0e2;
constexpr char32_t search = 0xe8b6;
constexpr char32_t security = 0xe32a;
constexpr char32_t send = 0xe163;
constexpr char32_t settings = 0xe8b8;
constexpr char32_t settingsBackupRestore = 0xe8ba;
constexpr char32_t showChart = 0xe6e1;
constexpr char32_t slideshow = 0xe41b;
constexpr char32_t spellcheck = 0xe8ce;
constexpr char32_t star = 0xe838;
constexpr char32_t storage = 0xe1db;
constexpr char32_t store = 0xe8d1;
constexpr char32_t straighten = 0xe41c;
constexpr char32_t style = 0xe41d;
constexpr char32_t subject = 0xe8d2;
constexpr char32_t supervisorAccount = 0xe8d3;
constexpr char32_t swapHoriz = 0xe8d4;
constexpr char32_t swapVert = 0xe8d5;
constexpr char32_t tapAndPlay = 0xe62b;
constexpr char32_t textFields = 0xe262;
constexpr char32_t threeDRotation = 0xe84d;
constexpr char32_t trackChanges = 0xe8e1;
constexpr char32_t translate = 0xe8e2;
constexpr char32_t trendingUp = 0xe8e5;
constexpr char32_t tune = 0xe429;
constexpr char32_t verifiedUser = 0xe8e8;
constexpr char32_t videocam = 0xe04b;
constexpr char32_t viewAgenda = 0xe8e9;
constexpr char32_t viewCarousel = 0xe8eb;
constexpr char32_t viewColumn = 0xe8ec;
constexpr char32_t viewComfy = 0xe42a;
constexpr char32_t viewCompact = 0xe42b;
constexpr char32_t viewModule = 0xe8f0;
constexpr char32_t viewQuilt = 0xe8f1;
constexpr char32_t visibilityOff = 0xe8f5;
constexpr char32_t vpnKey = 0xe0da;
constexpr char32_t wallpaper = 0xe1bc;
constexpr char32_t whatshot = 0xe80e;
constexpr char32_t widgets = 0xe1bd;
constexpr char32_t wifi = 0xe63e;
constexpr char32_t work = 0xe8f9;
}  // namespace icon

class RowWriter {
public:
    explicit RowWriter(std::vector<AppDestination>& rows) : rows_(rows) {}

    void operator()(std::string_view id, std::string_view path, std::string_view title, A access,
                    PlatformSet platforms, char32_t glyph, std::initializer_list<std::string_view> keywords) {
        AppDestination row;
        row.id = id;
        row.path = path;
        row.title = title;
        row.access = access;
        row.platforms = platforms;
        row.icon = IconGlyph{glyph};
        row.keywords.assign(keywords.begin(), keywords.end());
        rows_.push_back(std::move(row));
    }

private:
    std::vector<AppDestination>& rows_;
};

}  // namespace

std::vector<AppDestination> mainColumns() {
    std::vector<AppDestination> rows;
    rows.reserve(250);
    RowWriter row(rows);
    // clang-format off
    row("splash", "/splash", "", A::publicAccess, kNone, icon::blank, {});
    row("notOnThisPlatform", "/not-on-this-device", "", A::publicAccess, kNone, icon::blank, {});
    row("landing", "/", "", A::publicAccess, kNone, icon::blank, {});
    row("login", "/login", "Sign In", A::signedOut, kAll, icon::accountCircle,
        {"log in", "login", "sign in", "signin", "log into my account"});
    row("phoneLogin", "/phone-login", "Sign in with phone", A::signedOut, kMobileWeb, icon::phoneAndroid,
        {"phone sign in", "sms login", "log in with phone number"});
    row("register", "/register", "Create Account", A::signedOut, kAll, icon::personAdd,
        {"sign up", "signup", "new account", "register", "create profile"});
    row("quotes", "/quotes", "Quotes", A::account, kAll, icon::localOffer,
        {"estimates", "my quotes", "quotations", "price quotes"});
    row("quoteNew", "/quotes/new", "New quote", A::account, kAll, icon::noteAdd,
        {"create quote", "new estimate", "write a quotation"});
    row("quoteDetail", "/quotes/:id", "Quote details", A::account, kAll, icon::assignment,
        {"quote", "estimate details"});
    row("scheduling", "/scheduling", "Appointments", A::account, kAll, icon::event,
        {"appointment agenda", "customer appointments", "bookings agenda"});
    row("appointmentNew", "/scheduling/new", "New appointment", A::account, kAll, icon::insertInvitation,
        {"book appointment", "add appointment", "schedule a meeting", "new booking"});
    row("reviewRequests", "/tools/review-requests", "Review requests", A::tool, kAll, icon::rateReview,
        {"ask for reviews", "customer reviews", "review invitations"});
    row("reviewRequestSettings", "/tools/review-requests/settings", "Review request settings", A::tool, kAll,
        icon::settings, {"review settings", "review request options"});
    row("home", "/home", "", A::publicAccess, kNone, icon::blank, {});
    row("dashboard", "/dashboard", "Home", A::account, kMobileWeb, icon::dashboard,
        {"dashboard", "overview", "main page"});
    row("workspaceHome", "/workspace", "", A::publicAccess, kNone, icon::blank, {});
    row("documentTemplates", "/workspace/templates", "Document templates", A::account, kDesktopWeb, icon::description,
        {"templates for documents", "letter templates", "document template library"});
    row("workspaceDocuments", "/workspace/documents", "Workspace library", A::account, kDesktopWeb,
        icon::libraryBooks, {"workspace files", "shared library", "team documents"});
    row("files", "/files", "Files", A::account, kMobileWeb, icon::folder,
        {"file list", "file storage", "browse files"});
    row("tools", "/tools", "Tools", A::tool, kMobileWeb, icon::build,
        {"tool list", "toolbox", "every tool"});
    row("onboardingSlides", "/onboarding", "", A::publicAccess, kNone, icon::blank, {});
    row("scan", "/tools/scan", "Scan Document", A::tool, kDesktopMobile, icon::scanner,
        {"scanner", "scan paper", "scan a page", "document scanner", "camera scan", "scan receipt"});
    row("bookScanner", "/tools/book-scanner", "Book Scanner", A::tool, kMobile, icon::book,
        {"scan a book", "book pages", "scan book pages"});
    row("documentCamera", "/tools/document-camera", "Document Camera", A::tool, kMobile, icon::cameraAlt,
        {"camera", "take photo of document", "doc cam"});
    row("threeDScanner", "/tools/3d-scanner", "3D Scanner", A::tool, kMobile, icon::threeDRotation,
        {"3d scan", "scan object", "3d model"});
    row("measureAr", "/tools/measure", "Measure", A::tool, kMobile, icon::straighten,
        {"measure distance", "tape measure", "ar ruler", "measure room"});
    row("measurePhoto", "/tools/measure/photo", "Photo measure", A::tool, kDesktopMobile, icon::photoSizeSelectLarge,
        {"measure from photo", "measure picture", "photo dimensions"});
    row("schedule", "/tools/schedule", "Quorvel Schedule", A::member, kAll, icon::dateRange,
        {"booking page", "calendar booking", "meeting scheduler", "let people book time"});
    row("scheduleEventType", "/tools/schedule/event-type", "Event type", A::publicAccess, kNone, icon::eventNote, {});
    row("emailConnect", "/tools/email-connect", "Roroz Izovozi", A::member, kAll, icon::email,
        {"email connect", "connect email", "mailbox", "email account"});
    row("emailConnectCompose", "/tools/email-connect/compose", "Send from your email", A::member, kAll, icon::create,
        {"compose email", "write email", "send email"});
    row("emailConnectImport", "/tools/email-connect/import", "Import from email", A::member, kAll,
        icon::moveToInbox, {"import email attachments", "email import", "save attachments"});
    row("emailConnectMessage", "/tools/email-connect/message", "Email", A::publicAccess, kNone, icon::mail, {});
    row("emailConnectTemplates", "/tools/email-connect/templates", "Email templates", A::member, kAll, icon::drafts,
        {"email template", "mail templates"});
    row("studio", "/tools/studio", "Quorvel Studio", A::tool, kAll, icon::palette,
        {"design studio", "studio", "graphic design", "create design"});
    row("studioDesign", "/tools/studio/design", "Design templates", A::tool, kAll, icon::style,
        {"designs", "design template", "poster templates"});
    row("studioDesignEditor", "/tools/studio/design/:designId", "", A::publicAccess, kNone, icon::blank, {});
    row("studioDesignFile", "/tools/studio/design/file/:documentId", "", A::publicAccess, kNone, icon::blank, {});
    row("studioPrintOrders", "/tools/studio/print-orders", "", A::publicAccess, kNone, icon::blank, {});
    row("studioContentCalendar", "/tools/studio/content-calendar", "", A::publicAccess, kNone, icon::blank, {});
    row("studioContentCalendarReturn", "/studio/content-calendar", "", A::publicAccess, kNone, icon::blank, {});
    row("studioFlyerLab", "/tools/studio/flyer-lab", "Flyer Lab", A::tool, kAll, icon::layers,
        {"flyer", "make a flyer", "flyer maker"});
    row("studioOnePager", "/tools/studio/one-pager", "One-Pager", A::tool, kAll, icon::pages,
        {"one page overview", "onepager", "single page summary"});
    row("studioLogoGallery", "/tools/studio/logo-gallery", "Logo gallery", A::tool, kAll, icon::colorLens,
        {"logo", "logo maker", "logos"});
    row("studioFlyerGallery", "/tools/studio/flyer-gallery", "Flyers", A::tool, kAll, icon::viewQuilt,
        {"flyer templates", "flyer gallery", "leaflets"});
    row("studioBackgroundRemove", "/tools/studio/background-remove", "Studio background remover", A::tool,
        kDesktopWeb, icon::wallpaper, {"studio cutout", "remove photo background in studio"});
    row("studioBrandedQr", "/tools/studio/branded-qr", "Branded QR Code", A::tool, kAll, icon::cropFree,
        {"qr code with logo", "branded qr", "custom qr code"});
    row("studioWatermark", "/tools/studio/watermark", "Watermark", A::tool, kAll, icon::brandingWatermark,
        {"add watermark", "watermark pdf", "stamp"});
    row("studioReferenceDesign", "/tools/studio/reference-design", "Design from Reference", A::tool, kAll,
        icon::gradient, {"design from image", "copy a design", "reference design"});
    row("studioStockPhotos", "/tools/studio/stock-photos", "Stock photos", A::tool, kAll, icon::photoLibrary,
        {"stock images", "free photos", "pictures"});
    row("studioStockIcons", "/tools/studio/stock-icons", "Stock icons", A::tool, kAll, icon::widgets,
        {"icons", "icon library", "clip art"});
    row("agents", "/tools/agents", "AI Workforce", A::tool, kAll, icon::group,
        {"ai agents", "agents", "workforce", "automations", "digital employees"});
    row("agentMarketplace", "/tools/agents/marketplace", "Agent Marketplace", A::tool, kAll, icon::store,
        {"agent store", "browse agents", "install agent"});
    row("packSubmissionUpload", "/submit/:token", "", A::publicAccess, kNone, icon::blank, {});
    row("verify", "/tools/verify", "Quorvel Verify", A::tool, kAll, icon::verifiedUser,
        {"verify document", "check signature", "authenticity check"});
    row("scanEdit", "/tools/scan-edit", "Scan editor", A::publicAccess, kNone, icon::crop, {});
    row("documentPreview", "/tools/document-preview", "Document preview", A::publicAccess, kNone,
        icon::removeRedEye, {});
    row("documents", "/documents", "My Documents", A::account, kMobileWeb, icon::description,
        {"document list", "document library", "my docs"});
    row("trash", "/trash", "Trash", A::account, kMobileWeb, icon::deleteIcon,
        {"deleted files", "recycle bin", "bin", "deleted documents"});
    row("search", "/search", "Search documents", A::account, kMobileWeb, icon::search,
        {"find document", "search files", "look up a document"});
    row("document", "/document/:id", "Document details", A::account, kMobileWeb, icon::insertDriveFile,
        {"document info", "file details"});
    row("cellarine", "/cellarine/:id", "Cellarine", A::member, kMobileWeb, icon::forum,
        {"document room", "cellarine room", "discuss document"});
    row("aiAssistant", "/tools/ai-assistant", "AI hub", A::tool, kAll, icon::assistant,
        {"ai assistant", "ask ai", "chat with ai", "ai tools", "ai chat"});
    row("aiGenerator", "/tools/ai-generator", "AI Generator", A::member, kAll, icon::lightbulbOutline,
        {"generate text", "ai writer", "write with ai"});
    row("documentExplainer", "/tools/ai-document-explainer", "Document Explainer", A::tool, kAll, icon::findInPage,
        {"explain document", "summarize document", "what does this document mean", "simplify legal text"});
    row("replyGenerator", "/tools/ai-reply-generator", "Reply Generator", A::tool, kAll, icon::reply,
        {"write reply", "answer email", "draft response", "respond to message"});
    row("formFiller", "/tools/form-filler", "AI Form Filler", A::tool, kAll, icon::assignmentTurnedIn,
        {"fill form with ai", "auto fill form", "form autofill", "fill out form"});
    row("translator", "/tools/translator", "Translator", A::tool, kAll, icon::translate,
        {"translate", "translation", "translate text", "translate email"});
    row("redline", "/tools/redline", "Compare & Redline", A::tool, kAll, icon::compareArrows,
        {"compare documents", "redline", "track changes", "diff", "document comparison"});
    row("smartAnalysis", "/tools/smart-analysis/:id", "Smart Analysis", A::publicAccess, kNone, icon::assessment, {});
    row("pdfTools", "/tools/pdf", "PDF Tools", A::tool, kAll, icon::pictureAsPdf,
        {"merge pdf", "split pdf", "compress pdf", "pdf toolkit"});
    row("privacyRedaction", "/tools/privacy", "Privacy & Redaction", A::tool, kDesktopWeb, icon::security,
        {"redact", "black out text", "remove personal data", "privacy", "hide sensitive data"});
    row("officeViewer", "/office-viewer", "Office viewer", A::publicAccess, kNone, icon::subject, {});
    row("imageViewer", "/image-viewer", "Image viewer", A::publicAccess, kNone, icon::image, {});
    row("docTextEditor", "/doc-text-editor", "Document text editor", A::publicAccess, kNone, icon::textFields, {});
    row("explorer", "/explorer", "File Explorer", A::publicAccess, kDesktop, icon::folderOpen,
        {"file manager", "browse folders", "explorer", "local files", "windows folders", "computer files"});
    row("folderAccess", "/explorer/access", "Folder access", A::publicAccess, kDesktop, icon::folderShared,
        {"folder permissions", "allowed folders", "grant folder access"});
    row("viewerPageOrganizer", "/viewer/organize-pages", "Organize pages", A::publicAccess, kNone, icon::viewModule,
        {});
    row("recentDocuments", "/viewer/recents", "Recent documents", A::account, kMobileWeb, icon::history,
        {"recently viewed documents", "recently opened", "history"});
    row("universalViewer", "/viewer", "Reader", A::publicAccess, kDesktop, icon::chromeReaderMode,
        {"read documents", "document viewer", "open file", "viewer", "open document", "read pdf"});
    row("readerHome", "/viewer", "Home", A::publicAccess, kDesktop, icon::home,
        {"reader home", "start screen", "welcome view"});
    row("readerRecents", "/viewer", "Recent Files", A::publicAccess, kDesktop, icon::accessTime,
        {"last opened files", "recents", "recently used files", "recently opened files"});
    row("readerStarred", "/viewer", "Starred", A::publicAccess, kDesktop, icon::star,
        {"favorites", "favourites", "starred files", "pinned files"});
    row("readerRecentFolders", "/viewer", "Recent Folders", A::publicAccess, kDesktop, icon::folderSpecial,
        {"folder history", "last folders", "folders", "recently used folders"});
    row("readerTools", "/viewer", "Tools", A::publicAccess, kDesktop, icon::build,
        {"reader tools", "tool shortcuts"});
    row("readerTemplates", "/viewer", "Templates", A::publicAccess, kDesktop, icon::viewCompact,
        {"reader templates", "starter templates"});
    row("readerWorkspace", "/viewer", "Workspace", A::publicAccess, kDesktop, icon::work,
        {"workspace view", "project files"});
    row("readerEvent", "/viewer", "Events", A::publicAccess, kDesktop, icon::event,
        {"upcoming events", "calendar", "event list", "event planner"});
    row("readerNotes", "/viewer", "Notes", A::publicAccess, kDesktop, icon::note,
        {"note taking", "notebook", "jot down", "quick notes"});
    row("pdfViewer", "/pdf-viewer", "PDF viewer", A::publicAccess, kNone, icon::pictureAsPdf, {});
    row("pdfViewerUnderscore", "/pdf_viewer", "", A::publicAccess, kNone, icon::blank, {});
    row("imageEditor", "/tools/image-editor", "Image editor", A::tool, kDesktopWeb, icon::tune,
        {"edit image", "photo editor", "crop image", "resize image", "rotate image"});
    row("removeBackground", "/tools/remove-background", "Remove Background", A::tool, kDesktopWeb, icon::layersClear,
        {"background remover", "cut out", "transparent background", "remove bg", "background eraser"});
    row("idPhotoMaker", "/tools/id-photo-maker", "ID Photo Maker", A::tool, kDesktopMobile, icon::portrait,
        {"passport photo", "id photo", "visa photo", "biometric photo"});
    row("businessCardScanner", "/tools/business-card-scanner", "Business Card Scanner", A::tool, kMobile,
        icon::contactPhone, {"scan business card", "card scanner", "save contact from card"});
    row("businessCardHub", "/tools/business-card", "Business Card Hub", A::tool, kAll, icon::contactMail,
        {"business cards", "my business card", "digital business card"});
    row("businessCardEditor", "/tools/business-card/editor", "Card Designer", A::tool, kAll, icon::modeEdit,
        {"design business card", "card editor", "make business card"});
    row("businessCardPublic", "/c/:cardId", "", A::publicAccess, kNone, icon::blank, {});
    row("businessCardReceived", "/tools/business-card/received/:id", "", A::publicAccess, kNone, icon::blank, {});
    row("pdfFormFiller", "/tools/pdf-form-filler", "PDF Form Filler", A::tool, kAll, icon::assignment,
        {"fill pdf form", "fill in pdf", "pdf form", "complete pdf form"});
    row("pdfPlaceOnPage", "/tools/pdf-place", "Place on page", A::publicAccess, kNone, icon::openWith, {});
    row("pdfFormBuilder", "/tools/pdf-form-builder", "PDF form builder", A::publicAccess, kNone, icon::viewAgenda, {});
    row("conversionTools", "/tools/conversion", "Converter", A::tool, kDesktopWeb, icon::swapHoriz,
        {"convert file", "file converter", "pdf to word", "word to pdf", "file conversion", "export to pdf", "change file format"});
    row("conversionWorkflow", "/tools/conversion/:conversionId", "Conversion", A::tool, kDesktopWeb, icon::autorenew,
        {"conversion job", "conversion progress"});
    row("zipArchive", "/tools/zip", "ZIP & Unzip", A::tool, kAll, icon::archive,
        {"zip", "unzip", "compress files", "extract archive", "open zip file"});
    row("cvBuilder", "/tools/cv-builder", "CV Builder", A::tool, kAll, icon::assignmentInd,
        {"resume", "cv", "resume builder", "curriculum vitae", "job application", "write resume"});
    row("cvNew", "/tools/cv/new", "New CV", A::tool, kAll, icon::noteAdd,
        {"new resume", "create cv", "start resume"});
    row("cvImport", "/tools/cv/import", "", A::publicAccess, kNone, icon::blank, {});
    row("cvEdit", "/tools/cv/:id", "Edit CV", A::tool, kAll, icon::edit, {"edit resume", "update cv"});
    row("cvPublic", "/cv-public/:slug", "", A::publicAccess, kNone, icon::blank, {});
    row("linkedinImport", "/tools/linkedin-import", "LinkedIn Import", A::tool, kAll, icon::importContacts,
        {"import from linkedin", "linkedin profile", "linkedin"});
    row("coverLetterNew", "/tools/cover-letter", "Cover Letter", A::tool, kAll, icon::drafts,
        {"covering letter", "application letter", "motivation letter", "write cover letter"});
    row("coverLetterEdit", "/tools/cover-letter/:id", "Edit cover letter", A::tool, kAll, icon::modeEdit,
        {"edit letter", "update cover letter"});
    row("atsOptimizer", "/tools/ats-optimizer", "ATS Optimizer", A::tool, kAll, icon::trendingUp,
        {"ats check", "optimize resume", "resume score"});
    row("vocawisp", "/tools/vocawisp", "Vocawisp", A::tool, kAll, icon::keyboardVoice,
        {"dictation", "voice notes", "speech to text", "transcribe", "voice typing"});
    row("ledgerine", "/tools/ledgerine", "Ledgerine", A::tool, kAll, icon::accountBalance,
        {"finance", "accounting", "bookkeeping", "finance workspace", "company finances"});
    row("ledgerineDesk", "/tools/ledgerine/desk", "Darizez Arid", A::tool, kAll, icon::accountBalanceWallet,
        {"finance desk", "accounting desk"});
    row("ledgerineArAp", "/tools/ledgerine/ar-ap", "AR/AP Center", A::tool, kAll, icon::swapVert,
        {"receivables", "payables", "accounts receivable", "accounts payable"});
    row("ledgerinePaymentCollection", "/tools/ledgerine/payment-collection", "Payment Collection", A::tool, kAll,
        icon::payment, {"collect payments", "payment reminders", "overdue invoices"});
    row("ledgerineAiController", "/tools/ledgerine/ai-controller", "AI Finance Controller", A::tool, kAll,
        icon::assistant, {"ai accountant", "finance ai", "ai controller"});
    row("ledgerineEnterpriseAdmin", "/tools/ledgerine/enterprise-admin", "Enterprise Governance", A::tool, kAll,
        icon::supervisorAccount, {"finance governance", "enterprise admin", "approval rules"});
    row("ledgerineDashboard", "/tools/ledgerine/dashboard", "Finance dashboard", A::tool, kAll, icon::dashboard,
        {"finance overview", "cash flow", "financial dashboard"});
    row("ledgerineInvoices", "/tools/ledgerine/invoices", "Invoices", A::tool, kAll, icon::receipt,
        {"bills", "invoice list", "my invoices", "sales invoices", "unpaid invoices", "invoice overview"});
    row("ledgerineReconciliation", "/tools/ledgerine/reconciliation", "Bank Reconciliation", A::tool, kAll,
        icon::doneAll, {"reconcile bank", "bank matching", "bank statement"});
    row("ledgerineSavings", "/tools/ledgerine/savings", "Spending review", A::tool, kAll, icon::moneyOff,
        {"savings", "spending", "cut costs", "subscriptions review"});
    row("ledgerineLedger", "/tools/ledgerine/ledger", "Ledger", A::tool, kAll, icon::libraryBooks,
        {"general ledger", "journal entries", "bookings"});
    row("ledgerinePeriodClose", "/tools/ledgerine/period-close", "Period Close", A::tool, kAll, icon::eventAvailable,
        {"month end close", "close period", "year end"});
    row("ledgerineReports", "/tools/ledgerine/reports", "Financial reports", A::tool, kAll, icon::insertChart,
        {"profit and loss", "balance sheet", "finance reports"});
    row("ledgerineTaxCompliance", "/tools/ledgerine/tax-compliance", "Tax Compliance", A::tool, kAll, icon::gavel,
        {"tax", "vat", "tax return"});
    row("ledgerineIntegrations", "/tools/ledgerine/integrations", "Integrations", A::tool, kAll, icon::extension,
        {"connect bank", "finance integrations", "accounting connectors"});
    row("ledgerineSpreadsheet", "/tools/ledgerine/spreadsheet", "Spreadsheet", A::tool, kAll, icon::gridOn,
        {"sheet", "excel", "finance spreadsheet"});
    row("ledgerineAssistant", "/tools/ledgerine/assistant", "Ledgerine Finance Q&A", A::tool, kAll,
        icon::questionAnswer, {"finance questions", "ask about finances", "finance chat"});
    row("ledgerineSettings", "/tools/ledgerine/settings", "Ledgerine settings", A::tool, kAll, icon::settings,
        {"finance settings", "accounting settings"});
    row("ledgerineInvoiceReview", "/tools/ledgerine/invoice/review", "Invoice review", A::tool, kAll,
        icon::findInPage, {"review invoices", "check invoice", "incoming invoice review"});
    row("ledgerineInvoiceDetail", "/tools/ledgerine/invoice/:id", "Invoice", A::tool, kAll, icon::receipt,
        {"invoice details", "open invoice"});
    row("receiptCreator", "/tools/receipt-creator", "Billing Studio", A::tool, kAll, icon::receipt,
        {"billing", "receipts", "receipt maker", "invoice maker", "billing documents"});
    row("receiptNew", "/tools/receipt-creator/new", "Create Receipt", A::tool, kAll, icon::noteAdd,
        {"new receipt", "make receipt", "write receipt"});
    row("receiptEdit", "/tools/receipt/:id", "Edit receipt", A::tool, kAll, icon::edit,
        {"change receipt", "update receipt"});
    row("contracts", "/tools/contracts", "Contracts", A::tool, kAll, icon::gavel,
        {"contract templates", "agreements", "legal documents", "contract generator"});
    row("contractCreator", "/tools/contract-creator", "Employment Contracts", A::tool, kAll, icon::work,
        {"employment contract", "job contract", "work contract"});
    row("contractEdit", "/tools/contract/:id", "Edit employment contract", A::tool, kAll, icon::edit,
        {"edit contract", "update employment contract"});
    row("ndaCreator", "/tools/nda-creator", "NDA Builder", A::tool, kAll, icon::lock,
        {"nda", "non disclosure agreement", "confidentiality agreement"});
    row("legalAgent", "/tools/agents/legal", "Legal agent", A::tool, kAll, icon::gavel,
        {"lawyer", "legal help", "legal review", "legal assistant"});
    row("freelanceCreator", "/tools/freelance-creator", "Freelance Contract", A::tool, kAll, icon::businessCenter,
        {"freelance agreement", "contractor agreement", "service contract"});
    row("rentalCreator", "/tools/rental-creator", "Rental Agreement", A::tool, kAll, icon::vpnKey,
        {"lease", "rental contract", "tenancy agreement"});
    row("linkery", "/linkery", "Linkery", A::account, kAll, icon::link,
        {"link in bio", "bio link", "social links"});
    row("pdfEditor", "/tools/pdf-editor", "PDF Editor", A::tool, kAll, icon::edit,
        {"edit pdf", "change pdf text", "pdf edit", "modify pdf", "annotate pdf", "highlight pdf"});
    row("linkeryEdit", "/linkery/edit", "Edit Linkery", A::account, kAll, icon::insertLink,
        {"edit bio link", "edit link in bio"});
    row("linkeryPublic", "/linkery/:username", "", A::publicAccess, kNone, icon::blank, {});
    row("affiliate", "/affiliate", "Affiliate Program", A::account, kAll, icon::cardGiftcard,
        {"referral", "invite friends", "earn commission"});
    row("settings", "/settings", "Settings", A::account, kAll, icon::settings,
        {"preferences", "options", "configuration", "app settings", "change language", "dark mode"});
    row("settingsUsage", "/settings/usage", "Usage & Limits", A::account, kAll, icon::dataUsage,
        {"usage", "limits", "quota", "plan usage", "storage used"});
    row("settingsPrivacy", "/settings/privacy", "Privacy settings", A::publicAccess, kAll, icon::visibilityOff,
        {"privacy options", "data sharing", "telemetry settings"});
    row("notificationSettings", "/notification-settings", "Notification Settings", A::account, kAll,
        icon::notifications, {"notifications", "alerts", "push notifications", "email notifications"});
    row("profile", "/profile", "My Profile", A::account, kAll, icon::person,
        {"account", "user profile", "account details", "change name"});
    row("vault", "/tools/vault", "Secure Vault", A::member, kAll, icon::enhancedEncryption,
        {"vault", "safe", "encrypted documents", "private documents", "password protected files"});
    row("zkSetup", "/tools/vault/setup", "Zero-Knowledge Encryption", A::member, kAll, icon::vpnKey,
        {"encryption setup", "zero knowledge", "end to end encryption"});
    row("zkRecovery", "/tools/vault/recovery", "Vault recovery", A::member, kAll, icon::settingsBackupRestore,
        {"recover vault", "recovery key", "restore vault access"});
    row("signatures", "/tools/signatures", "My Signatures", A::tool, kAll, icon::gesture,
        {"signature", "saved signatures", "signature stamp"});
    row("digitalIds", "/tools/digital-ids", "Digital IDs", A::tool, kAll, icon::fingerprint,
        {"certificates", "digital certificate", "digital id"});
    row("digitalIdFile", "/tools/digital-ids/file", "Digital ID file", A::publicAccess, kNone, icon::insertDriveFile,
        {});
    row("signatureRequests", "/tools/signature-requests", "Signature Requests", A::tool, kAll, icon::send,
        {"request signature", "send for signature", "e-signature requests"});
    row("publicSignatureSign", "/sign/:requestId", "", A::publicAccess, kNone, icon::blank, {});
    row("publicSignatureVerify", "/verify-signature/:requestId", "", A::publicAccess, kNone, icon::blank, {});
    row("bulkSignatureSend", "/tools/bulk-signature-send", "Bulk Signature Send", A::tool, kAll, icon::peopleOutline,
        {"mass signing", "send to many signers", "bulk send"});
    row("signatureTemplates", "/tools/signature-templates", "Signature Templates", A::tool, kAll, icon::contentCopy,
        {"signing templates", "reusable signature request"});
    row("sequentialSigning", "/tools/sequential-signing", "Sequential Signing", A::tool, kAll,
        icon::formatListNumbered, {"signing order", "sign in sequence", "ordered signing"});
    row("signDocument", "/tools/sign-document", "Sign Document", A::tool, kAll, icon::borderColor,
        {"sign pdf", "e-sign", "add signature", "sign a contract", "sign document electronically"});
    row("editDocument", "/tools/edit-document", "Edit Document", A::tool, kAll, icon::create,
        {"edit a word file", "modify document", "change document"});
    row("publicOrganizationInvite", "/invite/:orgId/:memberId", "", A::publicAccess, kNone, icon::blank, {});
    row("myDrive", "/drive", "My Vezuz", A::member, kDesktopWeb, icon::cloud,
        {"drive", "my drive", "cloud drive", "cloud storage", "my files in the cloud", "free up space"});
    row("driveBrowser", "/tools/drive", "", A::publicAccess, kNone, icon::blank, {});
    row("organization", "/tools/organization", "Organization", A::member, kAll, icon::business,
        {"team", "company", "organization members", "my organisation", "organization settings"});
    row("documentAccessAudit", "/tools/document-audit", "Document access audit", A::tool, kAll, icon::trackChanges,
        {"access log", "who opened", "audit trail"});
    row("sharedWithMe", "/shared-with-me", "Shared with me", A::account, kAll, icon::folderShared,
        {"shared files", "shared documents", "files shared with me", "documents others shared"});
    row("publicShare", "/share/:id", "", A::publicAccess, kNone, icon::blank, {});
    row("documentPublicViewer", "/d/:id", "", A::publicAccess, kNone, icon::blank, {});
    row("inbox", "/inbox", "Inbox", A::account, kAll, icon::inbox,
        {"incoming documents", "received documents", "mail inbox"});
    row("universalInbox", "/universal-inbox", "Universal Inbox", A::account, kAll, icon::markunreadMailbox,
        {"unified inbox", "combined inbox", "every mailbox"});
    row("conversations", "/conversations", "Messages", A::account, kAll, icon::chat,
        {"chats", "direct messages", "conversation"});
    row("inboxChat", "/inbox/chat", "Chat", A::publicAccess, kNone, icon::chatBubble, {});
    row("bulkExport", "/tools/bulk-export", "Bulk Export", A::tool, kAll, icon::fileDownload,
        {"export all", "download everything", "export documents", "backup documents"});
    row("about", "/about", "About Us", A::publicAccess, kAll, icon::info,
        {"about quorvel", "about the app", "who makes quorvel"});
    row("contact", "/contact", "Contact", A::publicAccess, kAll, icon::contactMail,
        {"contact us", "support email", "get in touch"});
    row("careers", "/careers", "Careers", A::publicAccess, kAll, icon::work,
        {"jobs at quorvel", "work at quorvel", "open positions"});
    row("jobDetail", "/careers/:jobId", "", A::publicAccess, kNone, icon::blank, {});
    row("privacy", "/privacy", "Privacy Policy", A::publicAccess, kAll, icon::https,
        {"privacy statement", "data protection", "gdpr"});
    row("terms", "/terms", "Terms of Service", A::publicAccess, kAll, icon::description,
        {"terms", "terms of use", "conditions"});
    row("help", "/help", "Help Center", A::publicAccess, kAll, icon::help,
        {"help", "support", "faq", "user guide", "help center articles", "troubleshooting"});
    row("cookies", "/cookies", "Cookie Policy", A::publicAccess, kAll, icon::infoOutline,
        {"cookies", "tracking cookies"});
    row("bugReport", "/help/report-bug", "Report a bug", A::account, kAll, icon::bugReport,
        {"report bug", "report a problem", "something is broken"});
    row("myBugReports", "/help/my-bug-reports", "My bug reports", A::account, kAll, icon::list,
        {"my reports", "bug status", "reported bugs"});
    row("bridge", "/tools/bridge", "Quorvel Bridge", A::tool, kDesktopMobile, icon::devices,
        {"bridge", "connect phone", "phone to computer"});
    row("printPreview", "/tools/bridge/print-preview", "Universal Print", A::tool, kDesktopMobile, icon::print,
        {"print", "printer", "print document", "print preview"});
    row("dropScan", "/tools/bridge/drop-scan", "Quorvel Drop", A::tool, kMobile, icon::screenShare,
        {"drop", "send scans to computer", "scan to desktop"});
    row("faxSend", "/tools/bridge/fax-send", "Cloud Fax", A::tool, kAll, icon::localPrintshop,
        {"fax", "send fax", "fax a document"});
    row("codeScan", "/tools/code-scan", "Scan Code", A::tool, kMobile, icon::centerFocusWeak,
        {"scan qr code", "barcode scanner", "qr reader"});
    row("batchScan", "/tools/batch-scan", "Batch Scan", A::tool, kMobile, icon::burstMode,
        {"scan many pages", "multi page scan", "batch scanning"});
    row("qrGenerator", "/tools/qr-generator", "Generate QR", A::tool, kAll, icon::cropFree,
        {"qr code", "make qr", "create qr code", "qr code generator"});
    row("presentations", "/tools/presentations", "Presentations", A::tool, kAll, icon::slideshow,
        {"slides", "slide deck", "powerpoint", "presentation", "make presentation"});
    row("presentationTemplates", "/tools/presentations/templates", "Presentation templates", A::tool, kAll,
        icon::viewCarousel, {"slide templates", "deck templates"});
    row("presentationEditor", "/tools/presentation-editor", "Presentation editor", A::publicAccess, kNone, icon::edit,
        {});
    row("templateGallery", "/tools/template-gallery", "Template gallery", A::tool, kAll, icon::collections,
        {"template library", "browse templates", "template collection"});
    row("presentationPublicViewer", "/p/:id", "", A::publicAccess, kNone, icon::blank, {});
    row("pdfAnnotate", "/tools/pdf-annotate", "Annotate PDF", A::publicAccess, kNone, icon::borderColor, {});
    row("translatePdf", "/tools/translate-pdf", "Translate PDF", A::tool, kAll, icon::gTranslate,
        {"translate document", "pdf translation", "translate a pdf"});
    row("tabulon", "/tools/tabulon", "Tabulon", A::tool, kAll, icon::storage,
        {"database", "tables", "spreadsheet database"});
    row("bases", "/tools/tabulon/bases", "Bases", A::tool, kAll, icon::dns,
        {"database list", "databases", "base overview"});
    row("basePath", "/tools/tabulon/bases/:baseId", "Base", A::tool, kAll, icon::viewColumn,
        {"open base", "database table"});
    row("legalAgentLegacy", "/tools/legal-agent", "", A::publicAccess, kNone, icon::blank, {});
    row("newsIntelligenceLegacy", "/tools/news-intelligence", "", A::publicAccess, kNone, icon::blank, {});
    row("workspaces", "/workspaces", "Team Workspaces", A::account, kDesktopWeb, icon::groupWork,
        {"team spaces", "shared workspaces", "projects"});
    row("workspaceDetail", "/workspaces/:id", "Workspace hub", A::account, kDesktopWeb, icon::work,
        {"workspace dashboard", "workspace overview"});
    row("whiteboards", "/tools/whiteboard", "Whiteboards", A::tool, kAll, icon::dashboard,
        {"whiteboard boards", "boards", "brainstorm", "online whiteboard"});
    row("whiteboardBoard", "/tools/whiteboard/:boardId", "Whiteboard", A::tool, kAll, icon::cropLandscape,
        {"open board", "board canvas"});
    row("daubly", "/tools/daubly", "Daubly", A::tool, kAll, icon::brush,
        {"sketch", "drawing", "paint", "doodle"});
    row("daublyCanvas", "/tools/daubly/:canvasId", "Daubly canvas", A::tool, kAll, icon::palette,
        {"sketch canvas", "drawing canvas"});
    row("stellaro", "/tools/stellaro", "Stellaro", A::member, kAll, icon::explore,
        {"research assistant", "news research", "ai research"});
    row("docWallet", "/tools/doc-wallet", "Document Wallet", A::tool, kAll, icon::accountBalanceWallet,
        {"wallet", "id documents", "important documents"});
    row("documentPacks", "/tools/document-packs", "Document Packs", A::tool, kAll, icon::collectionsBookmark,
        {"document requests", "collect documents", "pack"});
    row("agentMemory", "/tools/recallis", "Recallis", A::tool, kAll, icon::memory,
        {"memory", "what quorvel remembers", "agent memory"});
    row("assistant", "/assistant", "Ovessa", A::publicAccess, kNone, icon::recordVoiceOver, {});
    row("ovessaLink", "/ovessa", "Ovessa", A::publicAccess, kNone, icon::recordVoiceOver, {});
    row("reminders", "/tools/reminders", "Reminders", A::tool, kAll, icon::alarm,
        {"reminder", "due dates", "remind me", "document reminders"});
    row("pebblink", "/tools/pebblink", "Pebblink", A::tool, kDesktopMobile, icon::tapAndPlay,
        {"nearby sharing", "send to nearby device", "pebble link"});
    row("pebblinkRadar", "/tools/pebblink/radar", "Send nearby", A::tool, kDesktopMobile, icon::nearMe,
        {"send file nearby", "share nearby"});
    row("pebblinkReceive", "/tools/pebblink/receive", "Receive nearby", A::tool, kDesktopMobile, icon::getApp,
        {"receive file", "get files nearby"});
    row("pebblinkQr", "/tools/pebblink/qr", "QR Pairing", A::tool, kDesktopMobile, icon::cropFree,
        {"pair with qr", "pair devices"});
    row("workflows", "/tools/workflows", "Workflows", A::tool, kAll, icon::deviceHub,
        {"automation", "workflow", "automate tasks", "workflow automation"});
    row("workflowBuilder", "/tools/workflows/builder", "New Workflow", A::tool, kAll, icon::addCircle,
        {"create workflow", "build automation", "new automation"});
    row("workflowDrafts", "/tools/workflows/drafts", "Agent Inbox", A::tool, kAll, icon::drafts,
        {"agent drafts", "drafts to approve", "approve agent work"});
    row("workflowBusinessContext", "/tools/workflows/business-context", "Business context", A::tool, kAll,
        icon::business, {"company context", "business profile", "business details"});
    row("workflowMarketplace", "/tools/workflows/marketplace", "Workflow Marketplace", A::tool, kAll, icon::store,
        {"workflow templates", "browse workflows"});
    row("workflowMetrics", "/tools/workflows/metrics/:id", "Workflow metrics", A::tool, kAll, icon::showChart,
        {"workflow stats", "automation metrics"});
    row("pebblinkConnectionMode", "/tools/pebblink/connection-mode", "Connection Mode", A::tool, kDesktopMobile,
        icon::wifi, {"connection settings", "wifi direct", "transfer mode"});
    row("corpusChat", "/tools/corpus-chat", "Ask Your Documents", A::member, kAll, icon::questionAnswer,
        {"chat with documents", "ask my documents", "document q&a", "search with ai", "question my files"});
    row("ocrConfidenceReview", "/ocr-confidence-review", "OCR review", A::publicAccess, kNone, icon::spellcheck, {});
    row("approvalWorkflow", "/approval-workflow/:id", "Approval workflow", A::publicAccess, kNone,
        icon::assignmentTurnedIn, {});
    row("versionHistory", "/version-history/:id", "Version history", A::account, kMobileWeb, icon::history,
        {"versions", "previous versions", "document history"});
    row("reelwick", "/tools/reelwick", "Reelwick", A::tool, kAll, icon::movieCreation,
        {"video", "photo and video", "media studio"});
    row("reelwickPhoto", "/tools/reelwick/photo", "Reelwick Photo", A::tool, kAll, icon::photo,
        {"photo edit", "edit photo", "filters"});
    row("reelwickVideo", "/tools/reelwick/video", "Reelwick Video", A::tool, kAll, icon::videocam,
        {"video editor", "edit video", "cut video"});
    row("reelwickStudio", "/tools/reelwick/studio", "", A::publicAccess, kNone, icon::blank, {});
    row("reelwickCollage", "/tools/reelwick/collage", "Reelwick Collage", A::tool, kAll, icon::viewComfy,
        {"collage", "photo collage", "photo grid"});
    row("reelwickShare", "/v/:shareId", "", A::publicAccess, kNone, icon::blank, {});
    row("transfers", "/transfers", "Transfers", A::member, kAll, icon::cloudUpload,
        {"send large files", "file transfer", "transfer files", "wetransfer"});
    row("transferDetail", "/transfers/:transferId", "Transfer details", A::member, kAll, icon::info,
        {"transfer status", "transfer info"});
    row("transferImport", "/transfers/import/:slug", "", A::publicAccess, kNone, icon::blank, {});
    row("carrowel", "/tools/carrowel", "Carrowel", A::tool, kWeb, icon::viewCarousel,
        {"carousel", "social carousel", "instagram carousel"});
    row("requestFiles", "/tools/request-files", "Request Files", A::tool, kWeb, icon::moveToInbox,
        {"file request", "ask for files", "collect files"});
    // clang-format on
    return rows;
}

}  // namespace quorvel::navigation::detail
