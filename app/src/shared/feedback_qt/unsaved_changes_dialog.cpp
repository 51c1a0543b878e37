#include "shared/feedback_qt/unsaved_changes_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "shared/feedback_qt/feedback_texts.h"

namespace quorvel::feedback {

UnsavedChangesDialog::UnsavedChangesDialog(QWidget* parent, std::string_view noun) : QDialog(parent) {
    setModal(true);
    const QString title = uiText(kUnsavedChangesTitle);
    setWindowTitle(title);
    setAccessibleName(title);

    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    heading->setFont(headingFont);
    column->addWidget(heading);
    // Translated whole, so a language's template for the sentence applies.
    auto* message = new QLabel(uiText(unsavedChangesMessage(noun)), this);
    message->setWordWrap(true);
    column->addWidget(message);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    std::size_t index = 0;
    for (const UnsavedChangesButton& entry : unsavedChangesButtons()) {
        auto* button = new QPushButton(uiText(entry.label), this);
        button->setAccessibleName(button->text());
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        if (entry.emphasised) {
            button->setDefault(true);
        }
        const UnsavedChangesChoice value = entry.choice;
        connect(button, &QPushButton::clicked, this, [this, value] {
            choice_ = value;
            accept();
        });
        row->addWidget(button);
        buttons_[index++] = button;
    }
    column->addLayout(row);
    setTabOrder(buttons_[0], buttons_[1]);
    setTabOrder(buttons_[1], buttons_[2]);
}

QPushButton* UnsavedChangesDialog::button(UnsavedChangesChoice choice) const {
    return buttons_[static_cast<int>(choice)];
}

Future<UnsavedChangesChoice> askAboutUnsavedChanges(QWidget& context, Scheduler& scheduler, std::string_view noun) {
    auto promise = std::make_shared<Promise<UnsavedChangesChoice>>(scheduler);
    auto* dialog = new UnsavedChangesDialog(context.window(), noun);  // owned by the window
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [promise, dialog](int) { promise->trySetValue(dialog->choice()); });
    QObject::connect(dialog, &QObject::destroyed, [promise] { promise->trySetValue(kUnsavedChangesDismissed); });
    dialog->open();
    return promise->future();
}

}  // namespace quorvel::feedback
