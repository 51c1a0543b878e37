// Feeds arbitrary bytes to the image readers (PNG decoder, JPEG header reader). They may only
// fail with the engine's image error; a decoded image must hold exactly the samples its size
// announces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "cos/pdf_errors.h"
#include "write/pdf_image.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto image = quorvel::pdf::PdfImage::fromBytes(std::span<const std::uint8_t>(data, size));
        const std::size_t pixels = std::size_t{image.width} * image.height;
        check(pixels > 0 && pixels <= quorvel::pdf::kMaxImagePixels);
        if (image.dct) {
            check(image.data.size() == size);
        } else {
            check(image.data.size() == pixels * static_cast<std::size_t>(image.components));
            check(!image.alpha || image.alpha->size() == pixels);
        }
    } catch (const quorvel::pdf::PdfImageException&) {
    }
    return 0;
}
