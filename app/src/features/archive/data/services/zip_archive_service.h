#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "features/archive/data/services/zip_archive_exception.h"
#include "features/archive/data/services/zip_archive_records.h"

namespace quorvel::archive {

// Creates, inspects and extracts ZIP archives held entirely in memory, for features that have
// their files as byte buffers: path safety for every name, unique names, and size, count and
// ratio limits sized for on-device work. Every refusal is a ZipArchiveException whose message is
// shown to the user. Stateless: one constant instance serves every caller; the operations are
// synchronous and may take long, so callers run them on a background worker.
//
// Passwords are trimmed of surrounding white space; an empty result means no password.
class ZipArchiveService {
public:
    static constexpr std::size_t kMaxCreateFiles = 10000;
    static constexpr std::uint64_t kMaxCreateBytes = 536870912;   // 512 MiB of input
    static constexpr std::uint64_t kMaxArchiveBytes = 536870912;  // 512 MiB archive to read
    static constexpr std::size_t kMaxArchiveEntries = 10000;      // folders included
    static constexpr std::uint64_t kMaxExpandedBytes = 2147483648;  // 2 GiB of file content
    static constexpr std::uint64_t kMaxExpansionRatio = 1000;

    // The bytes of a new archive of files, each under its safe, unique path, deflated when that
    // helps; AES-256 encrypted with a password.
    std::vector<std::uint8_t> create(const std::vector<ZipSourceFile>& files,
                                     const std::optional<std::string>& password = std::nullopt) const;

    // The files of an archive with their sizes, without reading any content. With a password it
    // is checked against every encrypted entry.
    ZipInspection inspect(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                          const std::optional<std::string>& password = std::nullopt) const;
    ZipInspection inspect(std::span<const std::uint8_t> bytes,
                          const std::optional<std::string>& password = std::nullopt) const;

    // Every file of an archive in entry order, folders left out, under safe and unique paths.
    std::vector<ExtractedZipFile> extract(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                          const std::optional<std::string>& password = std::nullopt) const;
    std::vector<ExtractedZipFile> extract(std::span<const std::uint8_t> bytes,
                                          const std::optional<std::string>& password = std::nullopt) const;
};

}  // namespace quorvel::archive
