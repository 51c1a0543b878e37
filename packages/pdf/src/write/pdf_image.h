#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// Limits on images the builder accepts.
inline constexpr std::uint32_t kMaxImageSide = 30000;           // pixels per side
inline constexpr std::uint64_t kMaxImagePixels = 25'000'000;    // width * height
inline constexpr std::size_t kMaxImageFileBytes = 256u << 20;   // encoded input

// An image XObject in a document: its reference and size in pixels.
struct PdfImageHandle {
    CosRef ref;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Pixels ready to become an image XObject: 8-bit samples (or a JPEG file passed through), with
// an optional 8-bit alpha channel that becomes a soft mask.
struct PdfImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 3;  // 1 grey, 3 RGB, 4 CMYK
    Bytes data;          // width × height × components samples, or the JPEG file when dct
    bool dct = false;
    bool invertedCmyk = false;  // an Adobe CMYK JPEG: its samples are stored inverted
    std::optional<Bytes> alpha;  // width × height values, none when fully opaque

    // std::invalid_argument when the sizes are zero, exceed the limits or the byte count is not
    // width × height × 4. A fully opaque image gets no alpha.
    static PdfImage fromRgba(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);
    // JPEG or PNG by signature; PdfImageException "unrecognised image format (need JPEG or PNG)"
    // for anything else, or the decoder's PdfImageException.
    static PdfImage fromBytes(std::span<const std::uint8_t> bytes);

    // The image XObject stream (without SMask; the builder links the mask).
    CosStream imageStream() const;
    // The soft mask stream when there is alpha.
    std::optional<CosStream> alphaStream() const;
};

// Throws PdfImageException when the size is zero or beyond the limits; `format` starts the message.
void checkImageSize(std::uint64_t width, std::uint64_t height, const char* format);

}  // namespace quorvel::pdf
