#pragma once

#include <functional>

#include "core/async/future.h"
#include "core/lifecycle/shutdown_types.h"

namespace quorvel {

// Told about the main window's events.
class WindowManagerListener {
public:
    virtual ~WindowManagerListener() = default;
    // The user asked to close the main window while closing is prevented.
    virtual void onWindowClose() = 0;
};

// The main window as the application module may handle it. The Qt adapter is QtWindowManager
// (lifecycle_qt); tests use FakeWindowManager. Use on the UI thread.
class WindowManager {
public:
    virtual ~WindowManager() = default;

    // Listeners are borrowed; remove them before they go.
    virtual void addListener(WindowManagerListener& listener) = 0;
    virtual void removeListener(WindowManagerListener& listener) = 0;

    // While prevented, a request to close the window only raises onWindowClose.
    virtual Future<void> setPreventClose(bool prevent) = 0;
    // Closes the window for good, whatever setPreventClose said, and ends the application with
    // exit code 0. Completes once the request is under way; the module may be gone soon after.
    virtual Future<void> destroy() = 0;
    // Asks to close the window, as its close button does.
    virtual Future<void> close() = 0;
    virtual Future<void> minimize() = 0;
};

// The toolkit's question whether the application may exit (a quit request that is not a window
// closing). The handler's answer exit lets the application end; cancel keeps it running.
class ExitRequestSource {
public:
    using Handler = std::function<Future<ExitResponse>()>;

    virtual ~ExitRequestSource() = default;
    // An empty handler stops answering; requests then go their default way.
    virtual void setExitRequestHandler(Handler handler) = 0;
};

}  // namespace quorvel
