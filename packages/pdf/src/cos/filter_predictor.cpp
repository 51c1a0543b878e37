#include "cos/filter_predictor.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

void checkRange(const char* name, std::int64_t value, bool ok) {
    if (!ok) {
        throw CosFormatException(std::string("predictor ") + name + " out of range: " + std::to_string(value));
    }
}

// Components of sub-byte, byte or 16-bit size inside one row, most significant bits first.
unsigned getComponent(std::span<const std::uint8_t> row, std::size_t index, unsigned bits) {
    switch (bits) {
        case 8:
            return row[index];
        case 16:
            return (static_cast<unsigned>(row[2 * index]) << 8) | row[2 * index + 1];
        default: {
            const std::size_t bit = index * bits;
            const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << bits) - 1);
        }
    }
}

void setComponent(std::span<std::uint8_t> row, std::size_t index, unsigned bits, unsigned value) {
    switch (bits) {
        case 8:
            row[index] = static_cast<std::uint8_t>(value);
            break;
        case 16:
            row[2 * index] = static_cast<std::uint8_t>(value >> 8);
            row[2 * index + 1] = static_cast<std::uint8_t>(value);
            break;
        default: {
            const std::size_t bit = index * bits;
            const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
            const unsigned mask = ((1u << bits) - 1) << shift;
            row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
            break;
        }
    }
}

void undoTiff(std::vector<std::uint8_t>& data, const PredictorParams& params, std::size_t rowBytes) {
    const auto bits = static_cast<unsigned>(params.bitsPerComponent);
    const auto colors = static_cast<std::size_t>(params.colors);
    const std::size_t perRow = colors * static_cast<std::size_t>(params.columns);
    const unsigned mask = bits == 16 ? 0xFFFFu : (1u << bits) - 1;
    for (std::size_t start = 0; start < data.size(); start += rowBytes) {
        const std::span<std::uint8_t> row(data.data() + start, std::min(rowBytes, data.size() - start));
        // Only whole components of a partial row are decoded.
        const std::size_t count = std::min(perRow, row.size() * 8 / bits);
        for (std::size_t i = colors; i < count; ++i) {
            setComponent(row, i, bits, (getComponent(row, i, bits) + getComponent(row, i - colors, bits)) & mask);
        }
    }
}

std::uint8_t paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Decodes the rows in place: each row's type byte is dropped, and the previous row is read
// back from the output written so far.
std::vector<std::uint8_t> undoPng(std::vector<std::uint8_t> data, const PredictorParams& params, std::size_t rowBytes) {
    const std::size_t pixelBytes =
        std::max<std::size_t>(1, (static_cast<std::size_t>(params.colors) * static_cast<std::size_t>(params.bitsPerComponent) + 7) / 8);
    std::size_t in = 0;
    std::size_t out = 0;
    bool firstRow = true;
    while (in < data.size()) {
        const unsigned type = data[in++];
        if (type > 4) {
            throw CosFormatException("invalid PNG predictor row type " + std::to_string(type));
        }
        const std::size_t length = std::min(rowBytes, data.size() - in);
        const std::size_t rowStart = out;
        for (std::size_t i = 0; i < length; ++i) {
            const int raw = data[in + i];
            const int left = i >= pixelBytes ? data[rowStart + i - pixelBytes] : 0;
            const int up = firstRow ? 0 : data[rowStart - rowBytes + i];
            const int upLeft = firstRow || i < pixelBytes ? 0 : data[rowStart - rowBytes + i - pixelBytes];
            int value = raw;
            switch (type) {
                case 1:
                    value = raw + left;
                    break;
                case 2:
                    value = raw + up;
                    break;
                case 3:
                    value = raw + (left + up) / 2;
                    break;
                case 4:
                    value = raw + paeth(left, up, upLeft);
                    break;
                default:
                    break;
            }
            // The output position trails the input by one byte per row, so the byte written
            // here has been read already.
            data[out++] = static_cast<std::uint8_t>(value);
        }
        in += length;
        firstRow = false;
    }
    data.resize(out);
    return data;
}

}  // namespace

std::vector<std::uint8_t> undoPredictor(std::vector<std::uint8_t> data, const PredictorParams& params) {
    const std::int64_t predictor = params.predictor;
    if (predictor == 1) {
        return data;
    }
    if (predictor != 2 && (predictor < 10 || predictor > 15)) {
        throw CosFormatException("unsupported predictor " + std::to_string(predictor));
    }
    checkRange("Colors", params.colors, params.colors >= 1 && params.colors <= kMaxPredictorColors);
    const std::int64_t bits = params.bitsPerComponent;
    checkRange("BitsPerComponent", bits, bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16);
    checkRange("Columns", params.columns, params.columns >= 1 && params.columns <= kMaxPredictorColumns);
    const std::size_t rowBytes =
        (static_cast<std::size_t>(params.colors) * static_cast<std::size_t>(bits) * static_cast<std::size_t>(params.columns) + 7) / 8;
    if (predictor == 2) {
        undoTiff(data, params, rowBytes);
        return data;
    }
    return undoPng(std::move(data), params, rowBytes);
}

}  // namespace quorvel::pdf
