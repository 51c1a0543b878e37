#include "core/failures/file_limits.h"

#include <array>
#include <charconv>

namespace quorvel {

namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = kKiB * 1024;
constexpr std::uint64_t kGiB = kMiB * 1024;

// One decimal, without the C locale's decimal comma.
std::string oneDecimal(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    if (error != std::errc()) {
        return "?";
    }
    return std::string(buffer.data(), end);
}

std::string scaled(std::uint64_t bytes, std::uint64_t unit, std::string_view suffix) {
    return oneDecimal(static_cast<double>(bytes) / static_cast<double>(unit)) + std::string(suffix);
}

}  // namespace

std::string FileLimits::cloudFileSizeError(std::uint64_t bytes) {
    return "This file is " + formatFileSize(bytes) + ". Quorvel keeps files of up to " +
           std::string(kCloudFileSizeLimitLabel) + " each.";
}

std::string FileLimits::formatFileSize(std::uint64_t bytes) {
    if (bytes < kKiB) {
        return std::to_string(bytes) + " B";
    }
    if (bytes < kMiB) {
        return scaled(bytes, kKiB, " KB");
    }
    if (bytes >= kGiB) {
        return scaled(bytes, kGiB, " GB");
    }
    return scaled(bytes, kMiB, " MB");
}

}  // namespace quorvel
