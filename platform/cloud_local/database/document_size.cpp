#include "cloud_local/database/document_size.h"

#include <variant>

namespace quorvel::cloud_local {

namespace {

std::size_t stringSize(std::string_view text) { return text.size() + 1; }

std::size_t nameSize(std::string_view path) {
    constexpr std::size_t kNameOverhead = 16;
    std::size_t size = kNameOverhead;
    while (true) {
        const std::size_t slash = path.find('/');
        size += stringSize(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return size;
        }
        path.remove_prefix(slash + 1);
    }
}

std::size_t mapSize(const cloud::CloudMap& map);

std::size_t valueSize(const cloud::CloudValue& value) {
    constexpr std::size_t kSmallScalar = 1;
    constexpr std::size_t kWideScalar = 8;
    return std::visit(
        [](const auto& item) -> std::size_t {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, bool>) {
                return kSmallScalar;
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> ||
                                 std::is_same_v<T, cloud::CloudTimestamp>) {
                return kWideScalar;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return stringSize(item);
            } else if constexpr (std::is_same_v<T, cloud::CloudBytes>) {
                return item.size();
            } else if constexpr (std::is_same_v<T, cloud::DocumentReference>) {
                return nameSize(item.path());
            } else if constexpr (std::is_same_v<T, cloud::CloudArray>) {
                std::size_t size = 0;
                for (const auto& element : item) {
                    size += valueSize(element);
                }
                return size;
            } else if constexpr (std::is_same_v<T, cloud::CloudMap>) {
                return mapSize(item);
            } else {
                return 0;  // sentinels never reach a stored document
            }
        },
        value.storage());
}

std::size_t mapSize(const cloud::CloudMap& map) {
    std::size_t size = 0;
    for (const auto& [name, value] : map) {
        size += stringSize(name) + valueSize(value);
    }
    return size;
}

std::string withThousands(std::size_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

}  // namespace

std::size_t documentSize(std::string_view path, const cloud::CloudMap& data) {
    constexpr std::size_t kDocumentOverhead = 32;
    return nameSize(path) + mapSize(data) + kDocumentOverhead;
}

std::string documentTooLargeMessage(std::string_view path, std::size_t size) {
    return "Document '" + std::string(kDocumentNamePrefix) + std::string(path) +
           "' cannot be written because its size (" + withThousands(size) +
           " bytes) exceeds the maximum allowed size of " + withThousands(kMaxDocumentBytes) + " bytes.";
}

}  // namespace quorvel::cloud_local
