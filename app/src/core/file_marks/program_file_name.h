#pragma once

#include <array>
#include <string_view>

namespace quorvel::file_marks {

// Extensions of programs, installers, system files, scripts and shortcuts (Windows, macOS and
// Unix), Office add-ins and query files, disk images, certificates, and interpreter scripts and
// archives: files that the system can run, or that run code when opened.
extern const std::array<std::string_view, 123> kProgramExtensions;

// Whether a file name or path (either slash) names a program: its last extension, lower-cased,
// after trailing dots and blanks are cut ("setup.exe. ." counts), is a program extension. A
// name without a dot is none; "a.tar.gz" is judged by "gz".
bool isProgramFileName(std::string_view nameOrPath);

}  // namespace quorvel::file_marks
