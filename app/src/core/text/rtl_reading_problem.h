#pragma once

#include <string_view>

namespace quorvel::text {

// Problems met when reading right-to-left text from a PDF page.
enum class RtlReadingProblem { undecodableGlyphs };

constexpr std::string_view toString(RtlReadingProblem problem) {
    switch (problem) {
        case RtlReadingProblem::undecodableGlyphs:
            return "RtlReadingProblem.undecodableGlyphs";
    }
    return "RtlReadingProblem.undecodableGlyphs";
}

}  // namespace quorvel::text
