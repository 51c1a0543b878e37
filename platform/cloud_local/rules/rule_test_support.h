#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"
#include "cloud_local/rules/security_rules.h"

namespace quorvel::cloud_local::testing {

// The stored documents the rules may look at, in memory.
class FakeRuleDocuments final : public RuleDocuments {
public:
    std::optional<cloud::CloudMap> read(std::string_view path) override {
        ++reads;
        const auto found = stored.find(std::string(path));
        if (found == stored.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    const cloud::CloudMap* find(const std::string& path) const {
        const auto found = stored.find(path);
        return found == stored.end() ? nullptr : &found->second;
    }

    std::map<std::string, cloud::CloudMap> stored;
    int reads = 0;
};

// `base` with some fields set (a null value removes the field).
inline cloud::CloudMap withFields(cloud::CloudMap base, const cloud::CloudMap& changes) {
    for (const auto& [field, value] : changes) {
        if (value.isNull()) {
            base.erase(field);
        } else {
            base[field] = value;
        }
    }
    return base;
}

}  // namespace quorvel::cloud_local::testing
