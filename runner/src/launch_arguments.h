#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::runner {

// Longest drive-share link a second start forwards or a first instance accepts, in bytes.
inline constexpr std::size_t kMaxDriveShareLinkBytes = 512;
inline constexpr std::string_view kDriveShareLinkPrefix = "quorvel://drive-share";

// True for "quorvel://drive-share" (scheme and host in any ASCII case), optionally followed by
// "?" or "/" and more, at most 512 bytes in all.
bool isDriveShareLink(std::string_view argument);

// Whether a second start forwards the argument as a file: everything except empty arguments,
// options ("-…") and URIs with a valid scheme other than a lower-case "file://".
bool isFileArgument(std::string_view argument);

// The file arguments joined by line feeds, in order; empty when there are none.
std::string joinFileArguments(const std::vector<std::string>& arguments);

// Splits a forwarded file list at every line feed and keeps the non-empty pieces in order.
// Nothing is trimmed: a carriage return before a line feed stays in its piece.
std::vector<std::string> splitForwardedFileList(std::string_view text);

struct SeparatedArguments {
    std::vector<std::string> moduleArguments;  // handed to the application module
    std::vector<std::string> shareLinks;       // drive-share links, handled by the runner
};

// Moves drive-share links out of the launch arguments, keeping the order of both lists.
SeparatedArguments separateShareLinks(const std::vector<std::string>& arguments);

// The first drive-share link among the arguments, or nullptr.
const std::string* firstDriveShareLink(const std::vector<std::string>& arguments);

// Launch arguments as UTF-8: invalid UTF-8 sequences make the whole argument empty (it stays in
// the list), the way an argument that cannot be converted is kept as an empty text.
std::vector<std::string> normaliseLaunchArguments(int argc, const char* const* argv);

}  // namespace quorvel::runner
