#pragma once

#include <string_view>

#include "core/async/scheduler.h"
#include "core/router_qt/screen_factory_registry.h"

namespace quorvel::archive {

// The screen name the route table gives "/tools/zip".
inline constexpr std::string_view kZipArchiveScreenName = "ZipArchiveScreen";

// Registers the archive tool screen. The scheduler is the UI thread's and must outlive every
// screen made; the file dialogs are the platform's file picker.
void registerArchiveScreens(router_qt::ScreenFactoryRegistry& registry, Scheduler& scheduler);

}  // namespace quorvel::archive
