#include "core/account_language/account_language_service.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "core/locale/app_language_tag.h"
#include "core/async/task.h"
#include "core/logging/scrubbed_error.h"
#include "shared/services/safe_firebase_auth.h"

namespace quorvel::account_language {
namespace {

// The failure's type name without its namespaces ("CallableFailure"); never its message, which
// may carry the user's data.
std::string failureTypeName(std::exception_ptr failure) {
    std::string name = "unknown";
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        name = demangledTypeName(typeid(error));
    } catch (...) {
    }
    const auto lastScope = name.rfind("::");
    return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

Task<bool> recordWithServer(AccountLanguageService::CallServer callServer,
                            AccountLanguageService::CurrentUserExists currentUserExists, std::string source,
                            std::string code) {
    if (!currentUserExists()) {
        co_return false;
    }
    nlohmann::json request = nlohmann::json::object();
    request["source"] = source;
    request["language"] = code;
    const nlohmann::json answer = co_await callServer(std::string(kRecordAccountLanguageCallable), request);
    const auto recorded = answer.is_object() ? answer.find("recorded") : answer.end();
    co_return recorded != answer.end() && recorded->is_boolean() && recorded->get<bool>();
}

}  // namespace

AccountLanguageService::AccountLanguageService(Scheduler& scheduler, CallServer callServer,
                                               CurrentUserExists currentUserExists, AppLogger& logger)
    : scheduler_(scheduler),
      callServer_(std::move(callServer)),
      currentUserExists_(std::move(currentUserExists)),
      logger_(logger) {}

Future<bool> AccountLanguageService::recordSignupLanguage(std::string_view tag) {
    return record("signup", tag);
}

Future<bool> AccountLanguageService::recordLanguageSetting(std::string_view tag) {
    return record("settings", tag);
}

Future<bool> AccountLanguageService::record(std::string_view source, std::string_view tag) {
    const std::optional<std::string> code = appLanguageForTag(tag);
    if (!code) {
        return makeReadyFuture(scheduler_, false);
    }
    AppLogger& logger = logger_;
    return recordWithServer(callServer_, currentUserExists_, std::string(source), *code)
        .start(scheduler_)
        .recover([&logger](std::exception_ptr failure) {
            logger.warning("Account language not recorded: " + failureTypeName(std::move(failure)));
            return false;
        });
}

AccountLanguageService::CallServer AccountLanguageService::callThrough(std::shared_ptr<CallableFunctionsPort> functions) {
    return [functions = std::move(functions)](const std::string& name, const nlohmann::json& data) {
        return functions->call(name, data).then([](const nlohmann::json& result) {
            return result.is_object() ? result : nlohmann::json::object();
        });
    };
}

bool AccountLanguageService::signedInUserExists() {
    return SafeFirebaseAuth::currentUser().has_value();
}

}  // namespace quorvel::account_language
