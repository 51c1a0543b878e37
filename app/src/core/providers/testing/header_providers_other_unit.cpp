#include "core/providers/testing/header_providers.h"

namespace quorvel::testing {

void renameFromOtherUnit(ProviderContainer& container, const std::string& name) {
    container.read(userNameProvider.notifier())->setState(name);
}

std::string greetingFromOtherUnit(ProviderContainer& container) {
    return container.read(greetingProvider);
}

}  // namespace quorvel::testing
