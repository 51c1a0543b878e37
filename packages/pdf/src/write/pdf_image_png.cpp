#include "write/pdf_image_png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cos/inflate_session.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

[[noreturn]] void fail(const std::string& what) {
    throw PdfImageException("PNG: " + what);
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) noexcept {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colorType = 0;
    bool interlaced = false;
    int channels = 0;

    std::size_t bitsPerPixel() const noexcept { return static_cast<std::size_t>(channels * depth); }
    // Bytes per complete pixel for the filters (at least 1).
    std::size_t filterStep() const noexcept { return bitsPerPixel() < 8 ? 1 : bitsPerPixel() / 8; }
    std::size_t rowBytes(std::uint32_t columns) const noexcept { return (columns * bitsPerPixel() + 7) / 8; }
};

int channelsOf(int colorType, int depth) {
    auto allowed = [depth](std::initializer_list<int> depths) {
        for (int d : depths) {
            if (d == depth) {
                return true;
            }
        }
        return false;
    };
    switch (colorType) {
        case 0:
            return allowed({1, 2, 4, 8, 16}) ? 1 : 0;
        case 2:
            return allowed({8, 16}) ? 3 : 0;
        case 3:
            return allowed({1, 2, 4, 8}) ? 1 : 0;
        case 4:
            return allowed({8, 16}) ? 2 : 0;
        case 6:
            return allowed({8, 16}) ? 4 : 0;
        default:
            return 0;
    }
}

