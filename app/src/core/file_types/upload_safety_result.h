#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::file_types {

enum class UploadSafetyOutcome : std::uint8_t { allowed, quarantined, rejected };

std::string_view uploadSafetyOutcomeName(UploadSafetyOutcome outcome);

// Whether a file may go to the cloud.
struct UploadSafetyResult {
    UploadSafetyOutcome outcome = UploadSafetyOutcome::rejected;
    // The sentence for the user; absent when allowed.
    std::optional<std::string> message;
    // The normalised extension that was judged.
    std::string extension;

    friend bool operator==(const UploadSafetyResult&, const UploadSafetyResult&) = default;
};

}  // namespace quorvel::file_types
