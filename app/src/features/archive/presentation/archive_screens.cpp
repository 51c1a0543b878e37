#include "features/archive/presentation/archive_screens.h"

#include <memory>
#include <string>

#include "features/archive/presentation/screens/zip_archive_screen.h"

namespace quorvel::archive {

void registerArchiveScreens(router_qt::ScreenFactoryRegistry& registry, Scheduler& scheduler) {
    registry.add(std::string(kZipArchiveScreenName),
                 [&scheduler](const router::ScreenSpec&, const router_qt::ScreenActions& actions) {
                     ZipArchiveDependencies dependencies;
                     dependencies.scheduler = &scheduler;
                     ZipArchiveNavigation navigation;
                     // The host offers no way back yet, so the back button always goes to the
                     // tools page.
                     navigation.go = actions.go;
                     return std::make_unique<ZipArchiveScreen>(std::move(dependencies), std::move(navigation));
                 });
}

}  // namespace quorvel::archive
