#include "features/documents/presentation/widgets/document_text_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cloud_local/core/test_folder.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/app_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "core/ocr/ocr_read_quality.h"
#include "core/ocr/ocr_test_picture.h"
#include "core/ocr/scan_text_reader.h"
#include "core/ocr/tesseract_ocr_engine.h"

namespace quorvel::documents {
namespace {

using cloud_local::testing::TestFolder;

// A tab over the real on-device reader, saving into `saved`.
class DocumentTextTabTest : public ::testing::Test {
protected:
    DocumentTextTabServices services() {
        DocumentTextTabServices result;
        result.scheduler = &scheduler;
        result.clock = &clock;
        result.logger = &logger;
        result.readPage = [this](const std::string& path) { return reader.readPage(path); };
        result.fetchPicture = [this](const std::string&) {
            return makeReadyFuture(scheduler, std::optional<std::string>());
        };
        result.saveDocument = [this](Document updated) {
            saved.push_back(updated);
            return makeReadyFuture(scheduler, saveError);
        };
        result.extractPdfText = [this](const std::string& path) {
            extractionPaths.push_back(path);
            extractions.push_back(std::make_unique<Promise<std::string>>(scheduler));
            return extractions.back()->future();
        };
        return result;
    }

    static Document pictureDocument(const std::string& path) {
        Document document;
        document.id = "scan-1";
        document.title = "Scanned invoice";
        document.pdfPath = path;
        document.mimeType = "image/png";
        return document;
    }

    // The reader answers from its worker thread; run the scheduler until the tab has the result.
    void settle(const DocumentTextTab& tab) {
        scheduler.runUntilIdle();
        while (tab.isExtracting()) {
            std::this_thread::yield();
            scheduler.runUntilIdle();
        }
    }

    static QPushButton* extractButton(DocumentTextTab& tab) {
        return tab.findChild<QPushButton*>(DocumentTextTab::kExtractButtonKey);
    }
    static QString pictureState(DocumentTextTab& tab) {
        const auto* label = tab.findChild<QLabel*>(DocumentTextTab::kPictureStateKey);
        return label != nullptr ? label->text() : QString();
    }
    static QString shownInBox(DocumentTextTab& tab) { return tab.findChild<QTextEdit*>()->toPlainText(); }

