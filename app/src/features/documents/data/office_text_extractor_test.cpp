#include "features/documents/data/office_text_extractor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "features/documents/data/office_text_ooxml.h"
#include "features/documents/data/office_text_package.h"
#include "features/documents/data/office_text_test_support.h"
#include "zip/errors.h"

namespace quorvel::documents {
namespace {

using Text = std::optional<std::string>;
using testing::docxOf;
using testing::makePackage;
using testing::sheetPart;
using testing::slidePart;
using testing::wordPart;
using testing::wordParagraph;

Text fromBytes(const std::string& bytes, Text key = std::nullopt) { return OfficeTextExtractor::extractFromBytes(bytes, key); }

// ---- Dispatch and errors ----

TEST(OfficeTextExtractorTest, TooShortInputFails) {
    EXPECT_EQ(fromBytes("abc"), std::nullopt);
    EXPECT_EQ(OfficeTextExtractor::lastError(), Text("File too short (3 bytes)"));
}

TEST(OfficeTextExtractorTest, PackageWithoutOfficePartsFailsAllMethods) {
    const std::string bytes = makePackage({{"readme.txt", "hello there"}});
    EXPECT_EQ(OfficeTextExtractor::extensionFromMagicBytes(bytes), Text("docx"));
    EXPECT_EQ(fromBytes(bytes), std::nullopt);
    EXPECT_EQ(OfficeTextExtractor::lastError(), "All extraction methods failed for " + std::to_string(bytes.size()) +
                                                    "-byte file (isZip=true, isOle=false, ext=null)");
    EXPECT_EQ(fromBytes(bytes, "docx"), std::nullopt);
    EXPECT_NE(OfficeTextExtractor::lastError()->find("ext=docx)"), std::string::npos);
}

TEST(OfficeTextExtractorTest, SuccessClearsTheLastError) {
    EXPECT_EQ(fromBytes("ab"), std::nullopt);
    EXPECT_EQ(fromBytes(docxOf(wordParagraph("Hi"))), Text("Hi"));
    EXPECT_EQ(OfficeTextExtractor::lastError(), std::nullopt);
}

TEST(OfficeTextExtractorTest, WrongKeyStillFindsTheWorkbook) {
    const std::string workbook = makePackage({{"xl/workbook.xml", "<workbook/>"},
                                              {"xl/worksheets/sheet1.xml", sheetPart(R"(<row><c t="inlineStr"><is><t>Q1</t></is></c></row>)")}});
    EXPECT_EQ(fromBytes(workbook, "pptx"), Text("Q1"));
    EXPECT_EQ(fromBytes(workbook, "docx"), Text("Q1"));
}

TEST(OfficeTextExtractorTest, PlainTextAndRtfGoThroughTheTextReader) {
    EXPECT_EQ(fromBytes("Meeting notes for Tuesday\nAgenda and actions", "txt"),
              Text("Meeting notes for Tuesday\nAgenda and actions"));
    const Text rtf = fromBytes(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Hello rich text world\par})", "rtf");
    ASSERT_TRUE(rtf.has_value());
    EXPECT_NE(rtf->find("Hello rich text world"), std::string::npos);
}

TEST(OfficeTextExtractorTest, DamagedPackageEndsEachAttemptWithoutThrowing) {
    std::string bytes = docxOf(wordParagraph("Body text"));
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(fromBytes(bytes, "docx"), std::nullopt);
    EXPECT_NE(OfficeTextExtractor::lastError()->find("All extraction methods failed"), std::string::npos);
}

TEST(OfficeTextExtractorTest, OutOfRangeReferenceEndsThatAttemptOnly) {
    // The body normalises with a failure; the workbook attempt of the second pass still runs.
    const std::string bytes = makePackage(
        {{"word/document.xml", wordPart("document", wordParagraph("&amp;#x110000;"))},
         {"xl/worksheets/sheet1.xml", sheetPart(R"(<row><c t="inlineStr"><is><t>cell</t></is></c></row>)")}});
    EXPECT_EQ(fromBytes(bytes, "docx"), Text("cell"));
}

// ---- DOCX ----

TEST(OfficeTextExtractorTest, DocxPartsInOrder) {
    const std::string bytes = makePackage({
        {"word/footer1.xml", wordPart("ftr", wordParagraph("Footer"))},
        {"word/header10.xml", wordPart("hdr", wordParagraph("Header ten"))},
        {"word/header2.xml", wordPart("hdr", wordParagraph("Header two"))},
        {"word/endnotes.xml", wordPart("endnotes", wordParagraph("Endnote"))},
        {"word/header1.xml", wordPart("hdr", wordParagraph("Header one"))},
        {"word/footnotes.xml", wordPart("footnotes", wordParagraph("Footnote"))},
        {"word/document.xml", wordPart("document", wordParagraph("Body"))},
        {"word/headerEmpty.xml", wordPart("hdr", "")},
    });
    EXPECT_EQ(fromBytes(bytes, "docx"), Text("Body\n\nHeader one\n\nHeader two\n\nHeader ten\n\nFooter\n\nFootnote\n\nEndnote"));
}

TEST(OfficeTextExtractorTest, DocxParagraphContent) {
    struct Case {
        const char* name;
        std::string body;
        Text expected;
    };
    const Case cases[] = {
        {"deleted and inserted runs", R"(<w:p><w:del><w:r><w:delText>old</w:delText></w:r></w:del><w:ins><w:r><w:t>new</w:t></w:r></w:ins></w:p>)",
         "new"},
        {"field gives its result",
         R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>)"
         R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>7</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)",
         "7"},
        {"symbol with the font offset", R"(<w:p><w:r><w:sym w:font="Symbol" w:char="F0B7"/><w:t xml:space="preserve"> item</w:t></w:r></w:p>)",
         "\u00B7 item"},
        {"symbol without a usable code", R"(<w:p><w:r><w:sym w:char="zz"/><w:t>x</w:t></w:r></w:p>)", "x"},
        {"tab, break and hyphens", R"(<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:noBreakHyphen/><w:t>d</w:t><w:softHyphen/><w:cr/><w:t>e</w:t></w:r></w:p>)",
         "a\tb\nc-d-\ne"},
        {"bookmarks and proofing marks give nothing",
         R"(<w:p><w:bookmarkStart w:name="x"/><w:proofErr w:type="spellStart"/><w:r><w:t>Teh</w:t></w:r><w:proofErr/><w:bookmarkEnd/></w:p>)", "Teh"},
        {"entity left in the text", R"(<w:p><w:r><w:t>a &amp;amp; b</w:t></w:r></w:p>)", "a & b"},
        {"paragraphs one per line", wordParagraph("one") + wordParagraph("") + wordParagraph("two"), "one\ntwo"},
        {"table rows: trailing empty cells dropped, empty rows dropped",
         R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>)"
         R"(<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>)"
         R"(<w:tr><w:tc><w:p/></w:tc><w:tc><w:p><w:r><w:t>B</w:t></w:r></w:p><w:p><w:r><w:t>C</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)",
         "A\n\tB\nC"},
        {"text box in both representations counts twice",
         R"(<w:p><w:r><w:t>Before</w:t></w:r><w:r><mc:AlternateContent xmlns:mc="urn:mc"><mc:Choice><w:drawing><w:txbxContent>)"
         R"(<w:p><w:r><w:t>Boxed</w:t></w:r></w:p></w:txbxContent></w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent>)"
         R"(<w:p><w:r><w:t>Boxed</w:t></w:r></w:p></w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)",
         "Before\nBoxed\nBoxed"},
        {"nothing but white space", R"(<w:p><w:r><w:t xml:space="preserve">   </w:t></w:r></w:p>)", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fromBytes(docxOf(row.body), "docx"), row.expected);
    }
}

