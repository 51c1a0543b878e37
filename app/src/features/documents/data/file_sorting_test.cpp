#include "features/documents/data/file_sorting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/logging/fake_wall_clock.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;

const DocumentDateTime kNow{std::chrono::seconds(1'800'000'000)};

Document document(std::string id, std::string title, DocumentDateTime created,
                  std::optional<DocumentDateTime> updated = std::nullopt,
                  std::optional<std::int64_t> size = std::nullopt) {
    Document result;
    result.id = std::move(id);
    result.title = std::move(title);
    result.createdAt = created;
    result.updatedAt = updated;
    result.fileSize = size;
    return result;
}

std::vector<std::string> idsOf(const std::vector<Document>& documents) {
    std::vector<std::string> ids;
    for (const auto& item : documents) {
        ids.push_back(item.id);
    }
    return ids;
}

TEST(FileSortingTest, SortsDocuments) {
    // a: created last week, updated an hour ago; b: created yesterday; c and d share a title but
    // for case; e is the largest.
    const std::vector<Document> documents = {
        document("b", "beta", kNow - 24h, std::nullopt, 10),
        document("a", "Alpha", kNow - 7 * 24h, kNow - 1h),
        document("c", "Report", kNow - 48h, std::nullopt, 10),
        document("d", "report", kNow - 48h),
        document("e", "zeta", kNow - 72h, std::nullopt, 500),
    };
    struct Row {
        FileSortOrder order;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {FileSortOrder::newestFirst, {"a", "b", "c", "d", "e"}},
        {FileSortOrder::oldestFirst, {"e", "c", "d", "b", "a"}},
        {FileSortOrder::nameAZ, {"a", "b", "c", "d", "e"}},
        {FileSortOrder::nameZA, {"e", "c", "d", "b", "a"}},
        {FileSortOrder::largestFirst, {"e", "b", "c", "a", "d"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fileSortOrderName(row.order));
        EXPECT_EQ(idsOf(sortDocuments(documents, row.order)), row.expected);
    }
}

TEST(FileSortingTest, GenericSortPutsUndatedEntriesLastUnderBothDateOrders) {
    struct Entry {
        std::string name;
        std::optional<DocumentDateTime> date;
    };
    const std::vector<Entry> entries = {{"undated b", std::nullopt}, {"old", kNow - 1h}, {"undated a", std::nullopt},
                                        {"new", kNow}};
    const FileSortKeys<Entry> keys{[](const Entry& e) { return e.date; }, [](const Entry& e) { return e.name; }, {}};
    auto names = [](const std::vector<Entry>& sorted) {
        std::vector<std::string> result;
        for (const auto& e : sorted) {
            result.push_back(e.name);
        }
        return result;
    };
    EXPECT_EQ(names(sortFileEntries(entries, FileSortOrder::newestFirst, keys)),
              (std::vector<std::string>{"new", "old", "undated a", "undated b"}));
    EXPECT_EQ(names(sortFileEntries(entries, FileSortOrder::oldestFirst, keys)),
              (std::vector<std::string>{"old", "new", "undated a", "undated b"}));
}

TEST(FileSortingTest, FoldersSortByDateThenNameAndLargestFirstIsByName) {
    Folder zed{.id = "z", .name = "Zed", .createdAt = kNow - 5h};
    Folder ant{.id = "a", .name = "ant", .createdAt = kNow - 9h, .updatedAt = kNow};
    Folder ebony{.id = "e", .name = "Ébène", .createdAt = kNow - 5h};
    const std::vector<Folder> folders = {zed, ant, ebony};
    auto ids = [](const std::vector<Folder>& sorted) {
        std::string result;
        for (const auto& folder : sorted) {
            result += folder.id;
        }
        return result;
    };
    EXPECT_EQ(ids(sortFolders(folders, FileSortOrder::newestFirst)), "aze");
    // Lower-cased É (U+00E9) sorts after every ASCII letter: code units, not the locale.
    EXPECT_EQ(ids(sortFolders(folders, FileSortOrder::largestFirst)), "aze");
    EXPECT_EQ(ids(sortFolders(folders, FileSortOrder::nameZA)), "eza");
}

TEST(FileSortingTest, RecencyWindowKeepsDocumentsInsideIt) {
    const FakeWallClock clock{kNow};
    const std::vector<Document> documents = {
        document("updated23h", "x", kNow - 30 * 24h, kNow - 23h),
        document("updated25h", "x", kNow - 30 * 24h, kNow - 25h),
        document("created2h", "x", kNow - 2h),
        document("onTheBound", "x", kNow - 24h),
        document("future", "x", kNow + 1h),
        document("created8d", "x", kNow - 8 * 24h),
    };
    EXPECT_EQ(idsOf(filterDocumentsByRecency(documents, FileRecencyWindow::last24Hours, clock)),
              (std::vector<std::string>{"updated23h", "created2h", "onTheBound", "future"}));
    EXPECT_EQ(idsOf(filterDocumentsByRecency(documents, FileRecencyWindow::last7Days, clock)).size(), 5U);
    EXPECT_EQ(idsOf(filterDocumentsByRecency(documents, FileRecencyWindow::last30Days, clock)).size(), 6U);
    EXPECT_EQ(idsOf(filterDocumentsByRecency(documents, FileRecencyWindow::anyTime, clock)).size(), 6U);
}

TEST(FileSortingTest, OptionsAreStoredByName) {
    EXPECT_EQ(fileSortOrderNamed("largestFirst"), FileSortOrder::largestFirst);
    EXPECT_EQ(fileSortOrderNamed("LargestFirst"), FileSortOrder::newestFirst);
    EXPECT_EQ(fileSortOrderName(FileSortOrder::nameZA), "nameZA");
    EXPECT_EQ(fileRecencyWindowNamed("last7Days"), FileRecencyWindow::last7Days);
    EXPECT_EQ(fileRecencyWindowNamed(""), FileRecencyWindow::anyTime);
    EXPECT_EQ(fileRecencyWindowLength(FileRecencyWindow::last30Days), std::chrono::seconds(2'592'000));
}

}  // namespace
}  // namespace quorvel::documents
