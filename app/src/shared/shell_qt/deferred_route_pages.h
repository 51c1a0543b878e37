#pragma once

// The themed look of the deferred route gate's pages. The gate itself (loading, ready, failed,
// retry) lives in the router; these replace the router host's plain pages for it.

#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

namespace quorvel::router_qt {
class ScreenFactoryRegistry;
}

namespace quorvel::shell_qt {

// Widest the failure page's column grows.
inline constexpr int kDeferredFailureMaxWidth = 420;

// Cloud-off icon, title, message and a filled "Try again" button, centred on the surface colour.
// Child object names: "title", "message", "action".
class DeferredRouteFailurePage : public QWidget {
public:
    using Translate = std::function<std::string(std::string_view english)>;

    DeferredRouteFailurePage(std::function<void()> retry, const Translate& translate, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Colours and fonts of the theme in effect here, which may be wrapped after construction.
    void applyTheme();

    QLabel* icon_;
    QLabel* title_;
    QLabel* message_;
};

// An empty page in the surface colour, shown while the gate loads.
class DeferredRouteLoadingPage : public QWidget {
public:
    explicit DeferredRouteLoadingPage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Registers both pages for the gate's loading and failure screens; empty `translate` keeps English.
void registerDeferredRoutePages(router_qt::ScreenFactoryRegistry& registry, DeferredRouteFailurePage::Translate translate = {});

}  // namespace quorvel::shell_qt