TEST(OfficeTextExtractorTest, DocxPartThatDoesNotParseIsSkipped) {
    const std::string bytes = makePackage({{"word/document.xml", "<w:document><w:body>"},
                                           {"word/footer1.xml", wordPart("ftr", wordParagraph("Footer survives"))}});
    EXPECT_EQ(fromBytes(bytes, "docx"), Text("Footer survives"));
}

// ---- XLSX ----

const std::string kSharedStrings =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Name</t></si>)"
    R"(<si><r><t>Rich </t></r><r><t>text</t></r></si></sst>)";

TEST(OfficeTextExtractorTest, XlsxCells) {
    const std::string rows =
        R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c></row>)"
        R"(<row><c t="b"><v>1</v></c><c t="b"><v>0</v></c><c><v>3.5</v></c><c t="e"><v>#DIV/0!</v></c></row>)"
        R"(<row><c t="inlineStr"><is><r><t>first</t></r><r><t>second</t></r></is></c><c t="s"><v>-1</v></c><c t="s"><v>x</v></c></row>)"
        R"(<row><c/><c t="s"><v>2</v></c></row>)"
        R"(<row><c><f>A1</f></c><c t="str"><v>formula text</v></c></row>)";
    const std::string bytes = makePackage({{"xl/sharedStrings.xml", kSharedStrings},
                                           {"xl/worksheets/sheet1.xml", sheetPart(rows)}});
    EXPECT_EQ(fromBytes(bytes, "xlsx"), Text("Name\tRich text\nTRUE\tFALSE\t3.5\t#DIV/0!\nfirst\n\tformula text"));
}

