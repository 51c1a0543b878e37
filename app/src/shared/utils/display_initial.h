#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The letter an avatar shows for a name: the first user-perceived character (a whole grapheme
// cluster, so an emoji or a letter with combining marks stays whole) of the trimmed name, in
// upper case; "?" for an empty or blank name.
std::string displayInitial(std::string_view name);

}  // namespace quorvel
