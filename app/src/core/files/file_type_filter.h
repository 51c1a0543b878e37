#pragma once

// The extensions a file dialog offers for a FilePickerType.

#include <optional>
#include <string>
#include <vector>

#include "core/files/file_picker.h"

namespace quorvel::files {

// Lower-case extensions without the dot, each once; empty means every file. `custom` takes the
// caller's extensions (a leading dot dropped, letters lowered, empty ones skipped); the fixed
// families ignore them.
std::vector<std::string> filePickerExtensions(FilePickerType type,
                                              const std::optional<std::vector<std::string>>& allowedExtensions);

}  // namespace quorvel::files
