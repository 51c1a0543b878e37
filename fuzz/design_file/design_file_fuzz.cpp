// Design file bytes (arbitrary) through the reader. Only DesignFileFormatException may come out;
// a file that reads must write back to bytes that read to the same design, and every picture
// reference found in it must carry a valid hash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/design_format/design_asset_refs.h"
#include "core/design_format/design_file.h"
#include "core/design_format/design_file_format_exception.h"
#include "core/design_format/design_layer_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::design_format;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto problem = designFileProblem(bytes);
    const auto text = designLayerTextOfBytes(bytes);
    if (problem.has_value() == text.has_value()) {
        std::abort();
    }
    if (problem) {
        return 0;
    }
    const DesignFile file = DesignFile::decode(bytes);
    const DesignFile again = DesignFile::decode(file.encode());
    if (again.design() != file.design() || again.assets() != file.assets() ||
        again.formatVersion() != file.formatVersion()) {
        std::abort();
    }
    for (const auto& hash : designAssetRefs(file.design())) {
        if (!isDesignAssetHash(hash)) {
            std::abort();
        }
    }
    return 0;
}
