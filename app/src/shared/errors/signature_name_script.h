#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel {

// The part of the signature name script rules that error messages use: how a list of
// characters that fonts cannot draw is described to the user.
struct SignatureNameScript {
    // Characters described at most; " …" marks that there were more.
    static constexpr std::size_t kDescribedCharacters = 8;

    // The first 8 characters joined by single blanks, each written as itself when it is a
    // letter, number, punctuation mark or symbol, otherwise as "U+" and its first code point
    // in upper-case hexadecimal (at least four digits); " …" follows when there are more.
    static std::string describe(const std::vector<std::string>& characters);
};

}  // namespace quorvel
