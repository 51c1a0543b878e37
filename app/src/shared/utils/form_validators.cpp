#include "shared/utils/form_validators.h"

#include <utility>

#include "regex/regex.h"
#include "regex/utf16.h"
#include "shared/utils/text_trim.h"

namespace quorvel {
namespace {

const regex::Regex& emailPattern() {
    static const regex::Regex pattern(R"(^[\w-\.]+@([\w-]+\.)+[\w-]{2,4}$)");
    return pattern;
}

}  // namespace

FieldValidator FormValidators::compose(std::vector<FieldValidator> validators) {
    return [validators = std::move(validators)](std::optional<std::string_view> text) -> std::optional<std::string> {
        for (const auto& validator : validators) {
            if (auto error = validator(text)) {
                return error;
            }
        }
        return std::nullopt;
    };
}

FieldValidator FormValidators::requiredWithMessage(std::string message) {
    return [message = std::move(message)](std::optional<std::string_view> text) -> std::optional<std::string> {
        if (!text || trimWhiteSpace(*text).empty()) {
            return message;
        }
        return std::nullopt;
    };
}

FieldValidator FormValidators::minLengthWithMessage(std::size_t minLength, std::string message) {
    return [minLength, message = std::move(message)](std::optional<std::string_view> text) -> std::optional<std::string> {
        if (text && regex::utf16Length(*text) < minLength) {
            return message;
        }
        return std::nullopt;
    };
}

std::optional<std::string> FormValidators::email(std::optional<std::string_view> text) {
    if (!text || trimWhiteSpace(*text).empty()) {
        return std::string(kEmailRequired);
    }
    bool valid = false;
    try {
        valid = emailPattern().matches(trimWhiteSpace(*text));
    } catch (const regex::RegexLimitError&) {
        // Only an absurdly long entry gets here; it is no address a person typed.
        valid = false;
    }
    if (!valid) {
        return std::string(kEmailInvalid);
    }
    return std::nullopt;
}

}  // namespace quorvel
