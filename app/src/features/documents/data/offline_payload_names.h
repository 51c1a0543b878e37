#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// The names of the payload files in a document folder of the offline cache: the main file
// "pdf" + extension, page images "image_" + n + extension, and ".part" files being written.
// Pure functions of their arguments.

// The main file's extension with its dot. A known MIME type (lower-cased, cut at ";", trimmed)
// decides; otherwise the source's own extension when it is 1 to 5 of [a-z0-9]; else ".pdf".
std::string mainFileExtension(std::string_view source, std::optional<std::string_view> mimeType);

// The extension of a page image source with its dot: from the source's path when it has a "."
// (an address's query and fragment do not count), else from the text after the source's last
// ".", cut at "?"; ".jpg" when there is none, or when what it would give holds a path separator.
std::string pageImageExtension(std::string_view source);

// "pdf" + mainFileExtension for the kind "pdf"; otherwise the kind + pageImageExtension.
std::string payloadFileName(std::string_view kind, std::string_view source, std::optional<std::string_view> mimeType);

// The main file name a record calls for: its PDF path (empty when none) and MIME type.
std::string mainFileNameFor(const std::optional<std::string>& pdfPath, const std::optional<std::string>& mimeType);

// "image_" + n + pageImageExtension(source).
std::string pageImageName(std::size_t index, std::string_view source);

// A file still being written: its name ends with ".part".
bool isPartialFileName(std::string_view name);
// A main file as the reader finds it: the name begins with "pdf." and is not a ".part" file.
bool isMainFileName(std::string_view name);
// A main file that caching tidies away unless it is the expected one: "pdf" or "pdf.*".
bool isAnyMainFileName(std::string_view name);
// The number after "image_" in a page image name ("image_12.png" gives 12); none without digits.
std::optional<std::size_t> pageImageNumber(std::string_view name);

}  // namespace quorvel::documents
