#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/files/fake_file_picker.h"
#include "core/files/guarded_file_picker.h"
#include "core/files_qt/file_dialog_unavailable_notice.h"
#include "core/files_qt/qt_file_picker.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"

namespace quorvel::files {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void pump(ManualScheduler& scheduler) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    scheduler.runUntilIdle();
}

class QtFilePickerTest : public ::testing::Test {
protected:
    QtFilePickerTest() { window_->resize(800, 600); }

    QFileDialog* openDialog() { return window_->findChild<QFileDialog*>(); }

    QString addFile(const QString& name, const QByteArray& content) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    ManualScheduler scheduler_;
    std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
    QtFilePicker picker_{scheduler_, [this] { return window_.get(); }};
    QTemporaryDir folder_;
};

TEST_F(QtFilePickerTest, PickOpensAFilteredDialogAndAnswersWithTheChosenFiles) {
    const QString path = addFile(QStringLiteral("a.pdf"), "%PDF-1.7");
    PickFilesRequest request;
    request.dialogTitle = "Choose a document";
    request.initialDirectory = folder_.path().toStdString();
    request.type = FilePickerType::custom;
    request.allowedExtensions = std::vector<std::string>{"pdf", ".DOCX"};
    request.withData = true;
    const auto picked = picker_.pickFiles(request);

    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a document"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("*.pdf *.docx")});
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder_.path()).canonicalPath());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);

    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    pump(scheduler_);
    ASSERT_TRUE(picked.isReady());
    const auto files = picked.value();
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), 1u);
    EXPECT_EQ(QDir(QString::fromStdString(files->front().path)).canonicalPath(), QDir(path).canonicalPath());
    EXPECT_EQ(files->front().name, "a.pdf");
    EXPECT_EQ(files->front().size, 8u);
    EXPECT_EQ(files->front().bytes, (std::vector<std::uint8_t>{'%', 'P', 'D', 'F', '-', '1', '.', '7'}));
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(QtFilePickerTest, ARejectedOrDestroyedDialogIsACancel) {
    const auto rejected = picker_.pickFiles({});
    ASSERT_NE(openDialog(), nullptr);
    openDialog()->reject();
    pump(scheduler_);
    EXPECT_EQ(rejected.value(), std::nullopt);

    const auto destroyed = picker_.getDirectoryPath({});
    window_.reset();
    pump(scheduler_);
    EXPECT_EQ(destroyed.value(), std::nullopt);
}

