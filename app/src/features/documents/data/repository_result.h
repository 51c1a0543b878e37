#pragma once

#include <string>

#include "core/async/result.h"

namespace quorvel::documents {

// What a repository operation gives back: the value, or the sentence to show the user (already
// translated through userMessageFor when it came from an unexpected error).
template <class T>
using RepositoryResult = Result<T, std::string>;

}  // namespace quorvel::documents
