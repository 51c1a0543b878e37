#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace quorvel::archive {

// The safe relative path of an entry or file name: backslashes become '/', the ends are
// trimmed, empty and "." segments dropped, the characters < > : " | ? * become '_', trailing
// dots and spaces are cut from every segment. Throws ZipArchiveException for an empty, absolute,
// drive-letter or NUL-containing path ("unsafe path"), a ".." segment or one with a control
// character ("path traversal"), and a segment that is empty after cleaning ("unsafe name").
std::string safeRelativePath(std::string_view name);

// Paths already used in one archive, compared in lower case. A repeated path gets " (2)",
// " (3)" ... before its extension: "Report.pdf", "report.PDF" give "Report.pdf",
// "report (2).PDF"; ".env" has no extension.
class UniquePaths {
public:
    std::string take(const std::string& path);

private:
    std::unordered_set<std::string> used_;
};

}  // namespace quorvel::archive
