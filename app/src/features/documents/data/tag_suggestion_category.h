#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::documents {

// The kind of a suggested tag; stored by the member's name exactly as written here.
enum class TagCategory {
    financial,
    legal,
    medical,
    travel,
    education,
    employment,
    personal,
    property,
    vehicle,
    shopping,
    utilities,
    insurance,
    government,
    banking,
    recurring,
    expiring,
    urgent,
    needsAction,
    needsPayment,
    needsSignature,
    archived,
    paid,
    unpaid,
    pending,
    custom,
};

inline constexpr std::size_t kTagCategoryCount = 25;

// Every category, in declaration order.
const std::array<TagCategory, kTagCategoryCount>& allTagCategories();

// The member's name ("needsSignature").
std::string_view tagCategoryName(TagCategory category);
// The member of exactly that name (case-sensitive), else nothing.
std::optional<TagCategory> tagCategoryNamed(std::string_view name);

// The chip colour of the category, opaque RGB as 0xRRGGBB.
std::uint32_t tagCategoryColor(TagCategory category);

}  // namespace quorvel::documents
