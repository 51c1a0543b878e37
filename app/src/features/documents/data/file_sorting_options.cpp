#include "features/documents/data/file_sorting_options.h"

#include <algorithm>
#include <array>

namespace quorvel::documents {

namespace {

constexpr std::array<std::string_view, 5> kSortOrderNames = {"newestFirst", "oldestFirst", "nameAZ", "nameZA",
                                                             "largestFirst"};
constexpr std::array<std::string_view, 4> kRecencyWindowNames = {"anyTime", "last24Hours", "last7Days",
                                                                 "last30Days"};

constexpr std::chrono::seconds kDay{86'400};

}  // namespace

std::string_view fileSortOrderName(FileSortOrder order) { return kSortOrderNames.at(static_cast<std::size_t>(order)); }

FileSortOrder fileSortOrderNamed(std::string_view name) {
    const auto found = std::find(kSortOrderNames.begin(), kSortOrderNames.end(), name);
    return found == kSortOrderNames.end() ? FileSortOrder::newestFirst
                                          : static_cast<FileSortOrder>(found - kSortOrderNames.begin());
}

std::string_view fileRecencyWindowName(FileRecencyWindow window) {
    return kRecencyWindowNames.at(static_cast<std::size_t>(window));
}

FileRecencyWindow fileRecencyWindowNamed(std::string_view name) {
    const auto found = std::find(kRecencyWindowNames.begin(), kRecencyWindowNames.end(), name);
    return found == kRecencyWindowNames.end() ? FileRecencyWindow::anyTime
                                              : static_cast<FileRecencyWindow>(found - kRecencyWindowNames.begin());
}

std::optional<std::chrono::seconds> fileRecencyWindowLength(FileRecencyWindow window) {
    switch (window) {
        case FileRecencyWindow::anyTime:
            return std::nullopt;
        case FileRecencyWindow::last24Hours:
            return kDay;
        case FileRecencyWindow::last7Days:
            return 7 * kDay;
        case FileRecencyWindow::last30Days:
            return 30 * kDay;
    }
    return std::nullopt;
}

bool fileRecencyWindowIncludes(FileRecencyWindow window, DocumentDateTime date, DocumentDateTime now) {
    const std::optional<std::chrono::seconds> length = fileRecencyWindowLength(window);
    return !length || date >= now - *length;
}

}  // namespace quorvel::documents
