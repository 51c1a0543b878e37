#pragma once

// The view that brings the "no file dialog program" notice to the screen. The root application
// places one around its content; while it exists it is the notice the guarded file picker
// reaches through the process-wide slot. Showing it replaces the snack bar on screen with the
// notice's message for 8 seconds.

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/feedback/snack_bar_host.h"
#include "shared/shell/shell_notices.h"
#include "shared/utils/debug_trace.h"

namespace quorvel::files {

class FileDialogUnavailableNotice final : public QWidget {
public:
    // The root navigator's current context: a widget of the window whose snack bar host shows
    // the notice; null while there is none.
    using ContextSource = std::function<QWidget*()>;
    // The message for that context.
    using MessageText = std::function<std::string(QWidget* context)>;

    // The catalog text fileDialogUnavailable in the current app language.
    static std::string defaultMessage(QWidget* context);

    // Registers in `slot` (taking it over from a notice registered earlier); `child` becomes
    // the content. The slot must outlive the notice.
    FileDialogUnavailableNotice(ContextSource context, QWidget* child, QWidget* parent = nullptr,
                                MessageText message = defaultMessage,
                                shell::FileDialogUnavailableSlot& slot = shell::FileDialogUnavailableSlot::shared(),
                                DebugTraceSink trace = debugTraceSink());
    // Leaves the slot, unless a later notice has taken it over.
    ~FileDialogUnavailableNotice() override;

    QWidget* content() const { return child_; }
    // The snack bar this notice showed last, if any.
    std::optional<feedback::SnackBarId> lastShown() const { return lastShown_; }

private:
    // False when there is no context (the slot then writes the console line).
    bool present();

    ContextSource context_;
    MessageText message_;
    QWidget* child_ = nullptr;
    std::optional<feedback::SnackBarId> lastShown_;
    std::unique_ptr<shell::FileDialogUnavailableNotice> registration_;
};

}  // namespace quorvel::files
