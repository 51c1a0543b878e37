#pragma once

// The providers that hand the application its router. The scheduler must be provided by the
// application (override routerSchedulerProvider); the sign-in state and the cloud session are
// injected values that the sign-in area keeps up to date.

#include <memory>
#include <stdexcept>

#include "core/async/scheduler.h"
#include "core/providers/provider.h"
#include "core/providers/state_provider.h"
#include "core/router/global_redirect.h"
#include "core/router_assembly/app_router_assembly.h"

namespace quorvel::router {

// The UI thread's scheduler; the application overrides it.
inline const auto routerSchedulerProvider = Provider<Scheduler*>("routerSchedulerProvider", [](Ref&) -> Scheduler* {
    throw std::logic_error("routerSchedulerProvider must be overridden with the UI scheduler");
});

// The sign-in state as the router sees it; loading until the sign-in area sets it.
inline const auto routerAuthStateProvider =
    StateProvider<RouterAuthState>("routerAuthStateProvider", [](Ref&) { return RouterAuthState::loading(); });

// The cloud backend's session; none on a desktop without the backend.
inline const auto routerCloudAuthProbeProvider =
    Provider<CloudAuthProbe>("routerCloudAuthProbeProvider", [](Ref&) { return CloudAuthProbe::none(); });

// The router, built once per provider lifetime. Every change of the sign-in state runs its
// redirect again; disposing the provider disposes the refresh notifier.
std::shared_ptr<AppRouterHost> appRouter(Ref& ref);
inline const auto appRouterProvider = Provider<std::shared_ptr<AppRouterHost>>("appRouterProvider", appRouter);

}  // namespace quorvel::router
