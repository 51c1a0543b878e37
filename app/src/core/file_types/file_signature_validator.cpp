#include "core/file_types/file_signature_validator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

#include "core/file_types/jpeg_structure_scan.h"
#include "core/file_types/pdf_signature_scan.h"
#include "core/file_types/read_only_file.h"
#include "core/file_types/utf8_text_scan.h"
#include "shared/utils/text_trim.h"
#include "text/ascii_case.h"
#include "text/utf8.h"

namespace quorvel::file_types {

namespace {

using Bytes = std::span<const std::uint8_t>;
using V = FileSignatureValidator;

enum class Kind { pdf, jpeg, png, gif, webp, design, text, officeZip, officeCompound, unsupported };

constexpr std::array<std::string_view, 8> kTextExtensions = {"txt", "md", "markdown", "csv", "tsv", "json", "log",
                                                             "tex"};

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::array<std::uint8_t, 2> kZipSignature = {'P', 'K'};
constexpr std::array<std::uint8_t, 2> kJpegStart = {0xFF, 0xD8};
constexpr std::array<std::uint8_t, 2> kJpegEnd = {0xFF, 0xD9};
constexpr std::size_t kMinJpegBytes = 4;
constexpr std::size_t kMinWebpBytes = 12;

constexpr std::string_view kPdfMime = "application/pdf";
constexpr std::string_view kTextMime = "text/plain";
constexpr std::string_view kDesignMime = "application/vnd.quorvel.design+json";

Kind kindOf(std::string_view extension) {
    if (extension == "pdf") {
        return Kind::pdf;
    }
    if (extension == "jpg" || extension == "jpeg") {
        return Kind::jpeg;
    }
    if (extension == "png") {
        return Kind::png;
    }
    if (extension == "gif") {
        return Kind::gif;
    }
    if (extension == "webp") {
        return Kind::webp;
    }
    if (extension == "qvdesign") {
        return Kind::design;
    }
    if (std::find(kTextExtensions.begin(), kTextExtensions.end(), extension) != kTextExtensions.end()) {
        return Kind::text;
    }
    if (extension == "docx" || extension == "pptx" || extension == "xlsx") {
        return Kind::officeZip;
    }
    if (extension == "doc" || extension == "ppt" || extension == "xls") {
        return Kind::officeCompound;
    }
    return Kind::unsupported;
}

// Each Office extension keeps its own type: the legacy compound files are no OOXML packages.
std::string_view officeMime(std::string_view extension) {
    if (extension == "docx") {
        return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    }
    if (extension == "pptx") {
        return "application/vnd.openxmlformats-officedocument.presentationml.presentation";
    }
    if (extension == "xlsx") {
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    }
    if (extension == "doc") {
        return "application/msword";
    }
    if (extension == "ppt") {
        return "application/vnd.ms-powerpoint";
    }
    return "application/vnd.ms-excel";
}

template <std::size_t N>
bool startsWith(Bytes bytes, const std::array<std::uint8_t, N>& signature) {
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

bool startsWithAscii(Bytes bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

FileSignatureValidation valid(const std::string& extension, std::string_view mime) {
    return FileSignatureValidation::valid(extension, std::string(mime));
}

FileSignatureValidation invalid(std::string_view message, const std::string& extension) {
    return FileSignatureValidation::invalid(std::string(message), extension);
}

// The checks that look at the first bytes only; `prefix` is the whole content in memory, the
// first kPrefixBytes of a file on disk.
FileSignatureValidation checkPrefix(Kind kind, Bytes prefix, const std::string& extension) {
    switch (kind) {
        case Kind::png:
            return startsWith(prefix, kPngSignature) ? valid(extension, "image/png") : invalid(V::kNotPng, extension);
        case Kind::gif:
            return startsWithAscii(prefix, "GIF87a") || startsWithAscii(prefix, "GIF89a")
                       ? valid(extension, "image/gif")
                       : invalid(V::kNotGif, extension);
        case Kind::webp:
            return prefix.size() >= kMinWebpBytes && startsWithAscii(prefix, "RIFF") &&
                           std::memcmp(prefix.data() + 8, "WEBP", 4) == 0
                       ? valid(extension, "image/webp")
                       : invalid(V::kNotWebp, extension);
        case Kind::officeZip:
            return startsWith(prefix, kZipSignature) ? valid(extension, officeMime(extension))
                                                     : invalid(V::kOfficeWrongType, extension);
        case Kind::officeCompound:
            return startsWith(prefix, kCompoundFileSignature) ? valid(extension, officeMime(extension))
                                                              : invalid(V::kOfficeWrongType, extension);
        default: return invalid(V::kUnsupportedFormat, extension);
    }
}

FileSignatureValidation pdfVerdict(const PdfSignatureScan& scan, const std::string& extension) {
    if (!scan.sawEndMarker()) {
        return invalid(V::kPdfIncomplete, extension);
    }
    if (scan.sawEncryptionDictionary()) {
        return invalid(V::kPdfPasswordProtected, extension);
    }
    return valid(extension, kPdfMime);
}

FileSignatureValidation textVerdict(const Utf8TextScan& scan, const std::string& extension) {
    if (scan.sawZeroByte()) {
        return invalid(V::kTextBinary, extension);
    }
    if (!scan.validUtf8()) {
        return invalid(V::kTextNotUtf8, extension);
    }
    return valid(extension, kTextMime);
}

FileSignatureValidation designVerdict(Bytes bytes, const std::string& extension,
                                      const DesignFileProblem& designFileProblem) {
    if (!designFileProblem) {
        return invalid(V::kUnsupportedFormat, extension);
    }
    if (std::optional<std::string> problem = designFileProblem(bytes)) {
        return FileSignatureValidation::invalid(std::move(*problem), extension);
    }
    return valid(extension, kDesignMime);
}

FileSignatureValidation validateInMemory(Bytes bytes, const std::string& extension, Kind kind,
                                         const DesignFileProblem& designFileProblem) {
    switch (kind) {
        case Kind::pdf: {
            if (!startsWithAscii(bytes, "%PDF-")) {
                return invalid(V::kPdfNoHeader, extension);
            }
            PdfSignatureScan scan;
            scan.feed(bytes);
            return pdfVerdict(scan, extension);
        }
        case Kind::jpeg: {
            if (bytes.size() < kMinJpegBytes || !startsWith(bytes, kJpegStart)) {
                return invalid(V::kNotJpeg, extension);
            }
            if (startsWith(bytes.last(2), kJpegEnd)) {
                return valid(extension, "image/jpeg");
            }
            JpegStructureScan scan;
            scan.feed(bytes);
            return scan.complete() ? valid(extension, "image/jpeg") : invalid(V::kNotJpeg, extension);
        }
        case Kind::design: return designVerdict(bytes, extension, designFileProblem);
        case Kind::text: {
            Utf8TextScan scan;
            scan.feed(bytes);
            scan.finish();
            return textVerdict(scan, extension);
        }
        default: return checkPrefix(kind, bytes, extension);
    }
}

FileSignatureValidation validateOnDisk(const ReadOnlyFile& file, const std::string& extension, Kind kind,
                                       const DesignFileProblem& designFileProblem) {
    const std::vector<std::uint8_t> prefix =
        file.readAt(0, static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), V::kPrefixBytes)));
    switch (kind) {
        case Kind::pdf: {
            if (!startsWithAscii(prefix, "%PDF-")) {
                return invalid(V::kPdfNoHeader, extension);
            }
            PdfSignatureScan scan;
            file.stream(V::kReadChunkBytes, [&scan](Bytes chunk) {
                scan.feed(chunk);
                return !(scan.sawEndMarker() && scan.sawEncryptionDictionary());
            });
            return pdfVerdict(scan, extension);
        }
        case Kind::jpeg: {
            if (file.size() < kMinJpegBytes || !startsWith(Bytes(prefix), kJpegStart)) {
                return invalid(V::kNotJpeg, extension);
            }
            if (startsWith(Bytes(file.readAt(file.size() - 2, 2)), kJpegEnd)) {
                return valid(extension, "image/jpeg");
            }
            JpegStructureScan scan;
            file.stream(V::kReadChunkBytes, [&scan](Bytes chunk) {
                scan.feed(chunk);
                return !scan.settled();
            });
            return scan.complete() ? valid(extension, "image/jpeg") : invalid(V::kNotJpeg, extension);
        }
        case Kind::design: {
            if (file.size() > V::kMaxDesignFileBytes) {
                return invalid(V::kDesignTooLarge, extension);
            }
            const std::vector<std::uint8_t> bytes = file.readAt(0, static_cast<std::size_t>(file.size()));
            return designVerdict(bytes, extension, designFileProblem);
        }
        case Kind::text: {
            Utf8TextScan scan;
            file.stream(V::kReadChunkBytes, [&scan](Bytes chunk) {
                scan.feed(chunk);
                return !scan.sawZeroByte();
            });
            scan.finish();
            return textVerdict(scan, extension);
        }
        default: return checkPrefix(kind, prefix, extension);
    }
}

}  // namespace

