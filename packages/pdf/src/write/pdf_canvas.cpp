#include "write/pdf_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "cos/cos_serializer.h"
#include "cos/pdf_text.h"

namespace quorvel::pdf {

namespace {

// 4(√2 − 1)/3: the control-point distance of a Bézier quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

std::string num(double value) {
    return CosSerializer::formatNumber(value);
}

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

PdfCanvas::PdfCanvas(PdfResourceNames existingResourceNames) : existing_(std::move(existingResourceNames)) {}

double PdfCanvas::clamp01(double value) noexcept {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

void PdfCanvas::op(std::string_view text) {
    Bytes line;
    line.reserve(text.size() + 1);
    for (const char32_t cp : utf8CodePoints(text)) {
        if (cp > 0xFF) {
            throw std::invalid_argument("content operators must be Latin-1 text");
        }
        line.push_back(static_cast<std::uint8_t>(cp));
    }
    line.push_back('\n');
    ops_.insert(ops_.end(), line.begin(), line.end());
}

void PdfCanvas::opWithNumbers(std::initializer_list<double> numbers, std::string_view name) {
    std::string line;
    for (const double n : numbers) {
        line += num(n);
        line += ' ';
    }
    line += name;
    op(line);
}

std::string PdfCanvas::registerResource(const std::string& category, std::string_view prefix, const std::string& key,
                                        CosObject object) {
    auto& byKey = names_[category];
    if (const auto it = byKey.find(key); it != byKey.end()) {
        return it->second;
    }
    CosDict& own = resources_[category];
    const auto existing = existing_.find(category);
    for (std::size_t n = 1;; ++n) {
        std::string name = std::string(prefix) + std::to_string(n);
        const bool taken = own.contains(name) || (existing != existing_.end() && existing->second.contains(name));
        if (!taken) {
            own.set(name, std::move(object));
            byKey.emplace(key, name);
            return name;
        }
    }
}

void PdfCanvas::moveTo(double x, double y) {
    opWithNumbers({x, y}, "m");
}

void PdfCanvas::lineTo(double x, double y) {
    opWithNumbers({x, y}, "l");
}

void PdfCanvas::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    opWithNumbers({x1, y1, x2, y2, x3, y3}, "c");
}

void PdfCanvas::closePath() {
    op("h");
}

void PdfCanvas::rect(double x, double y, double width, double height) {
    opWithNumbers({x, y, width, height}, "re");
}

void PdfCanvas::ellipse(double cx, double cy, double rx, double ry) {
    const double f = kKappa * ry;
    const double g = kKappa * rx;
    moveTo(cx + rx, cy);
    curveTo(cx + rx, cy + f, cx + g, cy + ry, cx, cy + ry);
    curveTo(cx - g, cy + ry, cx - rx, cy + f, cx - rx, cy);
    curveTo(cx - rx, cy - f, cx - g, cy - ry, cx, cy - ry);
    curveTo(cx + g, cy - ry, cx + rx, cy - f, cx + rx, cy);
    closePath();
}

void PdfCanvas::stroke() {
    op("S");
}

void PdfCanvas::fill() {
    op("f");
}

void PdfCanvas::clip() {
    op("W n");
}

void PdfCanvas::setLineWidth(double width) {
    opWithNumbers({width}, "w");
}

void PdfCanvas::setStrokeRgb(double r, double g, double b) {
    opWithNumbers({clamp01(r), clamp01(g), clamp01(b)}, "RG");
}

void PdfCanvas::setFillRgb(double r, double g, double b) {
    opWithNumbers({clamp01(r), clamp01(g), clamp01(b)}, "rg");
}

void PdfCanvas::setStrokeHex(std::uint32_t rgb) {
    setStrokeRgb(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

void PdfCanvas::setFillHex(std::uint32_t rgb) {
    setFillRgb(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

void PdfCanvas::setOpacity(double fill, double stroke) {
    CosDict state{{"Type", CosObject::name("ExtGState")},
                  {"ca", CosObject::real(clamp01(fill))},
                  {"CA", CosObject::real(clamp01(stroke))}};
    const Bytes key = CosSerializer::toBytes(state);
    const std::string name =
        registerResource("ExtGState", "GS", std::string(key.begin(), key.end()), CosObject(std::move(state)));
    op(CosSerializer::escapeName(name) + " gs");
}

void PdfCanvas::transform(double a, double b, double c, double d, double e, double f) {
    opWithNumbers({a, b, c, d, e, f}, "cm");
}

void PdfCanvas::rotate(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    transform(c, s, -s, c, 0, 0);
}

void PdfCanvas::rotateDegrees(double degrees) {
    rotate(degrees * std::numbers::pi / 180.0);
}

void PdfCanvas::translate(double tx, double ty) {
    transform(1, 0, 0, 1, tx, ty);
}

void PdfCanvas::scale(double sx) {
    transform(sx, 0, 0, 1, 0, 0);
}

void PdfCanvas::save() {
    op("q");
    ++depth_;
}

void PdfCanvas::restore() {
    if (depth_ == 0) {
        throw std::logic_error("restore() without a matching save()");
    }
    op("Q");
    --depth_;
}

void PdfCanvas::drawText(const StandardFontHandle& font, std::string_view text, double size, double x, double y) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument("text to draw must not contain line breaks");
    }
    const CosString encoded = font.encode(text);
    const std::string name =
        registerResource("Font", "F", std::to_string(font.ref().number), CosObject(font.ref()));
    Bytes line;
    append(line, "BT " + CosSerializer::escapeName(name) + " " + num(size) + " Tf " + num(x) + " " + num(y) + " Td ");
    CosSerializer::write(CosObject(encoded), line);
    append(line, " Tj ET\n");
    ops_.insert(ops_.end(), line.begin(), line.end());
}

void PdfCanvas::drawImage(const PdfImageHandle& image) {
    const std::string name =
        registerResource("XObject", "Im", std::to_string(image.ref.number), CosObject(image.ref));
    op(CosSerializer::escapeName(name) + " Do");
}

void PdfCanvas::drawForm(const PdfFormXObject& form) {
    const std::string name = registerResource("XObject", "Fm", std::to_string(form.ref.number), CosObject(form.ref));
    op("q 1 0 0 1 0 0 cm " + CosSerializer::escapeName(name) + " Do Q");
}

void PdfCanvas::addRaw(std::string_view text) {
    op(text);
}

Bytes PdfCanvas::contentBytes() const {
    Bytes out = ops_;
    for (std::size_t i = 0; i < depth_; ++i) {
        append(out, "Q\n");
    }
    return out;
}

}  // namespace quorvel::pdf
