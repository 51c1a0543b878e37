#include "core/files/file_picker_platform.h"

namespace quorvel::files {

FilePickerPlatform& FilePickerPlatform::shared() {
    static FilePickerPlatform platform;
    return platform;
}

}  // namespace quorvel::files
