#include "core/navigation/destination_availability.h"

#include "core/navigation/destination_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quorvel::navigation {
namespace {

constexpr auto desktop = DestinationPlatform::desktop;
constexpr auto mobile = DestinationPlatform::mobile;
constexpr auto web = DestinationPlatform::web;

const AppDestination& row(std::string_view id) {
    const AppDestination* found = destinationById(id);
    if (found == nullptr) {
        throw std::runtime_error("no row " + std::string(id));
    }
    return *found;
}

std::string blockText(const std::optional<DestinationBlock>& block) {
    return block ? std::string(destinationBlockName(*block)) : "none";
}

ViewMetrics phone(double shortSide) { return ViewMetrics{shortSide * 3, 2000 * 3, 3}; }

TEST(DestinationAvailability, OnPlatform) {
    struct Case {
        const char* id;
        DestinationPlatform platform;
        bool on;
    };
    const Case cases[] = {
        {"documents", desktop, false},      {"files", desktop, false},     {"dashboard", desktop, false},
        {"search", desktop, false},         {"trash", desktop, false},     {"carrowel", desktop, false},
        {"requestFiles", desktop, false},   {"universalViewer", desktop, true}, {"explorer", mobile, false},
        {"scan", desktop, true},            {"scan", web, false},          {"splash", desktop, false},
        {"daubly", desktop, true},          {"daubly", mobile, false},     {"myDrive", desktop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " on " + std::string(destinationPlatformName(c.platform)));
        EXPECT_EQ(destinationOnPlatform(row(c.id), c.platform), c.on);
    }
    EXPECT_EQ(currentDestinationPlatform(), desktop);
}

TEST(DestinationAvailability, LargeScreen) {
    EXPECT_FALSE(deviceHasLargeScreen(std::nullopt));
    EXPECT_FALSE(deviceHasLargeScreen(phone(599)));
    EXPECT_TRUE(deviceHasLargeScreen(phone(600)));
    EXPECT_TRUE(deviceHasLargeScreen(ViewMetrics{2400, 1800, 3}));   // 800 x 600 logical
    EXPECT_FALSE(deviceHasLargeScreen(ViewMetrics{2400, 1797, 3}));  // 599 short side
    EXPECT_FALSE(deviceHasLargeScreen(ViewMetrics{std::numeric_limits<double>::quiet_NaN(), 4000, 2}));
    EXPECT_FALSE(deviceHasLargeScreen(ViewMetrics{0, 0, 0}));

    EXPECT_EQ(blockText(destinationPlatformBlock(row("daubly"), mobile, phone(599))), "largeScreenOnly");
    EXPECT_EQ(blockText(destinationPlatformBlock(row("daubly"), mobile, phone(600))), "none");
    EXPECT_TRUE(destinationOnPlatform(row("daublyCanvas"), mobile, phone(700)));
}

TEST(DestinationAvailability, PlatformBlock) {
    struct Case {
        const char* id;
        DestinationPlatform platform;
        const char* block;
    };
    const Case cases[] = {
        {"bookScanner", desktop, "mobileOnly"},     {"carrowel", desktop, "webOnly"},
        {"explorer", web, "desktopOnly"},           {"workspaces", mobile, "computerOnly"},
        {"documents", desktop, "notOnPlatform"},    {"scan", web, "notOnPlatform"},
        {"splash", desktop, "notOnPlatform"},       {"settings", desktop, "none"},
        {"pebblink", web, "notOnPlatform"},         {"daubly", mobile, "largeScreenOnly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " on " + std::string(destinationPlatformName(c.platform)));
        EXPECT_EQ(blockText(destinationPlatformBlock(row(c.id), c.platform)), c.block);
    }
}

TEST(DestinationAvailability, Flags) {
    EXPECT_FALSE(destinationFlagOn(DestinationFlag::cloudFax));
    EXPECT_FALSE(destinationFlagOn(DestinationFlag::threeDModels));
    for (DestinationFlag on : {DestinationFlag::vault, DestinationFlag::vocawisp, DestinationFlag::ledgerine,
                               DestinationFlag::quotes, DestinationFlag::scheduling, DestinationFlag::reviewRequests,
                               DestinationFlag::driveCloud}) {
        EXPECT_TRUE(destinationFlagOn(on)) << destinationFlagName(on);
    }
}

DestinationEnvironment signedOut(bool accountsAvailable = true, DestinationPlatform platform = desktop) {
    DestinationEnvironment environment;
    environment.platform = platform;
    environment.accountsAvailable = accountsAvailable;
    return environment;
}

DestinationEnvironment member(DestinationPlatform platform = desktop) {
    DestinationEnvironment environment = signedOut(true, platform);
    environment.signedIn = true;
    return environment;
}

DestinationEnvironment guest(DestinationPlatform platform = desktop) {
    DestinationEnvironment environment = member(platform);
    environment.guest = true;
    return environment;
}

DestinationEnvironment withPolicy(EnterprisePolicy policy) {
    DestinationEnvironment environment = member();
    environment.policy = std::move(policy);
    return environment;
}

TEST(DestinationAvailability, Blocks) {
    using policy::PolicyValue;
    const EnterprisePolicy aiOff = EnterprisePolicy::parse({{"AIFeatures", PolicyValue::boolean(false)}});
    const EnterprisePolicy cloudInvalid = EnterprisePolicy::parse({{"CloudFeatures", PolicyValue::text("maybe")}});
    const EnterprisePolicy unreadable =
        EnterprisePolicy::unreadable(policy::EnterprisePolicySource::policyFiles, "The policy could not be read.");
    const EnterprisePolicy allowed = EnterprisePolicy::parse(
        {{"AIFeatures", PolicyValue::boolean(true)}, {"CloudFeatures", PolicyValue::boolean(true)}});

    struct Case {
        const char* name;
        const char* id;
        DestinationEnvironment environment;
        const char* block;
    };
    const Case cases[] = {
        {"not navigable", "splash", member(), "notOnPlatform"},
        {"flag off", "faxSend", member(), "flagOff"},
        {"flag rule before platform rule", "threeDScanner", member(), "flagOff"},
        {"platform", "carrowel", member(), "webOnly"},
        {"platform before policy", "requestFiles", withPolicy(cloudInvalid), "webOnly"},
        {"ai turned off", "aiAssistant", withPolicy(aiOff), "policyAi"},
        {"ai and cloud rows report ai first", "agents", withPolicy(unreadable), "policyAi"},
        {"cloud area invalid", "inbox", withPolicy(cloudInvalid), "policyCloud"},
        {"cloud area absent leaves it on", "inbox", withPolicy(aiOff), "none"},
        {"policy that allows", "corpusChat", withPolicy(allowed), "none"},
        {"tool open on desktop without account", "pdfTools", signedOut(), "none"},
        {"tool needs account on mobile", "pdfTools", signedOut(true, mobile), "signIn"},
        {"account row signed out", "settings", signedOut(), "signIn"},
        {"account row, no accounts", "settings", signedOut(false), "localOnly"},
        {"member row, no accounts", "vault", signedOut(false), "localOnly"},
        {"public row signed out", "about", signedOut(false), "none"},
        {"sign-in without accounts", "login", signedOut(false), "localOnly"},
        {"sign-in signed out", "login", signedOut(), "none"},
        {"sign-in for a guest", "login", guest(), "none"},
        {"sign-in when signed in", "register", member(), "alreadySignedIn"},
        {"guest on a member row", "cellarine", guest(mobile), "memberOnly"},
        {"guest on an account row", "settings", guest(), "none"},
        {"member on a member row", "vault", member(), "none"},
        {"guest on a member tool", "stellaro", guest(), "memberOnly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blockText(destinationBlock(row(c.id), c.environment)), c.block);
    }
}

TEST(DestinationAvailability, PlatformRedirect) {
    struct Case {
        const char* location;
        DestinationPlatform platform;
        const char* redirect;  // null for none
    };
    const Case cases[] = {
        {"/tools/carrowel", desktop, "/not-on-this-device?place=carrowel"},
        {"/tools/carrowel?from=home", desktop, "/not-on-this-device?place=carrowel"},
        {"/tools/carrowel", web, nullptr},
        {"/tools/book-scanner", desktop, "/not-on-this-device?place=bookScanner"},
        {"/tools/pdf", desktop, nullptr},
        {"/tools/unknown-tool", desktop, nullptr},
        {"/tools/scan-edit", desktop, nullptr},  // not navigable: nothing stands for it
        {"/workspace", mobile, "/not-on-this-device?place=workspaces"},
        {"/workspace", desktop, nullptr},
        {"/workspaces/abc", mobile, "/not-on-this-device?place=workspaceDetail"},
        {"/workspace/templates", mobile, "/not-on-this-device?place=documentTemplates"},
        {"/drive", mobile, "/not-on-this-device?place=myDrive"},
        {"/drive/folder", mobile, nullptr},
        {"/documents", desktop, nullptr},
        {"/tools", desktop, nullptr},
        {"/tools/daubly/c1", mobile, "/not-on-this-device?place=daublyCanvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " on " + std::string(destinationPlatformName(c.platform)));
        const auto redirect = destinationPlatformRedirect(c.location, c.platform);
        EXPECT_EQ(redirect.value_or("none"), c.redirect ? c.redirect : "none");
    }
    EXPECT_EQ(notOnThisPlatformLocation(row("carrowel")), "/not-on-this-device?place=carrowel");
}

TEST(DestinationAvailability, RouteOnPlatform) {
    EXPECT_FALSE(routeOnPlatform("/nowhere"));
    EXPECT_FALSE(routeOnPlatform("/splash"));
    EXPECT_TRUE(routeOnPlatform("/viewer"));
    EXPECT_TRUE(routeOnPlatform("/quotes/12?tab=items"));
    EXPECT_FALSE(routeOnPlatform("/documents"));
    EXPECT_TRUE(routeOnPlatform("/documents", web));
}

}  // namespace
}  // namespace quorvel::navigation
