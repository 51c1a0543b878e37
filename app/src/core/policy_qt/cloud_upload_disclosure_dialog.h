#pragma once

// The dialog that tells the user what an upload sends and where it stays, and the calls that
// features make right before they upload a file.

#include <QDialog>

#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/policy/cloud_upload_disclosure.h"
#include "core/providers/provider_container.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace quorvel::policy {

// Icon, title, the purpose's explanation and the once-per-run note, with "Cancel" and "Continue".
// Accepted means "Continue"; Escape, "Cancel" or closing it any other way rejects it.
class CloudUploadDisclosureDialog final : public QDialog {
public:
    static constexpr int kMaxWidth = 440;
    static constexpr int kIconSize = 32;
    // Keys for screen automation (object names).
    static constexpr const char* kDialogKey = "cloud-upload-disclosure";
    static constexpr const char* kCancelKey = "cloud-upload-cancel";
    static constexpr const char* kContinueKey = "cloud-upload-continue";

    CloudUploadDisclosureDialog(QWidget* parent, std::string_view fileName, CloudUploadPurpose purpose);

    QLabel* explanation() const { return explanation_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* continueButton() const { return continue_; }

private:
    QLabel* explanation_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* continue_ = nullptr;
};

// Shows the disclosure for the file (a path or a name; the name after the last "/" or "\" is
// shown) over the context's window. True when the user pressed "Continue"; false otherwise, also
// when there is no context or it goes away first.
Future<bool> showCloudUploadDisclosure(QWidget* context, Scheduler& scheduler, std::string_view filePath,
                                       CloudUploadPurpose purpose);

// The decision for an upload: refused while the organisation blocks cloud features or the device
// is offline; proceed for a purpose accepted in this run; otherwise the disclosure decides
// (declined when the context is gone).
Future<CloudUploadDecision> decideCloudUpload(QWidget* context, ProviderContainer& container, Scheduler& scheduler,
                                              std::string_view filePath,
                                              CloudUploadPurpose purpose = CloudUploadPurpose::conversion);

// True when the upload may go ahead. Otherwise, while the context is still there, the refusal is
// explained in a snack bar (nothing is said to a user who cancelled), and false.
Future<bool> confirmCloudUploadOrExplain(QWidget* context, ProviderContainer& container, Scheduler& scheduler,
                                         std::string_view filePath,
                                         CloudUploadPurpose purpose = CloudUploadPurpose::conversion);

}  // namespace quorvel::policy
