#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvel::zip {

// The text of a name or comment as a ZIP header stores it: plain ASCII as it is; with the UTF-8
// flag (bit 11) as UTF-8 with malformed sequences replaced; without it as strict UTF-8 and, when
// that fails, as code page 437. An unflagged name that happens to be valid UTF-8 reads as UTF-8.
std::string decodeZipText(std::span<const std::uint8_t> bytes, bool utf8Flag);

// UTF-8 with every malformed sequence (each maximal invalid subpart) replaced by U+FFFD.
// valid, when given, tells whether nothing had to be replaced.
std::string decodeUtf8Lenient(std::span<const std::uint8_t> bytes, bool* valid = nullptr);

}  // namespace quorvel::zip
