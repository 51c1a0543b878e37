#include "cloud_local/storage/object_path.h"

#include <algorithm>

#include "text/utf8.h"

namespace quorvel::cloud_local {

bool isValidObjectPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxObjectPathBytes || !text::isValidUtf8(path)) {
        return false;
    }
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view segment = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

std::string normalizeClientPath(std::string_view path) {
    std::string normalized;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            if (!normalized.empty()) {
                normalized += '/';
            }
            normalized.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return normalized;
}

std::string_view objectName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace quorvel::cloud_local
