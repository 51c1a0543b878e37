#include "core/files/file_type_filter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvel::files {

namespace {

constexpr std::array<std::string_view, 10> kImageExtensions = {
    "bmp", "gif", "heic", "heif", "jpeg", "jpg", "png", "tif", "tiff", "webp",
};
constexpr std::array<std::string_view, 10> kVideoExtensions = {
    "avi", "flv", "m4v", "mkv", "mov", "mp4", "mpeg", "mpg", "webm", "wmv",
};
constexpr std::array<std::string_view, 8> kAudioExtensions = {
    "aac", "flac", "m4a", "mp3", "ogg", "opus", "wav", "wma",
};

void addOnce(std::vector<std::string>& list, std::string extension) {
    if (!extension.empty() && std::find(list.begin(), list.end(), extension) == list.end()) {
        list.push_back(std::move(extension));
    }
}

template <std::size_t N>
void addAll(std::vector<std::string>& list, const std::array<std::string_view, N>& extensions) {
    for (const std::string_view extension : extensions) {
        addOnce(list, std::string(extension));
    }
}

std::string normalized(std::string_view extension) {
    if (extension.starts_with('.')) {
        extension.remove_prefix(1);
    }
    std::string lowered(extension);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lowered;
}

}  // namespace

std::vector<std::string> filePickerExtensions(FilePickerType type,
                                              const std::optional<std::vector<std::string>>& allowedExtensions) {
    std::vector<std::string> list;
    switch (type) {
    case FilePickerType::any:
        break;
    case FilePickerType::media:
        addAll(list, kImageExtensions);
        addAll(list, kVideoExtensions);
        break;
    case FilePickerType::image:
        addAll(list, kImageExtensions);
        break;
    case FilePickerType::video:
        addAll(list, kVideoExtensions);
        break;
    case FilePickerType::audio:
        addAll(list, kAudioExtensions);
        break;
    case FilePickerType::custom:
        if (allowedExtensions) {
            for (const auto& extension : *allowedExtensions) {
                addOnce(list, normalized(extension));
            }
        }
        break;
    }
    return list;
}

}  // namespace quorvel::files
