#include "qv_pdf_write.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "write/pdf_builder.h"
#include "write/pdf_writer.h"

namespace {

using quorvel::pdf::Bytes;
using quorvel::pdf::PdfDocumentBuilder;
using quorvel::pdf::PdfStandardFont;

constexpr const char* kUsage = "usage: qv pdf demo-build OUT\n";
constexpr std::uint32_t kPngSide = 64;

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void chunk(Bytes& png, std::string_view type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    put32(png, crc32(png.data() + start, png.size() - start));
}

// A small RGBA PNG: a colour gradient inside a soft-edged disc. The image data is a zlib stream
// of stored blocks, which is all a demo needs.
Bytes demoPng() {
    Bytes raw;
    for (std::uint32_t y = 0; y < kPngSide; ++y) {
        raw.push_back(0);  // no row filter
        for (std::uint32_t x = 0; x < kPngSide; ++x) {
            const double dx = x - kPngSide / 2.0 + 0.5;
            const double dy = y - kPngSide / 2.0 + 0.5;
            const double edge = kPngSide / 2.0 - std::sqrt(dx * dx + dy * dy);
            raw.push_back(static_cast<std::uint8_t>(x * 255 / (kPngSide - 1)));
            raw.push_back(static_cast<std::uint8_t>(y * 255 / (kPngSide - 1)));
            raw.push_back(160);
            raw.push_back(static_cast<std::uint8_t>(std::clamp(edge * 64.0, 0.0, 255.0)));
        }
    }
    Bytes zlib{0x78, 0x01};
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + n == raw.size() ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(n));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~n));
        zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    }
    put32(zlib, (b << 16) | a);

    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    put32(header, kPngSide);
    put32(header, kPngSide);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", {});
    return png;
}

Bytes buildDemo() {
    PdfDocumentBuilder builder;
    const auto helvetica = builder.standardFont(PdfStandardFont::helvetica);
    const auto helveticaBold = builder.standardFont(PdfStandardFont::helveticaBold);
    const auto times = builder.standardFont(PdfStandardFont::timesRoman);
    const auto timesItalic = builder.standardFont(PdfStandardFont::timesItalic);

    auto& page = builder.addPage().canvas();
    page.setFillHex(0x1F3A5F);
    page.drawText(helveticaBold, "Quorvel demo", 28, 72, 770);
    page.setFillHex(0x000000);
    page.drawText(helvetica, "Shapes, colours, opacity, text and an image in one page.", 11, 72, 748);
    page.drawText(times, "Caf\xC3\xA9 M\xC3\xBCller pays 12 \xE2\x82\xAC for d\xC3\xA9j\xC3\xA0 vu.", 14, 72, 724);
    page.drawText(timesItalic, "Na\xC3\xAFve \xC3\xA9l\xC3\xA8ve \xE2\x80\x94 \xC3\x9C" "ber gro\xC3\x9F", 14, 72, 704);

    page.setFillHex(0x3366CC);
    page.rect(72, 520, 160, 100);
    page.fill();
    page.setLineWidth(3);
    page.setStrokeHex(0xCC3333);
    page.rect(260, 520, 160, 100);
    page.stroke();

    page.save();
    page.setOpacity(0.5, 0.8);
    page.setFillHex(0xFF9900);
    page.ellipse(200, 560, 90, 45);
    page.fill();
    page.restore();

    page.setLineWidth(1.5);
    for (int i = 0; i < 6; ++i) {
        page.setStrokeRgb(i / 5.0, 0.2, 1 - i / 5.0);
        page.moveTo(72, 480 - i * 12);
        page.lineTo(420, 480 - i * 12 - 20);
        page.stroke();
    }

    page.save();
    page.translate(480, 560);
    page.rotateDegrees(30);
    page.setFillHex(0x22AA55);
    page.rect(-30, -30, 60, 60);
    page.fill();
    page.restore();

    const auto image = builder.addImageBytes(demoPng());
    page.save();
    page.transform(128, 0, 0, 128, 72, 230);
    page.drawImage(image);
    page.restore();
    page.setFillHex(0x000000);
    page.drawText(helvetica, "An RGBA PNG with a soft mask", 10, 72, 215);

    const auto form = builder.importPageAsForm(builder.document(), 0);
    auto& second = builder.addPage().canvas();
    second.drawText(helveticaBold, "Page 1 at half size", 18, 72, 780);
    second.save();
    second.translate((PdfDocumentBuilder::kDefaultPageWidth - form.width / 2) / 2, 200);
    second.transform(0.5, 0, 0, 0.5, 0, 0);
    second.setLineWidth(2);
    second.setStrokeHex(0x888888);
    second.rect(0, 0, form.width, form.height);
    second.stroke();
    second.drawForm(form);
    second.restore();

    quorvel::pdf::PdfInfo info;
    info.title = "Quorvel demo";
    info.creator = "qv pdf demo-build";
    builder.setInfo(info);
    return builder.save();
}

}  // namespace

int qvPdfBuild(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[1] != "demo-build") {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const Bytes bytes = buildDemo();
        quorvel::pdf::writeFileAtomically(args[2], bytes);
        std::cout << "wrote " << args[2] << " (2 pages, " << bytes.size() << " bytes)\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "qv pdf demo-build: " << e.what() << "\n";
        return 1;
    }
}
