#include "core/ocr/tesseract_ocr_engine.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ocr/ocr_test_picture.h"
#include "core/ocr/scan_text_reader.h"

namespace quorvel {
namespace {

class TesseractOcrEngineTest : public ::testing::Test {
protected:
    TesseractOcrEngineTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("quorvel_ocr_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~TesseractOcrEngineTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string file(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    TesseractOcrEngine engine;
};

std::string joined(const OcrPageText& page) {
    std::string text;
    for (const OcrLine& line : page.lines) {
        text += line.text + "\n";
    }
    return text;
}

TEST_F(TesseractOcrEngineTest, ReadsTheLinesOfAPicture) {
    const std::string path = file("page.png");
    ASSERT_TRUE(ocr_test::writeTextPicture(path, {"INVOICE NUMBER 4711", "Total amount 250 EUR"}));

    const OcrPageText page = engine.recognize(path);
    ASSERT_EQ(page.lines.size(), 2U) << joined(page);
    EXPECT_EQ(page.lines[0].text, "INVOICE NUMBER 4711");
    EXPECT_EQ(page.lines[1].text, "Total amount 250 EUR");
    EXPECT_GT(page.lines[0].confidence, ScanTextReader::kUnreadLineScore);
    EXPECT_LE(page.lines[0].confidence, 1.0);
    EXPECT_LT(page.lines[0].region.top, page.lines[1].region.top);
    EXPECT_GT(page.lines[0].region.width, 0);
}

TEST_F(TesseractOcrEngineTest, ABlankPictureHasNoLines) {
    const std::string path = file("blank.png");
    ASSERT_TRUE(ocr_test::writeTextPicture(path, {}));
    EXPECT_TRUE(engine.recognize(path).lines.empty());
}

TEST_F(TesseractOcrEngineTest, RefusesWhatIsNoReadablePicture) {
    const std::string notPicture = file("notes.png");
    std::ofstream(notPicture) << "just some text, not a picture";
    const std::string empty = file("empty.png");
    std::ofstream{empty};
    const std::string tiny = file("tiny.png");
    QImage tinyImage(4, 4, QImage::Format_RGB32);
    tinyImage.fill(Qt::white);
    ASSERT_TRUE(tinyImage.save(QString::fromStdString(tiny), "PNG"));
    const std::string huge = file("huge.png");
    QImage hugeImage(10'000, 6'001, QImage::Format_Mono);
    hugeImage.fill(1);
    ASSERT_TRUE(hugeImage.save(QString::fromStdString(huge), "PNG"));

    for (const std::string& path : {file("missing.png"), notPicture, empty, tiny, huge}) {
        EXPECT_THROW(engine.recognize(path), OcrFailure) << path;
    }
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
