#pragma once

// Providers defined the way application headers define them: inline constants, included by
// more than one translation unit.

#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

#include <string>

namespace quorvel::testing {

inline const auto userNameProvider = StateProvider("userNameProvider", [](Ref&) { return std::string("ann"); });

inline const auto greetingProvider =
    Provider("greetingProvider", [](Ref& ref) { return "hello " + ref.watch(userNameProvider); });

// Defined in header_providers_other_unit.cpp: uses the providers from another translation unit.
void renameFromOtherUnit(ProviderContainer& container, const std::string& name);
std::string greetingFromOtherUnit(ProviderContainer& container);

}  // namespace quorvel::testing
