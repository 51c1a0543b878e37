#pragma once

#include <string>

namespace quorvel::links {

enum class DeepLinkType {
    transferImport,
};

// A recognised incoming link that opens something other than its own location.
struct DeepLinkTarget {
    DeepLinkType type = DeepLinkType::transferImport;
    std::string slug;  // the transfer's id, decoded
    std::string path;  // the link's path, which chooses what the import opens

    bool operator==(const DeepLinkTarget&) const = default;
};

}  // namespace quorvel::links
