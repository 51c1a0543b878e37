#include "core/files_qt/qt_file_picker.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <utility>

#include "core/files/file_type_filter.h"

namespace quorvel::files {

namespace {

// "*.pdf *.docx": one filter of every offered extension; nothing when every file is offered.
QString nameFilterFor(FilePickerType type, const std::optional<std::vector<std::string>>& allowedExtensions) {
    QStringList patterns;
    for (const auto& extension : filePickerExtensions(type, allowedExtensions)) {
        patterns.push_back(QStringLiteral("*.") + QString::fromStdString(extension));
    }
    return patterns.join(QLatin1Char(' '));
}

PickedFile pickedFileFor(const QString& path, bool withData) {
    const QFileInfo info(path);
    PickedFile file;
    file.path = path.toStdString();
    file.name = info.fileName().toStdString();
    file.size = static_cast<std::uint64_t>(info.size());
    if (withData) {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("could not read the picked file " + file.path + ": " +
                                     source.errorString().toStdString());
        }
        const QByteArray bytes = source.readAll();
        file.bytes.emplace(bytes.begin(), bytes.end());
    }
    return file;
}

// Answers `promise` from the dialog's outcome; a dialog destroyed unanswered is a cancel.
template <class T, class Read>
Future<std::optional<T>> answerWhenClosed(Scheduler& scheduler, QFileDialog* dialog, Read read) {
    auto promise = std::make_shared<Promise<std::optional<T>>>(scheduler);
    Future<std::optional<T>> future = promise->future();
    QObject::connect(dialog, &QDialog::finished, dialog, [promise, dialog, read](int result) {
        if (result != QDialog::Accepted) {
            promise->trySetValue(std::nullopt);
            return;
        }
        try {
            promise->trySetValue(read(*dialog));
        } catch (...) {
            promise->trySetException(std::current_exception());
        }
    });
    QObject::connect(dialog, &QObject::destroyed, [promise] { promise->trySetValue(std::nullopt); });
    dialog->show();
    return future;
}

std::optional<std::string> firstSelected(const QFileDialog& dialog) {
    const QStringList selected = dialog.selectedFiles();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.front().toStdString();
}

}  // namespace

QtFilePicker::QtFilePicker(Scheduler& scheduler, ParentWindow parentWindow)
    : scheduler_(scheduler), parentWindow_(std::move(parentWindow)) {}

QFileDialog* QtFilePicker::openDialog(const std::optional<std::string>& title,
                                      const std::optional<std::string>& directory, bool lockParentWindow) const {
    QWidget* parent = parentWindow_ ? parentWindow_() : nullptr;
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(lockParentWindow ? Qt::WindowModal : Qt::NonModal);
    if (title) {
        dialog->setWindowTitle(QString::fromStdString(*title));
    }
    if (directory) {
        dialog->setDirectory(QString::fromStdString(*directory));
    }
    return dialog;
}

Future<std::optional<PickedFiles>> QtFilePicker::pickFiles(const PickFilesRequest& request) {
    QFileDialog* dialog = openDialog(request.dialogTitle, request.initialDirectory, request.lockParentWindow);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (const QString filter = nameFilterFor(request.type, request.allowedExtensions); !filter.isEmpty()) {
        dialog->setNameFilter(filter);
    }
    const bool withData = request.withData;
    return answerWhenClosed<PickedFiles>(scheduler_, dialog, [withData](const QFileDialog& closed) {
        PickedFiles files;
        for (const QString& path : closed.selectedFiles()) {
            files.push_back(pickedFileFor(path, withData));
        }
        return files.empty() ? std::nullopt : std::optional<PickedFiles>(std::move(files));
    });
}

Future<std::optional<std::string>> QtFilePicker::saveFile(const SaveFileRequest& request) {
    QFileDialog* dialog = openDialog(request.dialogTitle, request.initialDirectory, request.lockParentWindow);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (const QString filter = nameFilterFor(request.type, request.allowedExtensions); !filter.isEmpty()) {
        dialog->setNameFilter(filter);
    }
    if (request.fileName) {
        dialog->selectFile(QString::fromStdString(*request.fileName));
    }
    return answerWhenClosed<std::string>(scheduler_, dialog, firstSelected);
}

Future<std::optional<std::string>> QtFilePicker::getDirectoryPath(const DirectoryRequest& request) {
    QFileDialog* dialog = openDialog(request.dialogTitle, request.initialDirectory, request.lockParentWindow);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    return answerWhenClosed<std::string>(scheduler_, dialog, firstSelected);
}

}  // namespace quorvel::files
