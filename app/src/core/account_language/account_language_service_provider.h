#pragma once

#include <memory>
#include <stdexcept>

#include "core/account_language/account_language_service.h"
#include "core/account_language/unavailable_callable_functions.h"
#include "core/async/scheduler.h"
#include "core/providers/provider.h"

namespace quorvel::account_language {

// The UI thread's scheduler, which the reports complete on; the application overrides it.
inline const auto accountLanguageSchedulerProvider =
    Provider<Scheduler*>("accountLanguageSchedulerProvider", [](Ref&) -> Scheduler* {
        throw std::logic_error("accountLanguageSchedulerProvider must be overridden with the UI scheduler");
    });

// The backend's callable functions; until the backend adapter overrides it, every call fails as
// "no app".
inline const auto cloudCallableFunctionsProvider = Provider<std::shared_ptr<CallableFunctionsPort>>(
    "cloudCallableFunctionsProvider", [](Ref& ref) -> std::shared_ptr<CallableFunctionsPort> {
        return std::make_shared<UnavailableCallableFunctions>(*ref.watch(accountLanguageSchedulerProvider));
    });

// The app-wide service: calls go through cloudCallableFunctionsProvider, the signed-in user is
// the backend's current user.
inline const auto accountLanguageServiceProvider = Provider<std::shared_ptr<AccountLanguageService>>(
    "accountLanguageServiceProvider", [](Ref& ref) {
        Scheduler& scheduler = *ref.watch(accountLanguageSchedulerProvider);
        return std::make_shared<AccountLanguageService>(
            scheduler, AccountLanguageService::callThrough(ref.watch(cloudCallableFunctionsProvider)));
    });

}  // namespace quorvel::account_language
