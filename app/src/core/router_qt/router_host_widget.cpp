#include "core/router_qt/router_host_widget.h"

#include <QVBoxLayout>

#include "core/router/router_screens.h"

namespace quorvel::router_qt {

RouterHostWidget::RouterHostWidget(router::AppRouter& router, Scheduler& scheduler,
                                   router::DeferredRouteRegistry& libraries, const ScreenFactoryRegistry& factories,
                                   router::SplashAnimationFlag& splashFlag, QWidget* parent)
    : QWidget(parent),
      router_(router),
      scheduler_(scheduler),
      libraries_(libraries),
      factories_(factories),
      splashFlag_(splashFlag),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    routerListener_ = router_.addListener([this] { showCurrentPage(); });
    showCurrentPage();
}

RouterHostWidget::~RouterHostWidget() {
    routerListener_.cancel();
}

void RouterHostWidget::showCurrentPage() {
    // The screen that leaves stops its timers; a gate that leaves ignores its loads.
    splash_.reset();
    errorRedirect_.reset();
    gate_.reset();

    const router::ScreenSpec& screen = router_.currentScreen();
    if (router::deferredRequirements(screen).empty()) {
        showScreen(screen);
        return;
    }
    gate_ = std::make_unique<router::DeferredRouteGate>(scheduler_, libraries_, screen, [this] {
        showScreen(gate_->view());
    });
    gate_->start();
    showScreen(gate_->view());
}

void RouterHostWidget::showScreen(const router::ScreenSpec& screen) {
    shown_ = screen;
    ScreenActions actions;
    actions.go = [this](const std::string& location) { router_.go(location); };
    actions.replace = [this](const std::string& location) { router_.replace(location); };
    if (gate_) {
        actions.retry = [this] {
            gate_->retry();
            showScreen(gate_->view());
        };
    }
    std::unique_ptr<QWidget> widget = factories_.create(screen, actions);
    if (current_ != nullptr) {
        layout_->removeWidget(current_);
        // Later: the old widget may be the sender of the click that led here.
        current_->hide();
        current_->deleteLater();
    }
    current_ = widget.release();
    layout_->addWidget(current_);

    if (screen.screen == router::kSplashScreen) {
        splash_ = std::make_unique<router::SplashScreenController>(scheduler_, splashFlag_);
        splash_->shown();
    } else if (screen.screen == router::kErrorRedirectScreen) {
        errorRedirect_ = std::make_unique<router::ErrorRedirectController>(
            scheduler_, [this](const std::string& location) { router_.replace(location); });
        errorRedirect_->shown();
    }
}

}  // namespace quorvel::router_qt
