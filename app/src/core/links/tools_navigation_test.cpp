#include "core/links/tools_navigation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/links/tool_routes.h"

namespace quorvel::links {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ToolRoutesTest, EveryFormerPathLeadsToItsToolPath) {
    const std::pair<const char*, const char*> rows[] = {
        {"/scan", "/tools/scan"},
        {"/scan-edit", "/tools/scan-edit"},
        {"/book-scanner", "/tools/book-scanner"},
        {"/document-camera", "/tools/document-camera"},
        {"/3d-scanner", "/tools/3d-scanner"},
        {"/measure-ar", "/tools/measure"},
        {"/measure-photo", "/tools/measure/photo"},
        {"/studio", "/tools/studio"},
        {"/verify", "/tools/verify"},
        {"/document-preview", "/tools/document-preview"},
        {"/ai-generator", "/tools/ai-generator"},
        {"/ai-document-explainer", "/tools/ai-document-explainer"},
        {"/ai-reply-generator", "/tools/ai-reply-generator"},
        {"/form-filler", "/tools/form-filler"},
        {"/translator", "/tools/translator"},
        {"/pdf-tools", "/tools/pdf"},
        {"/pdf-editor", "/tools/pdf-editor"},
        {"/id-photo-maker", "/tools/id-photo-maker"},
        {"/business-card-scanner", "/tools/business-card-scanner"},
        {"/business-card-hub", "/tools/business-card"},
        {"/business-card-editor", "/tools/business-card/editor"},
        {"/pdf-form-filler", "/tools/pdf-form-filler"},
        {"/conversion-tools", "/tools/conversion"},
        {"/zip", "/tools/zip"},
        {"/zip-unzip", "/tools/zip"},
        {"/cv-builder", "/tools/cv-builder"},
        {"/cv/new", "/tools/cv/new"},
        {"/linkedin-import", "/tools/linkedin-import"},
        {"/cover-letter", "/tools/cover-letter"},
        {"/receipt-creator", "/tools/receipt-creator"},
        {"/contract-creator", "/tools/contract-creator"},
        {"/nda-creator", "/tools/nda-creator"},
        {"/freelance-creator", "/tools/freelance-creator"},
        {"/rental-creator", "/tools/rental-creator"},
        {"/ats-optimizer", "/tools/ats-optimizer"},
        {"/vocawisp", "/tools/vocawisp"},
        {"/vault", "/tools/vault"},
        {"/zk-setup", "/tools/vault/setup"},
        {"/zk-recovery", "/tools/vault/recovery"},
        {"/signatures", "/tools/signatures"},
        {"/signature-requests", "/tools/signature-requests"},
        {"/bulk-signature-send", "/tools/bulk-signature-send"},
        {"/signature-templates", "/tools/signature-templates"},
        {"/sequential-signing", "/tools/sequential-signing"},
        {"/sign-document", "/tools/sign-document"},
        {"/edit-document", "/tools/edit-document"},
        {"/organization", "/tools/organization"},
        {"/bulk-export", "/tools/bulk-export"},
        {"/bridge", "/tools/bridge"},
        {"/print-preview", "/tools/bridge/print-preview"},
        {"/drop-scan", "/tools/bridge/drop-scan"},
        {"/fax-send", "/tools/bridge/fax-send"},
        {"/code-scan", "/tools/code-scan"},
        {"/batch-scan", "/tools/batch-scan"},
        {"/qr-generator", "/tools/qr-generator"},
        {"/presentations", "/tools/presentations"},
        {"/presentation-editor", "/tools/presentation-editor"},
        {"/template-gallery", "/tools/template-gallery"},
        {"/templates", "/tools/template-gallery"},
        {"/pdf-annotate", "/tools/pdf-annotate"},
        {"/translate-pdf", "/tools/translate-pdf"},
        {"/stellaro", "/tools/stellaro"},
        {"/doc-wallet", "/tools/doc-wallet"},
        {"/document-packs", "/tools/document-packs"},
        {"/recallis", "/tools/recallis"},
        {"/agents", "/tools/agents"},
        {"/reminders", "/tools/reminders"},
        {"/workflows", "/tools/workflows"},
        {"/workflows/builder", "/tools/workflows/builder"},
        {"/workflows/drafts", "/tools/workflows/drafts"},
        {"/workflows/business-context", "/tools/workflows/business-context"},
        {"/workflows/marketplace", "/tools/workflows/marketplace"},
        {"/corpus-chat", "/tools/corpus-chat"},
        {"/pebblink", "/tools/pebblink"},
        {"/pebblink-radar", "/tools/pebblink/radar"},
        {"/pebblink-receive", "/tools/pebblink/receive"},
        {"/pebblink-qr", "/tools/pebblink/qr"},
        {"/pebblink-connection-mode", "/tools/pebblink/connection-mode"},
        {"/reelwick", "/tools/reelwick"},
        {"/reelwick-photo", "/tools/reelwick/photo"},
        {"/reelwick-video", "/tools/reelwick/video"},
        {"/reelwick-collage", "/tools/reelwick/collage"},
        {"/ocr", "/tools/scan"},
        {"/watermark", "/tools/studio/watermark"},
        {"/compress", "/tools/pdf"},    };
    ASSERT_EQ(std::size(rows), kLegacyToolPathCount);
    for (const auto& [former, tool] : rows) {
        EXPECT_EQ(normalizeToolRoute(former), tool) << former;
    }
}

