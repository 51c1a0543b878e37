// Arbitrary bytes as a ZIP archive, under small limits: decoding and reading either succeed or
// fail with the package's exceptions; every entry that reads copies through the writer and
// decodes again, without notes, to the same name and bytes (folders are written empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zip/errors.h"
#include "zip/zip_archive.h"
#include "zip/zip_writer.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::zip;
    ZipDecodeOptions options;
    options.limits.maxEntries = 2000;
    options.limits.maxEntryBytes = 1 << 20;
    options.limits.maxTotalBytes = 8 << 20;
    options.limits.maxRatio = 2000;
    ZipArchive copy;
    try {
        ZipArchive archive = decodeZip(Bytes(data, data + size), options);
        for (ZipEntry& entry : archive) {
            try {
                entry.content();
                copy.addFile(entry);
            } catch (const ZipException&) {
            }
        }
    } catch (const ZipException&) {
        return 0;
    }
    ZipWriterOptions writing;
    writing.deterministic = true;
    ZipArchive again = decodeZip(encodeZip(copy, writing));
    check(again.entries().size() == copy.entries().size());
    check(again.notes().empty());
    for (std::size_t i = 0; i < copy.entries().size(); ++i) {
        check(again.entries()[i].name() == copy.entries()[i].name());
        const Bytes expected = copy.entries()[i].isDirectory() ? Bytes() : copy.entries()[i].content();
        check(again.entries()[i].content() == expected);
    }
    return 0;
}
