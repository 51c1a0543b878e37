#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "cos/cos_object.h"
#include "write/pdf_image.h"
#include "write/pdf_standard_font.h"

namespace quorvel::pdf {

// A page imported as a form XObject: its reference and its size as displayed (after rotation).
struct PdfFormXObject {
    CosRef ref;
    double width = 0;
    double height = 0;
};

// Resource names by category ("Font", "XObject", "ExtGState", ...).
using PdfResourceNames = std::map<std::string, std::set<std::string>>;

// Writes the content stream of one page: one operator per line, numbers in the serializer's
// number text, and the resources the operators use, named so they do not clash with the names
// the page already has.
class PdfCanvas {
public:
    explicit PdfCanvas(PdfResourceNames existingResourceNames = {});

    // Paths and painting.
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void closePath();
    void rect(double x, double y, double width, double height);
    // One move, four Bézier quarters and a close; the caller strokes or fills.
    void ellipse(double cx, double cy, double rx, double ry);
    void stroke();
    void fill();
    // Clips with the non-zero rule and ends the path.
    void clip();

    // Graphics state. Colour components are limited to 0-1.
    void setLineWidth(double width);
    void setStrokeRgb(double r, double g, double b);
    void setFillRgb(double r, double g, double b);
    void setStrokeHex(std::uint32_t rgb);
    void setFillHex(std::uint32_t rgb);
    // Constant alpha through an ExtGState resource; equal pairs share one resource.
    void setOpacity(double fill, double stroke);
    void transform(double a, double b, double c, double d, double e, double f);
    void rotate(double radians);
    void rotateDegrees(double degrees);
    void translate(double tx, double ty);
    // The x axis only.
    void scale(double sx);
    void save();
    // std::logic_error "restore() without a matching save()" when nothing is open.
    void restore();
    std::size_t saveDepth() const noexcept { return depth_; }

    // Text on one line at (x, y). std::invalid_argument for text with LF or CR; the font's
    // PdfFontException when it cannot encode the text (nothing is appended then).
    void drawText(const StandardFontHandle& font, std::string_view text, double size, double x, double y);
    // The image in the unit square of the current transformation.
    void drawImage(const PdfImageHandle& image);
    // The form at the current transformation.
    void drawForm(const PdfFormXObject& form);
    // One line as given (Latin-1 only: std::invalid_argument for a character above U+00FF).
    void addRaw(std::string_view text);

    // The operators followed by one "Q" per save still open.
    Bytes contentBytes() const;
    // The resources the operators registered: category -> (name -> object).
    const std::map<std::string, CosDict>& resources() const noexcept { return resources_; }
    const PdfResourceNames& existingResourceNames() const noexcept { return existing_; }

private:
    void op(std::string_view text);
    void opWithNumbers(std::initializer_list<double> numbers, std::string_view op);
    std::string registerResource(const std::string& category, std::string_view prefix, const std::string& key,
                                 CosObject object);
    static double clamp01(double value) noexcept;

    PdfResourceNames existing_;
    Bytes ops_;
    std::size_t depth_ = 0;
    std::map<std::string, CosDict> resources_;
    std::map<std::string, std::map<std::string, std::string>> names_;  // category -> key -> name
};

}  // namespace quorvel::pdf