std::string FileSignatureValidator::normalizeExtension(std::string_view extension) {
    std::string normalized = text::asciiLower(trimWhiteSpace(extension));
    const std::size_t dot = normalized.find('.');
    if (dot != std::string::npos) {
        normalized.erase(dot, 1);
    }
    return normalized;
}

bool FileSignatureValidator::hasRuleFor(std::string_view extension) {
    return kindOf(normalizeExtension(extension)) != Kind::unsupported;
}

FileSignatureValidation FileSignatureValidator::validate(std::span<const std::uint8_t> bytes,
                                                         std::string_view extension,
                                                         const std::optional<ExtensionSet>& allowedExtensions,
                                                         const DesignFileProblem& designFileProblem) {
    const std::string normalized = normalizeExtension(extension);
    if (normalized.empty()) {
        return invalid(kNoExtension, normalized);
    }
    if (allowedExtensions && !allowedExtensions->contains(normalized)) {
        return invalid(kUnsupportedFormat, normalized);
    }
    const Kind kind = kindOf(normalized);
    if (bytes.empty()) {
        return kind == Kind::text ? valid(normalized, kTextMime) : invalid(kEmptyOrUnreadable, normalized);
    }
    if (kind == Kind::unsupported) {
        return invalid(kUnsupportedFormat, normalized);
    }
    try {
        return validateInMemory(bytes, normalized, kind, designFileProblem);
    } catch (const std::exception&) {
        return invalid(kEmptyOrUnreadable, normalized);
    }
}

FileSignatureValidation FileSignatureValidator::validateFile(std::string_view extension,
                                                             const std::filesystem::path& file,
                                                             const DesignFileProblem& designFileProblem) {
    const std::string normalized = normalizeExtension(extension);
    if (normalized.empty()) {
        return invalid(kNoExtension, normalized);
    }
    try {
        const ReadOnlyFile opened(file);
        const Kind kind = kindOf(normalized);
        if (opened.size() == 0) {
            return kind == Kind::text ? valid(normalized, kTextMime) : invalid(kEmptyOrUnreadable, normalized);
        }
        if (kind == Kind::unsupported) {
            return invalid(kUnsupportedFormat, normalized);
        }
        return validateOnDisk(opened, normalized, kind, designFileProblem);
    } catch (const std::exception&) {
        return invalid(kEmptyOrUnreadable, normalized);
    }
}

}  // namespace quorvel::file_types
