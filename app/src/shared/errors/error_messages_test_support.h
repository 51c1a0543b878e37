#pragma once

#include <string>

// The English sentences of the catalog keys that the error messages use, written out so that
// the tests catch a wrong key as well as a wrong rule.
namespace quorvel::test_messages {

inline const std::string kGeneric = "Something went wrong";
inline const std::string kNothingChanged = "Something went wrong. Nothing was changed.";
inline const std::string kPermissionDenied = "You do not have permission to do that.";
inline const std::string kSignInAgain = "Please sign in again.";
inline const std::string kNoLongerAvailable = "That is no longer available.";
inline const std::string kAlreadyExists = "That already exists.";
inline const std::string kServiceBusy = "The service is busy right now. Please try again shortly.";
inline const std::string kTimeout = "That took too long. Please try again.";
inline const std::string kServiceUnreachable = "The service is unreachable. Check your connection.";
inline const std::string kNoConnection = "No connection. Check your network and try again.";
inline const std::string kCancelled = "That was cancelled.";
inline const std::string kOnlineServicesUnavailable =
    "Quorvel could not reach its online services. Nothing was lost — restart the app and try again.";
inline const std::string kNotPossibleNow = "That cannot be done right now.";
inline const std::string kInvalidInput = "Some of that information was not valid.";
inline const std::string kStorageRefused =
    "Storage refused this. Your storage may be full, or this place may not be yours to change.";
inline const std::string kFileTooLargeToRead =
    "That file expands to more than Quorvel can read safely, so it was not opened.";
inline const std::string kFileUnreadable = "That file could not be read.";
inline const std::string kFileUnopenable = "That file could not be opened.";
inline const std::string kFileInUse = "That file is in use by another app. Close it there and try again.";
inline const std::string kDiskFull =
    "There is not enough free space on this device. Free up some space and try again.";
inline const std::string kUnavailableOnDevice = "That is not available on this device.";
inline const std::string kCameraAccess = "Quorvel needs camera access. Turn it on in Settings, then try again.";
inline const std::string kPhotoAccess = "Quorvel needs access to your photos. Turn it on in Settings, then try again.";
inline const std::string kAlreadyInProgress = "That is already in progress. Finish it first, then try again.";
inline const std::string kInvalidCredentials = "Invalid email or password";
inline const std::string kUserNotFound = "No account found with this email";
inline const std::string kEmailAlreadyInUse = "An account with this email already exists";
inline const std::string kWeakPassword = "Password is too weak";
inline const std::string kOtherSignInMethod =
    "An account with this email already exists and uses a different sign-in method. Sign in with that method "
    "instead.";
inline const std::string kTooManyAttempts = "Too many attempts. Please wait a moment and try again.";
inline const std::string kAccountDisabled =
    "This account has been disabled. Contact support if you think that is a mistake.";
inline const std::string kInvalidPhone = "That phone number does not look right. Check it and try again.";
inline const std::string kWrongSmsCode = "That code is not correct or has expired.";
inline const std::string kSmsCodeExpired = "That code has expired. Request a new one.";
inline const std::string kSmsQuota = "Too many codes were requested. Please try again later.";
inline const std::string kLinkExpired = "That link is no longer valid. Request a new one.";
inline const std::string kAiNeedsInternet =
    "Internet connection required for this action. Everything that runs on this computer still works.";

}  // namespace quorvel::test_messages
