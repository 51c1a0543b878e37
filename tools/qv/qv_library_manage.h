#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv_library_search.h"

namespace qv {

// qv library ... trash ID | restore ID | delete-forever ID | empty-trash | rename ID TITLE |
// move FOLDER|- ID... | checkout ID | checkin ID | share-link ID | share-open SHARE_ID | tags ID.
// The exit code, or none when args is none of these commands.
std::optional<int> runLibraryManageCommand(const LibrarySession& session, const std::vector<std::string>& args);

}  // namespace qv