TEST_F(QtFilePickerTest, SaveAndFolderDialogsAnswerWithThePath) {
    SaveFileRequest save;
    save.fileName = "report.pdf";
    save.initialDirectory = folder_.path().toStdString();
    save.type = FilePickerType::image;
    save.lockParentWindow = true;
    const auto saved = picker_.saveFile(save);
    QFileDialog* saveDialog = openDialog();
    ASSERT_NE(saveDialog, nullptr);
    EXPECT_EQ(saveDialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(saveDialog->windowModality(), Qt::WindowModal);
    ASSERT_EQ(saveDialog->nameFilters().size(), 1);
    EXPECT_TRUE(saveDialog->nameFilters().front().contains(QStringLiteral("*.png")));
    saveDialog->selectFile(folder_.filePath(QStringLiteral("report.png")));
    static_cast<QDialog*>(saveDialog)->accept();
    pump(scheduler_);
    ASSERT_TRUE(saved.value().has_value());
    EXPECT_THAT(*saved.value(), ::testing::EndsWith("/report.png"));

    DirectoryRequest folder;
    folder.initialDirectory = folder_.path().toStdString();
    const auto chosen = picker_.getDirectoryPath(folder);
    QFileDialog* folderDialog = openDialog();
    ASSERT_NE(folderDialog, nullptr);
    EXPECT_EQ(folderDialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(folderDialog->testOption(QFileDialog::ShowDirsOnly));
    static_cast<QDialog*>(folderDialog)->accept();
    pump(scheduler_);
    ASSERT_TRUE(chosen.value().has_value());
    EXPECT_EQ(QDir(QString::fromStdString(*chosen.value())).canonicalPath(), QDir(folder_.path()).canonicalPath());
}

class FileDialogNoticeViewTest : public ::testing::Test {
protected:
    FileDialogNoticeViewTest() {
        window_->resize(1000, 700);
        host_ = new feedback::SnackBarHostWidget(scheduler_, *window_);
        window_->show();
    }

    std::unique_ptr<FileDialogUnavailableNotice> mount(QWidget* context) {
        return std::make_unique<FileDialogUnavailableNotice>(
            [context] { return context; }, new QLabel(QStringLiteral("content")), window_.get(),
            [](QWidget*) { return std::string("No dialog program"); }, slot_,
            [this](std::string_view line) { traces_.emplace_back(line); });
    }

    ManualScheduler scheduler_;
    std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
    feedback::SnackBarHostWidget* host_ = nullptr;
    shell::FileDialogUnavailableSlot slot_;
    std::vector<std::string> traces_;
};

TEST_F(FileDialogNoticeViewTest, ReplacesTheSnackBarOnScreenForEightSeconds) {
    const auto notice = mount(window_.get());
    EXPECT_EQ(notice->content()->parentWidget(), notice.get());
    feedback::showSuccessSnackBar(window_.get(), "Saved");

    ASSERT_TRUE(slot_.notifyUnavailable());
    ASSERT_NE(host_->host().current(), nullptr);
    EXPECT_EQ(host_->host().current()->id, notice->lastShown());
    EXPECT_EQ(host_->messageLabel()->text(), QStringLiteral("No dialog program"));
    EXPECT_EQ(host_->host().current()->duration, 8s);
    EXPECT_FALSE(host_->host().current()->persists);

    scheduler_.advance(7900ms);
    EXPECT_TRUE(host_->isVisible());
    scheduler_.advance(100ms);
    EXPECT_FALSE(host_->isVisible());
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(FileDialogNoticeViewTest, WithoutAContextOnlyTheConsoleLineIsWritten) {
    const auto notice = mount(nullptr);
    ASSERT_TRUE(slot_.notifyUnavailable());
    EXPECT_EQ(host_->host().current(), nullptr);
    EXPECT_THAT(traces_, ElementsAre("[FileDialog] no dialog program installed"));
}

TEST_F(FileDialogNoticeViewTest, AContextWithoutSnackBarHostShowsNothing) {
    QWidget elsewhere;
    const auto notice = mount(&elsewhere);
    ASSERT_TRUE(slot_.notifyUnavailable());
    EXPECT_FALSE(notice->lastShown().has_value());
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(FileDialogNoticeViewTest, ALaterNoticeKeepsTheSlotWhenTheFirstGoes) {
    auto first = mount(window_.get());
    const auto second = mount(window_.get());
    first.reset();
    ASSERT_TRUE(slot_.notifyUnavailable());
    EXPECT_TRUE(second->lastShown().has_value());
}

TEST_F(FileDialogNoticeViewTest, TheGuardedPickerShowsTheNoticeWhenNoDialogProgramExists) {
    const auto notice = mount(window_.get());
    auto fake = std::make_shared<FakeFilePicker>(scheduler_);
    fake->setBehaviour(FakeFilePicker::Behaviour::noDialogProgram);
    GuardedFilePicker picker(scheduler_, fake, slot_);
    const auto picked = picker.pickFiles({});
    scheduler_.runUntilIdle();
    EXPECT_EQ(picked.value(), std::nullopt);
    EXPECT_TRUE(host_->isVisible());
    EXPECT_EQ(host_->messageLabel()->text(), QStringLiteral("No dialog program"));
}

TEST(FileDialogNoticeMessageTest, DefaultMessageIsTheCatalogText) {
    EXPECT_EQ(FileDialogUnavailableNotice::defaultMessage(nullptr),
              "No file dialog could open: this system has no dialog program. Install zenity or kdialog, then try "
              "again.");
}

}  // namespace
}  // namespace quorvel::files

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
