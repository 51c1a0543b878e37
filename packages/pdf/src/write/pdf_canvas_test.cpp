#include "write/pdf_canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

std::string text(const PdfCanvas& canvas) {
    const Bytes bytes = canvas.contentBytes();
    return std::string(bytes.begin(), bytes.end());
}

TEST(PdfCanvasTest, OperatorLines) {
    struct Row {
        const char* name;
        std::function<void(PdfCanvas&)> draw;
        std::string expected;
    };
    const Row rows[] = {
        {"moveTo", [](PdfCanvas& c) { c.moveTo(10, 20.5); }, "10 20.5 m\n"},
        {"lineTo", [](PdfCanvas& c) { c.lineTo(1.0 / 3, -0.00004); }, "0.3333 0 l\n"},
        {"curveTo", [](PdfCanvas& c) { c.curveTo(1, 2, 3, 4, 5, 12.34567); }, "1 2 3 4 5 12.3457 c\n"},
        {"rect and fill", [](PdfCanvas& c) { c.rect(0, 0, 2.00004, 0.5); c.fill(); }, "0 0 2 0.5 re\nf\n"},
        {"close, stroke, clip", [](PdfCanvas& c) { c.closePath(); c.stroke(); c.clip(); }, "h\nS\nW n\n"},
        {"line width", [](PdfCanvas& c) { c.setLineWidth(0.75); }, "0.75 w\n"},
        {"stroke rgb limited", [](PdfCanvas& c) { c.setStrokeRgb(1.2, -0.1, 0.5); }, "1 0 0.5 RG\n"},
        {"stroke hex", [](PdfCanvas& c) { c.setStrokeHex(0x336699); }, "0.2 0.4 0.6 RG\n"},
        {"stroke hex red", [](PdfCanvas& c) { c.setStrokeHex(0xFF0000); }, "1 0 0 RG\n"},
        {"fill hex", [](PdfCanvas& c) { c.setFillHex(0x00FF80); }, "0 1 0.502 rg\n"},
        {"rotate 90", [](PdfCanvas& c) { c.rotateDegrees(90); }, "0 1 -1 0 0 0 cm\n"},
        {"rotate 180", [](PdfCanvas& c) { c.rotateDegrees(180); }, "-1 0 0 -1 0 0 cm\n"},
        {"rotate 45", [](PdfCanvas& c) { c.rotateDegrees(45); }, "0.7071 0.7071 -0.7071 0.7071 0 0 cm\n"},
        {"translate", [](PdfCanvas& c) { c.translate(5, -7.25); }, "1 0 0 1 5 -7.25 cm\n"},
        {"scale x only", [](PdfCanvas& c) { c.scale(2); }, "2 0 0 1 0 0 cm\n"},
        {"raw", [](PdfCanvas& c) { c.addRaw("3 Tr"); }, "3 Tr\n"},
        {"ellipse",
         [](PdfCanvas& c) { c.ellipse(100, 100, 50, 25); },
         "150 100 m\n150 113.8071 127.6142 125 100 125 c\n72.3858 125 50 113.8071 50 100 c\n"
         "50 86.1929 72.3858 75 100 75 c\n127.6142 75 150 86.1929 150 100 c\nh\n"},
        {"open saves closed", [](PdfCanvas& c) { c.save(); c.save(); c.restore(); c.save(); }, "q\nq\nQ\nq\nQ\nQ\n"},
    };
    for (const Row& row : rows) {
        PdfCanvas canvas;
        row.draw(canvas);
        EXPECT_EQ(text(canvas), row.expected) << row.name;
    }
}

TEST(PdfCanvasTest, RestoreWithoutSaveIsAStateError) {
    PdfCanvas canvas;
    canvas.save();
    canvas.restore();
    EXPECT_EQ(canvas.saveDepth(), 0u);
    try {
        canvas.restore();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "restore() without a matching save()");
    }
    EXPECT_EQ(text(canvas), "q\nQ\n");
}

TEST(PdfCanvasTest, RawTextMustBeLatin1) {
    PdfCanvas canvas;
    canvas.addRaw("% caf\xC3\xA9");  // é is Latin-1: one byte
    EXPECT_THROW(canvas.addRaw("% \xE2\x82\xAC"), std::invalid_argument);
    const Bytes bytes = canvas.contentBytes();
    EXPECT_EQ(bytes, (Bytes{'%', ' ', 'c', 'a', 'f', 0xE9, '\n'}));
}

