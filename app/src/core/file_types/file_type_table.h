#pragma once

#include <vector>

#include "core/file_types/file_type_spec.h"

namespace quorvel::file_types {

// The registry's table: 179 entries in their fixed order (the order decides the lookup maps'
// tie-breaks and nothing else). A new list on every call; FileTypes builds it once.
std::vector<FileTypeSpec> buildFileTypeTable();

}  // namespace quorvel::file_types
