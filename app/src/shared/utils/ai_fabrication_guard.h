#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Keeps AI-written text (CV lines, cover letters, generated documents) to the numbers of the
// user's own material: the prompt sentence that forbids invention, and the check of the answer.
//
// A number is a run of digits (ASCII, Arabic-Indic, extended Arabic-Indic, Devanagari or
// fullwidth), optionally a separator ("." "," or U+066B) with a second run, optionally a percent
// sign (ASCII, Arabic or fullwidth) after an optional blank, no-break or narrow no-break space.
// There are no word boundaries: the digits inside a word are a number too. Numbers are compared
// in canonical form: ASCII digits, "." as separator, "%" as percent sign, no spaces.
class AiFabricationGuard {
public:
    static constexpr std::string_view kNumberPattern =
        "[0-9\\u0660-\\u0669\\u06F0-\\u06F9\\u0966-\\u096F\\uFF10-\\uFF19]+"
        "(?:[.,\\u066B][0-9\\u0660-\\u0669\\u06F0-\\u06F9\\u0966-\\u096F\\uFF10-\\uFF19]+)?"
        "(?:[ \\u00A0\\u202F]?[%\\u066A\\uFF05])?";

    // The English instruction for a prompt, with the metric placeholder of the language.
    static std::string noFabricationInstructionFor(std::optional<std::string_view> languageCode);
    // The numbers of `output`, as written and in order (repeats included), whose canonical
    // form occurs nowhere in `source`.
    static std::vector<std::string> inventedNumbers(std::string_view output, std::string_view source);
    // `output` with each such number replaced by the language's metric placeholder.
    static std::string redactInventedNumbers(std::string_view output, std::string_view source,
                                             std::optional<std::string_view> languageCode);
    // The canonical form of one number as the pattern matched it.
    static std::string canonicalNumber(std::string_view number);
};

}  // namespace quorvel
