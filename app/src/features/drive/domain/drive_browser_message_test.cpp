#include "features/drive/domain/drive_browser_message.h"

#include <gtest/gtest.h>

namespace quorvel::drive {
namespace {

DriveBrowserSituation connectedAlice() {
    DriveBrowserSituation situation;
    situation.signedInAccountId = "alice";
    situation.selectedAccountId = "alice";
    situation.connectedAccountId = "alice";
    situation.connectionFailureMessage = "The drive could not be reached.";
    return situation;
}

TEST(DriveBrowserMessageTest, PicksTheMessageForEachSituation) {
    struct Case {
        const char* name;
        DriveBrowserSituation situation;
        std::optional<DriveBrowserMessage> expected;
    };
    auto with = [](auto change) {
        DriveBrowserSituation situation = connectedAlice();
        change(situation);
        return situation;
    };
    const Case cases[] = {
        {"connected", connectedAlice(), std::nullopt},
        {"kindUnavailableFirst",
         with([](auto& s) {
             s.driveKindAvailable = false;
             s.signedInAccountId.reset();
         }),
         DriveBrowserMessage{std::string(kDriveDesktopOnly), false}},
        {"signedOut", with([](auto& s) { s.signedInAccountId.reset(); }),
         DriveBrowserMessage{std::string(kDriveSignInToBrowse), false}},
        {"noneSelected", with([](auto& s) { s.selectedAccountId.reset(); }),
         DriveBrowserMessage{std::string(kDriveSignInToBrowse), false}},
        {"otherSelected", with([](auto& s) { s.selectedAccountId = "bob"; }),
         DriveBrowserMessage{std::string(kDriveSignInToBrowse), false}},
        {"connecting",
         with([](auto& s) {
             s.connectingAccountId = "alice";
             s.connectedAccountId.reset();
         }),
         DriveBrowserMessage{"Connecting to Quorvel Vezuz…", true}},
        {"connectedForAnotherAccount", with([](auto& s) { s.connectedAccountId = "bob"; }),
         DriveBrowserMessage{"The drive could not be reached.", false}},
        {"notConnected", with([](auto& s) { s.connectedAccountId.reset(); }),
         DriveBrowserMessage{"The drive could not be reached.", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(driveBrowserMessageFor(c.situation), c.expected);
    }
}

}  // namespace
}  // namespace quorvel::drive
