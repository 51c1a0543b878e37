#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::archive {

// The name a new ZIP gets when the name field leaves nothing usable.
inline constexpr std::string_view kDefaultZipName = "Quorvel files";
// The folder extracted files go into when the dialog reported no archive name.
inline constexpr std::string_view kDefaultExtractFolderName = "Quorvel extracted files";
// How a chosen archive without a reported name is shown.
inline constexpr std::string_view kUnnamedArchiveLabel = "Archive.zip";

// The file name of a new ZIP from the name field's text: trimmed, one final ".zip" (any case)
// removed, the characters file systems refuse (< > : " / \ | ? * and controls) turned into '_',
// white space runs folded to one blank, then ".zip" appended; "Quorvel files.zip" when nothing
// is left. "  My: files.ZIP " gives "My_ files.zip".
std::string zipFilename(std::string_view nameField);

// A size in units of 1024 with a point as decimal separator: "512 B", "1.5 KB", "3.0 MB",
// "1.25 GB" (gigabytes with two decimals).
std::string formatArchiveBytes(std::uint64_t bytes);

// The folder an extraction goes into: the archive name without a final ".zip" (any case), or
// the default folder name when the dialog reported none.
std::string extractFolderName(const std::optional<std::string>& archiveName);

// "Extract 1 file", "Extract 12 files".
std::string extractButtonLabel(std::size_t entries);

// "1 file" or "N files": the count and the word, with an s unless the count is 1.
std::string fileCountText(std::size_t count);

}  // namespace quorvel::archive
