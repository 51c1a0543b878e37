#include "features/archive/presentation/widgets/archive_summary_header.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <vector>

namespace quorvel::archive {
namespace {

ArchiveListing listingOf(std::vector<std::int64_t> sizes, std::int64_t archiveBytes) {
    ArchiveListing listing;
    listing.archiveBytes = archiveBytes;
    int index = 0;
    for (const std::int64_t size : sizes) {
        ArchiveEntryInfo entry;
        entry.path = "file" + std::to_string(++index) + ".txt";
        entry.size = size;
        listing.entries.push_back(entry);
    }
    ArchiveEntryInfo folder;
    folder.path = "folder";
    folder.isDirectory = true;
    listing.entries.push_back(folder);
    return listing;
}

ArchiveSummaryHeaderInput inputFor(ArchiveListing listing) {
    ArchiveSummaryHeaderInput input;
    input.displayName = "Holiday photos.zip";
    input.listing = std::move(listing);
    return input;
}

TEST(ArchiveSummaryHeaderTest, ShowsTheNameAndTheFourFigures) {
    ArchiveSummaryHeader header(inputFor(listingOf({600, 400}, 250)));
    EXPECT_EQ(header.title().text(), "Holiday photos.zip");
    EXPECT_EQ(header.title().objectName(), "archive_title");
    EXPECT_EQ(header.figureTexts(), (std::vector<QString>{"Files 2", "Unpacked 1000 B", "Archive size 250 B",
                                                          "Space saved 75%"}));
}

TEST(ArchiveSummaryHeaderTest, FiguresForEmptyLargeAndLowerBoundListings) {
    EXPECT_EQ(ArchiveSummaryHeader(inputFor(listingOf({}, 22))).figureTexts().back(), "Space saved —");
    EXPECT_EQ(ArchiveSummaryHeader(inputFor(listingOf({1000}, 1200))).figureTexts().back(), "Space saved 0%");

    ArchiveListing gzip = listingOf({2048}, 100);
    gzip.format = ArchiveFormat::gzip;
    gzip.expandedIsLowerBound = true;
    EXPECT_EQ(ArchiveSummaryHeader(inputFor(gzip)).figureTexts()[1], "Unpacked at least 2.0 KB");

    ArchiveListing many;
    many.entries.resize(12345);
    EXPECT_EQ(ArchiveSummaryHeader(inputFor(many)).figureTexts().front(), "Files 12,345");
}

struct ButtonCase {
    const char* name;
    bool busy;
    bool canExtractAll;
    bool hasSelection;
    bool allEnabled;
    bool selectedEnabled;
};

TEST(ArchiveSummaryHeaderTest, ButtonsFollowTheViewersPermissionsAndBusyState) {
    const ButtonCase cases[] = {
        {"idle, everything allowed", false, true, true, true, true},
        {"busy disables both", true, true, true, false, false},
        {"nothing selected", false, true, false, true, false},
        {"extract all refused", false, false, true, false, true},
    };
    for (const ButtonCase& row : cases) {
        ArchiveSummaryHeaderInput input = inputFor(listingOf({1}, 1));
        input.busy = row.busy;
        input.canExtractAll = row.canExtractAll;
        input.hasSelection = row.hasSelection;
        ArchiveSummaryHeader header(input);
        EXPECT_EQ(header.extractAllButton().isEnabled(), row.allEnabled) << row.name;
        EXPECT_EQ(header.extractSelectedButton().isEnabled(), row.selectedEnabled) << row.name;
    }
}

TEST(ArchiveSummaryHeaderTest, ButtonsReportTapsToTheViewer) {
    int all = 0;
    int selected = 0;
    ArchiveSummaryHeaderInput input = inputFor(listingOf({1}, 1));
    input.canExtractAll = true;
    input.hasSelection = true;
    input.onExtractAll = [&all] { ++all; };
    input.onExtractSelected = [&selected] { ++selected; };
    ArchiveSummaryHeader header(input);
    EXPECT_EQ(header.extractAllButton().objectName(), "archive_extract_all");
    EXPECT_EQ(header.extractSelectedButton().objectName(), "archive_extract_selected");
    EXPECT_EQ(header.extractAllButton().text(), "Extract all…");
    EXPECT_EQ(header.extractSelectedButton().text(), "Extract selected…");
    header.extractAllButton().click();
    header.extractSelectedButton().click();
    header.extractSelectedButton().click();
    EXPECT_EQ(all, 1);
    EXPECT_EQ(selected, 2);
}

TEST(ArchiveSummaryHeaderTest, ButtonsMoveUnderTheTitleBelow720Pixels) {
    ArchiveSummaryHeader header(inputFor(listingOf({1}, 1)));
    header.resize(ArchiveSummaryHeader::kWideMinWidth, 120);
    header.show();
    QApplication::processEvents();
    EXPECT_TRUE(header.buttonsBeside());
    const int besideTop = header.extractAllButton().mapTo(&header, QPoint(0, 0)).y();

    header.resize(ArchiveSummaryHeader::kWideMinWidth - 1, 200);
    QApplication::processEvents();
    EXPECT_FALSE(header.buttonsBeside());
    EXPECT_GT(header.extractAllButton().mapTo(&header, QPoint(0, 0)).y(), besideTop);
    EXPECT_GT(header.heightForWidth(ArchiveSummaryHeader::kWideMinWidth - 1),
              header.heightForWidth(ArchiveSummaryHeader::kWideMinWidth));
}

}  // namespace
}  // namespace quorvel::archive
