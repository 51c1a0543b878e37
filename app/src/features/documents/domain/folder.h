#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/cloud_snapshot.h"
#include "cloud/cloud_value.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// A library folder of one user, one record in the cloud collection "folders" (record id = `id`).
// Documents name their folder by its id; folders do not move documents themselves.
struct Folder {
    static constexpr std::string_view kCollection = "folders";

    std::string id{};
    std::string userId{};
    std::string name{};
    DocumentDateTime createdAt{};
    std::optional<std::string> description{};
    std::optional<std::string> parentId{};  // none: a top-level folder
    std::optional<DocumentDateTime> updatedAt{};
    std::vector<std::string> documentIds{};
    std::optional<std::string> color{};
    std::optional<std::string> icon{};

    // Keys "id", "user_id", "name", "created_at", then "description", "parent_id", "updated_at"
    // when present, "document_ids", then "color", "icon" when present. Written only, never read.
    nlohmann::ordered_json toJson() const;

    // The nine fields, each written (null where there is no value); times as timestamps.
    cloud::CloudMap toFirestore() const;
    // Strict: throws DocumentFormatError when the record has no data, a required field ("userId",
    // "name", "createdAt") is missing, or a value has the wrong type.
    static Folder fromFirestore(const cloud::CloudDocumentSnapshot& snapshot);

    // "Folder(id: …, userId: …, …)", for logs.
    std::string toString() const;
    std::size_t hash() const;

    friend bool operator==(const Folder&, const Folder&) = default;
};

}  // namespace quorvel::documents

template <>
struct std::hash<quorvel::documents::Folder> {
    std::size_t operator()(const quorvel::documents::Folder& folder) const { return folder.hash(); }
};