TEST(PdfCanvasTest, EqualOpacitySharesOneResource) {
    PdfCanvas canvas;
    canvas.setOpacity(0.5, 2);
    canvas.setOpacity(0.5, 1);
    canvas.setOpacity(0.25, 1);
    EXPECT_EQ(text(canvas), "/GS1 gs\n/GS1 gs\n/GS2 gs\n");
    const CosDict& states = canvas.resources().at("ExtGState");
    ASSERT_EQ(states.size(), 2u);
    const CosDict expected{{"Type", CosObject::name("ExtGState")},
                           {"ca", CosObject::real(0.5)},
                           {"CA", CosObject::real(1)}};
    EXPECT_EQ(*states.get("GS1"), CosObject(expected));
    EXPECT_EQ(states.get("GS1")->asDict().entries().front().first, "Type");
}

TEST(PdfCanvasTest, NamesAvoidThePagesOwnResources) {
    PdfCanvas canvas(PdfResourceNames{{"ExtGState", {"GS1", "GS3"}}, {"XObject", {"Fm1"}}});
    canvas.setOpacity(0.5, 0.5);
    canvas.setOpacity(0.4, 0.4);
    canvas.drawForm(PdfFormXObject{CosRef{12, 0}, 100, 50});
    canvas.drawForm(PdfFormXObject{CosRef{12, 0}, 100, 50});
    canvas.drawForm(PdfFormXObject{CosRef{13, 0}, 100, 50});
    EXPECT_EQ(text(canvas), "/GS2 gs\n/GS4 gs\nq 1 0 0 1 0 0 cm /Fm2 Do Q\nq 1 0 0 1 0 0 cm /Fm2 Do Q\n"
                            "q 1 0 0 1 0 0 cm /Fm3 Do Q\n");
    const CosDict& xobjects = canvas.resources().at("XObject");
    EXPECT_EQ(*xobjects.get("Fm2"), CosObject(CosRef{12, 0}));
    EXPECT_EQ(*xobjects.get("Fm3"), CosObject(CosRef{13, 0}));
}

TEST(PdfCanvasTest, DrawsTextAndImages) {
    PdfCanvas canvas(PdfResourceNames{{"Font", {"F1"}}});
    const StandardFontHandle times(PdfStandardFont::timesRoman, CosRef{5, 0});
    canvas.drawText(times, "(a) \xC3\xA9", 12, 72, 700.5);
    canvas.drawText(times, "b", 9, 0, 0);
    canvas.drawImage(PdfImageHandle{CosRef{9, 0}, 4, 3});
    const Bytes expected = [] {
        std::string s = "BT /F2 12 Tf 72 700.5 Td (\\(a\\) ";
        s += '\xE9';
        s += ") Tj ET\nBT /F2 9 Tf 0 0 Td (b) Tj ET\n/Im1 Do\n";
        return Bytes(s.begin(), s.end());
    }();
    EXPECT_EQ(canvas.contentBytes(), expected);
    EXPECT_EQ(*canvas.resources().at("Font").get("F2"), CosObject(CosRef{5, 0}));
    EXPECT_EQ(*canvas.resources().at("XObject").get("Im1"), CosObject(CosRef{9, 0}));
}

TEST(PdfCanvasTest, RefusedTextAppendsNothing) {
    PdfCanvas canvas;
    const StandardFontHandle helvetica(PdfStandardFont::helvetica, CosRef{5, 0});
    EXPECT_THROW(canvas.drawText(helvetica, "one\ntwo", 12, 0, 0), std::invalid_argument);
    EXPECT_THROW(canvas.drawText(helvetica, "cr\r", 12, 0, 0), std::invalid_argument);
    EXPECT_THROW(canvas.drawText(helvetica, "\xE4\xB8\xAD", 12, 0, 0), PdfFontException);
    EXPECT_TRUE(canvas.contentBytes().empty());
    EXPECT_TRUE(canvas.resources().empty());
}

}  // namespace
}  // namespace quorvel::pdf
