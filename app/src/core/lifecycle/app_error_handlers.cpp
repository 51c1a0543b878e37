#include "core/lifecycle/app_error_handlers.h"

#include <cstdio>
#include <utility>

#include "core/lifecycle/firebase_availability.h"
#include "core/logging/app_logger.h"
#include "shared/errors/error_text.h"
#include "shared/errors/runtime_error_classification.h"

namespace quorvel {
namespace {

std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::optional<std::string_view> errorTextView(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
}

}  // namespace

AppErrorHandlers::AppErrorHandlers(AppLogger& logger, BackendAvailable backendAvailable, PresentToolkitError present)
    : logger_(logger),
      backendAvailable_(backendAvailable ? std::move(backendAvailable) : BackendAvailable(firebaseAvailable)),
      present_(present ? std::move(present) : PresentToolkitError(presentToolkitErrorOnConsole)) {}

AppErrorHandlers::~AppErrorHandlers() = default;

void AppErrorHandlers::setCrashReports(std::unique_ptr<CrashReports> crashReports) {
    crashReports_ = std::move(crashReports);
}

bool AppErrorHandlers::backendAvailable() const noexcept {
    try {
        return backendAvailable_();
    } catch (...) {
        return false;
    }
}

bool AppErrorHandlers::crashReportsAllowed() const noexcept {
    try {
        return crashReports_ != nullptr && crashReports_->crashReportsAllowed();
    } catch (...) {
        return false;
    }
}

void AppErrorHandlers::reportFatal(std::exception_ptr error, std::optional<std::string> stackTrace,
                                   bool fatal) noexcept {
    try {
        const std::string errorText = errorTextOf(error);
        logger_.error(fatal ? "Desktop fatal error" : "Desktop error", errorTextView(errorText), viewOf(stackTrace));
        if (backendAvailable() && crashReportsAllowed()) {
            crashReports_->recordError(std::move(error), std::move(stackTrace), fatal);
            return;
        }
        logger_.error(fatal ? "Unreported fatal error" : "Unreported error", errorTextView(errorText),
                      viewOf(stackTrace));
    } catch (...) {
        // Out of memory at worst; there is nobody left to tell.
    }
}

void AppErrorHandlers::reportNonFatal(const std::exception_ptr& error, const std::optional<std::string>& stackTrace,
                                      std::string_view errorText) noexcept {
    try {
        if (backendAvailable() && crashReportsAllowed() &&
            !shouldSuppressCrashlyticsRuntimeError(errorText, viewOf(stackTrace))) {
            reportFatal(error, stackTrace, false);
        }
    } catch (...) {
        // As in reportFatal.
    }
}

void AppErrorHandlers::handleZoneError(std::exception_ptr error, std::optional<std::string> stackTrace) noexcept {
    try {
        const std::string errorText = errorTextOf(error);
        if (isNonFatalRuntimeError(errorText, viewOf(stackTrace))) {
            reportNonFatal(error, stackTrace, errorText);
            return;
        }
        // Logged even without the backend (reportFatal then marks it unreported).
        reportFatal(std::move(error), std::move(stackTrace), true);
    } catch (...) {
        // As in reportFatal.
    }
}

bool AppErrorHandlers::handlePlatformError(std::exception_ptr error, std::optional<std::string> stackTrace) noexcept {
    handleZoneError(std::move(error), std::move(stackTrace));
    return true;
}

void AppErrorHandlers::handleToolkitError(const ToolkitErrorReport& report) noexcept {
    try {
        const std::string errorText = errorTextOf(report.exception);
        if (isNonFatalRuntimeError(errorText, viewOf(report.stackTrace))) {
            reportNonFatal(report.exception, report.stackTrace, errorText);
            return;
        }
        try {
            present_(report);
        } catch (...) {
            // The console dump is a courtesy; logging below still happens.
        }
        logger_.error(std::string(kToolkitErrorPrefix) + errorText, errorTextView(errorText),
                      viewOf(report.stackTrace));
        if (!backendAvailable()) {
            return;
        }
        if (crashReportsAllowed()) {
            crashReports_->recordToolkitError(report);
        } else {
            reportFatal(report.exception, report.stackTrace, true);
        }
    } catch (...) {
        // As in reportFatal.
    }
}

void AppErrorHandlers::handleWorkerError(std::exception_ptr error, std::optional<std::string> stackTrace) noexcept {
    try {
        const std::string errorText = errorTextOf(error);
        logger_.error(kWorkerErrorMessage, errorTextView(errorText), viewOf(stackTrace));
    } catch (...) {
        // As in reportFatal.
    }
}

void presentToolkitErrorOnConsole(const ToolkitErrorReport& report) {
    const std::string errorText = errorTextOf(report.exception);
    std::fprintf(stderr, "==== Exception caught by Qt event dispatch ====\n");
    if (report.context) {
        std::fprintf(stderr, "While %s:\n", report.context->c_str());
    }
    std::fprintf(stderr, "%s\n", errorText.empty() ? "(an exception without a message)" : errorText.c_str());
    if (report.stackTrace && !report.stackTrace->empty()) {
        std::fprintf(stderr, "%s\n", report.stackTrace->c_str());
    }
    std::fprintf(stderr, "===============================================\n");
    std::fflush(stderr);
}

}  // namespace quorvel
