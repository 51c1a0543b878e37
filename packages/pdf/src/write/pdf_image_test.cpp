#include "write/pdf_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "cos/cos_filters.h"
#include "cos/pdf_errors.h"
#include "write/pdf_image_png.h"

namespace quorvel::pdf {
namespace {

// Writes PNG files with Python's zlib: every colour type and bit depth, all five row filters,
// palettes with transparency, transparent colours, Adam7 interlacing and split IDAT chunks. Next
// to each NAME.png it writes NAME.expect: the component count (1 or 3), the 8-bit samples and
// one alpha value per pixel.
constexpr const char* kPngWriter = R"PY(
import random, struct, sys, zlib
out = sys.argv[1]
rnd = random.Random(16)

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

def pack(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    acc, n, res = 0, 0, bytearray()
    for s in samples:
        acc, n = (acc << depth) | s, n + depth
        if n == 8:
            res.append(acc); acc, n = 0, 0
    if n:
        res.append(acc << (8 - n))
    return bytes(res)

def filtered(row, prev, bpp, kind):
    res = bytearray([kind])
    for i in range(len(row)):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i] if prev else 0
        c = prev[i - bpp] if prev and i >= bpp else 0
        if kind == 0: p = 0
        elif kind == 1: p = a
        elif kind == 2: p = b
        elif kind == 3: p = (a + b) // 2
        else:
            q = a + b - c
            pa, pb, pc = abs(q - a), abs(q - b), abs(q - c)
            p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        res.append((row[i] - p) & 255)
    return bytes(res)

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]

def write(name, ctype, depth, w, h, interlace, trns=False, split=False):
    ch = CHANNELS[ctype]
    top = (1 << depth) - 1
    palette = []
    if ctype == 3:
        palette = [(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256)) for _ in range(1 << depth)]
    px = [[tuple(rnd.randrange(top + 1) for _ in range(ch)) for x in range(w)] for y in range(h)]
    chunks = [chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlace))]
    alpha_of_index = {}
    key = None
    if ctype == 3:
        chunks.append(chunk(b"PLTE", b"".join(bytes(c) for c in palette)))
        if trns:
            alphas = [rnd.randrange(256) for _ in range(min(3, len(palette)))]
            alpha_of_index = dict(enumerate(alphas))
            chunks.append(chunk(b"tRNS", bytes(alphas)))
    elif trns and ctype in (0, 2):
        key = px[h // 2][w // 2]
        chunks.append(chunk(b"tRNS", b"".join(struct.pack(">H", v) for v in key)))
    bpp = max(1, ch * depth // 8)
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    row_no = 0
    for (x0, y0, dx, dy) in passes:
        xs = list(range(x0, w, dx))
        ys = list(range(y0, h, dy))
        if not xs or not ys:
            continue
        prev = None
        for y in ys:
            row = pack([s for x in xs for s in px[y][x]], depth)
            raw += filtered(row, prev, bpp, row_no % 5)
            prev = row
            row_no += 1
    data = zlib.compress(bytes(raw), 9)
    if split:
        cut = len(data) // 2
        chunks += [chunk(b"IDAT", data[:cut]), chunk(b"tEXt", b"a\x00b"), chunk(b"IDAT", data[cut:])]
    else:
        chunks.append(chunk(b"IDAT", data))
    chunks.append(chunk(b"IEND", b""))
    with open(f"{out}/{name}.png", "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + b"".join(chunks))

    def to8(v):
        return v >> 8 if depth == 16 else (v if depth == 8 else v * 255 // top)
    comps = 1 if ctype in (0, 4) else 3
    samples, alpha = bytearray(), bytearray()
    for y in range(h):
        for x in range(w):
            p = px[y][x]
            if ctype == 3:
                samples += bytes(palette[p[0]])
                alpha.append(alpha_of_index.get(p[0], 255))
            else:
                samples += bytes(to8(v) for v in p[:comps])
                alpha.append(to8(p[comps]) if ch > comps else (0 if key is not None and p == key else 255))
    with open(f"{out}/{name}.expect", "wb") as f:
        f.write(bytes([comps]) + bytes(samples) + bytes(alpha))

for ctype, depths in [(0, [1, 2, 4, 8, 16]), (2, [8, 16]), (3, [1, 2, 4, 8]), (4, [8, 16]), (6, [8, 16])]:
    for depth in depths:
        for interlace in (0, 1):
            write(f"t{ctype}_d{depth}_i{interlace}", ctype, depth, 13, 11, interlace)
write("grey_key", 0, 4, 9, 5, 0, trns=True)
write("grey16_key", 0, 16, 9, 5, 1, trns=True)
write("rgb_key", 2, 8, 9, 5, 0, trns=True)
write("palette_alpha", 3, 8, 17, 3, 0, trns=True)
write("palette2_alpha_interlaced", 3, 2, 10, 10, 1, trns=True)
write("tiny_interlaced", 6, 8, 3, 2, 1)
write("one_pixel", 2, 16, 1, 1, 1)
write("split_idat", 6, 16, 33, 9, 0, split=True)
write("wide_row", 0, 1, 260, 2, 0)
)PY";

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "python3 not available";
        }
        char pattern[] = "/tmp/quorvel_png_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::ofstream(dir_ / "writer.py") << kPngWriter;
        const std::string command = "python3 " + (dir_ / "writer.py").string() + " " + dir_.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void TearDown() override {
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }

    static Bytes read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir_;
};

TEST_F(PngFiles, DecodesEveryKindOfPng) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        ++files;
        const std::string name = entry.path().stem().string();
        const Bytes expect = read(std::filesystem::path(entry.path()).replace_extension(".expect"));
        ASSERT_FALSE(expect.empty()) << name;
        const PdfImage image = PdfImage::fromBytes(read(entry.path()));
        const std::size_t pixels = std::size_t{image.width} * image.height;
        ASSERT_EQ(image.components, expect[0]) << name;
        ASSERT_EQ(expect.size(), 1 + pixels * (expect[0] + 1u)) << name;
        const Bytes samples(expect.begin() + 1, expect.begin() + 1 + static_cast<long>(pixels * expect[0]));
        const Bytes alpha(expect.end() - static_cast<long>(pixels), expect.end());
        EXPECT_FALSE(image.dct) << name;
        EXPECT_EQ(image.data, samples) << name;
        const bool opaque = std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 255; });
        if (opaque) {
            EXPECT_FALSE(image.alpha.has_value()) << name;
        } else {
            ASSERT_TRUE(image.alpha.has_value()) << name;
            EXPECT_EQ(*image.alpha, alpha) << name;
        }
    }
    EXPECT_GT(files, 20);
}