    TestFolder folder;
    ManualScheduler scheduler;
    FakeWallClock clock{WallClock::TimePoint(std::chrono::microseconds(1'700'000'000'000'000))};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogBuffer ring;
    AppLogger logger{ring, consoleLogger};
    ScanTextReader reader{std::make_shared<TesseractOcrEngine>(), scheduler};
    std::vector<Document> saved;
    std::optional<std::string> saveError;
    std::vector<std::string> extractionPaths;
    std::vector<std::unique_ptr<Promise<std::string>>> extractions;
};

TEST_F(DocumentTextTabTest, ReadsThePictureOfAnImageDocumentAndSavesTheText) {
    const std::string path = folder.file("invoice.png");
    ASSERT_TRUE(ocr_test::writeTextPicture(path, {"INVOICE NUMBER 4711", "Total amount 250 EUR"}));
    DocumentTextTab tab(pictureDocument(path), services());
    QSignalSpy snackBars(&tab, &DocumentTextTab::snackBarRequested);

    EXPECT_FALSE(tab.isExtracting()) << "pictures wait for the user";
    EXPECT_EQ(pictureState(tab), "This picture has not been read for text yet.");
    EXPECT_EQ(extractButton(tab)->text(), "Read text from picture");

    extractButton(tab)->click();
    EXPECT_TRUE(tab.isExtracting());
    EXPECT_FALSE(extractButton(tab)->isEnabled());
    EXPECT_EQ(extractButton(tab)->text(), "Reading text…");
    settle(tab);

    EXPECT_EQ(tab.lastPictureOutcome(), ImageTextOutcome::read);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.front().rawText, "INVOICE NUMBER 4711\nTotal amount 250 EUR");
    EXPECT_EQ(saved.front().updatedAt, clock.now());
    const auto quality = OcrReadQuality::fromMetadata(saved.front().metadata->at("ocrQuality"));
    ASSERT_TRUE(quality.has_value());
    EXPECT_EQ(quality->pageCount, 1);
    EXPECT_EQ(quality->lineCount, 2);
    EXPECT_EQ(tab.shownText(), "INVOICE NUMBER 4711\nTotal amount 250 EUR");
    EXPECT_EQ(shownInBox(tab), tab.shownText());
    EXPECT_EQ(snackBars.count(), 0) << "a successful reading has no message";
}

TEST_F(DocumentTextTabTest, PictureProblemsBecomeTheirMessages) {
    const std::string blank = folder.file("blank.png");
    ASSERT_TRUE(ocr_test::writeTextPicture(blank, {}));
    struct Case {
        const char* name;
        Document document;
        ImageTextOutcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {"blank picture", pictureDocument(blank), ImageTextOutcome::noText, "No text was found in this picture."},
        {"picture gone from the device", pictureDocument(folder.file("gone.png")),
         ImageTextOutcome::pictureUnavailable,
         "This picture is not on this device and could not be downloaded. Check your connection and try again."},
        {"picture that cannot be fetched", pictureDocument("https://files.example.com/p/scan.PNG?token=1"),
         ImageTextOutcome::pictureUnavailable,
         "This picture is not on this device and could not be downloaded. Check your connection and try again."},
    };
    for (const Case& row : cases) {
        DocumentTextTab tab(row.document, services());
        QSignalSpy snackBars(&tab, &DocumentTextTab::snackBarRequested);
        tab.extractReflowText();
        settle(tab);
        EXPECT_EQ(tab.lastPictureOutcome(), row.outcome) << row.name;
        EXPECT_EQ(pictureState(tab), row.message) << row.name;
        ASSERT_EQ(snackBars.count(), 1) << row.name;
        EXPECT_EQ(snackBars.front().front().toString(), row.message) << row.name;
        EXPECT_EQ(extractButton(tab)->text(), "Read text from picture") << row.name;
        EXPECT_TRUE(extractButton(tab)->isEnabled()) << row.name;
    }
    EXPECT_TRUE(saved.empty());
}

TEST_F(DocumentTextTabTest, TextReadButNotSavedIsStillShown) {
    const std::string path = folder.file("note.png");
    ASSERT_TRUE(ocr_test::writeTextPicture(path, {"MEETING AT NOON"}));
    saveError = "You are offline";
    DocumentTextTab tab(pictureDocument(path), services());
    QSignalSpy snackBars(&tab, &DocumentTextTab::snackBarRequested);

    tab.extractReflowText();
    settle(tab);

    EXPECT_EQ(tab.lastPictureOutcome(), ImageTextOutcome::saveFailed);
    EXPECT_EQ(tab.shownText(), "MEETING AT NOON");
    ASSERT_EQ(snackBars.count(), 1);
    EXPECT_EQ(snackBars.front().front().toString(), "The text was read but could not be saved. Try again.");
}

TEST_F(DocumentTextTabTest, APdfWithoutTextIsExtractedOnOpeningOnlyOnce) {
    Document pdf;
    pdf.id = "pdf-1";
    pdf.pdfPath = " https://files.example.com/report.pdf ";
    DocumentTextTab tab(pdf, services());

    ASSERT_EQ(extractionPaths, (std::vector<std::string>{"https://files.example.com/report.pdf"}));
    EXPECT_TRUE(tab.isExtracting());
    EXPECT_FALSE(extractButton(tab)->isEnabled());
    EXPECT_EQ(extractButton(tab)->text(), "Extracting...");
    tab.extractReflowText();
    EXPECT_EQ(extractionPaths.size(), 1U) << "a running extraction is not started again";

    extractions.front()->setValue("\n  Quarterly report\nPage 1  \n");
    scheduler.runUntilIdle();
    EXPECT_FALSE(tab.isExtracting());
    EXPECT_EQ(tab.shownText(), "Quarterly report\nPage 1");
    EXPECT_EQ(tab.density(), TextDensity::reflow);
}

TEST_F(DocumentTextTabTest, AFailedOrEmptyPdfExtractionLeavesTheButton) {
    Document pdf;
    pdf.pdfPath = "/data/report.pdf";
    DocumentTextTab tab(pdf, services());
    extractions.front()->setException(std::make_exception_ptr(std::runtime_error("not a PDF")));
    scheduler.runUntilIdle();
    EXPECT_FALSE(tab.isExtracting());
    EXPECT_EQ(extractButton(tab)->text(), "Extract PDF Text");
    EXPECT_TRUE(extractButton(tab)->isEnabled());

    extractButton(tab)->click();
    extractions.back()->setValue("");
    scheduler.runUntilIdle();
    EXPECT_FALSE(tab.isExtracting());
    EXPECT_EQ(tab.shownText(), "");
    EXPECT_EQ(extractionPaths.size(), 2U);
}

TEST_F(DocumentTextTabTest, ADocumentWithTextIsNotExtractedAndCanBeCopied) {
    Document document;
    document.pdfPath = "/data/report.pdf";
    document.rawText = "Stored text";
    DocumentTextTab tab(document, services());
    QSignalSpy snackBars(&tab, &DocumentTextTab::snackBarRequested);

    EXPECT_TRUE(extractionPaths.empty());
    EXPECT_EQ(tab.density(), TextDensity::comfortable);
    tab.copyText();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Stored text");
    ASSERT_EQ(snackBars.count(), 1);
    EXPECT_EQ(snackBars.front().front().toString(), "Text copied to clipboard");

    for (auto* button : tab.findChildren<QPushButton*>()) {
        if (button->text() == "Reader") {
            button->click();
        }
        if (button->text() == "Read aloud" || button->text() == "Stop") {
            EXPECT_TRUE(button->isHidden()) << "no speech output on this desktop";
        }
    }
    EXPECT_EQ(tab.density(), TextDensity::reader);
    EXPECT_EQ(tab.findChild<QTextEdit*>()->maximumWidth(), 760);
}

TEST_F(DocumentTextTabTest, AResultAfterTheTabClosedIsDropped) {
    Document pdf;
    pdf.pdfPath = "/data/report.pdf";
    auto tab = std::make_unique<DocumentTextTab>(pdf, services());
    tab.reset();
    extractions.front()->setValue("late text");
    EXPECT_NO_THROW(scheduler.runUntilIdle());
}

TEST(TextDensityStyleTest, Table) {
    EXPECT_STREQ(textDensityStyle(TextDensity::compact).chipLabel, "Compact");
    EXPECT_DOUBLE_EQ(textDensityStyle(TextDensity::compact).lineHeight, 1.45);
    EXPECT_EQ(textDensityStyle(TextDensity::comfortable).maxWidth, std::nullopt);
    EXPECT_EQ(textDensityStyle(TextDensity::reflow).maxWidth, 720);
    EXPECT_EQ(textDensityStyle(TextDensity::reflow).face, TextDensityFace::titleMedium);
}

}  // namespace
}  // namespace quorvel::documents

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
