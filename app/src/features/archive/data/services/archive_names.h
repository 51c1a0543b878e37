#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::archive {

// The cleaned relative path segments of an archive entry name. Backslashes count as '/'; empty
// and "." segments are dropped; the characters < > : " | ? * become '_'; a segment loses its
// trailing dots and blanks and then its surrounding white space. Throws ArchiveFailure unsafePath
// (path: the name as passed) for an absolute name, a drive letter, a NUL, a ".." segment, a
// segment with a control character, a segment that cleans to nothing, or no segment at all.
std::vector<std::string> safeArchiveSegments(std::string_view name);

// Whether safeArchiveSegments accepts the name.
bool isArchiveNameSafe(std::string_view name);

// The name as selections compare it: backslashes as '/', leading "./" and trailing '/' removed.
// A leading '/' stays.
std::string normalizeArchiveEntryName(std::string_view name);

// Accepts an entry name when its normalised form equals a selected name or lies under one.
using ArchiveEntrySelector = std::function<bool(std::string_view)>;

// The selector of a set of names (normalised; the empty name selects nothing). Exact and
// case-sensitive.
ArchiveEntrySelector archiveEntrySelector(const std::set<std::string>& only);

// ".DS_Store", "Thumbs.db", "desktop.ini" and names beginning with "._": left out when folders
// are packed.
bool isArchiveJunkName(std::string_view fileName);

// The form in which names are compared without regard to case (Unicode lower case).
std::string archiveNameKey(std::string_view name);

}  // namespace quorvel::archive
