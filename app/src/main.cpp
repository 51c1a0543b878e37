// Entry points of the application module, called by the runner on its UI thread.

#include <cstdio>
#include <exception>
#include <memory>

#include "app/app_module.h"
#include "embedding/module_api.h"

namespace {

std::unique_ptr<quorvel::AppModule> runningModule;

}  // namespace

// Starts the boot and returns at once; the boot goes on on the runner's scheduler.
extern "C" __attribute__((visibility("default"))) int quorvel_module_main(quorvel::embedding::ModuleHost* host) {
    if (host == nullptr || host->apiVersion != quorvel::embedding::kModuleApiVersion || host->messenger == nullptr ||
        host->scheduler == nullptr || host->view == nullptr) {
        return 2;
    }
    try {
        runningModule =
            std::make_unique<quorvel::AppModule>(*host->messenger, *host->scheduler, host->view, host->arguments);
    } catch (const std::exception& error) {
        // Nothing may cross into the runner: it reports the status instead.
        std::fprintf(stderr, "[Boot] the module could not start: %s\n", error.what());
        return 3;
    }
    return 0;
}

extern "C" __attribute__((visibility("default"))) void quorvel_module_exit() {
    runningModule.reset();
}
