#include "cloud_local/functions/callable_registry.h"

#include <stdexcept>
#include <utility>

namespace quorvel::cloud_local {

void CallableRegistry::add(const std::string& name, CallableHandler handler) {
    if (name.empty() || !handler) {
        throw std::invalid_argument("a callable needs a name and a handler");
    }
    if (!handlers_.emplace(name, std::move(handler)).second) {
        throw std::logic_error("callable registered twice: " + name);
    }
}

const CallableHandler* CallableRegistry::find(std::string_view name) const {
    const auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : &found->second;
}

std::vector<std::string> CallableRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(handlers_.size());
    for (const auto& [name, handler] : handlers_) {
        out.push_back(name);
    }
    return out;
}

}  // namespace quorvel::cloud_local
