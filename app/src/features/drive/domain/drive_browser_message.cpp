#include "features/drive/domain/drive_browser_message.h"

namespace quorvel::drive {

std::optional<DriveBrowserMessage> driveBrowserMessageFor(const DriveBrowserSituation& situation) {
    if (!situation.driveKindAvailable) {
        return DriveBrowserMessage{std::string(kDriveDesktopOnly), false};
    }
    const auto& selected = situation.selectedAccountId;
    if (!situation.signedInAccountId || !selected || *selected != *situation.signedInAccountId) {
        return DriveBrowserMessage{std::string(kDriveSignInToBrowse), false};
    }
    if (situation.connectingAccountId == selected) {
        return DriveBrowserMessage{std::string(kDriveConnecting), true};
    }
    if (situation.connectedAccountId != selected) {
        return DriveBrowserMessage{situation.connectionFailureMessage, false};
    }
    return std::nullopt;
}

}  // namespace quorvel::drive
