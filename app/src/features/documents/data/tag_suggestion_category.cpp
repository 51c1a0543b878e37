#include "features/documents/data/tag_suggestion_category.h"

#include <cstddef>

namespace quorvel::documents {

namespace {

struct CategoryInfo {
    TagCategory category;
    std::string_view name;
    std::uint32_t color;
};

constexpr std::array<CategoryInfo, kTagCategoryCount> kCategories{{
    {TagCategory::financial, "financial", 0x2E7D32},
    {TagCategory::legal, "legal", 0x5D4037},
    {TagCategory::medical, "medical", 0xD32F2F},
    {TagCategory::travel, "travel", 0x1976D2},
    {TagCategory::education, "education", 0x7B1FA2},
    {TagCategory::employment, "employment", 0x0288D1},
    {TagCategory::personal, "personal", 0x455A64},
    {TagCategory::property, "property", 0x795548},
    {TagCategory::vehicle, "vehicle", 0x616161},
    {TagCategory::shopping, "shopping", 0xFF6F00},
    {TagCategory::utilities, "utilities", 0x00897B},
    {TagCategory::insurance, "insurance", 0x3949AB},
    {TagCategory::government, "government", 0x1A237E},
    {TagCategory::banking, "banking", 0x00695C},
    {TagCategory::recurring, "recurring", 0x6A1B9A},
    {TagCategory::expiring, "expiring", 0xE65100},
    {TagCategory::urgent, "urgent", 0xC62828},
    {TagCategory::needsAction, "needsAction", 0xD84315},
    {TagCategory::needsPayment, "needsPayment", 0xEF6C00},
    {TagCategory::needsSignature, "needsSignature", 0x4527A0},
    {TagCategory::archived, "archived", 0x78909C},
    {TagCategory::paid, "paid", 0x2E7D32},
    {TagCategory::unpaid, "unpaid", 0xC62828},
    {TagCategory::pending, "pending", 0xF9A825},
    {TagCategory::custom, "custom", 0x546E7A},
}};

const CategoryInfo& infoOf(TagCategory category) { return kCategories[static_cast<std::size_t>(category)]; }

}  // namespace

const std::array<TagCategory, kTagCategoryCount>& allTagCategories() {
    static const std::array<TagCategory, kTagCategoryCount> all = [] {
        std::array<TagCategory, kTagCategoryCount> values{};
        for (std::size_t index = 0; index < kTagCategoryCount; ++index) {
            values[index] = kCategories[index].category;
        }
        return values;
    }();
    return all;
}

std::string_view tagCategoryName(TagCategory category) { return infoOf(category).name; }

std::optional<TagCategory> tagCategoryNamed(std::string_view name) {
    for (const CategoryInfo& info : kCategories) {
        if (info.name == name) {
            return info.category;
        }
    }
    return std::nullopt;
}

std::uint32_t tagCategoryColor(TagCategory category) { return infoOf(category).color; }

}  // namespace quorvel::documents
