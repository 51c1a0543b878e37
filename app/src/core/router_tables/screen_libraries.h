#pragma once

// The deferred screen libraries that the route table names: one declaration per screen module,
// created in the process-wide registry the first time a route asks for it.

#include <cstddef>
#include <span>
#include <string_view>

#include "core/router/deferred_route_library.h"

namespace quorvel::router {

inline constexpr std::size_t kScreenLibraryCount = 209;

struct ScreenLibraryDeclaration {
    std::string_view declarationName;  // such as "landingScreenLib"
    std::string_view name;             // the module's file stem, such as "landing_screen"
    std::string_view module;           // the module it stands for, such as "src/features/landing/…/landing_screen"
};

// Every declaration, grouped by the folder of its module.
std::span<const ScreenLibraryDeclaration> screenLibraryDeclarations();

// The library with that declaration name in DeferredRouteRegistry::shared(), declared there
// (compiled in: it loads at once) on first use. An unknown name is a programming error in a
// route table and throws std::invalid_argument.
DeferredRouteLibrary& screenLibrary(std::string_view declarationName);

}  // namespace quorvel::router
