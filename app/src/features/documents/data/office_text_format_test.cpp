#include "features/documents/data/office_text_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "features/documents/data/office_text_extractor.h"
#include "features/documents/data/office_text_test_support.h"

namespace quorvel::documents {
namespace {

using Key = std::optional<std::string>;

struct FormatCase {
    const char* input;
    Key expected;
};

TEST(OfficeTextFormatTest, KeyFromPath) {
    const FormatCase cases[] = {
        {"/home/a/Report.DOCX", "docx"}, {"old.doc", "doc"},   {"deck.pptx", "pptx"}, {"deck.ppt", "ppt"},
        {"book.xlsx", "xlsx"},           {"book.xls", "xls"},  {"note.rtf", "rtf"},   {"note.txt", "txt"},
        {"scan.pdf", "pdf"},             {"text.odt", std::nullopt}, {"data.csv", std::nullopt}, {"README", std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(officeFormatFromPath(row.input), row.expected) << row.input;
    }
}

TEST(OfficeTextFormatTest, KeyFromMime) {
    const FormatCase cases[] = {
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
        {"application/msword", "doc"},
        {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
        {"application/vnd.ms-powerpoint", "ppt"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
        {"application/vnd.ms-excel", "xls"},
        {"Application/PDF", "pdf"},
        {"text/rtf", "rtf"},
        {"text/plain; charset=utf-8", "txt"},
        {"image/png", std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(officeFormatFromMime(row.input), row.expected) << row.input;
    }
}

TEST(OfficeTextFormatTest, KeyFromUrl) {
    const FormatCase cases[] = {
        {"https://host/files/report.docx", "docx"},
        {"https://host/files/report%2Edocx", "docx"},
        {"https://host/files/Report.PDF?token=1", "pdf"},
        {"https://host/download?name=budget.xlsx", "xlsx"},
        {"https://host/o/folder%2Fsheet.xls?alt=media&token=x", "xls"},
        {"https://host/download?id=7", std::nullopt},
        {"https://host/a.docxfile", std::nullopt},
        {"not a url but slides.pptx", "pptx"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(officeFormatFromUrl(row.input), row.expected) << row.input;
    }
}

TEST(OfficeTextFormatTest, KeyFromLeadingBytes) {
    using testing::makePackage;
    const FormatCase cases[] = {
        {"PK", std::nullopt},
        {"%PDF-1.7", "pdf"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "doc"},
        {"hello", std::nullopt},
        {"PK\x03\x04 damaged", std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(OfficeTextExtractor::extensionFromMagicBytes(row.input), row.expected) << row.input;
    }
    EXPECT_EQ(OfficeTextExtractor::extensionFromMagicBytes(makePackage({{"Word/document.xml", "<a/>"}})), Key("docx"));
    EXPECT_EQ(OfficeTextExtractor::extensionFromMagicBytes(makePackage({{"xl/workbook.xml", "<a/>"}, {"ppt/x.xml", "<a/>"}})),
              Key("pptx"));
    EXPECT_EQ(OfficeTextExtractor::extensionFromMagicBytes(makePackage({{"xl/workbook.xml", "<a/>"}})), Key("xlsx"));
    EXPECT_EQ(OfficeTextExtractor::extensionFromMagicBytes(makePackage({{"other.txt", "x"}})), Key("docx"));
}

}  // namespace
}  // namespace quorvel::documents
