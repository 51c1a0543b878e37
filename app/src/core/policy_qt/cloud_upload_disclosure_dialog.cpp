#include "core/policy_qt/cloud_upload_disclosure_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "core/policy/policy_providers.h"
#include "core/policy_qt/managed_by_organization_notice.h"
#include "shared/feedback_qt/feedback_texts.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::policy {
namespace {

constexpr int kSpacing = 12;

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

CloudUploadDisclosureDialog::CloudUploadDisclosureDialog(QWidget* parent, std::string_view fileName,
                                                         CloudUploadPurpose purpose)
    : QDialog(parent) {
    setObjectName(kDialogKey);
    setModal(true);
    setMaximumWidth(kMaxWidth);
    const QString title = feedback::catalogText("cloudUploadTitle");
    setWindowTitle(title);
    setAccessibleName(title);
    const ColorScheme scheme = ThemeHost::themeAt(parent).colorScheme;

    auto* column = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setSpacing(kSpacing);

    std::unique_ptr<QLabel> icon = icons::makeIconLabel("cloud_upload", kIconSize, toQColor(scheme.primary), body);
    content->addWidget(icon.release());  // owned by `body` from here on

    QLabel* heading = wrappedLabel(title, body);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    heading->setFont(headingFont);
    content->addWidget(heading);

    explanation_ = wrappedLabel(QString::fromStdString(cloudUploadExplanation(purpose, fileName)), body);
    content->addWidget(explanation_);

    QLabel* once = wrappedLabel(feedback::catalogText("cloudUploadOnce"), body);
    once->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(scheme.resolvedOnSurfaceVariant())));
    content->addWidget(once);
    content->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    cancel_ = new QPushButton(feedback::uiText("Cancel"), this);
    cancel_->setObjectName(kCancelKey);
    cancel_->setFlat(true);
    cancel_->setAutoDefault(false);
    cancel_->setAccessibleName(cancel_->text());
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel_);
    continue_ = new QPushButton(feedback::catalogText("cloudUploadContinue"), this);
    continue_->setObjectName(kContinueKey);
    continue_->setDefault(true);
    continue_->setAccessibleName(continue_->text());
    connect(continue_, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(continue_);
    column->addLayout(row);
    setTabOrder(cancel_, continue_);
}

Future<bool> showCloudUploadDisclosure(QWidget* context, Scheduler& scheduler, std::string_view filePath,
                                       CloudUploadPurpose purpose) {
    if (context == nullptr) {
        return makeReadyFuture(scheduler, false);
    }
    auto promise = std::make_shared<Promise<bool>>(scheduler);
    // Owned by the window, so it goes when the window goes.
    auto* dialog = new CloudUploadDisclosureDialog(context->window(), cloudUploadFileName(filePath), purpose);
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [promise](int result) { promise->trySetValue(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [promise] { promise->trySetValue(false); });
    dialog->open();
    return promise->future();
}

Future<CloudUploadDecision> decideCloudUpload(QWidget* context, ProviderContainer& container, Scheduler& scheduler,
                                              std::string_view filePath, CloudUploadPurpose purpose) {
    const QPointer<QWidget> guarded(context);
    return decideCloudUpload(container, scheduler, purpose,
                             [guarded, &scheduler, path = std::string(filePath), purpose]() -> Future<bool> {
                                 // A screen that went away cannot ask.
                                 if (guarded.isNull()) {
                                     return makeReadyFuture(scheduler, false);
                                 }
                                 return showCloudUploadDisclosure(guarded.data(), scheduler, path, purpose);
                             });
}

Future<bool> confirmCloudUploadOrExplain(QWidget* context, ProviderContainer& container, Scheduler& scheduler,
                                         std::string_view filePath, CloudUploadPurpose purpose) {
    const QPointer<QWidget> guarded(context);
    return decideCloudUpload(context, container, scheduler, filePath, purpose)
        .then([guarded](CloudUploadDecision decision) {
            if (decision == CloudUploadDecision::proceed) {
                return true;
            }
            if (!guarded.isNull()) {
                if (const auto message = cloudUploadRefusalMessage(decision)) {
                    showPolicyNotice(guarded.data(), *message);
                }
            }
            return false;
        });
}

}  // namespace quorvel::policy
