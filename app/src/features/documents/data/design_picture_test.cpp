#include "features/documents/data/design_picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/file_types/file_signature_validator.h"
#include "features/documents/data/offline_file_io.h"

namespace quorvel::documents {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes pngOfSize(std::size_t size) {
    Bytes bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    bytes.resize(size, 0x11);
    return bytes;
}

Bytes gifBytes() {
    return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
}

Bytes webpBytes() {
    return {'R', 'I', 'F', 'F', 6, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' ', 0, 0};
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

TEST(DesignPictureTest, ChecksNameTypeSizeAndSignature) {
    const Bytes png = pngOfSize(64);
    const Bytes largest = pngOfSize(26'214'400);
    const Bytes tooLarge = pngOfSize(26'214'401);
    const std::string changed(kDesignPictureChanged);
    const std::string notKept(kDesignPictureNotKept);
    struct Case {
        const char* name;
        std::string key;
        const Bytes* bytes;
        std::string contentType;
        std::optional<std::string> problem;
    };
    const Bytes empty;
    const Bytes gif = gifBytes();
    const Bytes webp = webpBytes();
    const std::vector<Case> cases = {
        {"png", sha256Hex(png), &png, "image/png", std::nullopt},
        {"gif", sha256Hex(gif), &gif, "image/gif", std::nullopt},
        {"webp", sha256Hex(webp), &webp, "image/webp", std::nullopt},
        {"largest allowed", sha256Hex(largest), &largest, "image/png", std::nullopt},
        {"one byte too large", sha256Hex(tooLarge), &tooLarge, "image/png", notKept},
        {"empty", sha256Hex(empty), &empty, "image/png", notKept},
        {"upper-case digest", upper(sha256Hex(png)), &png, "image/png", changed},
        {"digest of other bytes", sha256Hex(gif), &png, "image/png", changed},
        {"short key", sha256Hex(png).substr(1), &png, "image/png", changed},
        {"type not kept", sha256Hex(png), &png, "image/bmp", notKept},
        {"png declared as jpeg", sha256Hex(png), &png, "image/jpeg",
         std::string(file_types::FileSignatureValidator::kNotJpeg)},
        {"gif declared as png", sha256Hex(gif), &gif, "image/png",
         std::string(file_types::FileSignatureValidator::kNotPng)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(designPictureProblem(c.key, *c.bytes, c.contentType), c.problem) << c.name;
    }
}

TEST(DesignPictureTest, ExtensionForTheSignatureCheck) {
    EXPECT_EQ(designAssetExtension("image/jpeg"), "jpg");
    EXPECT_EQ(designAssetExtension("image/webp"), "webp");
    EXPECT_EQ(designAssetExtension("image/gif"), "gif");
    EXPECT_EQ(designAssetExtension("image/png"), "png");
    EXPECT_EQ(designAssetExtension("application/pdf"), "png");
}

TEST(DesignPictureTest, Md5InStorageForm) {
    EXPECT_EQ(md5Base64(Bytes{}), "1B2M2Y8AsgTpgAmY7PhCfg==");
    const Bytes abc{'a', 'b', 'c'};
    EXPECT_EQ(md5Base64(abc), "kAFQmDzST7DWlj99KOF/cg==");
}

}  // namespace
}  // namespace quorvel::documents
