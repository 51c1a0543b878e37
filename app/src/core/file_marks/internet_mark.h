#pragma once

// The internet origin mark (the mark of the web) on files that the application writes from
// outside sources: what came out of a downloaded archive, the scratch copy of an archive received
// as bytes, saved e-mail attachments. Windows keeps it in a file's Zone.Identifier stream; here
// the same record lives in the extended attribute "user.quorvel.zone". Marking is best effort:
// a file system without extended attributes skips it and says so, and nothing here throws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_marks/extended_attributes.h"

namespace quorvel::file_marks {

inline constexpr std::string_view kZoneAttribute = "user.quorvel.zone";
// Zone 3 is the internet zone.
inline constexpr std::string_view kDefaultZoneIdentifier = "[ZoneTransfer]\r\nZoneId=3\r\n";
// Entries of this name are the marks of another system, never marked themselves.
inline constexpr std::string_view kZoneStreamSuffix = ":Zone.Identifier";

// Whether a mark's text holds a zone line: "ZoneId", blanks, "=", blanks, a digit (case ignored).
bool hasZoneLine(std::string_view text);

enum class MarkResult : std::uint8_t { marked, unsupported, failed };

// What marking the output of an archive did.
struct ExtractedMarking {
    std::size_t filesMarked = 0;
    // A write was refused because the file system keeps no marks; marking stopped there.
    bool unsupported = false;
    // A write or the walk failed; marking stopped there.
    bool failed = false;

    friend bool operator==(const ExtractedMarking&, const ExtractedMarking&) = default;
};

class InternetMarks {
public:
    // The attribute store is borrowed and must outlive this object.
    explicit InternetMarks(ExtendedAttributes& attributes);

    // The host's attributes, for the application.
    static InternetMarks& host();

    // Writes the mark, creating it or replacing it whole.
    MarkResult markFromInternet(const std::filesystem::path& file,
                                std::string_view zoneIdentifier = kDefaultZoneIdentifier) const;

    // The file's whole mark when it is UTF-8 and holds a zone line; none otherwise.
    std::optional<std::string> readZoneIdentifier(const std::filesystem::path& file) const;

    // Marks what an archive put at `destination` (a file, or a folder walked without following
    // links): with the archive's own mark when it has one, whatever the file is; else with the
    // default mark when `markEveryFile` or the file is a program by name; else not at all.
    // Stops quietly at the first failure; files marked before it stay marked.
    ExtractedMarking markExtractedFromArchive(const std::filesystem::path& archive, bool markEveryFile,
                                              const std::filesystem::path& destination) const;

private:
    ExtendedAttributes& attributes_;
};

}  // namespace quorvel::file_marks
