#pragma once

#include "core/navigation/app_destination.h"

#include <vector>

namespace quorvel::navigation::detail {

// The 250 rows with their main columns (id, path, title, access, platforms, icon, keywords), in
// table order; the sparse columns are added by the table itself.
std::vector<AppDestination> mainColumns();

}  // namespace quorvel::navigation::detail
