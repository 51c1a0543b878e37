#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/account_language/callable_functions_port.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"

namespace quorvel::account_language {

// The server callable that records an account's UI language.
inline constexpr std::string_view kRecordAccountLanguageCallable = "recordAccountLanguage";

// Records each account's UI language on the server: at sign-up, with the language of the sign-up
// screen, and whenever the user picks a language in the settings. Best effort: the answer says
// whether the server recorded it, and nothing here ever fails the action that caused it.
class AccountLanguageService {
public:
    // The callable's answer as a map: the result when it is one, else an empty map.
    using CallServer = std::function<Future<nlohmann::json>(const std::string& name, const nlohmann::json& data)>;
    using CurrentUserExists = std::function<bool()>;

    // The scheduler and the logger must outlive the service and every call in flight.
    AccountLanguageService(Scheduler& scheduler, CallServer callServer,
                           CurrentUserExists currentUserExists = signedInUserExists,
                           AppLogger& logger = AppLogger::shared());

    // True when the server recorded the tag's app language (appLanguageForTag) with the source
    // "signup" / "settings". Without an app language, or without a signed-in user, nothing is
    // sent and the answer is false. A failure of the call is logged as a warning naming only the
    // failure's type, and answers false. Never fails.
    Future<bool> recordSignupLanguage(std::string_view tag);
    Future<bool> recordLanguageSetting(std::string_view tag);

    // The default CallServer: calls the function through `functions` and keeps the answer when
    // it is a map, else gives an empty map.
    static CallServer callThrough(std::shared_ptr<CallableFunctionsPort> functions);
    // The default CurrentUserExists: whether the backend's authentication has a current user;
    // false when it has none or cannot be asked.
    static bool signedInUserExists();

private:
    Future<bool> record(std::string_view source, std::string_view tag);

    Scheduler& scheduler_;
    CallServer callServer_;
    CurrentUserExists currentUserExists_;
    AppLogger& logger_;
};

}  // namespace quorvel::account_language