TEST(OfficeTextExtractorTest, XlsxSheetsInNumberOrderAndBadSheetSkipped) {
    const auto sheet = [](const char* text) {
        return sheetPart(std::string(R"(<row><c t="inlineStr"><is><t>)") + text + "</t></is></c></row>");
    };
    const std::string bytes = makePackage({
        {"xl/worksheets/sheet10.xml", sheet("ten")},
        {"xl/worksheets/sheet2.xml", sheet("two")},
        {"xl/worksheets/sheet3.xml", "<worksheet><sheetData>"},
        {"xl/worksheets/sheet1.xml", sheet("one")},
        {"xl/worksheets/sheet4.xml", "<worksheet/>"},
    });
    EXPECT_EQ(fromBytes(bytes, "xlsx"), Text("one\n\ntwo\n\nten"));
}

TEST(OfficeTextExtractorTest, XlsxTextIsUnnormalisedOrAbsent) {
    const std::string workbook = makePackage(
        {{"xl/worksheets/sheet1.xml", sheetPart(R"(<row><c t="inlineStr"><is><t>a&amp;amp;b  </t></is></c><c/></row>)")}});
    EXPECT_EQ(OfficeTextExtractor::xlsxText(workbook), Text("a&amp;b"));
    EXPECT_EQ(OfficeTextExtractor::xlsxText(makePackage({{"xl/worksheets/sheet1.xml", sheetPart("")}})), Text(""));
    EXPECT_EQ(OfficeTextExtractor::xlsxText(docxOf(wordParagraph("x"))), std::nullopt);
    EXPECT_EQ(OfficeTextExtractor::xlsxText("not a package"), std::nullopt);
}

// ---- PPTX ----

TEST(OfficeTextExtractorTest, PptxSlidesThenNotes) {
    const std::string paragraph = R"(<a:p><a:r><a:t>Title</a:t></a:r><a:br/><a:r><a:t>next</a:t></a:r></a:p>)"
                                  R"(<a:p><a:fld type="slidenum"><a:t>3</a:t></a:fld><a:fld><a:t> </a:t></a:fld></a:p>)";
    const std::string notes = R"(<p:notes xmlns:p="urn:p" xmlns:a="urn:a"><a:p><a:r><a:t>Speaker notes</a:t></a:r></a:p></p:notes>)";
    const std::string withText = makePackage({
        {"ppt/slides/slide10.xml", slidePart(R"(<a:p><a:r><a:t>Ten</a:t></a:r></a:p>)")},
        {"ppt/slides/slide2.xml", slidePart(paragraph)},
        {"ppt/notesSlides/notesSlide1.xml", notes},
    });
    EXPECT_EQ(fromBytes(withText, "pptx"), Text("Title\nnext\n3\n\nTen"));

    const std::string notesOnly = makePackage({
        {"ppt/slides/slide1.xml", slidePart("<a:p/>")},
        {"ppt/notesSlides/notesSlide1.xml", notes},
    });
    EXPECT_EQ(fromBytes(notesOnly, "pptx"), Text("Speaker notes"));
    EXPECT_EQ(fromBytes(notesOnly), Text("Speaker notes"));
}

// ---- OpenDocument ----

TEST(OfficeTextExtractorTest, OpenDocumentText) {
    const std::string content =
        R"(<office:document-content xmlns:office="urn:office" xmlns:text="urn:text" xmlns:table="urn:table"><office:body><office:text>)"
        R"(<text:h>Heading</text:h><text:p>a<text:s text:c="3"/>b<text:tab/>c<text:line-break/>d</text:p>)"
        R"(<text:p>note<office:annotation><text:p>hidden</text:p></office:annotation></text:p>)"
        R"(<table:table><table:table-row><table:table-cell><text:p>x</text:p></table:table-cell><table:table-cell/>)"
        R"(<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row></table:table>)"
        R"(</office:text></office:body></office:document-content>)";
    const std::string bytes = makePackage({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content}});
    EXPECT_EQ(fromBytes(bytes), Text("Heading\na   b\tc\nd\nnote\nx\t\ty"));
    // Without the OpenDocument type the package is no office file.
    EXPECT_EQ(fromBytes(makePackage({{"content.xml", content}})), std::nullopt);
}

