#include "core/file_types/file_signature_validator.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/file_types/file_test_support.h"

namespace quorvel::file_types {
namespace {

using testing::ByteList;
using testing::bytesOf;
using testing::TempFolder;
using V = FileSignatureValidator;
using namespace std::string_view_literals;

constexpr std::string_view kWordMime = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

ByteList operator+(ByteList a, const ByteList& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ByteList kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00};
const ByteList kCompound = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0x00};

struct Case {
    std::string label;
    ByteList bytes;
    std::string extension;
    bool valid;
    std::string mimeOrMessage;
    std::string normalized;
};

std::vector<Case> cases() {
    return {
        {"empty text", {}, "txt", true, "text/plain", "txt"},
        {"empty pdf", {}, "pdf", false, std::string(V::kEmptyOrUnreadable), "pdf"},
        {"no extension", bytesOf("x"), " . ", false, std::string(V::kNoExtension), ""},
        {"unsupported extension", bytesOf("MZ"), "exe", false, std::string(V::kUnsupportedFormat), "exe"},
        {"two dots", bytesOf("%PDF-1.4 %%EOF"), "..pdf", false, std::string(V::kUnsupportedFormat), ".pdf"},
        {"blank dot capitals", kPng, " .PNG", true, "image/png", "png"},
        {"png wrong", bytesOf("GIF89a"), "png", false, std::string(V::kNotPng), "png"},
        {"pdf", bytesOf("%PDF-1.7\n1 0 obj\n<<>>\nendobj\n%%EOF\n"), "pdf", true, "application/pdf", "pdf"},
        {"pdf without header", bytesOf("PDF-1.7 %%EOF"), "pdf", false, std::string(V::kPdfNoHeader), "pdf"},
        {"pdf without end marker but encrypted", bytesOf("%PDF-1.7\ntrailer << /Encrypt 5 0 R >>"), "pdf", false,
         std::string(V::kPdfIncomplete), "pdf"},
        {"pdf encrypted", bytesOf("%PDF-1.7\ntrailer\n<< /Size 3 /Encrypt 5 0 R >>\n%%EOF"), "pdf", false,
         std::string(V::kPdfPasswordProtected), "pdf"},
        {"pdf naming encryption in a string", bytesOf("%PDF-1.7\n1 0 obj (/Encrypt) endobj\n%%EOF"), "pdf", true,
         "application/pdf", "pdf"},
        {"jpeg smallest", {0xFF, 0xD8, 0xFF, 0xD9}, "jpg", true, "image/jpeg", "jpg"},
        {"jpeg three bytes", {0xFF, 0xD8, 0xFF}, "jpeg", false, std::string(V::kNotJpeg), "jpeg"},
        {"jpeg wrong start", {0xFF, 0xD9, 0xFF, 0xD9}, "jpg", false, std::string(V::kNotJpeg), "jpg"},
        {"jpeg without end", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00}, "jpg", false,
         std::string(V::kNotJpeg), "jpg"},
        {"gif87a", bytesOf("GIF87a.."), "gif", true, "image/gif", "gif"},
        {"gif other", bytesOf("GIF88a.."), "gif", false, std::string(V::kNotGif), "gif"},
        {"webp", bytesOf("RIFF\x04\0\0\0WEBPVP8L"sv), "webp", true, "image/webp", "webp"},
        {"webp eleven bytes", bytesOf("RIFF\x04\0\0\0WEB"sv), "webp", false, std::string(V::kNotWebp), "webp"},
        {"webp other riff", bytesOf("RIFF\x04\0\0\0WAVEfmt "sv), "webp", false, std::string(V::kNotWebp), "webp"},
        {"text", bytesOf("Gr\xC3\xBC\xC3\x9F" "e"), "md", true, "text/plain", "md"},
        {"text with zero", bytesOf("ab\0cd"sv), "csv", false, std::string(V::kTextBinary), "csv"},
        {"text latin-1", bytesOf("Gr\xFC\xDF" "e"), "json", false, std::string(V::kTextNotUtf8), "json"},
        {"text overlong", bytesOf("\xC0\xAF"), "tex", false, std::string(V::kTextNotUtf8), "tex"},
        {"text cut sequence", bytesOf("ok \xE2\x82"), "log", false, std::string(V::kTextNotUtf8), "log"},
        {"docx zip", bytesOf("PK\x03\x04"), "docx", true, std::string(kWordMime), "docx"},
        {"docx compound", kCompound, "docx", false, std::string(V::kOfficeWrongType), "docx"},
        {"xls zip", bytesOf("PK\x03\x04"), "xls", false, std::string(V::kOfficeWrongType), "xls"},
        {"doc compound", kCompound, "doc", true, "application/msword", "doc"},
        {"xls compound", kCompound, "xls", true, "application/vnd.ms-excel", "xls"},
        {"ppt compound", kCompound, "ppt", true, "application/vnd.ms-powerpoint", "ppt"},
        {"xlsx zip", bytesOf("PK.."), "XLSX", true, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         "xlsx"},
        {"design without a decoder", bytesOf("{}"), "qvdesign", false, std::string(V::kUnsupportedFormat), "qvdesign"},
    };
}

void expectVerdict(const FileSignatureValidation& result, const Case& c) {
    EXPECT_EQ(result.isValid(), c.valid);
    EXPECT_EQ(result.extension(), c.normalized);
    if (c.valid) {
        EXPECT_EQ(result.mimeType(), c.mimeOrMessage);
        EXPECT_FALSE(result.message().has_value());
    } else {
        EXPECT_EQ(result.message(), c.mimeOrMessage);
        EXPECT_FALSE(result.mimeType().has_value());
    }
}

