#include "write/pdf_image_jpeg.h"

#include <string>
#include <string_view>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw PdfImageException("JPEG: " + what);
}

bool isFrameHeader(std::uint8_t marker) noexcept {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

bool isJpeg(std::span<const std::uint8_t> bytes) noexcept {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

PdfImage readJpeg(std::span<const std::uint8_t> bytes) {
    if (!isJpeg(bytes)) {
        fail("not a JPEG file");
    }
    bool adobe = false;
    bool frame = false;
    PdfImage image;
    std::size_t pos = 2;
    while (pos < bytes.size()) {
        if (bytes[pos] != 0xFF) {
            fail("bad marker at byte " + std::to_string(pos));
        }
        while (pos < bytes.size() && bytes[pos] == 0xFF) {
            ++pos;  // fill bytes
        }
        if (pos >= bytes.size()) {
            break;
        }
        const std::uint8_t marker = bytes[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue;  // markers without a segment
        }
        if (marker == 0xD9 || marker == 0xDA) {
            break;  // end of image or start of scan: the headers are over
        }
        if (pos + 2 > bytes.size()) {
            break;
        }
        const std::size_t length = (std::size_t{bytes[pos]} << 8) | bytes[pos + 1];
        if (length < 2 || pos + length > bytes.size()) {
            fail("truncated segment");
        }
        const auto segment = bytes.subspan(pos + 2, length - 2);
        if (isFrameHeader(marker) && !frame) {
            if (segment.size() < 6) {
                fail("truncated frame header");
            }
            if (segment[0] != 8) {
                fail(std::to_string(segment[0]) + "-bit samples are not supported");
            }
            image.height = (std::uint32_t{segment[1]} << 8) | segment[2];
            image.width = (std::uint32_t{segment[3]} << 8) | segment[4];
            image.components = segment[5];
            frame = true;
        } else if (marker == 0xEE && segment.size() >= 5 &&
                   std::string_view(reinterpret_cast<const char*>(segment.data()), 5) == "Adobe") {
            adobe = true;
        }
        pos += length;
    }
    if (!frame) {
        fail("no frame header");
    }
    if (image.components != 1 && image.components != 3 && image.components != 4) {
        fail(std::to_string(image.components) + " colour components are not supported");
    }
    checkImageSize(image.width, image.height, "JPEG");
    image.dct = true;
    image.invertedCmyk = adobe && image.components == 4;
    image.data.assign(bytes.begin(), bytes.end());
    return image;
}

}  // namespace quorvel::pdf
