#include "cos/filter_flate.h"

#include "cos/pdf_errors.h"
#include "zip/errors.h"
#include "zip/lenient_inflate.h"

namespace quorvel::pdf {

std::vector<std::uint8_t> inflateBytes(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    try {
        return zip::inflateLenient(data, static_cast<std::int64_t>(maxOutput));
    } catch (const zip::ZipException& e) {
        throw PdfFormatException(e.message());
    }
}

std::vector<std::uint8_t> decodeFlate(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    try {
        return zip::inflateLenient(data, static_cast<std::int64_t>(maxOutput));
    } catch (const zip::ZipLimitException&) {
        throwDecodedTooLarge(maxOutput);
    } catch (const zip::ZipException& e) {
        throw PdfFormatException(e.message());
    }
}

}  // namespace quorvel::pdf
