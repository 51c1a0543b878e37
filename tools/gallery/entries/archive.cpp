// Gallery entries of the archive feature: the ZIP tool screen in its create, extract and error
// states, and the archive viewer's summary header.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/files/fake_file_picker.h"
#include "features/archive/data/services/zip_archive_service.h"
#include "features/archive/presentation/screens/zip_archive_screen.h"
#include "features/archive/presentation/widgets/archive_summary_header.h"
#include "gallery/gallery_registry.h"

namespace quorvel {
namespace {

using archive::ZipArchiveScreen;

// The screens' scheduler: virtual time, run by hand, so each state is reached before the
// factory returns. Kept for the whole run because screens may outlive their entry.
ManualScheduler& gallerySchedulerInstance() {
    static ManualScheduler scheduler;
    return scheduler;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

files::PickedFile picked(std::string name, std::vector<std::uint8_t> bytes) {
    files::PickedFile file;
    file.path = "/home/user/" + name;
    file.name = std::move(name);
    file.size = bytes.size();
    file.bytes = std::move(bytes);
    return file;
}

// A screen whose dialogs answer with `files`; background work runs in place.
std::unique_ptr<ZipArchiveScreen> screenPicking(files::PickedFiles files) {
    ManualScheduler& scheduler = gallerySchedulerInstance();
    auto picker = std::make_shared<files::FakeFilePicker>(scheduler);
    picker->setPickedFiles(std::move(files));
    archive::ZipArchiveDependencies dependencies;
    dependencies.scheduler = &scheduler;
    dependencies.filePicker = [picker] { return picker; };
    dependencies.runner = [](std::function<void()> work) { work(); };
    auto screen = std::make_unique<ZipArchiveScreen>(std::move(dependencies), archive::ZipArchiveNavigation{});
    screen->setMinimumHeight(900);
    return screen;
}

std::unique_ptr<QWidget> extractScreen(std::vector<std::uint8_t> archiveBytes) {
    auto screen = screenPicking(files::PickedFiles{picked("Quarterly report.zip", std::move(archiveBytes))});
    screen->controller().changeMode(archive::ArchiveMode::unzip);
    static_cast<void>(screen->controller().pickArchive());
    gallerySchedulerInstance().runUntilIdle();
    return screen;
}

const GalleryRegistrar kCreateScreen{"archive_zip_screen_create", [] {
    auto screen = screenPicking(files::PickedFiles{picked("Budget 2024.xlsx", std::vector<std::uint8_t>(48213, 'b')),
                                                   picked("Notes.txt", bytesOf("Remember the receipts."))});
    static_cast<void>(screen->controller().pickFiles());
    gallerySchedulerInstance().runUntilIdle();
    return std::unique_ptr<QWidget>(std::move(screen));
}};

const GalleryRegistrar kExtractScreen{"archive_zip_screen_extract", [] {
    const std::vector<archive::ZipSourceFile> files = {
        {"report.pdf", std::vector<std::uint8_t>(183000, 'p')},
        {"tables/summary.csv", bytesOf("quarter,total\nQ1,120\nQ2,140\n")},
        {"readme.txt", bytesOf("Open report.pdf first.")},
    };
    return extractScreen(archive::ZipArchiveService().create(files));
}};

const GalleryRegistrar kErrorScreen{"archive_zip_screen_error", [] {
    return extractScreen(bytesOf("This is a text file, not an archive."));
}};

const GalleryRegistrar kSummaryHeader{"archive_summary_header", [] {
    archive::ArchiveSummaryHeaderInput input;
    input.displayName = "Holiday photos.zip";
    input.listing.archiveBytes = 3'200'000;
    for (int i = 1; i <= 24; ++i) {
        archive::ArchiveEntryInfo entry;
        entry.path = "photos/IMG_" + std::to_string(1000 + i) + ".jpg";
        entry.size = 210'000;
        input.listing.entries.push_back(entry);
    }
    input.canExtractAll = true;
    return std::make_unique<archive::ArchiveSummaryHeader>(std::move(input));
}};

}  // namespace
}  // namespace quorvel