// One reduced image of the file: every pixel (x0 + i·dx, y0 + j·dy).
struct Pass {
    std::uint32_t x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> kAdam7{
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
constexpr Pass kWhole{0, 0, 1, 1};

std::uint32_t passSize(std::uint32_t size, std::uint32_t start, std::uint32_t step) noexcept {
    return size > start ? (size - start + step - 1) / step : 0;
}

std::uint8_t paeth(int a, int b, int c) noexcept {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the row filters of `rows` rows of `rowBytes` bytes that start at `data[offset]`, each
// after its filter byte; the unfiltered rows are written without filter bytes into `out`.
void unfilter(std::span<const std::uint8_t> data, std::size_t offset, std::size_t rows, std::size_t rowBytes,
              std::size_t step, std::vector<std::uint8_t>& out) {
    out.assign(rows * rowBytes, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint8_t filter = data[offset + r * (rowBytes + 1)];
        const std::uint8_t* in = data.data() + offset + r * (rowBytes + 1) + 1;
        std::uint8_t* row = out.data() + r * rowBytes;
        const std::uint8_t* prior = r > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= step ? row[i - step] : 0;
            const int b = prior ? prior[i] : 0;
            const int c = prior && i >= step ? prior[i - step] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    fail("unknown row filter " + std::to_string(filter));
            }
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
}

// The sample of channel `c` of pixel `x` in an unfiltered row, at the file's bit depth.
unsigned sampleAt(const std::uint8_t* row, std::size_t x, int c, const Header& h) noexcept {
    const std::size_t index = x * static_cast<std::size_t>(h.channels) + static_cast<std::size_t>(c);
    switch (h.depth) {
        case 16:
            return (unsigned{row[index * 2]} << 8) | row[index * 2 + 1];
        case 8:
            return row[index];
        default: {
            const std::size_t bit = index * static_cast<std::size_t>(h.depth);
            const unsigned shift = 8 - static_cast<unsigned>(h.depth) - static_cast<unsigned>(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << h.depth) - 1);
        }
    }
}

std::uint8_t to8(unsigned sample, int depth) noexcept {
    if (depth == 16) {
        return static_cast<std::uint8_t>(sample >> 8);
    }
    if (depth == 8) {
        return static_cast<std::uint8_t>(sample);
    }
    return static_cast<std::uint8_t>(sample * 255 / ((1u << depth) - 1));
}

class PngDecoder {
public:
    PngDecoder(const Header& header, std::span<const std::uint8_t> palette, std::span<const std::uint8_t> trns)
        : h_(header), palette_(palette), trns_(trns) {
        const std::size_t pixels = std::size_t{h_.width} * h_.height;
        out_.components = (h_.colorType == 0 || h_.colorType == 4) ? 1 : 3;
        out_.width = h_.width;
        out_.height = h_.height;
        out_.data.assign(pixels * static_cast<std::size_t>(out_.components), 0);
        alpha_.assign(pixels, 255);
    }

    void decodePass(const Pass& pass, std::span<const std::uint8_t> raw, std::size_t& offset) {
        const std::uint32_t columns = passSize(h_.width, pass.x0, pass.dx);
        const std::uint32_t rows = passSize(h_.height, pass.y0, pass.dy);
        if (columns == 0 || rows == 0) {
            return;
        }
        const std::size_t rowBytes = h_.rowBytes(columns);
        unfilter(raw, offset, rows, rowBytes, h_.filterStep(), rowsBuffer_);
        offset += rows * (rowBytes + 1);
        for (std::uint32_t j = 0; j < rows; ++j) {
            const std::uint8_t* row = rowsBuffer_.data() + std::size_t{j} * rowBytes;
            const std::size_t y = pass.y0 + std::size_t{j} * pass.dy;
            for (std::uint32_t i = 0; i < columns; ++i) {
                const std::size_t x = pass.x0 + std::size_t{i} * pass.dx;
                put(y * h_.width + x, row, i);
            }
        }
    }

    PdfImage finish() {
        for (const std::uint8_t a : alpha_) {
            if (a != 255) {
                out_.alpha = std::move(alpha_);
                break;
            }
        }
        return std::move(out_);
    }

private:
    void put(std::size_t pixel, const std::uint8_t* row, std::size_t x) {
        std::uint8_t* dst = out_.data.data() + pixel * static_cast<std::size_t>(out_.components);
        switch (h_.colorType) {
            case 0: {
                const unsigned v = sampleAt(row, x, 0, h_);
                dst[0] = to8(v, h_.depth);
                if (trns_.size() >= 2 && v == ((unsigned{trns_[0]} << 8) | trns_[1])) {
                    alpha_[pixel] = 0;
                }
                break;
            }
            case 2: {
                unsigned v[3];
                for (int c = 0; c < 3; ++c) {
                    v[c] = sampleAt(row, x, c, h_);
                    dst[c] = to8(v[c], h_.depth);
                }
                if (trns_.size() >= 6 && v[0] == ((unsigned{trns_[0]} << 8) | trns_[1]) &&
                    v[1] == ((unsigned{trns_[2]} << 8) | trns_[3]) && v[2] == ((unsigned{trns_[4]} << 8) | trns_[5])) {
                    alpha_[pixel] = 0;
                }
                break;
            }
            case 3: {
                const unsigned index = sampleAt(row, x, 0, h_);
                if (std::size_t{index} * 3 + 2 < palette_.size()) {
                    dst[0] = palette_[index * 3];
                    dst[1] = palette_[index * 3 + 1];
                    dst[2] = palette_[index * 3 + 2];
                }  // an index past the palette stays black, as viewers show it
                if (index < trns_.size()) {
                    alpha_[pixel] = trns_[index];
                }
                break;
            }
            case 4:
                dst[0] = to8(sampleAt(row, x, 0, h_), h_.depth);
                alpha_[pixel] = to8(sampleAt(row, x, 1, h_), h_.depth);
                break;
            default:  // 6
                for (int c = 0; c < 3; ++c) {
                    dst[c] = to8(sampleAt(row, x, c, h_), h_.depth);
                }
                alpha_[pixel] = to8(sampleAt(row, x, 3, h_), h_.depth);
                break;
        }
    }

    const Header& h_;
    std::span<const std::uint8_t> palette_;
    std::span<const std::uint8_t> trns_;
    PdfImage out_;
    Bytes alpha_;
    std::vector<std::uint8_t> rowsBuffer_;
};

}  // namespace

bool isPng(std::span<const std::uint8_t> bytes) noexcept {
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

PdfImage decodePng(std::span<const std::uint8_t> bytes) {
    if (!isPng(bytes)) {
        fail("not a PNG file");
    }
    Header h;
    bool haveHeader = false;
    std::span<const std::uint8_t> palette;
    std::span<const std::uint8_t> trns;
    std::vector<std::uint8_t> idat;
    std::size_t pos = kSignature.size();
    std::size_t chunks = 0;
    while (true) {
        if (pos + 8 > bytes.size()) {
            fail("missing IEND chunk");
        }
        if (++chunks > kMaxPngChunks) {
            fail("too many chunks");
        }
        const std::uint32_t length = be32(bytes, pos);
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + pos + 4), 4);
        if (length > bytes.size() - pos - 8) {
            fail("truncated " + std::string(type) + " chunk");
        }
        const auto data = bytes.subspan(pos + 8, length);
        pos += std::size_t{12} + length;  // length, type, data, CRC (not checked)
        if (!haveHeader && type != "IHDR") {
            fail("the first chunk is not IHDR");
        }
        if (type == "IHDR") {
            if (haveHeader || data.size() != 13) {
                fail("bad IHDR chunk");
            }
            h.width = be32(data, 0);
            h.height = be32(data, 4);
            h.depth = data[8];
            h.colorType = data[9];
            if (data[10] != 0 || data[11] != 0 || data[12] > 1) {
                fail("unknown compression, filter or interlace method");
            }
            h.interlaced = data[12] == 1;
            h.channels = channelsOf(h.colorType, h.depth);
            if (h.channels == 0) {
                fail("colour type " + std::to_string(h.colorType) + " with bit depth " + std::to_string(h.depth) +
                     " is not valid");
            }
            checkImageSize(h.width, h.height, "PNG");
            haveHeader = true;
        } else if (type == "PLTE") {
            if (data.size() % 3 != 0 || data.size() > 256 * 3) {
                fail("bad palette");
            }
            palette = data;
        } else if (type == "tRNS") {
            trns = data;
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            break;
        }
    }
    if (h.colorType == 3 && palette.empty()) {
        fail("palette image without PLTE chunk");
    }
    const std::span<const Pass> passes = h.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(&kWhole, 1);
    std::size_t expected = 0;
    for (const Pass& pass : passes) {
        const std::uint32_t columns = passSize(h.width, pass.x0, pass.dx);
        const std::uint32_t rows = passSize(h.height, pass.y0, pass.dy);
        if (columns != 0 && rows != 0) {
            expected += rows * (h.rowBytes(columns) + 1);
        }
    }
    InflateSession session(std::move(idat));
    if (!session.ensure(expected)) {
        fail("image data is truncated or damaged");
    }
    const std::span<const std::uint8_t> raw = session.prefix();
    PngDecoder decoder(h, palette, trns);
    std::size_t offset = 0;
    for (const Pass& pass : passes) {
        decoder.decodePass(pass, raw, offset);
    }
    return decoder.finish();
}

}  // namespace quorvel::pdf
