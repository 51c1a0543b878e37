#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The size rule for files kept in the cloud, and how sizes are shown.
struct FileLimits {
    // A file of this many bytes (256 MiB) or more is not kept in the cloud; callers compare.
    static constexpr std::uint64_t kCloudFileSizeLimitBytes = 268'435'456;
    // How the messages state the limit.
    static constexpr std::string_view kCloudFileSizeLimitLabel = "256 MB";

    // "This file is <size>. Quorvel keeps files of up to 256 MB each."
    static std::string cloudFileSizeError(std::uint64_t bytes);

    // "512 B", "1.5 KB", "256.0 MB", "1.0 GB": bytes below 1024, else the largest unit of 1024
    // steps (up to GB) with one decimal. The decimal point is always ".", whatever the locale.
    static std::string formatFileSize(std::uint64_t bytes);
};

}  // namespace quorvel