TEST(ToolRoutesTest, ToolPathsAndUnknownPathsStayAsTheyAre) {
    EXPECT_EQ(normalizeToolRoute("/tools/scan"), "/tools/scan");
    // Below "/tools/" nothing is looked up, even a text that would otherwise match.
    EXPECT_EQ(normalizeToolRoute("/tools//scan"), "/tools//scan");
    EXPECT_EQ(normalizeToolRoute("/unknown-tool"), "/unknown-tool");
    // Exact text only.
    EXPECT_EQ(normalizeToolRoute("/scan?mode=batch"), "/scan?mode=batch");
    EXPECT_EQ(normalizeToolRoute("/scan/"), "/scan/");
    EXPECT_EQ(normalizeToolRoute("/tools"), "/tools");
}

// Tools navigation over recorded router calls, notices and prompts.
class ToolsNavigationTest : public ::testing::Test {
protected:
    ToolsNavigation navigation() {
        ToolsNavigationDependencies dependencies;
        dependencies.router.push = [this](const std::string& location, const router::RouteExtra& extra) {
            pushed_.push_back(location);
            lastExtra_ = extra;
        };
        dependencies.router.go = [this](const std::string& location, const router::RouteExtra&) {
            went_.push_back(location);
        };
        dependencies.router.canPop = [this] { return canPop_; };
        dependencies.router.pop = [this] { ++pops_; };
        dependencies.aiManagedByOrganization = [this] { return aiManaged_; };
        dependencies.cloudFeaturesBlocked = [this] { return cloudBlocked_; };
        dependencies.showAiManagedByOrganization = [this] { notices_.push_back("ai"); };
        dependencies.showCloudManagedByOrganization = [this] { notices_.push_back("cloud"); };
        dependencies.isGuestSession = [this] { return guest_; };
        dependencies.promptGuestUpgrade = [this](GuestCapability capability) { prompts_.push_back(capability); };
        return ToolsNavigation(std::move(dependencies));
    }

    bool aiManaged_ = false;
    bool cloudBlocked_ = false;
    bool guest_ = false;
    bool canPop_ = false;
    int pops_ = 0;
    std::vector<std::string> pushed_;
    std::vector<std::string> went_;
    std::vector<std::string> notices_;
    std::vector<GuestCapability> prompts_;
    router::RouteExtra lastExtra_;
};

TEST_F(ToolsNavigationTest, PushesTheNormalisedRouteWithTheExtra) {
    auto tools = navigation();
    tools.openTool("/measure-ar", router::RouteExtra::plain({{"unit", "cm"}}));
    tools.openTool("/tools/pdf");
    tools.openTool("/not-in-the-table");
    EXPECT_THAT(pushed_, ElementsAre("/tools/measure", "/tools/pdf", "/not-in-the-table"));
    EXPECT_TRUE(lastExtra_.isNone());
    EXPECT_THAT(notices_, IsEmpty());
    EXPECT_THAT(prompts_, IsEmpty());
}

