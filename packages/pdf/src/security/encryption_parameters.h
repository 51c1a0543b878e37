#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "security/crypto_bytes.h"

namespace quorvel::pdf {

// One entry of the Encrypt dictionary's /CF map.
struct CryptFilterParameters {
    std::string method = "None";      // /CFM: None, V2, AESV2 or AESV3 (others are refused)
    std::optional<int> length;        // /Length as written (bits; small values are read as bytes)
};

// The values of an Encrypt dictionary and the first /ID string, as the parsed document reads
// them. Absent entries keep the defaults below; names are without the solidus.
struct EncryptionParameters {
    std::string filter = "Standard";
    std::optional<std::string> subFilter;
    int v = 0;
    int r = 0;
    std::optional<int> length;        // /Length in bits
    Bytes o;
    Bytes u;
    Bytes oe;
    Bytes ue;
    Bytes perms;
    std::int64_t p = -1;
    bool encryptMetadata = true;
    std::string stmF = "Identity";
    std::string strF = "Identity";
    std::map<std::string, CryptFilterParameters> cryptFilters;
    Bytes firstId;
};

}  // namespace quorvel::pdf
