#include "features/documents/data/design_picture.h"

#include <algorithm>
#include <array>

#include <openssl/evp.h>

#include "core/design_format/design_file_asset.h"
#include "core/file_types/file_signature_validator.h"
#include "features/documents/data/offline_file_io.h"
#include "text/base64.h"

namespace quorvel::documents {

namespace {

constexpr std::size_t kSha256HexLength = 64;

}  // namespace

bool isDesignPictureKey(std::string_view key) {
    return key.size() == kSha256HexLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string_view designAssetExtension(std::string_view contentType) {
    if (contentType == "image/jpeg") {
        return "jpg";
    }
    if (contentType == "image/webp") {
        return "webp";
    }
    if (contentType == "image/gif") {
        return "gif";
    }
    return "png";
}

std::optional<std::string> designPictureProblem(std::string_view key, std::span<const std::uint8_t> bytes,
                                                std::string_view contentType) {
    if (!isDesignPictureKey(key) || sha256Hex(bytes) != key) {
        return std::string(kDesignPictureChanged);
    }
    const auto& accepted = design_format::kDesignAssetContentTypes;
    const bool knownType = std::find(accepted.begin(), accepted.end(), contentType) != accepted.end();
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (!knownType || size < 1 || size > design_format::kMaxDesignAssetBytes) {
        return std::string(kDesignPictureNotKept);
    }
    const file_types::FileSignatureValidation verdict =
        file_types::FileSignatureValidator::validate(bytes, designAssetExtension(contentType));
    if (!verdict.isValid() || verdict.mimeType() != std::optional<std::string>(std::string(contentType))) {
        return verdict.message().value_or(std::string(kDesignPictureNotKept));
    }
    return std::nullopt;
}

std::string md5Base64(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    return text::encodeBase64(std::span<const std::uint8_t>(digest.data(), length));
}

}  // namespace quorvel::documents