TEST_F(ToolsNavigationTest, ExtraReachesThePushedRoute) {
    auto tools = navigation();
    tools.openTool("/zip", router::RouteExtra::plain({{"path", "/tmp/a.zip"}}));
    EXPECT_THAT(pushed_, ElementsAre("/tools/zip"));
    EXPECT_EQ(lastExtra_.plainValue().value("path", ""), "/tmp/a.zip");
}

TEST_F(ToolsNavigationTest, OrganisationBlocksComeBeforeTheGuestTest) {
    aiManaged_ = true;
    for (const bool guest : {false, true}) {
        guest_ = guest;
        auto tools = navigation();
        tools.openTool("/tools/corpus-chat");
        tools.openTool("/ai-generator");
    }
    EXPECT_THAT(pushed_, IsEmpty());
    EXPECT_THAT(prompts_, IsEmpty());
    EXPECT_THAT(notices_, ElementsAre("ai", "ai", "ai", "ai"));
}

TEST_F(ToolsNavigationTest, CloudBlockShowsTheCloudNotice) {
    cloudBlocked_ = true;
    auto tools = navigation();
    tools.openTool("/workflows/builder");
    tools.openTool("/tools/corpus-chat");
    tools.openTool("/tools/pdf");
    EXPECT_THAT(notices_, ElementsAre("cloud"));
    EXPECT_THAT(pushed_, ElementsAre("/tools/corpus-chat", "/tools/pdf"));
}

TEST_F(ToolsNavigationTest, ShowIfManagedByOrganizationAnswersTrueOnlyWhenBlocked) {
    auto tools = navigation();
    EXPECT_FALSE(tools.showIfManagedByOrganization("/tools/corpus-chat"));
    aiManaged_ = true;
    EXPECT_TRUE(tools.showIfManagedByOrganization("/tools/corpus-chat"));
    EXPECT_FALSE(tools.showIfManagedByOrganization("/tools/workflows"));
    EXPECT_FALSE(tools.showIfManagedByOrganization("/tools/pdf"));
    EXPECT_THAT(notices_, ElementsAre("ai"));
}

TEST_F(ToolsNavigationTest, GuestsAreOfferedTheUpgradeInsteadOfBlockedTools) {
    guest_ = true;
    auto tools = navigation();
    tools.openTool("/tools/email-connect");
    tools.openTool("/vault");
    tools.openTool("/tools/drive");
    tools.openTool("/tools/schedule/new");
    tools.openTool("/tools/pdf");
    EXPECT_THAT(prompts_, ElementsAre(GuestCapability::cloudStorage, GuestCapability::vault,
                                      GuestCapability::cloudStorage, GuestCapability::scheduling));
    EXPECT_THAT(pushed_, ElementsAre("/tools/pdf"));
}

TEST_F(ToolsNavigationTest, SignedInUsersAreNotAsked) {
    auto tools = navigation();
    tools.openTool("/tools/email-connect");
    tools.openTool("/vault");
    EXPECT_THAT(prompts_, IsEmpty());
    EXPECT_THAT(pushed_, ElementsAre("/tools/email-connect", "/tools/vault"));
}

TEST_F(ToolsNavigationTest, ReturnToToolsPopsOrGoesToTheViewer) {
    auto tools = navigation();
    canPop_ = true;
    tools.returnToTools();
    EXPECT_EQ(pops_, 1);
    EXPECT_THAT(went_, IsEmpty());

    // A tool reached by a link has nothing below it.
    canPop_ = false;
    const auto back = tools.returnToToolsCallback();
    back();
    EXPECT_EQ(pops_, 1);
    EXPECT_THAT(went_, ElementsAre("/viewer"));
}

TEST_F(ToolsNavigationTest, MissingDependenciesDoNothing) {
    ToolsNavigation bare{ToolsNavigationDependencies{}};
    bare.openTool("/tools/vault");
    bare.returnToTools();
    EXPECT_FALSE(bare.showIfManagedByOrganization("/tools/corpus-chat"));
}

}  // namespace
}  // namespace quorvel::links
