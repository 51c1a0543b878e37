#include "features/documents/data/image_document_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud_local/core/test_folder.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/app_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "core/ocr/ocr_read_quality.h"

namespace quorvel::documents {
namespace {

using cloud_local::testing::TestFolder;
using namespace std::chrono_literals;

Document documentWith(std::optional<std::string> pdfPath, std::vector<std::string> imagePaths = {},
                      std::optional<std::string> mimeType = std::nullopt) {
    Document document;
    document.id = "doc-1";
    document.title = "Receipt";
    document.pdfPath = std::move(pdfPath);
    document.imagePaths = std::move(imagePaths);
    document.mimeType = std::move(mimeType);
    return document;
}

TEST(ImageDocumentTextTest, TellsPictureDocumentsApart) {
    struct Case {
        const char* name;
        Document document;
        bool picture;
    };
    const Case cases[] = {
        {"web address, upper-case extension, query",
         documentWith("https://files.example.com/u/scan.JPG?alt=media&token=1"), true},
        {"local png", documentWith("/data/page.png"), true},
        {"pdf", documentWith("/data/report.pdf"), false},
        {"pdf address whose query names a picture", documentWith("https://h.example/report.pdf?name=a.png"), false},
        {"no extension but an image MIME type", documentWith("/data/upload", {}, std::string("Image/HEIC")), true},
        {"no extension and a pdf MIME type", documentWith("/data/upload", {}, std::string("application/pdf")), false},
        {"no primary path but image paths", documentWith(std::nullopt, {"https://h.example/p1"}), true},
        {"blank primary path but image paths", documentWith(std::string("  "), {"p1.jpg"}), true},
        {"neither path nor image paths", documentWith(std::nullopt), false},
        {"a name without a dot", documentWith("/data/README"), false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(isImageDocument(row.document), row.picture) << row.name;
    }
}

TEST(ImageDocumentTextTest, LocalReferences) {
    EXPECT_TRUE(isLocalDocumentReference("/data/page.png"));
    EXPECT_TRUE(isLocalDocumentReference("file:///data/page.png"));
    for (const char* remote : {"https://h.example/a.png", " HTTP://h.example/a.png", "gs://bucket/a.png",
                               "blob:abc", "DATA:image/png;base64,AAAA"}) {
        EXPECT_FALSE(isLocalDocumentReference(remote)) << remote;
    }
}

TEST(ImageDocumentTextTest, SourcesPreferExistingLocalPagePictures) {
    TestFolder folder;
    const std::string kept = folder.file("page1.jpg");
    std::ofstream(kept) << "x";
    const std::string gone = folder.file("page2.jpg");

    Document document = documentWith("  https://h.example/scan.jpg  ", {"https://h.example/p1.jpg"});
    document.metadata = DocumentMap{{"localImagePaths", nlohmann::json::array({gone, kept, "", 7})}};
    EXPECT_EQ(imageDocumentSources(document), (std::vector<std::string>{kept}));

    document.metadata = DocumentMap{{"localImagePaths", nlohmann::json::array({gone})}};
    EXPECT_EQ(imageDocumentSources(document), (std::vector<std::string>{"https://h.example/p1.jpg"}));

    document.imagePaths.clear();
    EXPECT_EQ(imageDocumentSources(document), (std::vector<std::string>{"https://h.example/scan.jpg"}));

    document.pdfPath = " ";
    EXPECT_TRUE(imageDocumentSources(document).empty());
}

TEST(ImageDocumentTextTest, OutcomeMessagesComeFromTheCatalogWithEnglishInReserve) {
    const auto none = [](std::string_view) { return std::optional<std::string>(); };
    const auto german = [](std::string_view key) {
        return key == "docTextPictureNoText" ? std::optional<std::string>("Kein Text") : std::nullopt;
    };
    EXPECT_EQ(imageTextOutcomeMessage(ImageTextOutcome::read, german), std::nullopt);
    EXPECT_EQ(imageTextOutcomeMessage(ImageTextOutcome::noText, german), "Kein Text");
    EXPECT_EQ(imageTextOutcomeMessage(ImageTextOutcome::failed, none),
              "The text in this picture could not be read. Try again.");
    EXPECT_EQ(imageTextOutcomeMessageKey(ImageTextOutcome::pictureUnavailable), "docTextPictureUnavailable");
    EXPECT_EQ(imageTextOutcomeMessageKey(ImageTextOutcome::saveFailed), "docTextPictureSaveFailed");
}

// How the fake page reader answers for one path.
struct PageAnswer {
    std::string text;
    bool notRead = false;
    bool fails = false;
    bool neverAnswers = false;
};

class ReadImageDocumentTextTest : public ::testing::Test {
protected:
    std::string picture(const std::string& name) {
        const std::string path = folder.file(name);
        std::ofstream(path) << "picture bytes";
        return path;
    }

    PicturePageReader reader() {
        return [this](const std::string& path) {
            readPaths.push_back(path);
            const PageAnswer answer = answers[path];
            if (answer.fails) {
                return makeFailedFuture<ScanPageReading>(scheduler,
                                                         std::make_exception_ptr(std::runtime_error("decoder broke")));
            }
            if (answer.neverAnswers) {
                pending.push_back(std::make_unique<Promise<ScanPageReading>>(scheduler));
                return pending.back()->future();
            }
            ScanPageReading reading;
            reading.path = path;
            reading.text = answer.text;
            reading.notRead = answer.notRead;
            if (!answer.text.empty()) {
                reading.lineScores = {0.9};
            }
            return makeReadyFuture(scheduler, reading);
        };
    }

    PictureFetcher fetcher() {
        return [this](const std::string& reference) -> Future<std::optional<std::string>> {
            fetched.push_back(reference);
            const auto found = downloads.find(reference);
            if (found == downloads.end()) {
                return makeFailedFuture<std::optional<std::string>>(
                    scheduler, std::make_exception_ptr(std::runtime_error("offline")));
            }
            return makeReadyFuture(scheduler, found->second);
        };
    }

    ImageTextSaver saver() {
        return [this](Document updated) {
            saved.push_back(updated);
            return makeReadyFuture(scheduler, saveError);
        };
    }

    ImageTextResult run(const Document& document) {
        Future<ImageTextResult> result =
            readImageDocumentText(document, fetcher(), reader(), saver(), {scheduler, clock, logger});
        scheduler.runUntilIdle();
        if (!result.isReady()) {
            scheduler.advance(kPictureReadTimeout + 1s);
            scheduler.runUntilIdle();
        }
        return result.value();
    }

    bool logged(const std::string& text) const {
        for (const std::string& entry : ring.recent()) {
            if (entry.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TestFolder folder;
    ManualScheduler scheduler;
    FakeWallClock clock{WallClock::TimePoint(std::chrono::microseconds(1'700'000'000'000'000))};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogBuffer ring;
    AppLogger logger{ring, consoleLogger};
    std::map<std::string, PageAnswer> answers;
    std::map<std::string, std::optional<std::string>> downloads;
    std::optional<std::string> saveError;
    std::vector<std::string> readPaths;
    std::vector<std::string> fetched;
    std::vector<Document> saved;
    std::vector<std::unique_ptr<Promise<ScanPageReading>>> pending;
};

TEST_F(ReadImageDocumentTextTest, ReadTextIsSavedWithItsQuality) {
    const std::string first = picture("p1.png");
    const std::string second = picture("p2.png");
    answers[first] = {"Page one"};
    answers[second] = {"Page two"};
    Document document = documentWith(std::nullopt, {first, second});
    document.metadata = DocumentMap{{"source", "camera"}};

    const ImageTextResult result = run(document);

    EXPECT_EQ(result.outcome, ImageTextOutcome::read);
    EXPECT_EQ(result.text, "Page one\n\nPage two");
    ASSERT_EQ(saved.size(), 1U);
    ASSERT_TRUE(result.document.has_value());
    EXPECT_EQ(*result.document, saved.front());
    EXPECT_EQ(saved.front().rawText, "Page one\n\nPage two");
    EXPECT_EQ(saved.front().updatedAt, clock.now());
    EXPECT_EQ(saved.front().title, "Receipt");
    const DocumentMap& metadata = *saved.front().metadata;
    EXPECT_EQ(metadata.at("source"), "camera");
    const auto quality = OcrReadQuality::fromMetadata(metadata.at("ocrQuality"));
    ASSERT_TRUE(quality.has_value());
    EXPECT_EQ(quality->pageCount, 2);
    EXPECT_EQ(quality->lineCount, 2);
}

TEST_F(ReadImageDocumentTextTest, RemotePicturesAreFetchedFirst) {
    const std::string local = picture("download.jpg");
    downloads["https://h.example/a.jpg"] = local;
    answers[local] = {"Fetched text"};

    const ImageTextResult result = run(documentWith("https://h.example/a.jpg"));

    EXPECT_EQ(result.outcome, ImageTextOutcome::read);
    EXPECT_EQ(fetched, (std::vector<std::string>{"https://h.example/a.jpg"}));
    EXPECT_EQ(readPaths, (std::vector<std::string>{local}));
}

TEST_F(ReadImageDocumentTextTest, BlankReadingsGiveTheRightOutcome) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, PageAnswer>> pictures;  // name "missing" is no file
        ImageTextOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"one blank picture", {{"a.png", {}}}, ImageTextOutcome::noText},
        {"unavailable and blank", {{"missing", {}}, {"a.png", {}}}, ImageTextOutcome::pictureUnavailable},
        {"not read and unavailable", {{"a.png", {"", true}}, {"missing", {}}}, ImageTextOutcome::failed},
        {"reader error", {{"a.png", {"", false, true}}}, ImageTextOutcome::failed},
        {"reader slower than the limit", {{"a.png", {"", false, false, true}}}, ImageTextOutcome::failed},
        {"only unavailable pictures", {{"missing", {}}}, ImageTextOutcome::pictureUnavailable},
        {"remote picture that cannot be fetched", {{"https://h.example/x.png", {}}},
         ImageTextOutcome::pictureUnavailable},
        {"no pictures at all", {}, ImageTextOutcome::pictureUnavailable},
    };
    for (const Case& row : cases) {
        answers.clear();
        saved.clear();
        std::vector<std::string> paths;
        for (const auto& [name, answer] : row.pictures) {
            std::string path = name == "missing" ? folder.file("gone.png")
                               : name.rfind("https", 0) == 0 ? name
                                                             : picture(name);
            answers[path] = answer;
            paths.push_back(path);
        }
        const ImageTextResult result = run(documentWith(std::nullopt, paths));
        EXPECT_EQ(result.outcome, row.outcome) << row.name;
        EXPECT_EQ(result.text, "") << row.name;
        EXPECT_FALSE(result.document.has_value()) << row.name;
        EXPECT_TRUE(saved.empty()) << row.name;
    }
    EXPECT_TRUE(logged("Picture could not be read"));
}

TEST_F(ReadImageDocumentTextTest, AFailedPictureDoesNotHideTheTextOfTheOthers) {
    const std::string broken = picture("broken.png");
    const std::string good = picture("good.png");
    answers[broken] = {"", false, true};
    answers[good] = {"Still here"};

    const ImageTextResult result = run(documentWith(std::nullopt, {broken, good}));

    EXPECT_EQ(result.outcome, ImageTextOutcome::read);
    EXPECT_EQ(result.text, "Still here");
    EXPECT_EQ(OcrReadQuality::fromMetadata(result.document->metadata->at("ocrQuality"))->pagesNotRead, 1);
}

TEST_F(ReadImageDocumentTextTest, ARefusedSaveStillReturnsTheText) {
    const std::string path = picture("p.png");
    answers[path] = {"Read but not kept"};
    saveError = "You are offline";

    const ImageTextResult result = run(documentWith(path));

    EXPECT_EQ(result.outcome, ImageTextOutcome::saveFailed);
    EXPECT_EQ(result.text, "Read but not kept");
    EXPECT_FALSE(result.document.has_value());
    EXPECT_TRUE(logged("Text read from a picture could not be saved: You are offline"));
}

}  // namespace
}  // namespace quorvel::documents