TEST_F(PngFiles, DamagedFilesFailWithImageErrors) {
    const Bytes good = read(dir_ / "t6_d8_i0.png");
    struct Row {
        const char* name;
        Bytes bytes;
    };
    Bytes cutData = good;
    cutData.resize(good.size() - 40);  // into the IDAT chunk
    Bytes noIend = good;
    noIend.resize(good.size() - 12);
    Bytes badFilter = good;
    badFilter[8 + 8 + 8] = 9;  // IHDR bit depth 9
    Bytes hugeHeader = good;
    hugeHeader[16] = 0x7F;  // width 2^30 and more
    Bytes zeroWidth = good;
    for (int i = 16; i < 20; ++i) {
        zeroWidth[static_cast<std::size_t>(i)] = 0;
    }
    const Row rows[] = {{"truncated data", cutData},   {"no IEND", noIend},          {"bad bit depth", badFilter},
                        {"too large", hugeHeader},     {"zero width", zeroWidth},
                        {"signature only", Bytes(good.begin(), good.begin() + 8)}};
    for (const Row& row : rows) {
        EXPECT_THROW(PdfImage::fromBytes(row.bytes), PdfImageException) << row.name;
    }
}

TEST(PdfImageTest, RecognisesFormatsBySignature) {
    const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 0, 0};
    try {
        (void)PdfImage::fromBytes(gif);
        FAIL() << "no exception";
    } catch (const PdfImageException& e) {
        EXPECT_EQ(e.message(), "unrecognised image format (need JPEG or PNG)");
    }
    EXPECT_THROW(PdfImage::fromBytes(Bytes{}), PdfImageException);
}

