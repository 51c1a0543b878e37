#pragma once

// The contract between the runner and the application module it loads from data/app.so.
// Both sides are built together by one toolchain, so C++ types cross the boundary; the entry
// points themselves are plain C symbols so the runner can look them up by name.

#include <string>
#include <vector>

class QWidget;

namespace quorvel {
class Scheduler;
namespace channels {
class BinaryMessenger;
}
}  // namespace quorvel

namespace quorvel::embedding {

inline constexpr int kModuleApiVersion = 1;
inline constexpr const char* kModuleMainSymbol = "quorvel_module_main";
inline constexpr const char* kModuleExitSymbol = "quorvel_module_exit";

// What the runner hands the module. Everything is owned by the runner and outlives the module's
// use of it (until quorvel_module_exit returns).
struct ModuleHost {
    int apiVersion = kModuleApiVersion;
    // The module's end of the messenger; the runner's channels sit on the other end.
    channels::BinaryMessenger* messenger = nullptr;
    // The UI thread's event loop.
    Scheduler* scheduler = nullptr;
    // The content view the module fills; it already has a layout-free, stretchable geometry.
    QWidget* view = nullptr;
    // The launch arguments without drive-share links, in order.
    std::vector<std::string> arguments;
};

// Starts the module on the UI thread: builds its root view into host->view and returns at once
// (its work continues on the scheduler). 0 means started.
using ModuleMainFunction = int (*)(ModuleHost* host);
// Stops the module before the runner destroys the view and the messenger.
using ModuleExitFunction = void (*)();

}  // namespace quorvel::embedding
