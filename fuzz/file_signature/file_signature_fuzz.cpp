// Arbitrary bytes as the content of an uploaded file, checked against each claimed extension.
// None may crash, and:
// - the check of bytes in memory and of the same bytes in a file give the same verdict;
// - the PDF, JPEG and text scanners answer the same whether the bytes come whole or in two
//   chunks split anywhere;
// - a verdict is valid with a MIME type and no message, or invalid with a message and none.
// The first byte picks the split point; the rest is the content.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <unistd.h>

#include "core/file_types/file_signature_validator.h"
#include "core/file_types/jpeg_structure_scan.h"
#include "core/file_types/pdf_signature_scan.h"
#include "core/file_types/utf8_text_scan.h"

namespace {

using namespace quorvel::file_types;
using Bytes = std::span<const std::uint8_t>;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::array<std::string_view, 12> kExtensions = {"pdf", "jpg", "png", "gif", "webp", "txt",
                                                          "json", "docx", "doc", "xls", "qvdesign", "exe"};

void checkShape(const FileSignatureValidation& verdict) {
    check(verdict.isValid() == verdict.mimeType().has_value());
    check(verdict.isValid() != verdict.message().has_value());
}

void checkChunks(Bytes content, std::size_t split) {
    const Bytes head = content.first(split);
    const Bytes tail = content.subspan(split);

    PdfSignatureScan wholePdf;
    wholePdf.feed(content);
    PdfSignatureScan splitPdf;
    splitPdf.feed(head);
    splitPdf.feed(tail);
    check(wholePdf.sawEndMarker() == splitPdf.sawEndMarker());
    check(wholePdf.sawEncryptionDictionary() == splitPdf.sawEncryptionDictionary());

    JpegStructureScan wholeJpeg;
    wholeJpeg.feed(content);
    JpegStructureScan splitJpeg;
    splitJpeg.feed(head);
    splitJpeg.feed(tail);
    check(wholeJpeg.complete() == splitJpeg.complete());

    Utf8TextScan wholeText;
    wholeText.feed(content);
    wholeText.finish();
    Utf8TextScan splitText;
    splitText.feed(head);
    splitText.feed(tail);
    splitText.finish();
    check(wholeText.sawZeroByte() == splitText.sawZeroByte());
    check(wholeText.sawZeroByte() || wholeText.validUtf8() == splitText.validUtf8());
}

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quorvel-file-signature-fuzz-" + std::to_string(::getpid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const Bytes content(data + 1, size - 1);
    checkChunks(content, content.empty() ? 0 : data[0] % (content.size() + 1));

    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    for (const std::string_view extension : kExtensions) {
        const FileSignatureValidation inMemory = FileSignatureValidator::validate(content, extension);
        const FileSignatureValidation onDisk = FileSignatureValidator::validateFile(extension, scratchFile());
        checkShape(inMemory);
        check(inMemory == onDisk);
    }
    std::error_code ignored;
    std::filesystem::remove(scratchFile(), ignored);
    return 0;
}