// The markers a JPEG reader needs: SOI, optional APP14 "Adobe", a frame header, the scan start.
Bytes jpeg(std::uint8_t frameMarker, int precision, int width, int height, int components, bool adobe) {
    Bytes out{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'};
    if (adobe) {
        out.insert(out.end(), {0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 2});
    }
    out.insert(out.end(), {0xFF, 0xFF, 0xC4, 0, 2});  // fill byte, then an empty DHT
    Bytes frame{0xFF, frameMarker, 0, static_cast<std::uint8_t>(8 + 3 * components), static_cast<std::uint8_t>(precision),
                static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
                static_cast<std::uint8_t>(components)};
    for (int c = 0; c < components; ++c) {
        frame.insert(frame.end(), {static_cast<std::uint8_t>(c + 1), 0x11, 0});
    }
    out.insert(out.end(), frame.begin(), frame.end());
    out.insert(out.end(), {0xFF, 0xDA, 0, 2, 0x12, 0x34, 0xFF, 0xD9});
    return out;
}

TEST(PdfImageTest, ReadsJpegFrameHeaders) {
    struct Row {
        const char* name;
        Bytes bytes;
        std::uint32_t width, height;
        int components;
        bool inverted;
    };
    const Row rows[] = {{"baseline grey", jpeg(0xC0, 8, 640, 480, 1, false), 640, 480, 1, false},
                        {"progressive rgb", jpeg(0xC2, 8, 3, 70000 % 65536, 3, false), 3, 70000 % 65536, 3, false},
                        {"adobe cmyk", jpeg(0xC1, 8, 300, 2, 4, true), 300, 2, 4, true},
                        {"plain cmyk", jpeg(0xC0, 8, 5, 5, 4, false), 5, 5, 4, false},
                        {"adobe rgb", jpeg(0xC0, 8, 5, 5, 3, true), 5, 5, 3, false}};
    for (const Row& row : rows) {
        const PdfImage image = PdfImage::fromBytes(row.bytes);
        EXPECT_TRUE(image.dct) << row.name;
        EXPECT_EQ(image.width, row.width) << row.name;
        EXPECT_EQ(image.height, row.height) << row.name;
        EXPECT_EQ(image.components, row.components) << row.name;
        EXPECT_EQ(image.invertedCmyk, row.inverted) << row.name;
        EXPECT_EQ(image.data, row.bytes) << row.name;
        const CosStream stream = image.imageStream();
        EXPECT_EQ(stream.data(), row.bytes) << row.name;
        EXPECT_EQ(stream.dict().name("Filter"), "DCTDecode") << row.name;
        EXPECT_EQ(stream.dict().contains("Decode"), row.inverted) << row.name;
    }
    const Bytes broken[] = {jpeg(0xC0, 12, 8, 8, 3, false), jpeg(0xC0, 8, 8, 0, 3, false),
                            jpeg(0xC0, 8, 8, 8, 2, false), Bytes{0xFF, 0xD8, 0xFF, 0xD9},
                            Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0, 40, 8}};
    for (const Bytes& bytes : broken) {
        EXPECT_THROW(PdfImage::fromBytes(bytes), PdfImageException);
    }
}

TEST(PdfImageTest, FromRgbaSplitsAlpha) {
    const Bytes rgba{255, 0, 0, 255, 0, 255, 0, 128};
    const PdfImage image = PdfImage::fromRgba(2, 1, rgba);
    EXPECT_EQ(image.data, (Bytes{255, 0, 0, 0, 255, 0}));
    ASSERT_TRUE(image.alpha.has_value());
    EXPECT_EQ(*image.alpha, (Bytes{255, 128}));
    const auto mask = image.alphaStream();
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(mask->dict().name("ColorSpace"), "DeviceGray");
    EXPECT_EQ(CosFilters::decode(image.imageStream()), image.data);

    const Bytes opaque{1, 2, 3, 255};
    EXPECT_FALSE(PdfImage::fromRgba(1, 1, opaque).alpha.has_value());
    EXPECT_THROW(PdfImage::fromRgba(2, 1, opaque), std::invalid_argument);
    EXPECT_THROW(PdfImage::fromRgba(0, 1, Bytes{}), std::invalid_argument);
    EXPECT_THROW(PdfImage::fromRgba(kMaxImageSide + 1, 1, Bytes((kMaxImageSide + 1) * 4u, 0)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace quorvel::pdf
