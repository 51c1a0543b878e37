#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/async/scheduler.h"
#include "shared/styles/argb.h"

namespace quorvel::feedback {

using namespace std::chrono_literals;

inline constexpr Scheduler::Duration kDefaultSnackBarDuration = 4s;
// Every snack bar starts closing at the latest this long after its duration has passed.
inline constexpr Scheduler::Duration kSnackBarFailSafeGrace = 2s;
// Background when the caller gives none (the toolkit's dark snack bar grey).
inline constexpr Argb kDefaultSnackBarColor = 0xFF323232;

struct SnackBarAction {
    std::string label;  // English; translated at display time
    std::function<void()> onPressed;
};

// What a snack bar shows: an optional leading glyph (Lucide code point) and a message.
struct SnackBarContent {
    std::optional<char32_t> glyph;
    double glyphSize = 20;
    double glyphGap = 12;
    std::string message;
    bool translateMessage = false;  // the message is English UI text
    std::optional<Argb> foreground;
};

struct SnackBarOptions {
    std::optional<SnackBarAction> action;
    std::optional<Argb> backgroundColor;
    Scheduler::Duration duration = kDefaultSnackBarDuration;
};

enum class SnackBarClosedReason { replaced, timedOut, failSafe, action, dismissed };

using SnackBarId = std::uint64_t;

// The snack bar on screen, as a host shows it.
struct ShownSnackBar {
    SnackBarId id = 0;
    SnackBarContent content;
    std::optional<SnackBarAction> action;
    Argb background = kDefaultSnackBarColor;
    Scheduler::Duration duration{};
    std::optional<double> width;  // none: spans the window less the margins
    bool persists = false;        // the normal time-out does not close it
};

// One window's snack bar slot: at most one snack bar at a time, a new one replaces the
// current one at once. Timers run on the injected scheduler; destroying the host cancels them.
class SnackBarHost {
public:
    // Called with the snack bar now shown, or nothing when the slot became empty.
    using Listener = std::function<void(const ShownSnackBar*)>;
    using ClosedListener = std::function<void(SnackBarId, SnackBarClosedReason)>;
    // The window width, when known.
    using WidthSource = std::function<std::optional<double>()>;

    SnackBarHost(Scheduler& scheduler, WidthSource windowWidth);
    ~SnackBarHost();
    SnackBarHost(const SnackBarHost&) = delete;
    SnackBarHost& operator=(const SnackBarHost&) = delete;

    SnackBarId show(SnackBarContent content, SnackBarOptions options = {});
    // The user pressed the current snack bar's action: it runs and the snack bar closes.
    void pressAction();
    // The user swiped it away, or the screen closed it.
    void dismissCurrent();
    // Whether the host's widget is still in a window; a detached host's fail-safe does nothing.
    void setInTree(bool inTree) { inTree_ = inTree; }

    const ShownSnackBar* current() const { return current_ ? &*current_ : nullptr; }
    void setListener(Listener listener) { listener_ = std::move(listener); }
    void setClosedListener(ClosedListener listener) { closedListener_ = std::move(listener); }

private:
    void close(SnackBarClosedReason reason, bool notifyEmpty);
    void cancelTimers();

    Scheduler& scheduler_;
    WidthSource windowWidth_;
    std::optional<ShownSnackBar> current_;
    Scheduler::TimerId timeoutTimer_ = 0;
    Scheduler::TimerId failSafeTimer_ = 0;
    SnackBarId nextId_ = 1;
    bool inTree_ = true;
    Listener listener_;
    ClosedListener closedListener_;
};

// Width of a floating snack bar for a window width: 560 from the desktop breakpoint on.
std::optional<double> snackBarWidthFor(std::optional<double> windowWidth);

}  // namespace quorvel::feedback
