#pragma once

// The desktop's file selection: the FilePicker port over QFileDialog. Qt uses the desktop's own
// dialogs where its platform theme offers them, else its widget dialog. Each call opens one
// dialog and answers when the dialog closes; a dialog destroyed without an answer (its window
// went away) counts as cancelled.

#include <functional>
#include <optional>
#include <string>

#include "core/async/scheduler.h"
#include "core/files/file_picker.h"

class QFileDialog;
class QWidget;

namespace quorvel::files {

class QtFilePicker final : public FilePicker {
public:
    // The window the dialogs belong to, asked at each call; null: a dialog of its own.
    using ParentWindow = std::function<QWidget*()>;

    // The scheduler must outlive the picker and the dialogs it opens.
    QtFilePicker(Scheduler& scheduler, ParentWindow parentWindow);

    Future<std::optional<PickedFiles>> pickFiles(const PickFilesRequest& request) override;
    Future<std::optional<std::string>> saveFile(const SaveFileRequest& request) override;
    Future<std::optional<std::string>> getDirectoryPath(const DirectoryRequest& request) override;

private:
    // A dialog that deletes itself when closed, with the title, folder and lock applied.
    QFileDialog* openDialog(const std::optional<std::string>& title, const std::optional<std::string>& directory,
                            bool lockParentWindow) const;

    Scheduler& scheduler_;
    ParentWindow parentWindow_;
};

}  // namespace quorvel::files
