#include "write/pdf_image.h"

#include <stdexcept>
#include <string>

#include "cos/cos_filters.h"
#include "cos/pdf_errors.h"
#include "write/pdf_image_jpeg.h"
#include "write/pdf_image_png.h"

namespace quorvel::pdf {

namespace {

const char* colorSpaceOf(int components) {
    switch (components) {
        case 1:
            return "DeviceGray";
        case 4:
            return "DeviceCMYK";
        default:
            return "DeviceRGB";
    }
}

}  // namespace

void checkImageSize(std::uint64_t width, std::uint64_t height, const char* format) {
    if (width == 0 || height == 0) {
        throw PdfImageException(std::string(format) + ": the image has no pixels");
    }
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        throw PdfImageException(std::string(format) + ": the image is too large (" + std::to_string(width) + " x " +
                                std::to_string(height) + ")");
    }
}

PdfImage PdfImage::fromRgba(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
        std::uint64_t{width} * height > kMaxImagePixels) {
        throw std::invalid_argument("image size out of range");
    }
    const std::size_t pixels = std::size_t{width} * height;
    if (rgba.size() != pixels * 4) {
        throw std::invalid_argument("RGBA data must hold width * height * 4 bytes");
    }
    PdfImage image;
    image.width = width;
    image.height = height;
    image.components = 3;
    image.data.resize(pixels * 3);
    Bytes alpha(pixels);
    bool opaque = true;
    for (std::size_t i = 0; i < pixels; ++i) {
        image.data[i * 3] = rgba[i * 4];
        image.data[i * 3 + 1] = rgba[i * 4 + 1];
        image.data[i * 3 + 2] = rgba[i * 4 + 2];
        alpha[i] = rgba[i * 4 + 3];
        opaque = opaque && alpha[i] == 255;
    }
    if (!opaque) {
        image.alpha = std::move(alpha);
    }
    return image;
}

PdfImage PdfImage::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxImageFileBytes) {
        throw PdfImageException("image file is too large");
    }
    if (isJpeg(bytes)) {
        return readJpeg(bytes);
    }
    if (isPng(bytes)) {
        return decodePng(bytes);
    }
    throw PdfImageException("unrecognised image format (need JPEG or PNG)");
}

CosStream PdfImage::imageStream() const {
    CosDict dict{{"Type", CosObject::name("XObject")},
                 {"Subtype", CosObject::name("Image")},
                 {"Width", CosObject::integer(width)},
                 {"Height", CosObject::integer(height)},
                 {"ColorSpace", CosObject::name(colorSpaceOf(components))},
                 {"BitsPerComponent", CosObject::integer(8)}};
    if (dct) {
        if (invertedCmyk && components == 4) {
            dict.set("Decode", CosArray{CosObject::integer(1), CosObject::integer(0), CosObject::integer(1),
                                        CosObject::integer(0), CosObject::integer(1), CosObject::integer(0),
                                        CosObject::integer(1), CosObject::integer(0)});
        }
        dict.set("Filter", CosObject::name("DCTDecode"));
        return CosStream(std::move(dict), data);
    }
    return makeStream(data, std::move(dict));
}

std::optional<CosStream> PdfImage::alphaStream() const {
    if (!alpha) {
        return std::nullopt;
    }
    return makeStream(*alpha, CosDict{{"Type", CosObject::name("XObject")},
                                      {"Subtype", CosObject::name("Image")},
                                      {"Width", CosObject::integer(width)},
                                      {"Height", CosObject::integer(height)},
                                      {"ColorSpace", CosObject::name("DeviceGray")},
                                      {"BitsPerComponent", CosObject::integer(8)}});
}

}  // namespace quorvel::pdf
