#pragma once

// The widget that shows the router's current page: it follows the router, runs the deferred
// gate for screens from deferred libraries, and drives the timed logic of the splash and error
// screens.

#include <QWidget>

#include <memory>

#include "core/async/scheduler.h"
#include "core/async/subscription.h"
#include "core/router/app_router.h"
#include "core/router/deferred_route_gate.h"
#include "core/router/deferred_route_library.h"
#include "core/router/router_screen_controllers.h"
#include "core/router_qt/screen_factory_registry.h"

class QVBoxLayout;

namespace quorvel::router_qt {

class RouterHostWidget : public QWidget {
public:
    // Everything is borrowed and must outlive the widget.
    RouterHostWidget(router::AppRouter& router, Scheduler& scheduler, router::DeferredRouteRegistry& libraries,
                     const ScreenFactoryRegistry& factories, router::SplashAnimationFlag& splashFlag,
                     QWidget* parent = nullptr);
    ~RouterHostWidget() override;

    // The widget of the current screen.
    QWidget* currentScreenWidget() const { return current_; }
    // The screen the current widget shows (the gate's loading or failure page while it has one).
    const router::ScreenSpec& shownScreen() const { return shown_; }

private:
    void showCurrentPage();
    void showScreen(const router::ScreenSpec& screen);

    router::AppRouter& router_;
    Scheduler& scheduler_;
    router::DeferredRouteRegistry& libraries_;
    const ScreenFactoryRegistry& factories_;
    router::SplashAnimationFlag& splashFlag_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* current_ = nullptr;
    router::ScreenSpec shown_;
    std::unique_ptr<router::DeferredRouteGate> gate_;
    std::unique_ptr<router::SplashScreenController> splash_;
    std::unique_ptr<router::ErrorRedirectController> errorRedirect_;
    Subscription routerListener_;
};

}  // namespace quorvel::router_qt
