#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::design_format {

// Largest picture a design may list.
inline constexpr std::int64_t kMaxDesignAssetBytes = 26214400;  // 25 MiB
// The picture types a design may keep.
inline constexpr std::array<std::string_view, 4> kDesignAssetContentTypes = {"image/png", "image/jpeg",
                                                                             "image/webp", "image/gif"};

// One picture that a design uses, stored beside the file under its SHA-256.
struct DesignFileAsset {
    // 64 lower-case hexadecimal digits.
    std::string sha256;
    std::string contentType;
    std::int64_t size = 0;

    // {"sha256", "contentType", "size"} in that order.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const DesignFileAsset&, const DesignFileAsset&) = default;
};

}  // namespace quorvel::design_format
