#pragma once

// Turns the router's headless screen descriptions into widgets: one factory per screen name, and a
// placeholder for screens whose feature has no widget yet.

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/router/route_types.h"

namespace quorvel::router_qt {

// What a screen may ask of the host that shows it.
struct ScreenActions {
    std::function<void(const std::string& location)> go;
    std::function<void(const std::string& location)> replace;
    // The deferred gate's "Try again"; empty when the screen is not a gate's failure page.
    std::function<void()> retry;
};

class ScreenFactoryRegistry {
public:
    using Factory = std::function<std::unique_ptr<QWidget>(const router::ScreenSpec&, const ScreenActions&)>;

    // Turns an English UI text into the current UI language (the UI text translations).
    using Translate = std::function<std::string(std::string_view english)>;

    // With the router's own screens registered (unavailable page, deferred loading and failure
    // pages); everything else falls back to the placeholder. Their fixed English texts ("Back to
    // Home", the failure page's texts) pass through `translate`; empty keeps them English.
    static ScreenFactoryRegistry withRouterScreens(Translate translate = {});

    // Replaces a factory already registered for the name.
    void add(std::string screen, Factory factory);
    bool has(std::string_view screen) const;

    // The widget for a screen; the placeholder when no factory is registered for its screen.
    std::unique_ptr<QWidget> create(const router::ScreenSpec& screen, const ScreenActions& actions) const;

    // Shows the screen's name, its parameters and its wrappers, one per line.
    static std::unique_ptr<QWidget> placeholder(const router::ScreenSpec& screen);

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace quorvel::router_qt
