#include "zip/zip_entry_source.h"

namespace quorvel::zip {

std::span<const std::uint8_t> ZipEntrySource::storedBytes() const {
    const std::span<const std::uint8_t> all(*archive->bytes);
    return all.subspan(static_cast<std::size_t>(dataOffset), static_cast<std::size_t>(compressedSize));
}

std::uint8_t ZipEntrySource::pkCheckByte() const {
    return (flags & kFlagDataDescriptor) != 0 ? static_cast<std::uint8_t>(dosTime >> 8)
                                              : static_cast<std::uint8_t>(crc32 >> 24);
}

std::optional<DosStamp> ZipEntrySource::keptDos() const {
    const int month = (dosDate >> 5) & 0xF;
    const int day = dosDate & 0x1F;
    if (dosDate == 0 || month < 1 || month > 12 || day == 0) {
        return std::nullopt;
    }
    const int hour = dosTime >> 11;
    const int minute = (dosTime >> 5) & 0x3F;
    const int twoSeconds = dosTime & 0x1F;
    if (hour > 23 || minute > 59 || twoSeconds > 29 || day > 28) {
        return dosStampOf(
            ZipDateTime::normalized(kDosEpochYear + (dosDate >> 9), month, day, hour, minute, 2 * twoSeconds));
    }
    return DosStamp{dosDate, dosTime};
}

std::optional<ZipDateTime> ZipEntrySource::modified() const { return dateTimeOfDos(dosDate, dosTime); }

}  // namespace quorvel::zip
