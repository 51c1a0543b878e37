#pragma once

// The file selection implementation the application uses. Process-wide, like the platform
// interface it stands for: start-up puts the desktop adapter in place and wraps it in the
// guarded picker (GuardedFilePicker::install) before any dialog can open; every dialog call
// then goes through instance().

#include <memory>

#include "core/files/file_picker.h"

namespace quorvel::files {

class FilePickerPlatform {
public:
    FilePickerPlatform() = default;
    FilePickerPlatform(const FilePickerPlatform&) = delete;
    FilePickerPlatform& operator=(const FilePickerPlatform&) = delete;

    // The application's one slot (tests make slots of their own).
    static FilePickerPlatform& shared();

    // Null until an implementation is set. Shared: a call in flight keeps the implementation it
    // started on alive when the slot is replaced.
    std::shared_ptr<FilePicker> instance() const { return instance_; }
    void setInstance(std::shared_ptr<FilePicker> picker) { instance_ = std::move(picker); }

private:
    std::shared_ptr<FilePicker> instance_;
};

}  // namespace quorvel::files
