#pragma once

#include <string>

class QWidget;

namespace quorvel::runner {

// Lets the user choose an application for the file and starts it; true when one was started.
bool openWithChooser(const std::string& path, QWidget* parent);

// The display name of the application that opens files with this path's extension by default,
// or an empty text when there is no extension or no such application.
std::string friendlyAppNameFor(const std::string& path);

}  // namespace quorvel::runner
