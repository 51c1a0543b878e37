#include "module_engine.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::runner {

EngineProject engineProjectFor(const QString& executableFolder, std::vector<std::string> arguments) {
    const QDir data(QDir(executableFolder).filePath(QString::fromLatin1(kDataFolder)));
    return {data.absolutePath(), data.filePath(QString::fromLatin1(kModuleFileName)), std::move(arguments)};
}

ModuleEngine::ModuleEngine(Passkey, const QString& moduleFile, Scheduler& scheduler)
    : library_(moduleFile), messengers_(scheduler) {}

std::unique_ptr<ModuleEngine> ModuleEngine::start(const EngineProject& project, QWidget* view, Scheduler& scheduler,
                                                  QString* error) {
    if (!QFileInfo::exists(project.moduleFile)) {
        *error = QStringLiteral("the application module %1 is missing").arg(project.moduleFile);
        return nullptr;
    }
    auto engine = std::make_unique<ModuleEngine>(Passkey{}, project.moduleFile, scheduler);
    // Keep the module loaded until the process ends: its objects may still be referenced by Qt.
    engine->library_.setLoadHints(QLibrary::PreventUnloadHint);
    if (!engine->library_.load()) {
        *error = QStringLiteral("the application module could not be loaded: %1").arg(engine->library_.errorString());
        return nullptr;
    }
    auto moduleMain =
        reinterpret_cast<embedding::ModuleMainFunction>(engine->library_.resolve(embedding::kModuleMainSymbol));
    engine->exit_ =
        reinterpret_cast<embedding::ModuleExitFunction>(engine->library_.resolve(embedding::kModuleExitSymbol));
    if (moduleMain == nullptr) {
        *error = QStringLiteral("the application module has no entry point %1")
                     .arg(QString::fromLatin1(embedding::kModuleMainSymbol));
        return nullptr;
    }
    engine->host_.messenger = &engine->messengers_.module();
    engine->host_.scheduler = &scheduler;
    engine->host_.view = view;
    engine->host_.arguments = project.entrypointArguments;
    const int status = moduleMain(&engine->host_);
    if (status != 0) {
        *error = QStringLiteral("the application module failed to start (status %1)").arg(status);
        engine->exit_ = nullptr;
        return nullptr;
    }
    return engine;
}

ModuleEngine::~ModuleEngine() {
    if (exit_ != nullptr) {
        exit_();
    }
}

}  // namespace quorvel::runner
