#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvel::design_format {

// The trimmed, non-empty texts of the text layers of a design, page by page, joined with line
// feeds; for search. Takes a design file object (its inner "design" is used) or a design document
// object; a design without "pages" is its own only page.
std::string designLayerText(const nlohmann::ordered_json& designOrFile);

// designLayerText of a design file's bytes; nothing when they are not a valid design file.
std::optional<std::string> designLayerTextOfBytes(std::span<const std::uint8_t> bytes);

}  // namespace quorvel::design_format
