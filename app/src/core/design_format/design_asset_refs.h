#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::design_format {

// The prefix of a picture reference inside a design's JSON; the SHA-256 follows.
inline constexpr std::string_view kDesignAssetRefPrefix = "docasset:";
inline constexpr std::size_t kDesignAssetHashLength = 64;

// True for exactly 64 lower-case hexadecimal digits.
bool isDesignAssetHash(std::optional<std::string_view> text);

// "docasset:" followed by the hash.
std::string designAssetRef(std::string_view hash);

// The hash of a reference with a valid hash, else nothing (upper-case digits are no reference).
std::optional<std::string> designAssetHashOf(std::string_view text);

// Every hash referenced by a text anywhere inside a design's JSON object or array, once each, in
// the order first met (keys are never examined). Any other top value gives nothing. Walks with an
// explicit stack, so nesting depth costs no native stack.
std::vector<std::string> designAssetRefs(const nlohmann::ordered_json& value);

}  // namespace quorvel::design_format
