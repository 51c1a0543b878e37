#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::drive {

inline constexpr std::string_view kDriveConnecting = "Connecting to Quorvel Vezuz…";
inline constexpr std::string_view kDriveSignInToBrowse = "Sign in to browse Vezuz.";
inline constexpr std::string_view kDriveDesktopOnly =
    "Quorvel Vezuz is available in the Quorvel desktop app for Mac and Windows.";

// What the drive browser shows in place of a drive's contents.
struct DriveBrowserMessage {
    std::string message;
    bool busy = false;

    friend bool operator==(const DriveBrowserMessage&, const DriveBrowserMessage&) = default;
};

// Where the drive browser stands.
struct DriveBrowserSituation {
    // The kind of drive the screen was opened for is available here.
    bool driveKindAvailable = true;
    std::optional<std::string> signedInAccountId;
    std::optional<std::string> selectedAccountId;
    // The account whose desktop connection is being made, and the one that is established.
    std::optional<std::string> connectingAccountId;
    std::optional<std::string> connectedAccountId;
    // The drive client's message for a failed connection.
    std::string connectionFailureMessage;
};

// The message to show, or nothing when the browser can show the drive's contents.
std::optional<DriveBrowserMessage> driveBrowserMessageFor(const DriveBrowserSituation& situation);

}  // namespace quorvel::drive
