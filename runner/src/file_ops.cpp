#include "file_ops.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QVBoxLayout>

#include <filesystem>
#include <set>

#include "desktop_apps/desktop_apps.h"
#include "runner_log.h"

namespace quorvel::runner {
namespace {

using desktop_apps::Application;
using desktop_apps::MimeAssociations;

// The extension of the path's last component, from its last full stop; empty when there is none.
std::string extensionOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The MIME type and its ancestors (a C source is also plain text), most specific first.
std::vector<std::string> mimeTypesFor(const QMimeType& mime) {
    std::vector<std::string> types;
    if (!mime.isValid() || mime.isDefault()) {
        return types;
    }
    types.push_back(mime.name().toStdString());
    for (const QString& ancestor : mime.allAncestors()) {
        if (ancestor != QLatin1String("application/octet-stream")) {
            types.push_back(ancestor.toStdString());
        }
    }
    return types;
}

std::string localeName() {
    return QLocale().name().toStdString();
}

std::vector<Application> applicationsFor(const std::vector<std::string>& mimeTypes) {
    const auto associations = MimeAssociations::load(desktop_apps::XdgDirectories::fromEnvironment());
    std::vector<Application> apps;
    std::set<std::string> seen;
    for (const auto& type : mimeTypes) {
        for (auto& app : associations.applicationsFor(type, localeName())) {
            if (seen.insert(app.id).second) {
                apps.push_back(std::move(app));
            }
        }
    }
    return apps;
}

bool launch(const Application& app, const std::string& path) {
    const auto command = desktop_apps::commandFor(app, path);
    if (!command || command->empty()) {
        runnerLog("Open with: the application's command line is not usable");
        return false;
    }
    QStringList arguments;
    for (std::size_t i = 1; i < command->size(); ++i) {
        arguments.push_back(QString::fromStdString((*command)[i]));
    }
    // No shell: the program and its arguments are passed as they are.
    return QProcess::startDetached(QString::fromStdString(command->front()), arguments,
                                   QString::fromStdString(app.workingDirectory));
}

}  // namespace

std::string friendlyAppNameFor(const std::string& path) {
    if (extensionOf(path).empty()) {
        return {};
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    const auto associations = MimeAssociations::load(desktop_apps::XdgDirectories::fromEnvironment());
    for (const auto& type : mimeTypesFor(mime)) {
        if (const auto app = associations.defaultApplicationFor(type, localeName())) {
            return app->name;
        }
    }
    return {};
}

bool openWithChooser(const std::string& path, QWidget* parent) {
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    const auto apps = applicationsFor(mimeTypesFor(QMimeDatabase().mimeTypeForFile(file)));
    if (apps.empty()) {
        return false;
    }

    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Open with"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Choose an application to open %1").arg(QFileInfo(file).fileName()),
                                 &dialog));
    auto* list = new QListWidget(&dialog);
    for (const auto& app : apps) {
        list->addItem(QString::fromStdString(app.name.empty() ? app.id : app.name));
    }
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);

    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) {
        return false;
    }
    return launch(apps[static_cast<std::size_t>(list->currentRow())], file.toStdString());
}

}  // namespace quorvel::runner
