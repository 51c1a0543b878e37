#include "features/documents/data/offline_file_io.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <openssl/evp.h>

#include "features/documents/data/offline_cache_constants.h"

namespace quorvel::documents {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunkBytes = 64 * 1024;

void writeAll(std::ofstream& out, std::span<const std::uint8_t> bytes, const fs::path& path) {
    if (!bytes.empty()) {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (!out) {
        throw std::runtime_error("could not write " + path.string());
    }
}

}  // namespace

fs::path partialPathOf(const fs::path& path) {
    fs::path partial = path;
    partial += std::string(kPartialFileSuffix);
    return partial;
}

std::vector<std::uint8_t> readFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("could not open " + path.string());
    }
    std::vector<std::uint8_t> bytes;
    std::array<char, kCopyChunkBytes> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + in.gcount());
    }
    if (in.bad()) {
        throw std::runtime_error("could not read " + path.string());
    }
    return bytes;
}

void writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path partial = partialPathOf(path);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error("could not create " + partial.string());
        }
        writeAll(out, bytes, partial);
        out.flush();
        if (!out) {
            throw std::runtime_error("could not flush " + partial.string());
        }
    }
    fs::rename(partial, path);
}

void copyFileContents(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        throw std::runtime_error("could not open " + from.string());
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("could not create " + to.string());
    }
    std::array<char, kCopyChunkBytes> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        out.write(chunk.data(), in.gcount());
        if (!out) {
            throw std::runtime_error("could not write " + to.string());
        }
    }
    if (in.bad()) {
        throw std::runtime_error("could not read " + from.string());
    }
    out.flush();
    if (!out) {
        throw std::runtime_error("could not flush " + to.string());
    }
}

void removeQuietly(const fs::path& path) noexcept {
    std::error_code error;
    fs::remove_all(path, error);
}

bool isExistingFile(const fs::path& path) noexcept {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::uintmax_t fileSizeOrZero(const fs::path& path) noexcept {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(static_cast<std::size_t>(length) * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

}  // namespace quorvel::documents