TEST(FileSignatureValidatorTest, BytesInMemory) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        expectVerdict(V::validate(c.bytes, c.extension), c);
    }
}

TEST(FileSignatureValidatorTest, FilesOnDiskGiveTheSameVerdicts) {
    const TempFolder folder;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        const auto path = folder / "sample";
        testing::writeFile(path, c.bytes);
        expectVerdict(V::validateFile(c.extension, path), c);
    }
}

TEST(FileSignatureValidatorTest, AllowedExtensionsAreCheckedBeforeTheBytes) {
    const auto refused = V::validate(kPng, "png", ExtensionSet{"pdf"});
    EXPECT_EQ(refused, FileSignatureValidation::invalid(std::string(V::kUnsupportedFormat), "png"));
    EXPECT_TRUE(V::validate(kPng, ".PNG", ExtensionSet{"png"}).isValid());
}

TEST(FileSignatureValidatorTest, DesignFilesGoThroughTheDecoder) {
    const DesignFileProblem decoder = [](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        if (bytes.size() < 2) {
            return "The design file is empty.";
        }
        return std::nullopt;
    };
    EXPECT_EQ(V::validate(bytesOf("{}"), "qvdesign", std::nullopt, decoder),
              FileSignatureValidation::valid("qvdesign", "application/vnd.quorvel.design+json"));
    EXPECT_EQ(V::validate(bytesOf("{"), "qvdesign", std::nullopt, decoder),
              FileSignatureValidation::invalid("The design file is empty.", "qvdesign"));
    const DesignFileProblem throwing = [](std::span<const std::uint8_t>) -> std::optional<std::string> {
        throw std::runtime_error("decoder bug");
    };
    EXPECT_EQ(V::validate(bytesOf("{}"), "qvdesign", std::nullopt, throwing).message(), V::kEmptyOrUnreadable);

    const TempFolder folder;
    const auto path = folder / "big.qvdesign";
    testing::writeFile(path, "{}");
    std::filesystem::resize_file(path, V::kMaxDesignFileBytes + 1);
    bool decoderRan = false;
    const DesignFileProblem watching = [&decoderRan](std::span<const std::uint8_t>) -> std::optional<std::string> {
        decoderRan = true;
        return std::nullopt;
    };
    EXPECT_EQ(V::validateFile("qvdesign", path, watching).message(), V::kDesignTooLarge);
    EXPECT_FALSE(decoderRan);
    std::filesystem::resize_file(path, V::kMaxDesignFileBytes);
    EXPECT_TRUE(V::validateFile("qvdesign", path, watching).isValid());
    EXPECT_TRUE(decoderRan);
}

TEST(FileSignatureValidatorTest, StreamedChecksSeeAcrossReadChunks) {
    const TempFolder folder;
    const auto path = folder / "file";
    // "%%EOF" split across the first two read chunks.
    ByteList pdf = bytesOf("%PDF-1.4\n");
    pdf.resize(V::kReadChunkBytes - 2, ' ');
    testing::writeFile(path, pdf + bytesOf("%%EOF\n"));
    EXPECT_TRUE(V::validateFile("pdf", path).isValid());
    // "/Encrypt" split the same way, in a trailer.
    ByteList locked = bytesOf("%PDF-1.4\ntrailer <<");
    locked.resize(V::kReadChunkBytes - 3, ' ');
    testing::writeFile(path, locked + bytesOf("/Encrypt 4 0 R >>\n%%EOF\n"));
    EXPECT_EQ(V::validateFile("pdf", path).message(), V::kPdfPasswordProtected);
    // A clean first chunk and a zero byte in the second.
    ByteList text(V::kReadChunkBytes + 10, 'a');
    text[V::kReadChunkBytes + 5] = 0;
    testing::writeFile(path, text);
    EXPECT_EQ(V::validateFile("txt", path).message(), V::kTextBinary);
    // A three-byte character split between the chunks is one valid character.
    ByteList split(V::kReadChunkBytes - 1, 'a');
    testing::writeFile(path, split + bytesOf("\xE2\x82\xAC"));
    EXPECT_TRUE(V::validateFile("txt", path).isValid());
    // Bad UTF-8 early and a zero byte late: binary wins, as in memory.
    ByteList both = bytesOf("\xFF");
    both.resize(V::kReadChunkBytes * 2, 'a');
    both.back() = 0;
    testing::writeFile(path, both);
    EXPECT_EQ(V::validateFile("txt", path).message(), V::kTextBinary);
    EXPECT_EQ(V::validate(both, "txt").message(), V::kTextBinary);
}

TEST(FileSignatureValidatorTest, WhatCannotBeReadIsEmptyOrUnreadable) {
    const TempFolder folder;
    EXPECT_EQ(V::validateFile("pdf", folder / "missing.pdf").message(), V::kEmptyOrUnreadable);
    EXPECT_EQ(V::validateFile("exe", folder / "missing.exe").message(), V::kEmptyOrUnreadable);
    EXPECT_EQ(V::validateFile("txt", folder.path()).message(), V::kEmptyOrUnreadable);
    const auto fifo = folder / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(V::validateFile("txt", fifo).message(), V::kEmptyOrUnreadable);  // and does not block
    EXPECT_EQ(V::validateFile("", folder / "x").message(), V::kNoExtension);
}

}  // namespace
}  // namespace quorvel::file_types
