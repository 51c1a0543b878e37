#include "features/archive/presentation/screens/zip_archive_test_zip.h"

#include "zip/zip_archive.h"
#include "zip/zip_writer.h"

namespace quorvel::archive::testing {

std::vector<std::uint8_t> zipOfTexts(const std::vector<std::pair<std::string, std::string>>& files) {
    zip::ZipArchive archive;
    for (const auto& [name, text] : files) {
        archive.addFile(zip::ZipEntry::string(name, text));
    }
    zip::ZipWriterOptions options;
    options.deterministic = true;
    return zip::encodeZip(archive, options);
}

}  // namespace quorvel::archive::testing
