#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/lifecycle/crash_reports.h"

namespace quorvel {

class AppLogger;

// Catches every error nobody else handled, classifies it fatal or non-fatal (shared/errors),
// logs it and, where the user allowed crash reports and the cloud backend came up, hands it to
// the crash reports. Nothing here shows anything to the user and nothing ends the process; no
// handler throws.
//
// The catch points feed it: errors escaping scheduler callbacks and the boot go to
// handleZoneError, errors escaping channel handlers to handlePlatformError, errors escaping Qt's
// event dispatch to handleToolkitError, and errors of worker threads to handleWorkerError (through
// the WorkerErrorListener).
//
// Unlike the cloud backend's own rule, a fatal error is always written to the local log, also
// while the backend is unavailable; only handing it on waits for the backend.
//
// Use on the UI thread.
class AppErrorHandlers {
public:
    using BackendAvailable = std::function<bool()>;
    // The toolkit's standard presentation of a fatal error: a dump to the console.
    using PresentToolkitError = std::function<void(const ToolkitErrorReport& report)>;

    inline static constexpr std::string_view kToolkitErrorPrefix = "Fatal UI toolkit error: ";
    inline static constexpr std::string_view kWorkerErrorMessage = "Uncaught root isolate error";

    // The logger is borrowed and must outlive the handlers. By default the backend flag is the
    // process's (firebaseAvailable) and the presentation writes to stderr.
    explicit AppErrorHandlers(AppLogger& logger, BackendAvailable backendAvailable = {},
                              PresentToolkitError present = {});
    AppErrorHandlers(const AppErrorHandlers&) = delete;
    AppErrorHandlers& operator=(const AppErrorHandlers&) = delete;
    ~AppErrorHandlers();

    // The crash reports come up after the handlers (the telemetry gate is made later in the boot);
    // until then nothing is allowed.
    void setCrashReports(std::unique_ptr<CrashReports> crashReports);

    // Logs "Desktop [fatal ]error" and records the error when the backend is available and crash
    // reports are allowed; otherwise logs it once more as "Unreported [fatal ]error".
    void reportFatal(std::exception_ptr error, std::optional<std::string> stackTrace, bool fatal = false) noexcept;

    // Errors that escaped the boot or a scheduler callback.
    void handleZoneError(std::exception_ptr error, std::optional<std::string> stackTrace) noexcept;
    // Errors that escaped a platform callback (a channel handler). Always true: the error counts
    // as handled.
    bool handlePlatformError(std::exception_ptr error, std::optional<std::string> stackTrace) noexcept;
    // Errors that escaped the delivery of a Qt event.
    void handleToolkitError(const ToolkitErrorReport& report) noexcept;
    // An error a worker thread could not handle, delivered on the UI thread.
    void handleWorkerError(std::exception_ptr error, std::optional<std::string> stackTrace) noexcept;

private:
    bool backendAvailable() const noexcept;
    bool crashReportsAllowed() const noexcept;
    void reportNonFatal(const std::exception_ptr& error, const std::optional<std::string>& stackTrace,
                        std::string_view errorText) noexcept;

    AppLogger& logger_;
    BackendAvailable backendAvailable_;
    PresentToolkitError present_;
    std::unique_ptr<CrashReports> crashReports_;
};

// Writes a fatal toolkit error to stderr the way the console expects it: a banner, the context,
// the error and the stack when there is one.
void presentToolkitErrorOnConsole(const ToolkitErrorReport& report);

}  // namespace quorvel
