#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A form field check: takes the field's text (absent when the field has none) and yields
// nothing when the text is acceptable, else the error text shown under the field.
using FieldValidator = std::function<std::optional<std::string>(std::optional<std::string_view> text)>;

// The shared field checks of the sign-in, registration, sharing and account forms. The error
// texts are English; the field shows them through the UI text tables.
class FormValidators {
public:
    static constexpr std::string_view kEmailRequired = "Email is required";
    static constexpr std::string_view kEmailInvalid = "Please enter a valid email address";

    // Runs the validators in order and yields the first error.
    static FieldValidator compose(std::vector<FieldValidator> validators);
    // Refuses an absent text and one that is empty after trimming.
    static FieldValidator requiredWithMessage(std::string message);
    // Refuses a present text shorter than `minLength` UTF-16 code units; an absent text passes
    // (combine with requiredWithMessage).
    static FieldValidator minLengthWithMessage(std::size_t minLength, std::string message);
    // Refuses an absent or blank text with kEmailRequired, and a trimmed text that is not an
    // address of the form name@label.label with a last label of 2 to 4 word characters or
    // hyphens with kEmailInvalid.
    static std::optional<std::string> email(std::optional<std::string_view> text);
};

}  // namespace quorvel
