#pragma once

#include <QLibrary>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "channels/in_process_messenger.h"
#include "embedding/module_api.h"

class QWidget;

namespace quorvel {
class Scheduler;
}

namespace quorvel::runner {

// Where the application module lives, relative to the executable's folder.
inline constexpr const char* kDataFolder = "data";
inline constexpr const char* kModuleFileName = "app.so";

struct EngineProject {
    QString dataFolder;  // absolute
    QString moduleFile;  // absolute
    std::vector<std::string> entrypointArguments;
};

EngineProject engineProjectFor(const QString& executableFolder, std::vector<std::string> arguments);

// The loaded application module: its library, the messenger between it and the runner, and the
// view it draws into. Destroying the engine stops the module first.
class ModuleEngine {
public:
    // Loads the module and runs its entry; nothing (with a reason) when either fails.
    static std::unique_ptr<ModuleEngine> start(const EngineProject& project, QWidget* view, Scheduler& scheduler,
                                               QString* error);
    ~ModuleEngine();
    ModuleEngine(const ModuleEngine&) = delete;
    ModuleEngine& operator=(const ModuleEngine&) = delete;

    // The runner's end of the messenger.
    channels::BinaryMessenger& messenger() { return messengers_.host(); }

private:
    struct Passkey {};

public:
    ModuleEngine(Passkey, const QString& moduleFile, Scheduler& scheduler);

private:

    QLibrary library_;
    channels::InProcessMessengerPair messengers_;
    embedding::ModuleHost host_;
    embedding::ModuleExitFunction exit_ = nullptr;
};

}  // namespace quorvel::runner
