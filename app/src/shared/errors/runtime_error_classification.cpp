#include "shared/errors/runtime_error_classification.h"

#include <algorithm>
#include <array>

#include "shared/errors/error_text.h"

namespace quorvel {

namespace {

// The markers are configuration: the wording of the UI layer's, the provider container's and
// the backend plugin's fault reports and the hosts of the services involved. All lower-case.

constexpr std::string_view kFailedFontLoad = "failed to load font";
constexpr std::string_view kWebFontHost = "fonts.gstatic.com";
constexpr std::array<std::string_view, 2> kWebFontServiceNames = {"googlefonts", "google_fonts"};

// Document database plugin calls that write a document.
constexpr std::array<std::string_view, 2> kDatabaseWriteCalls = {"documentreference#set", "documentreference#update"};
// The UI toolkit's editable text state, and the runtime's report of a failed null check.
constexpr std::string_view kEditableTextState = "editabletextstate";
constexpr std::string_view kFailedNullCheck = "null check operator used on a null value";

constexpr std::string_view kDatabasePermissionDenied = "cloud_firestore/permission-denied";
constexpr std::string_view kDatabaseError = "[cloud_firestore/";
constexpr std::string_view kPermissionDeniedCode = "permission-denied";

// Substrings that make an error non-fatal.
constexpr std::array<std::string_view, 17> kNonFatalMarkers = {
    "overflowed by",                                        // a row or column overflowed its space
    "negative minimum width",                               // layout constraints below zero
    "border radius can only be given on uniform borders",  // painting fault
    "network is unreachable",                               // network
    "socketexception",                                      // network: the socket error's type name
    "googleusercontent.com",                                // a profile photo that did not load
    "camera_access_denied",                                 // camera permission
    "permission denied",                                    // any permission refusal
    kDatabasePermissionDenied,                              // document database refusal
    kDatabaseError,                                         // any document database error
    kDatabaseWriteCalls[0],                                 // document database writes
    kDatabaseWriteCalls[1],
    "already_active",                                       // a platform action started twice
    "no active player",                                     // audio playback without a player
    "cannot use \"ref\" after the widget was disposed",     // a view used its provider reference late
    "cannot use 'ref' after the widget was disposed",
    "there is nothing to pop",                              // back with an empty route stack
};

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool contains(std::string_view text, std::string_view marker) { return text.find(marker) != std::string_view::npos; }

bool isTextFieldFault(std::string_view runtimeText) {
    return contains(runtimeText, kEditableTextState) && contains(runtimeText, kFailedNullCheck);
}

}  // namespace

std::string runtimeErrorText(std::string_view errorText, std::optional<std::string_view> stackTrace) {
    std::string text(errorText);
    if (stackTrace) {
        text += '\n';
        text += *stackTrace;
    }
    return asciiLower(text);
}

bool isFontLoadingError(std::string_view errorText) {
    const std::string text = asciiLower(errorText);
    if (contains(text, kFailedFontLoad) || (contains(text, "font") && contains(text, "not found"))) {
        return true;
    }
    if (contains(text, kWebFontHost)) {
        return true;
    }
    return std::any_of(kWebFontServiceNames.begin(), kWebFontServiceNames.end(),
                       [&text](std::string_view name) { return contains(text, name); });
}

bool isNonFatalRuntimeError(std::string_view errorText, std::optional<std::string_view> stackTrace) {
    if (isFontLoadingError(errorText)) {
        return true;
    }
    const std::string text = runtimeErrorText(errorText, stackTrace);
    if (isTextFieldFault(text)) {
        return true;
    }
    return std::any_of(kNonFatalMarkers.begin(), kNonFatalMarkers.end(),
                       [&text](std::string_view marker) { return contains(text, marker); });
}

bool shouldSuppressCrashlyticsRuntimeError(std::string_view errorText, std::optional<std::string_view> stackTrace) {
    const std::string text = runtimeErrorText(errorText, stackTrace);
    if (contains(text, kDatabasePermissionDenied) || isTextFieldFault(text)) {
        return true;
    }
    if (std::any_of(kDatabaseWriteCalls.begin(), kDatabaseWriteCalls.end(),
                    [&text](std::string_view call) { return contains(text, call); })) {
        return true;
    }
    return contains(text, kDatabaseError) && contains(text, kPermissionDeniedCode);
}

bool isFontLoadingError(const std::exception_ptr& error) { return isFontLoadingError(errorTextOf(error)); }

bool isNonFatalRuntimeError(const std::exception_ptr& error, std::optional<std::string_view> stackTrace) {
    return isNonFatalRuntimeError(errorTextOf(error), stackTrace);
}

bool shouldSuppressCrashlyticsRuntimeError(const std::exception_ptr& error,
                                           std::optional<std::string_view> stackTrace) {
    return shouldSuppressCrashlyticsRuntimeError(errorTextOf(error), stackTrace);
}

}  // namespace quorvel
