// Feeds arbitrary bytes to the tar reader in listing mode, whole and in uneven pieces. Damage may
// only raise the archive tool's own failures, and both feedings must list the same entries.
// Seeds come from make_corpus.py.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "features/archive/data/services/archive_errors.h"
#include "features/archive/data/services/tar_reader.h"

namespace {

using namespace quorvel::archive;

struct Outcome {
    std::vector<ArchiveEntryInfo> entries;
    bool failed = false;
};

Outcome listPieces(std::span<const std::uint8_t> data, std::size_t piece) {
    Outcome outcome;
    ArchiveLimits limits;
    limits.maxEntries = 1000;
    TarReaderSetup setup;
    setup.archiveSize = static_cast<std::int64_t>(data.size());
    setup.limits = limits;
    setup.onList = [&](ArchiveEntryInfo info) { outcome.entries.push_back(std::move(info)); };
    TarReader reader(std::move(setup));
    try {
        for (std::size_t at = 0; at < data.size(); at += piece) {
            reader.feed(data.subspan(at, std::min(piece, data.size() - at)), nullptr);
        }
    } catch (const ArchiveFailure&) {
        outcome.failed = true;
    } catch (const ArchiveDataError&) {
        outcome.failed = true;
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const Outcome whole = listPieces(bytes, size == 0 ? 1 : size);
    const Outcome pieces = listPieces(bytes, 37);
    if (whole.failed != pieces.failed || whole.entries != pieces.entries) {
        std::abort();
    }
    for (const auto& entry : whole.entries) {
        if (entry.size < 0) {
            std::abort();
        }
    }
    return 0;
}
