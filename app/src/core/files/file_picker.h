#pragma once

// The file selection port: every open, save and folder dialog of the application goes through
// it. The desktop adapter is QtFilePicker (core/files_qt); FakeFilePicker stands in for tests.
// Which implementation the application uses is held by FilePickerPlatform.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/future.h"

namespace quorvel::files {

// Which files a dialog offers: everything, a fixed family, or the caller's extensions.
enum class FilePickerType { any, media, image, video, audio, custom };

struct PickFilesRequest {
    std::optional<std::string> dialogTitle;
    // Where the dialog opens; none: the dialog's own default folder.
    std::optional<std::string> initialDirectory;
    FilePickerType type = FilePickerType::any;
    // Lower-case extensions without the dot; used with FilePickerType::custom only.
    std::optional<std::vector<std::string>> allowedExtensions;
    bool allowMultiple = false;
    // Each picked file comes with its bytes.
    bool withData = false;
    // The caller reads the files as streams; on the desktop every picked file has a path to
    // read from, so this asks for nothing more.
    bool withReadStream = false;
    // The dialog blocks its parent window while open.
    bool lockParentWindow = false;

    friend bool operator==(const PickFilesRequest&, const PickFilesRequest&) = default;
};

struct SaveFileRequest {
    // The suggested file name.
    std::optional<std::string> fileName;
    std::optional<std::string> dialogTitle;
    std::optional<std::string> initialDirectory;
    FilePickerType type = FilePickerType::any;
    std::optional<std::vector<std::string>> allowedExtensions;
    bool lockParentWindow = false;

    friend bool operator==(const SaveFileRequest&, const SaveFileRequest&) = default;
};

struct DirectoryRequest {
    std::optional<std::string> dialogTitle;
    std::optional<std::string> initialDirectory;
    bool lockParentWindow = false;

    friend bool operator==(const DirectoryRequest&, const DirectoryRequest&) = default;
};

struct PickedFile {
    std::string path;
    // The file name part of the path.
    std::string name;
    std::uint64_t size = 0;
    // Only when the request asked withData.
    std::optional<std::vector<std::uint8_t>> bytes;

    friend bool operator==(const PickedFile&, const PickedFile&) = default;
};

using PickedFiles = std::vector<PickedFile>;

class FilePicker {
public:
    virtual ~FilePicker() = default;

    // Each gives nothing when the user cancelled the dialog, and fails when the dialog could
    // not be shown.
    virtual Future<std::optional<PickedFiles>> pickFiles(const PickFilesRequest& request) = 0;
    // The chosen path.
    virtual Future<std::optional<std::string>> saveFile(const SaveFileRequest& request) = 0;
    // The chosen folder.
    virtual Future<std::optional<std::string>> getDirectoryPath(const DirectoryRequest& request) = 0;
};

}  // namespace quorvel::files
