#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/design_format/design_file_asset.h"

namespace quorvel::design_format {

inline constexpr std::string_view kDesignFormatName = "quorvel.design";
inline constexpr std::int64_t kDesignFormatVersion = 1;
inline constexpr std::size_t kMaxDesignFileBytes = 8388608;  // 8 MiB
inline constexpr std::size_t kMaxDesignAssets = 500;
// Deepest nesting of arrays and objects read; a file nested deeper is not read as JSON, so that
// no copy or walk of the value can run out of stack.
inline constexpr std::size_t kMaxDesignJsonDepth = 256;

// The messages of DesignFileFormatException, in the order the checks run.
inline constexpr std::string_view kDesignFileEmpty = "The design file is empty.";
inline constexpr std::string_view kDesignFileTooLarge = "The design file is too large.";
inline constexpr std::string_view kDesignFileNotUtf8 = "The design file is not UTF-8.";
inline constexpr std::string_view kDesignFileNotJson = "The design file is not JSON.";
inline constexpr std::string_view kDesignFileNotObject = "A design file is a JSON object.";
inline constexpr std::string_view kDesignFileNotQuorvel = "This is not a Quorvel design.";
inline constexpr std::string_view kDesignFileNoVersion = "The design file has no format version.";
inline constexpr std::string_view kDesignFileNoDesign = "The design file holds no design.";
inline constexpr std::string_view kDesignFileBadAssetList = "The design file lists its pictures wrongly.";
inline constexpr std::string_view kDesignFileBadAsset = "The design file lists a picture Quorvel cannot keep.";

// A ".qvdesign" file: a UTF-8 JSON object wrapping the design document's own JSON and listing the
// pictures it uses. Immutable once read.
class DesignFile {
public:
    DesignFile(nlohmann::ordered_json design, std::vector<DesignFileAsset> assets,
               std::int64_t formatVersion = kDesignFormatVersion);

    // The file bytes to a design; DesignFileFormatException with one of the messages above.
    static DesignFile decode(std::span<const std::uint8_t> bytes);
    static DesignFile decode(std::string_view bytes);
    // The same checks on a parsed value, from "A design file is a JSON object." on.
    static DesignFile fromJson(const nlohmann::ordered_json& json);

    // "format", "formatVersion", "design" and, when there are pictures, "assets".
    nlohmann::ordered_json toJson() const;
    // The UTF-8 JSON text of toJson().
    std::vector<std::uint8_t> encode() const;

    const nlohmann::ordered_json& design() const { return design_; }
    // Duplicates removed, first occurrence kept.
    const std::vector<DesignFileAsset>& assets() const { return assets_; }
    std::int64_t formatVersion() const { return formatVersion_; }

private:
    nlohmann::ordered_json design_;
    std::vector<DesignFileAsset> assets_;
    std::int64_t formatVersion_;
};

// Nothing when the bytes decode as a design file, else the message of the failure.
std::optional<std::string> designFileProblem(std::span<const std::uint8_t> bytes);

}  // namespace quorvel::design_format
