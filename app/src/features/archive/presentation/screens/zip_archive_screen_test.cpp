#include "features/archive/presentation/screens/zip_archive_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/async_qt/qt_scheduler.h"
#include "core/files/fake_file_picker.h"
#include "features/archive/presentation/widgets/archive_summary_header.h"
#include "features/archive/presentation/screens/zip_archive_test_zip.h"

namespace quorvel::archive {
namespace {

// How long a test waits for the background worker and the event loop before it fails.
constexpr int kWaitMilliseconds = 10000;

using testing::zipOfTexts;

QStringList labelTexts(const QWidget& root, const char* name) {
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>(QString::fromLatin1(name))) {
        if (label->isVisibleTo(&root)) {
            texts << label->text();
        }
    }
    return texts;
}

QString labelText(const QWidget& root, const char* name) {
    const QStringList texts = labelTexts(root, name);
    return texts.size() == 1 ? texts.front() : QStringLiteral("<%1 labels>").arg(texts.size());
}

class ZipArchiveScreenTest : public ::testing::Test {
protected:
    ZipArchiveScreenTest() {
        ZipArchiveDependencies dependencies;
        dependencies.scheduler = &scheduler_;
        dependencies.filePicker = [this] { return picker_; };
        screen_ = std::make_unique<ZipArchiveScreen>(std::move(dependencies), navigation());
        screen_->resize(1280, 900);
        screen_->show();
    }

    ZipArchiveNavigation navigation() {
        ZipArchiveNavigation navigation;
        navigation.go = [this](const std::string& location) { visited_.push_back(location); };
        return navigation;
    }

    QPushButton& button(const char* name) const {
        auto* found = screen_->findChild<QPushButton*>(QString::fromLatin1(name));
        if (found == nullptr) {
            throw std::runtime_error(std::string("no button ") + name);
        }
        return *found;
    }

    // Opens the archive through the extract workspace and waits for the worker's inspection.
    void openArchive(const std::string& name, std::vector<std::uint8_t> bytes) {
        button("zip_mode_extract").click();
        files::PickedFile file;
        file.name = name;
        file.path = "/home/user/" + name;
        file.size = bytes.size();
        file.bytes = std::move(bytes);
        picker_->setPickedFiles(files::PickedFiles{file});
        button("zip_choose_archive").click();
        // Chosen, inspected on the worker, and the outcome back on the screen.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                const ZipArchiveScreenState& state = screen_->controller().state();
                return state.archiveBytes != nullptr && !state.busy && (state.inspection || state.errorMessage);
            },
            kWaitMilliseconds));
        QApplication::processEvents();
    }

    QtScheduler scheduler_;
    std::shared_ptr<files::FakeFilePicker> picker_ = std::make_shared<files::FakeFilePicker>(scheduler_);
    std::unique_ptr<ZipArchiveScreen> screen_;
    std::vector<std::string> visited_;
};

TEST_F(ZipArchiveScreenTest, ShowsTheListingAndSummaryOfARealArchive) {
    openArchive("Quarterly.zip",
                zipOfTexts({{"report.txt", std::string(1536, 'r')}, {"data/table.csv", "a,b\n1,2\n"}, {"readme.md", "# Hi"}}));

    const QPixmap shot = screen_->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), screen_->size());

    EXPECT_EQ(labelText(*screen_, "zip_header_title"), "Open a zip");
    EXPECT_EQ(labelTexts(*screen_, "zip_file_name"),
              QStringList({"Quarterly.zip", "report.txt", "data/table.csv", "readme.md"}));
    const QStringList sizes = labelTexts(*screen_, "zip_file_size");
    ASSERT_EQ(sizes.size(), 4);
    EXPECT_EQ(sizes[1], "1.5 KB");
    EXPECT_EQ(sizes[2], "8 B");
    EXPECT_EQ(labelText(*screen_, "zip_summary_files"), "3");
    EXPECT_EQ(labelText(*screen_, "zip_summary_total"), "1.5 KB");
    EXPECT_EQ(labelText(*screen_, "zip_summary_note"),
              "Unpacked on this device. Unsafe paths and links inside the archive are skipped.");
    EXPECT_EQ(button("zip_extract").text(), "Extract 3 files");
    EXPECT_EQ(button("zip_choose_archive").text(), "Replace");
    EXPECT_EQ(screen_->findChild<QListView*>("zip_entry_list"), nullptr);
}

