#pragma once

// Decides whether a file's content really is what its extension claims, before the file is
// accepted into the library, an inbox or the vault: magic bytes, end markers and, for text,
// the encoding. It never parses a whole document and never throws: every refusal and every
// read error is an invalid FileSignatureValidation carrying one of the sentences below.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/file_types/file_signature_validation.h"

namespace quorvel::file_types {

// The design file decoder's verdict on a file's bytes: nothing when it accepts them, else the
// message of its format problem. The design format code supplies it.
using DesignFileProblem = std::function<std::optional<std::string>(std::span<const std::uint8_t> bytes)>;

using ExtensionSet = std::set<std::string, std::less<>>;

class FileSignatureValidator {
public:
    // The first bytes read from a file for the magic-byte tests.
    static constexpr std::size_t kPrefixBytes = 65'536;
    // Chunks in which PDF and text files are streamed.
    static constexpr std::size_t kReadChunkBytes = 65'536;
    // The largest design file read from disk.
    static constexpr std::uint64_t kMaxDesignFileBytes = 8'388'608;

    static constexpr std::string_view kNoExtension = "Selected file has no supported extension.";
    static constexpr std::string_view kUnsupportedFormat = "Unsupported file format.";
    static constexpr std::string_view kEmptyOrUnreadable = "Selected file is empty or unreadable.";
    static constexpr std::string_view kPdfNoHeader = "This file does not look like a valid PDF.";
    static constexpr std::string_view kPdfIncomplete = "This PDF appears incomplete or corrupted.";
    static constexpr std::string_view kPdfPasswordProtected = "Password-protected PDFs are not supported.";
    static constexpr std::string_view kNotJpeg = "This image appears corrupted or is not a JPEG.";
    static constexpr std::string_view kNotPng = "This image appears corrupted or is not a PNG.";
    static constexpr std::string_view kNotGif = "This image appears corrupted or is not a GIF.";
    static constexpr std::string_view kNotWebp = "This image appears corrupted or is not a WebP file.";
    static constexpr std::string_view kDesignTooLarge = "The design file is too large.";
    static constexpr std::string_view kTextBinary = "This text file appears to contain binary data.";
    static constexpr std::string_view kTextNotUtf8 = "This text file is not valid UTF-8.";
    static constexpr std::string_view kOfficeWrongType = "This Office document appears corrupted or has the wrong type.";

    // Blanks around it and letter case do not count, and the first "." is removed (only the
    // first): " .PNG" is "png", "..pdf" is ".pdf" (unsupported).
    static std::string normalizeExtension(std::string_view extension);

    // Whether the check has a rule for the extension (given in any form normalizeExtension
    // takes); every other extension is "Unsupported file format.".
    static bool hasRuleFor(std::string_view extension);

    // Bytes in memory. With `allowedExtensions`, any other extension is refused before the
    // bytes are looked at. Without a design decoder, design files are unsupported.
    static FileSignatureValidation validate(std::span<const std::uint8_t> bytes, std::string_view extension,
                                            const std::optional<ExtensionSet>& allowedExtensions = std::nullopt,
                                            const DesignFileProblem& designFileProblem = {});

    // A file on disk, read as little as possible and on the calling thread: the first 64 KiB for
    // the magic bytes, the last two bytes of a JPEG, one streamed pass over a PDF or a text file.
    // Anything that is not a readable regular file is "empty or unreadable".
    static FileSignatureValidation validateFile(std::string_view extension, const std::filesystem::path& file,
                                                const DesignFileProblem& designFileProblem = {});
};

}  // namespace quorvel::file_types
