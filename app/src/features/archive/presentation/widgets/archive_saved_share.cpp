#include "features/archive/presentation/widgets/archive_saved_share.h"

#include <cmath>
#include <limits>

namespace quorvel::archive {

std::optional<int> archiveSavedSharePercent(std::int64_t unpackedBytes, std::int64_t packedBytes) {
    if (unpackedBytes <= 0) {
        return std::nullopt;
    }
    if (packedBytes >= unpackedBytes) {
        return 0;
    }
    if (packedBytes <= 0) {
        return 100;
    }
    const std::int64_t saved = unpackedBytes - packedBytes;
    // Exact integers while saved x 100 fits, so halves round up without floating error.
    if (saved <= std::numeric_limits<std::int64_t>::max() / 100) {
        const std::int64_t scaled = saved * 100;
        const std::int64_t whole = scaled / unpackedBytes;
        const std::int64_t rest = scaled % unpackedBytes;
        return static_cast<int>(rest >= unpackedBytes - rest ? whole + 1 : whole);
    }
    const long double share = static_cast<long double>(saved) * 100.0L / static_cast<long double>(unpackedBytes);
    return static_cast<int>(std::floor(share + 0.5L));
}

std::string archiveSavedShareText(std::int64_t unpackedBytes, std::int64_t packedBytes) {
    const std::optional<int> percent = archiveSavedSharePercent(unpackedBytes, packedBytes);
    return percent ? std::to_string(*percent) + "%" : std::string("—");
}

}  // namespace quorvel::archive
