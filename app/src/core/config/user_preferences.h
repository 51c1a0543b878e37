#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/async/scheduler.h"

namespace quorvel {

// The user's document-library preferences.
struct UserPreferences {
    static constexpr const char* kShowVaultedKey = "show_vaulted";
    static constexpr const char* kDocumentsViewModeKey = "documents_view_mode";
    static constexpr const char* kDefaultSortOrderKey = "default_sort_order";
    static constexpr const char* kUpdatedAtKey = "updatedAt";

    bool showVaulted = false;
    std::string documentsViewMode = "list";
    std::string defaultSortOrder = "date_desc";
    std::optional<WallClock::TimePoint> updatedAt;

    // From the fields of the cloud preferences document: each field when it has the right type,
    // else its default. "updatedAt" is a database time stamp ({"seconds": s, "nanoseconds": n},
    // integers) or whole milliseconds since 1970; anything else, or a time out of range, is none.
    static UserPreferences fromFirestore(const nlohmann::json& data);

    friend bool operator==(const UserPreferences&, const UserPreferences&) = default;
};

}  // namespace quorvel
