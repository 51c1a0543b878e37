#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

// One data file compiled into the binary (see embed_files.cmake): its file name and bytes.
struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;

    std::string_view text() const { return {reinterpret_cast<const char*>(data), size}; }
};

// The bytes of the file called `name` among `files`, if there is one.
inline std::optional<std::string_view> findEmbeddedFile(std::span<const EmbeddedFile> files, std::string_view name) {
    for (const EmbeddedFile& file : files) {
        if (name == file.name) {
            return file.text();
        }
    }
    return std::nullopt;
}

namespace detail {

// The message catalog's area files (catalog/*.json), in file name order.
std::span<const EmbeddedFile> embeddedCatalogFiles();

}  // namespace detail

}  // namespace quorvel
