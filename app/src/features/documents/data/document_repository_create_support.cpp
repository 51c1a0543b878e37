#include "features/documents/data/document_repository_create_support.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

#include <openssl/evp.h>

#include "core/failures/file_limits.h"
#include "text/ascii_case.h"

namespace quorvel::documents::creation {

namespace {

constexpr std::size_t kHashBlockBytes = 64 * 1024;

struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

Digest startDigest() {
    Digest digest(EVP_MD_CTX_new());
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) {
        return nullptr;
    }
    return digest;
}

std::optional<std::string> finishDigest(EVP_MD_CTX* digest) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(digest, out.data(), &length) != 1) {
        return std::nullopt;
    }
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string hex;
    hex.reserve(std::size_t{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[out[i] >> 4];
        hex += kHex[out[i] & 0x0f];
    }
    return hex;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::optional<std::string> sha256OfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const Digest digest = startDigest();
    if (!in || !digest) {
        return std::nullopt;
    }
    std::vector<char> block(kHashBlockBytes);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(digest.get(), block.data(), static_cast<std::size_t>(got)) != 1) {
            return std::nullopt;
        }
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return finishDigest(digest.get());
}

std::string sha256OfBytes(std::span<const std::uint8_t> bytes) {
    const Digest digest = startDigest();
    if (!digest || EVP_DigestUpdate(digest.get(), bytes.data(), bytes.size()) != 1) {
        return {};
    }
    return finishDigest(digest.get()).value_or(std::string());
}

std::string resolveUploadExtension(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        const std::size_t dot = candidate.rfind('.');
        if (dot == std::string::npos) {
            continue;
        }
        return text::asciiLower(std::string_view(candidate).substr(dot + 1));
    }
    return "bin";
}

std::vector<std::string> mergeUniqueTags(const std::vector<std::string>& given, const std::vector<std::string>& more) {
    std::set<std::string> tags;
    for (const auto* list : {&given, &more}) {
        for (const std::string& tag : *list) {
            const std::string_view kept = trimmed(tag);
            if (!kept.empty()) {
                tags.emplace(kept);
            }
        }
    }
    return {tags.begin(), tags.end()};
}

std::string fileSizeRefusal(std::uint64_t bytes) { return FileLimits::cloudFileSizeError(bytes); }

std::optional<std::uint64_t> existingFileSize(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size);
}

}  // namespace quorvel::documents::creation
