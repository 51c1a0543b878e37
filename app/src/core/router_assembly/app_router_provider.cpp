#include "core/router_assembly/app_router_provider.h"

#include <utility>

namespace quorvel::router {

std::shared_ptr<AppRouterHost> appRouter(Ref& ref) {
    Scheduler* scheduler = ref.watch(routerSchedulerProvider);
    AppRouterEnvironment environment;
    // Read, not watched: a new sign-in state refreshes the router instead of rebuilding it.
    environment.authState = [ref] { return ref.read(routerAuthStateProvider); };
    environment.probe = ref.read(routerCloudAuthProbeProvider);
    auto host = std::make_shared<AppRouterHost>(std::move(environment), *scheduler);

    std::weak_ptr<AppRouterHost> weak = host;
    ref.onDispose([weak] {
        if (auto alive = weak.lock()) {
            alive->dispose();
        }
    });
    ref.listen(
        routerAuthStateProvider,
        [weak](const std::optional<RouterAuthState>&, const RouterAuthState&) {
            if (auto alive = weak.lock()) {
                alive->notifyRefresh();
            }
        },
        FireImmediately::Yes);
    return host;
}

}  // namespace quorvel::router
