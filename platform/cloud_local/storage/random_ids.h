#pragma once

#include <string>

namespace quorvel::cloud_local {

// A download token: 122 random bits in the 36-character UUID form (version 4, lower case).
std::string newDownloadToken();

// A blob file's base name: 128 random bits as 32 lower-case hex digits.
std::string newBlobId();

}  // namespace quorvel::cloud_local