TEST_F(ZipArchiveScreenTest, MoreThanEightEntriesScrollInABoxOfTheirOwn) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 1; i <= 9; ++i) {
        files.emplace_back("file" + std::to_string(i) + ".txt", "x");
    }
    openArchive("Nine.zip", zipOfTexts(files));

    const auto* list = screen_->findChild<QListView*>("zip_entry_list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 9);
    EXPECT_EQ(list->model()->index(8, 0).data().toString(), "file9.txt");
    EXPECT_LE(list->height(), ZipArchiveScreen::kEntryListMaxHeight);
    EXPECT_EQ(labelTexts(*screen_, "zip_file_name"), QStringList({"Nine.zip"}));
    EXPECT_EQ(button("zip_extract").text(), "Extract 9 files");
}

TEST_F(ZipArchiveScreenTest, ARefusedArchiveShowsTheServiceMessageInTheErrorBanner) {
    openArchive("broken.zip", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});

    const auto* banner = screen_->findChild<QWidget*>("zip_error_banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->accessibleName(), "The selected file is not a valid ZIP.");
    EXPECT_EQ(screen_->findChild<QWidget*>("zip_success_banner"), nullptr);
    EXPECT_EQ(labelText(*screen_, "zip_summary_files"), "0");
    EXPECT_EQ(labelText(*screen_, "zip_summary_total"), "0 B");
}

TEST_F(ZipArchiveScreenTest, CreateModeStartsEmptyAndListsPickedFiles) {
    EXPECT_EQ(labelText(*screen_, "zip_header_title"), "Zip files");
    EXPECT_FALSE(button("zip_create").isEnabled());
    EXPECT_TRUE(button("zip_mode_create").isChecked());

    files::PickedFile file;
    file.name = "notes.txt";
    file.bytes = std::vector<std::uint8_t>(512, 'n');
    picker_->setPickedFiles(files::PickedFiles{file});
    button("zip_add_files").click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen_->controller().state().chosenFiles.empty(); },
                                kWaitMilliseconds));
    QApplication::processEvents();

    EXPECT_EQ(labelTexts(*screen_, "zip_file_name"), QStringList({"notes.txt"}));
    EXPECT_EQ(labelText(*screen_, "zip_summary_files"), "1");
    EXPECT_EQ(labelText(*screen_, "zip_summary_total"), "512 B");
    EXPECT_TRUE(button("zip_create").isEnabled());
}

TEST_F(ZipArchiveScreenTest, SummaryPanelMovesUnderTheWorkspaceWhenNarrow) {
    QApplication::processEvents();
    const auto* workspace = screen_->findChild<QWidget*>("zip_workspace");
    const auto* panel = screen_->findChild<QWidget*>("zip_summary_panel");
    ASSERT_NE(workspace, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->x(), workspace->x());
    EXPECT_EQ(panel->y(), workspace->y());

    screen_->resize(700, 900);
    QApplication::processEvents();
    EXPECT_EQ(panel->x(), workspace->x());
    EXPECT_GT(panel->y(), workspace->y());
}

TEST_F(ZipArchiveScreenTest, BackGoesToTheToolsPageWithoutAPageBelow) {
    auto* back = screen_->findChild<QWidget*>("zip_back");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(visited_, std::vector<std::string>({"/tools"}));
}

}  // namespace
}  // namespace quorvel::archive

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