// ---- Limits ----

TEST(OfficeTextExtractorTest, PartOverTheEntryLimitEndsTheAttempt) {
    const std::string big(kOfficePackageMaxEntryBytes + 1, ' ');
    const std::string bytes = testing::makeStoredPackage({{"word/document.xml", big}});
    EXPECT_THROW(extractDocxText(bytes), zip::ZipLimitException);
    EXPECT_EQ(fromBytes(bytes, "docx"), std::nullopt);
    EXPECT_NE(OfficeTextExtractor::lastError()->find("All extraction methods failed"), std::string::npos);
}

TEST(OfficeTextExtractorTest, PartsShareOnePackageAllowance) {
    // Four parts under the per-part limit that pass the package's total together.
    const std::string part(30000000, ' ');
    const std::string bytes =
        testing::makeStoredPackage({{"a1.xml", part}, {"a2.xml", part}, {"a3.xml", part}, {"a4.xml", part}});
    OfficeTextPackage package(bytes);
    const std::vector<zip::ZipEntry*> parts = package.sortedParts("a");
    ASSERT_EQ(parts.size(), 4U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(package.readPart(*parts[static_cast<std::size_t>(i)]).size(), part.size());
    }
    EXPECT_EQ(package.budget().maxTotalBytes, kOfficePackageMaxTotalBytes - 90000000U);
    EXPECT_THROW(package.readPart(*parts[3]), zip::ZipLimitException);
}

TEST(OfficeTextExtractorTest, TooManyEntries) {
    testing::PackageParts many;
    for (int i = 1; i < static_cast<int>(kOfficePackageMaxEntries); ++i) {
        many.emplace_back("word/media/" + std::to_string(i), "");
    }
    many.emplace_back("word/document.xml", wordPart("document", wordParagraph("x")));
    EXPECT_EQ(extractDocxText(testing::makeStoredPackage(many)), "x");
    many.emplace_back("word/media/extra", "");
    try {
        extractDocxText(testing::makeStoredPackage(many));
        FAIL() << "no limit";
    } catch (const zip::ZipLimitException& error) {
        EXPECT_EQ(error.message(), "more than 10000 entries");
    }
}

TEST(OfficeTextExtractorTest, TrailingXmlNumber) {
    EXPECT_EQ(trailingXmlNumber("ppt/slides/slide12.xml"), 12U);
    EXPECT_EQ(trailingXmlNumber("word/header.xml"), 0U);
    EXPECT_EQ(trailingXmlNumber("word/header3.xmlx"), 0U);
    EXPECT_EQ(trailingXmlNumber("x99999999999999999999999.xml"), 0U);
}

// ---- Files ----

class OfficeTextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("office_text_" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + "_" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path folder_;
};

TEST_F(OfficeTextFileTest, ReadsFilesAndReportsWhyNot) {
    const std::string missing = (folder_ / "missing.docx").string();
    EXPECT_EQ(OfficeTextExtractor::extractFromFile(missing), std::nullopt);
    EXPECT_EQ(OfficeTextExtractor::lastError(), "File not found at path: " + missing);

    EXPECT_EQ(OfficeTextExtractor::extractFromFile(write("empty.txt", "")), std::nullopt);
    EXPECT_EQ(OfficeTextExtractor::lastError(), Text("File is empty (0 bytes)"));

    EXPECT_EQ(OfficeTextExtractor::extractFromFile(write("letter.docx", docxOf(wordParagraph("Dear reader")))), Text("Dear reader"));
    EXPECT_EQ(OfficeTextExtractor::lastError(), std::nullopt);

    EXPECT_EQ(OfficeTextExtractor::extractFromFile(folder_.string()), std::nullopt);
    ASSERT_TRUE(OfficeTextExtractor::lastError().has_value());
    EXPECT_FALSE(OfficeTextExtractor::lastError()->empty());
}

TEST(OfficeTextExtractorThreadTest, LastErrorBelongsToTheCallingThread) {
    EXPECT_EQ(fromBytes("ab"), std::nullopt);
    std::thread worker([] { EXPECT_EQ(fromBytes(docxOf(wordParagraph("ok"))), Text("ok")); });
    worker.join();
    EXPECT_EQ(OfficeTextExtractor::lastError(), Text("File too short (2 bytes)"));
}

// ---- Downloads ----

