#include "features/drive/domain/drive_desktop_auth_binding_exception.h"

#include <gtest/gtest.h>

namespace quorvel::drive {
namespace {

TEST(DriveDesktopAuthBindingExceptionTest, TextFormIsClassNameAndBareCode) {
    const DriveDesktopAuthBindingException stale(binding_reason::kStaleRequest);
    EXPECT_EQ(stale.toString(), "DriveDesktopAuthBindingException(stale_request)");
    EXPECT_STREQ(stale.what(), "DriveDesktopAuthBindingException(stale_request)");
    EXPECT_EQ(stale.code(), "stale_request");
    try {
        throw DriveDesktopAuthBindingException(binding_reason::kInvalidRecoveryCopyIntent);
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "DriveDesktopAuthBindingException(invalid_recovery_copy_intent)");
    }
}

}  // namespace
}  // namespace quorvel::drive
