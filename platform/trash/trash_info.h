#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace quorvel::trash {

// Longest file name the file systems here take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;
inline constexpr std::string_view kTrashInfoSuffix = ".trashinfo";

// The Path value of a .trashinfo file: every byte but letters, digits, "-", ".", "_", "~" and "/"
// percent-encoded.
std::string trashInfoPathValue(std::string_view path);

// The DeletionDate value: local time as YYYY-MM-DDThh:mm:ss.
std::string deletionDateValue(const std::tm& localTime);

// The whole .trashinfo file.
std::string trashInfoText(std::string_view path, const std::tm& localTime);

// The name an item gets in the trash at the given attempt (1, 2, ...): the original name, then
// "name.2", "name.3"...; cut (at a character boundary) so that the name with ".trashinfo" fits
// in kMaxFileNameBytes.
std::string trashEntryName(std::string_view originalName, int attempt);

}  // namespace quorvel::trash