class FakeDownloader final : public OfficeTextDownloader {
public:
    explicit FakeDownloader(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<OfficeTextDownloadResponse> get(OfficeTextDownloadRequest request) override {
        requests.push_back(request);
        if (failure) {
            return makeFailedFuture<OfficeTextDownloadResponse>(scheduler_, failure);
        }
        return makeReadyFuture(scheduler_, response);
    }

    OfficeTextDownloadResponse response;
    std::exception_ptr failure;
    std::vector<OfficeTextDownloadRequest> requests;

private:
    Scheduler& scheduler_;
};

class OfficeTextDownloadTest : public ::testing::Test {
protected:
    Text download(const std::string& url, Text mime = std::nullopt, Text title = std::nullopt) {
        Future<Text> result = OfficeTextExtractor::extractFromUrl(downloader_, url, mime, title);
        scheduler_.runUntilIdle();
        return result.value();
    }

    ManualScheduler scheduler_;
    FakeDownloader downloader_{scheduler_};
};

TEST_F(OfficeTextDownloadTest, JudgesTheResponse) {
    struct Case {
        const char* name;
        int status;
        Text body;
        const char* error;
    };
    const Case cases[] = {
        {"not found", 404, "missing", "Download failed with HTTP 404"},
        {"no status", 0, "x", "Download failed with HTTP 0"},
        {"redirect", 302, "x", "Download failed with HTTP 302"},
        {"no body", 204, std::nullopt, "Download returned empty data (HTTP 204)"},
        {"empty body", 200, "", "Download returned empty data (HTTP 200)"},
        {"login page", 200, "  <!DOCTYPE html><html><body>Sign in</body></html>",
         "Download returned HTML instead of file bytes (likely auth error)"},
        {"html tag", 200, "\n<html lang=\"en\">", "Download returned HTML instead of file bytes (likely auth error)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        downloader_.response = {row.status, row.body};
        EXPECT_EQ(download("https://host/f/report.docx"), std::nullopt);
        EXPECT_EQ(OfficeTextExtractor::lastError(), Text(row.error));
    }
    // Five bytes are never taken for a page: they go to the text reader like any other.
    downloader_.response = {200, "<html"};
    EXPECT_NE(download("https://host/f/report.docx"), std::nullopt);
    EXPECT_EQ(OfficeTextExtractor::lastError(), std::nullopt);

    EXPECT_EQ(downloader_.requests.back().url, "https://host/f/report.docx");
    EXPECT_EQ(downloader_.requests.back().connectTimeout, std::chrono::seconds(10));
    EXPECT_EQ(downloader_.requests.back().sendTimeout, std::chrono::seconds(15));
    EXPECT_EQ(downloader_.requests.back().receiveTimeout, std::chrono::seconds(30));
}

TEST_F(OfficeTextDownloadTest, KeyFromUrlThenTitleThenMimeThenBytes) {
    const std::string workbook =
        makePackage({{"xl/worksheets/sheet1.xml", sheetPart(R"(<row><c t="inlineStr"><is><t>Sheet</t></is></c></row>)")}});
    downloader_.response = {200, workbook};
    EXPECT_EQ(download("https://host/download?id=1", Text("application/pdf"), Text("Budget.xlsx")), Text("Sheet"));
    EXPECT_EQ(download("https://host/download?id=1"), Text("Sheet"));

    // A key that hides no text: the failure message names it.
    downloader_.response = {200, makePackage({{"a.txt", "x"}})};
    EXPECT_EQ(download("https://host/download?id=1", std::nullopt, Text("Notes.pptx")), std::nullopt);
    EXPECT_NE(OfficeTextExtractor::lastError()->find("ext=pptx)"), std::string::npos);
    EXPECT_EQ(download("https://host/download?id=1", Text("application/msword")), std::nullopt);
    EXPECT_NE(OfficeTextExtractor::lastError()->find("ext=doc)"), std::string::npos);
    EXPECT_EQ(download("https://host/download?id=1"), std::nullopt);
    EXPECT_NE(OfficeTextExtractor::lastError()->find("ext=docx)"), std::string::npos);
}

TEST_F(OfficeTextDownloadTest, NetworkFailureGivesTheUserMessage) {
    downloader_.failure = std::make_exception_ptr(std::runtime_error("connection refused"));
    EXPECT_EQ(download("https://host/a.docx"), std::nullopt);
    ASSERT_TRUE(OfficeTextExtractor::lastError().has_value());
    EXPECT_FALSE(OfficeTextExtractor::lastError()->empty());
}

}  // namespace
}  // namespace quorvel::documents
