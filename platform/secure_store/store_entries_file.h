#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::secure_store {

// The desktop store's entries: entry name -> sealed value, both as stored (the sealed value in
// lower-case hexadecimal). One JSON file:
//   {"version":1,"entries":{"name":"hex",...}}
using StoreEntries = std::map<std::string, std::string>;

inline constexpr std::string_view kEntriesFileName = "secure_store.json";
inline constexpr int kEntriesFileVersion = 1;
// A store of a few dozen secrets stays far below this; anything larger is refused as damaged.
inline constexpr std::size_t kMaxEntriesFileBytes = std::size_t{4} << 20;

// The entries of a file's text; nothing when it is not an entries file of this version (any
// other shape, an odd-length or non-hexadecimal value).
std::optional<StoreEntries> parseStoreEntries(std::string_view text);
std::string serializeStoreEntries(const StoreEntries& entries);

// The entries file of `directory`; empty when there is none. Refused (SecureStoreError) when it
// is a link, not a regular file, not the current user's, open to group or others, too large or
// damaged.
StoreEntries readStoreEntries(const std::filesystem::path& directory);

// Replaces the entries file safely: a new 0600 file under a temporary name, flushed, renamed
// over the old one, and the folder flushed. The caller holds the folder's DirectoryLock, under
// which temporary files left by an interrupted write are removed first.
void writeStoreEntries(const std::filesystem::path& directory, const StoreEntries& entries);

}  // namespace quorvel::secure_store
