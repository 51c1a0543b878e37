#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

#include "shared/feedback/review_prompt.h"

namespace quorvel::feedback {

// English UI text in the current app language.
QString uiText(std::string_view english);
// A catalog message without arguments in the current app language.
QString catalogText(std::string_view key);
QString catalogPlural(std::string_view key, std::int64_t count);
QString reviewText(const ReviewText& text);

}  // namespace quorvel::feedback
