#include "features/drive/domain/drive_desktop_auth_binding_exception.h"

namespace quorvel::drive {

DriveDesktopAuthBindingException::DriveDesktopAuthBindingException(std::string_view code)
    : std::runtime_error("DriveDesktopAuthBindingException(" + std::string(code) + ")"), code_(code) {}

}  // namespace quorvel::drive
