#include "features/archive/data/services/compression_level.h"

namespace quorvel::archive {

int zlibLevel(CompressionLevel level) {
    switch (level) {
        case CompressionLevel::fast:
            return 1;
        case CompressionLevel::balanced:
            return 6;
        case CompressionLevel::maximum:
            return 9;
    }
    return 6;
}

std::string_view compressionLevelName(CompressionLevel level) {
    switch (level) {
        case CompressionLevel::fast:
            return "fast";
        case CompressionLevel::balanced:
            return "balanced";
        case CompressionLevel::maximum:
            return "maximum";
    }
    return "balanced";
}

std::optional<CompressionLevel> compressionLevelFromName(std::string_view name) {
    for (auto level : {CompressionLevel::fast, CompressionLevel::balanced, CompressionLevel::maximum}) {
        if (compressionLevelName(level) == name) {
            return level;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::archive
