#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// How the library's list views order folders and documents; stored by name.
enum class FileSortOrder { newestFirst, oldestFirst, nameAZ, nameZA, largestFirst };

// How far back the library's list views reach; stored by name.
enum class FileRecencyWindow { anyTime, last24Hours, last7Days, last30Days };

std::string_view fileSortOrderName(FileSortOrder order);
// A name that matches no order reads as newestFirst.
FileSortOrder fileSortOrderNamed(std::string_view name);

std::string_view fileRecencyWindowName(FileRecencyWindow window);
// A name that matches no window reads as anyTime.
FileRecencyWindow fileRecencyWindowNamed(std::string_view name);

// The window's reach back from now; none for anyTime.
std::optional<std::chrono::seconds> fileRecencyWindowLength(FileRecencyWindow window);

// True for anyTime; otherwise whether `date` is not before `now` minus the window's length (a date
// exactly on the bound is inside).
bool fileRecencyWindowIncludes(FileRecencyWindow window, DocumentDateTime date, DocumentDateTime now);

}  // namespace quorvel::documents
