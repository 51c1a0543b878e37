#pragma once

#include <exception>
#include <functional>
#include <string>

namespace quorvel::documents {

// Where the offline cache's debug lines go. Its failures are swallowed and never shown to the
// user; each leaves one such line. An empty function drops them.
using OfflineDiagnostics = std::function<void(const std::string& line)>;

// The text of an error for a diagnostic: what() of a standard exception, else a fixed word.
std::string offlineErrorText(const std::exception_ptr& error);

}  // namespace quorvel::documents
