// Writes arbitrary bytes to a file and lists it as each format the archive tool reads itself,
// with format detection from the name. Damage may only raise ArchiveFailure; a listing's problem
// must agree with its entries. Seeds come from make_corpus.py.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "features/archive/data/services/archive_format.h"
#include "features/archive/data/services/file_archiver.h"

namespace {

using namespace quorvel::archive;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/quorvel-listing-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    ArchiveLimits limits;
    limits.maxEntries = 2000;
    limits.maxExpandedBytes = 16 << 20;
    const FileArchiver archiver(limits);
    for (const char* name : {"in.zip", "in.tar", "in.tgz", "in.gz"}) {
        const std::string path = folder + "/" + name;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
        check(detectArchiveFormat(name).has_value());
        try {
            const ArchiveListing listing = archiver.list(path);
            check(listing.archiveBytes == static_cast<std::int64_t>(size));
            bool anyUnsafe = false;
            for (const auto& entry : listing.entries) {
                check(entry.size >= 0);
                anyUnsafe = anyUnsafe || entry.unsafe;
            }
            check(anyUnsafe == (listing.problem == ArchiveProblem::unsafePath));
        } catch (const ArchiveFailure& failure) {
            check(failure.problem() == ArchiveProblem::corrupt || failure.problem() == ArchiveProblem::tooManyEntries);
        }
        std::remove(path.c_str());
    }
    return 0;
}
