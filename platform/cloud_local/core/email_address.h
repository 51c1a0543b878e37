#pragma once

#include <string>
#include <string_view>

namespace quorvel::cloud_local {

// An e-mail address as accounts and share records compare it: without surrounding ASCII white
// space, ASCII letters in lower case (other characters as they are).
std::string normalizedEmail(std::string_view email);

}  // namespace quorvel::cloud_local
