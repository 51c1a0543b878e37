#include "features/documents/data/offline_payload_names.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace quorvel::documents {
namespace {

struct MainFileCase {
    const char* name;
    std::string source;
    std::optional<std::string> mimeType;
    std::string extension;
};

TEST(OfflinePayloadNamesTest, MainFileExtensionFollowsMimeTypeThenSourceThenPdf) {
    const MainFileCase cases[] = {
        {"pdf mime", "", "application/pdf", ".pdf"},
        {"capitals and parameter", "x.docx", "Application/PDF; charset=binary", ".pdf"},
        {"blank around mime", "", "  image/png ", ".png"},
        {"jpg alias", "", "image/jpg", ".jpg"},
        {"tiff is tif", "", "image/tiff", ".tif"},
        {"design", "", "application/vnd.quorvel.design+json", ".qvdesign"},
        {"docx mime beats source", "a.pdf",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document", ".docx"},
        {"unknown mime uses download name", "https://host/files/Report.DOCX?alt=media&token=1",
         "application/octet-stream", ".docx"},
        {"no mime uses local name", "/home/u/notes.MD", std::nullopt, ".md"},
        {"six character extension", "/tmp/file.abcdef", std::nullopt, ".pdf"},
        {"extension with symbol", "/tmp/file.a-b", std::nullopt, ".pdf"},
        {"no extension", "/tmp/file", std::nullopt, ".pdf"},
        {"empty everything", "", std::nullopt, ".pdf"},
        {"dot in folder only", "/tmp/a.b/file", std::nullopt, ".pdf"},
    };
    for (const MainFileCase& row : cases) {
        const std::optional<std::string_view> mime =
            row.mimeType ? std::optional<std::string_view>(*row.mimeType) : std::nullopt;
        EXPECT_EQ(mainFileExtension(row.source, mime), row.extension) << row.name;
    }
}

struct ImageCase {
    const char* name;
    std::string source;
    std::string extension;
};

TEST(OfflinePayloadNamesTest, PageImageExtensionComesFromThePathAndNeverHoldsASeparator) {
    const ImageCase cases[] = {
        {"local png", "/data/scan/page1.png", ".png"},
        {"address with query", "https://host/o/page.png?alt=media&token=x", ".png"},
        {"address with fragment", "https://host/o/page.webp#part", ".webp"},
        {"no dot at all", "/data/scan/page", ".jpg"},
        {"dot only in the host", "https://host.example/images/page", ".jpg"},
        {"keeps case", "/data/IMG.JPG", ".JPG"},
        {"relative with query", "shots/a.gif?x=1", ".gif"},
    };
    for (const ImageCase& row : cases) {
        EXPECT_EQ(pageImageExtension(row.source), row.extension) << row.name;
    }
    EXPECT_EQ(pageImageName(3, "/x/page"), "image_3.jpg");
    EXPECT_EQ(pageImageName(0, "https://h/p.png?t=1"), "image_0.png");
}

TEST(OfflinePayloadNamesTest, PayloadAndMainFileNames) {
    EXPECT_EQ(payloadFileName("pdf", "https://h/a.xlsx", std::nullopt), "pdf.xlsx");
    EXPECT_EQ(payloadFileName("image_4", "https://h/a.png", "application/pdf"), "image_4.png");
    EXPECT_EQ(mainFileNameFor(std::nullopt, std::nullopt), "pdf.pdf");
    EXPECT_EQ(mainFileNameFor(std::string("/x/y.txt"), std::string("text/csv")), "pdf.csv");
}

TEST(OfflinePayloadNamesTest, FileKindsInADocumentFolder) {
    EXPECT_TRUE(isMainFileName("pdf.docx"));
    EXPECT_FALSE(isMainFileName("pdf.docx.part"));
    EXPECT_FALSE(isMainFileName("pdf"));
    EXPECT_TRUE(isAnyMainFileName("pdf"));
    EXPECT_TRUE(isAnyMainFileName("pdf.pdf"));
    EXPECT_FALSE(isAnyMainFileName("pdfx"));
    EXPECT_FALSE(isAnyMainFileName("pdf.pdf.part"));
    EXPECT_EQ(pageImageNumber("image_12.png"), 12u);
    EXPECT_EQ(pageImageNumber("image_.png"), std::nullopt);
    EXPECT_EQ(pageImageNumber("original.docx"), std::nullopt);
}

}  // namespace
}  // namespace quorvel::documents
