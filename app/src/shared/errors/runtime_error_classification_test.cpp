#include "shared/errors/runtime_error_classification.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct Case {
    std::string name;
    std::string error;
    std::optional<std::string> stackTrace;
    bool nonFatal;
    bool suppressed;
};

TEST(RuntimeErrorClassificationTest, NonFatalAndSuppressedErrors) {
    const std::vector<Case> cases = {
        {"font load, any case", "FAILED TO LOAD FONT Inter-Bold", std::nullopt, true, false},
        {"font not found", "Font family Jakarta not found", std::nullopt, true, false},
        {"web font host", "GET https://fonts.gstatic.com/s/x.ttf failed", std::nullopt, true, false},
        {"font service", "GoogleFonts: could not fetch", std::nullopt, true, false},
        {"font service with underscore", "google_fonts cache miss", std::nullopt, true, false},
        {"layout overflow", "A row overflowed by 12 pixels on the right.", std::nullopt, true, false},
        {"negative width", "Layout constraints have a negative minimum width", std::nullopt, true, false},
        {"border radius", "A border radius can only be given on uniform borders.", std::nullopt, true, false},
        {"network unreachable", "OS Error: Network is unreachable", std::nullopt, true, false},
        {"socket", "SocketException: Connection reset by peer", std::nullopt, true, false},
        {"profile photo", "HTTP 404 for https://lh3.googleusercontent.com/a/photo", std::nullopt, true, false},
        {"camera", "PlatformException(camera_access_denied, denied, null)", std::nullopt, true, false},
        {"permission denied, capitals", "PERMISSION DENIED by the system", std::nullopt, true, false},
        {"database refusal", "[cloud_firestore/permission-denied] Missing or insufficient permissions.", std::nullopt,
         true, true},
        {"database other code", "[cloud_firestore/unavailable] The service is currently unavailable.", std::nullopt,
         true, false},
        {"database code and refusal apart", "[cloud_firestore/aborted] then permission-denied", std::nullopt, true,
         true},
        {"database write", "PlatformException(error, DocumentReference#update failed)", std::nullopt, true, true},
        {"database set", "DocumentReference#set", std::nullopt, true, true},
        {"started twice", "PlatformException(already_active, busy)", std::nullopt, true, false},
        {"no player", "No active player with ID 3", std::nullopt, true, false},
        {"stale view, double quotes", "Cannot use \"ref\" after the widget was disposed.", std::nullopt, true, false},
        {"stale view, single quotes", "Cannot use 'ref' after the widget was disposed.", std::nullopt, true, false},
        {"nothing to pop", "There is nothing to pop", std::nullopt, true, false},
        {"text field fault via the stack", "Null check operator used on a null value",
         "#0 EditableTextState._updateRemoteEditingValue", true, true},
        {"null check alone", "Null check operator used on a null value", "#0 Painter.paint", false, false},
        {"database refusal in the stack", "Bad state: write failed",
         "#0 [cloud_firestore/permission-denied] at DocumentReference", true, true},
        {"state error", "Bad state: No element", std::nullopt, false, false},
        {"empty", "", std::nullopt, false, false},
        {"empty with empty stack", "", "", false, false},
    };
    for (const auto& c : cases) {
        const std::optional<std::string_view> stack =
            c.stackTrace ? std::optional<std::string_view>(*c.stackTrace) : std::nullopt;
        EXPECT_EQ(isNonFatalRuntimeError(c.error, stack), c.nonFatal) << c.name;
        EXPECT_EQ(shouldSuppressCrashlyticsRuntimeError(c.error, stack), c.suppressed) << c.name;
        if (c.suppressed) {
            EXPECT_TRUE(c.nonFatal) << c.name << ": every suppressed error is non-fatal";
        }
    }
}

TEST(RuntimeErrorClassificationTest, FontTestUsesTheErrorTextAlone) {
    EXPECT_FALSE(isFontLoadingError("Render failed"));
    EXPECT_TRUE(isFontLoadingError("failed to load font"));
    EXPECT_FALSE(isNonFatalRuntimeError("Render failed", "#0 loadFont: failed to load font, font not found"))
        << "font markers in the stack trace alone do not count";
}

TEST(RuntimeErrorClassificationTest, RuntimeTextJoinsErrorAndStackLowerCased) {
    EXPECT_EQ(runtimeErrorText("Bad State", "#0 Main"), "bad state\n#0 main");
    EXPECT_EQ(runtimeErrorText("Bad State", std::nullopt), "bad state");
}

TEST(RuntimeErrorClassificationTest, ThrownErrors) {
    const auto refused = std::make_exception_ptr(std::runtime_error("[cloud_firestore/permission-denied] no"));
    EXPECT_TRUE(isNonFatalRuntimeError(refused));
    EXPECT_TRUE(shouldSuppressCrashlyticsRuntimeError(refused));
    const auto state = std::make_exception_ptr(std::logic_error("Bad state: closed"));
    EXPECT_FALSE(isNonFatalRuntimeError(state));
    EXPECT_FALSE(isFontLoadingError(state));
}

}  // namespace
}  // namespace quorvel
