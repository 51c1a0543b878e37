#include "features/archive/presentation/services/background_run.h"

#include <thread>

namespace quorvel::archive {

BackgroundRunner oneShotThreadRunner() {
    return [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
}

}  // namespace quorvel::archive
