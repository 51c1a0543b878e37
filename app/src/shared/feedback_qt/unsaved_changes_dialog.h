#pragma once

#include <QDialog>

#include <string_view>

#include "core/async/future.h"
#include "shared/feedback/unsaved_changes.h"

class QPushButton;

namespace quorvel::feedback {

// Keep editing / Discard / Save before leaving an editor with unsaved edits. Escape or closing
// the window answers keepEditing.
class UnsavedChangesDialog final : public QDialog {
public:
    UnsavedChangesDialog(QWidget* parent, std::string_view noun);

    UnsavedChangesChoice choice() const { return choice_; }
    QPushButton* button(UnsavedChangesChoice choice) const;

private:
    UnsavedChangesChoice choice_ = kUnsavedChangesDismissed;
    QPushButton* buttons_[3] = {};
};

Future<UnsavedChangesChoice> askAboutUnsavedChanges(QWidget& context, Scheduler& scheduler, std::string_view noun);

}  // namespace quorvel::feedback
