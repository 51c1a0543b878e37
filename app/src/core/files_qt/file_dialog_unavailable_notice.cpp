#include "core/files_qt/file_dialog_unavailable_notice.h"

#include <QVBoxLayout>

#include <chrono>
#include <utility>

#include "l10n/app_localizations.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"

namespace quorvel::files {

std::string FileDialogUnavailableNotice::defaultMessage(QWidget* /*context*/) {
    return currentAppLocalizations().text(shell::kFileDialogUnavailableMessageKey);
}

FileDialogUnavailableNotice::FileDialogUnavailableNotice(ContextSource context, QWidget* child, QWidget* parent,
                                                         MessageText message,
                                                         shell::FileDialogUnavailableSlot& slot,
                                                         DebugTraceSink trace)
    : QWidget(parent), context_(std::move(context)), message_(std::move(message)), child_(child) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (child_ != nullptr) {
        column->addWidget(child_);
    }
    registration_ = std::make_unique<shell::FileDialogUnavailableNotice>(
        slot, [this] { return present(); }, std::move(trace));
}

FileDialogUnavailableNotice::~FileDialogUnavailableNotice() = default;

bool FileDialogUnavailableNotice::present() {
    QWidget* context = context_ ? context_() : nullptr;
    if (context == nullptr) {
        return false;
    }
    feedback::SnackBarHostWidget* host = feedback::SnackBarHostWidget::of(context);
    if (host == nullptr) {
        return true;
    }
    host->host().dismissCurrent();
    feedback::SnackBarContent content;
    content.message = message_ ? message_(context) : defaultMessage(context);
    feedback::SnackBarOptions options;
    options.duration = std::chrono::seconds(shell::kFileDialogUnavailableSeconds);
    lastShown_ = host->host().show(std::move(content), std::move(options));
    return true;
}

}  // namespace quorvel::files
