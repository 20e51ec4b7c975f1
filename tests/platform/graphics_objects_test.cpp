// Colours, MulDiv, pen, brush and font objects (values, change notification, copying)
// and bitmap copying.

#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace vcl;

// --- colours -----------------------------------------------------------------------------

struct ColorCase {
    const char* name;
    // Either a plain colour or a system colour; the latter is a negative value with its index in
    // the low byte.
    TColor input;
    TColor expected;
};

class ColorToRgb : public testing::TestWithParam<ColorCase> {};

// Values that are not negative come back unchanged, which includes clNone and clDefault: they are
// not turned into a drawable colour here.
TEST_P(ColorToRgb, ResolvesSystemColoursAndPassesOthers) {
    EXPECT_EQ(ColorToRGB(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColorToRgb,
    testing::Values(
        ColorCase{"Red", clRed, clRed}, ColorCase{"Rgb123456", 0x123456, 0x123456},
        ColorCase{"None", clNone, clNone}, ColorCase{"Default", clDefault, clDefault},
        ColorCase{"BtnFace", clBtnFace, 0xF0F0F0}, ColorCase{"BtnShadow", clBtnShadow, 0xA0A0A0},
        ColorCase{"BtnHighlight", clBtnHighlight, 0xFFFFFF},
        ColorCase{"WindowText", clWindowText, 0x000000},
        ColorCase{"Highlight", clHighlight, 0xD77800},
        ColorCase{"ScrollBar", clScrollBar, 0xC8C8C8}, ColorCase{"InfoBk", clInfoBk, 0xE1FFFF},
        ColorCase{"DkShadow3D", cl3DDkShadow, 0x696969},
        ColorCase{"GrayText", clGrayText, 0x6D6D6D},
        ColorCase{"SystemColour30", SystemColor(30), 0xF0F0F0},
        // The later encoding $FF0000nn names the same system colour.
        ColorCase{"LaterEncodingOfBtnFace", static_cast<TColor>(0xFF00000Fu), 0xF0F0F0},
        // Any negative value is an index in its low byte; unknown ones are black.
        ColorCase{"UnknownSystemColour200", static_cast<TColor>(0x80000000u | 200u), 0x000000},
        ColorCase{"IntMin", INT_MIN, 0xC8C8C8}),
    [](const testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// A TColor has red in its low byte, a pixel has blue there, so the conversion swaps the outer two
// of the three bytes and leaves green in the middle.
TEST(ColorPixels, ConvertBetweenColourAndPixelOrder) {
    EXPECT_EQ(ColorToPixel(clRed), 0x00FF0000u);
    EXPECT_EQ(ColorToPixel(0x123456), 0x00563412u);
    EXPECT_EQ(PixelToColor(0x00563412u), 0x123456);
    EXPECT_EQ(PixelToColor(0xAA563412u), 0x123456); // the top byte is not a colour
}

// --- MulDiv ------------------------------------------------------------------------------

struct MulDivCase {
    // The expected value is a * b / c, rounded to the nearest integer.
    int a, b, c, expected;
};

class MulDivTable : public testing::TestWithParam<MulDivCase> {};

// Halves move away from zero on both sides: 5 * 1 / 2 = 2.5 gives 3 and -2.5 gives -3. Other
// fractions go to the nearest, so -11 * 72 / 96 = -8.25 gives -8.
TEST_P(MulDivTable, RoundsHalvesAwayFromZero) {
    const MulDivCase& k = GetParam();
    EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MulDivTable,
    testing::Values(MulDivCase{8, 96, 72, 11}, MulDivCase{10, 96, 72, 13},
                    MulDivCase{-13, 72, 96, -10}, MulDivCase{13, 72, 96, 10},
                    MulDivCase{-11, 72, 96, -8}, MulDivCase{5, 1, 2, 3}, MulDivCase{-5, 1, 2, -3},
                    MulDivCase{5, -1, 2, -3}, MulDivCase{-5, -1, -2, -3}, MulDivCase{7, 3, -2, -11},
                    MulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                    MulDivCase{INT_MIN, 1, 1, INT_MIN}, MulDivCase{1, 1, 0, -1},
                    // A quotient beyond 32 bits is refused with -1.
                    MulDivCase{INT_MAX, 4, 2, -1}, MulDivCase{INT_MIN, -1, 1, -1}),
    [](const testing::TestParamInfo<MulDivCase>& info) {
        const MulDivCase& k = info.param;
        return test_support::TestNameOf(std::to_string(k.a) + " times " + std::to_string(k.b) +
                                        " over " + std::to_string(k.c));
    });

// --- font ---------------------------------------------------------------------------------

struct FontSizeCase {
    // Size is in points, 72 to the inch; height is in pixels and negative for a size above zero.
    int size, ppi, height;
};

class FontSize : public testing::TestWithParam<FontSizeCase> {};

// The height is -(size * ppi / 72) and the size is read back as -(height * 72 / ppi). Size 8 at 96
// gives 10.67, so -11; back again, 8.25 gives 8.
TEST_P(FontSize, SizeAndHeightFollowMulDiv) {
    TFont font;
    // Has to come before SetSize, which converts at the resolution then in force. Set afterwards,
    // it would keep the height and change the size that is read.
    font.SetPixelsPerInch(GetParam().ppi);
    font.SetSize(GetParam().size);
    EXPECT_EQ(font.Height(), GetParam().height);
    EXPECT_EQ(font.Size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Table, FontSize,
                         testing::Values(FontSizeCase{7, 96, -9}, FontSizeCase{8, 96, -11},
                                         FontSizeCase{9, 96, -12}, FontSizeCase{10, 96, -13},
                                         FontSizeCase{12, 96, -16}, FontSizeCase{8, 120, -13},
                                         FontSizeCase{10, 120, -17}, FontSizeCase{7, 144, -14},
                                         FontSizeCase{12, 144, -24}),
                         [](const testing::TestParamInfo<FontSizeCase>& info) {
                             return "Size" + std::to_string(info.param.size) + "At" +
                                    std::to_string(info.param.ppi) + "Ppi";
                         });

TEST(Font, DefaultsAndHeightToSize) {
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    // The default height of -11 at 96 pixels per inch is 8.25 points, read as size 8.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.PixelsPerInch(), 96);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Orientation(), 0);
    EXPECT_TRUE(font.Style().Empty());
    font.SetHeight(-13);
    EXPECT_EQ(font.Size(), 10); // 9.75 rounds to 10
    font.SetHeight(13);
    EXPECT_EQ(font.Size(), -10); // a cell height gives a negative size
}

// The height is the value that is kept and the size is worked out from it: 11 * 72 / 144 = 5.5.
TEST(Font, ChangingTheResolutionKeepsTheHeight) {
    TFont font;
    font.SetPixelsPerInch(144);
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 6); // 5.5 rounds away from zero
    font.SetPixelsPerInch(0);  // refused
    // Refused like the 0 before it, without an error: the font simply keeps 144.
    font.SetPixelsPerInch(-96);
    EXPECT_EQ(font.PixelsPerInch(), 144);
}

TEST(Font, OnChangeFollowsEveryChangeAndOnlyChanges) {
    TFont font;
    int calls = 0;
    TObject* sender = nullptr;
    // Attached before the changes, so the seven setters below have to give exactly seven calls,
    // one each.
    font.SetOnChange([&](TObject* s) {
        ++calls;
        sender = s;
    });
    font.SetName("Arial");
    font.SetHeight(-20);
    font.SetSize(12);
    font.SetStyle({fsBold, fsItalic});
    font.SetColor(clRed);
    font.SetOrientation(900);
    font.SetPixelsPerInch(120);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(sender, &font);
    // Setting a value the font already has is not a change, so the count stays at 7.
    font.SetName("Arial");
    font.SetHeight(font.Height());
    font.SetColor(clRed);
    font.SetPixelsPerInch(120);
    EXPECT_EQ(calls, 7);
}

// The source gets values that differ from a new font's defaults, so a property that Assign left
// out would show up in dest.
TEST(Font, AssignCopiesValuesAndKeepsTheHandler) {
    TFont source;
    source.SetName("Liberation Serif");
    source.SetPixelsPerInch(120);
    source.SetHeight(-17);
    source.SetStyle({fsUnderline});
    source.SetColor(clBlue);
    source.SetOrientation(450);
    int sourceCalls = 0;
    source.SetOnChange([&](TObject*) { ++sourceCalls; });
    TFont dest;
    int destCalls = 0;
    dest.SetOnChange([&](TObject*) { ++destCalls; });
    dest.Assign(&source);
    EXPECT_EQ(dest.Name(), "Liberation Serif");
    EXPECT_EQ(dest.PixelsPerInch(), 120);
    EXPECT_EQ(dest.Height(), -17);
    EXPECT_EQ(dest.Style(), TFontStyles({fsUnderline}));
    EXPECT_EQ(dest.Color(), clBlue);
    EXPECT_EQ(dest.Orientation(), 450);
    // Six values are copied, but the handler hears of it once, after a single Assign.
    EXPECT_EQ(destCalls, 1);
    // Shows that dest still calls its own handler after the copy and has not taken over the one of
    // source.
    dest.SetColor(clRed);
    EXPECT_EQ(destCalls, 2);
    EXPECT_EQ(sourceCalls, 0);
}

// --- pen and brush --------------------------------------------------------------------------

TEST(Pen, DefaultsChangesAndAssign) {
    TPen pen;
    EXPECT_EQ(pen.Color(), clBlack);
    EXPECT_EQ(pen.Width(), 1);
    EXPECT_EQ(pen.Style(), psSolid);
    EXPECT_EQ(pen.Mode(), pmCopy);
    int calls = 0;
    pen.SetOnChange([&](TObject*) { ++calls; });
    pen.SetColor(clRed);
    pen.SetWidth(3);
    pen.SetStyle(psDot);
    pen.SetMode(pmXor);
    pen.SetMode(pmXor);
    // Five setter calls but four changes: the second SetMode(pmXor) repeats the value.
    EXPECT_EQ(calls, 4);
    TPen copy;
    copy.Assign(&pen);
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Style(), psDot);
    EXPECT_EQ(copy.Mode(), pmXor);
    pen.SetWidth(-4); // a negative width draws as one pixel
    EXPECT_EQ(pen.Width(), 1);
}

TEST(Brush, AssigningAColourMakesAClearBrushSolid) {
    TBrush brush;
    EXPECT_EQ(brush.Color(), clWhite);
    EXPECT_EQ(brush.Style(), bsSolid);
    int calls = 0;
    brush.SetOnChange([&](TObject*) { ++calls; });
    brush.SetStyle(bsClear);
    // Colour and style both change here, yet this is one notification; with the one from SetStyle
    // that makes 2.
    brush.SetColor(clRed);
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(calls, 2);
    // Even the same colour makes it solid again.
    brush.SetStyle(bsClear);
    // The colour is the same, but the style goes from clear to solid, and that counts as a change.
    brush.SetColor(clRed);
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(calls, 4);
    // Now neither colour nor style changes, so nothing is reported.
    brush.SetColor(clRed);
    EXPECT_EQ(calls, 4);
    TBrush copy;
    brush.SetStyle(bsClear);
    // Copying does not follow the rule of SetColor: a clear brush with a colour stays clear in the
    // copy.
    copy.Assign(&brush);
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copy.Style(), bsClear);
}

TEST(GraphicsObjects, AssignFromAnotherClassRaisesTheAssignmentError) {
    TPen pen;
    TBrush brush;
    TFont font;
    TBitmap bitmap;
    EXPECT_THROW(pen.Assign(&brush), EConvertError);
    EXPECT_THROW(brush.Assign(&font), EConvertError);
    EXPECT_THROW(font.Assign(&pen), EConvertError);
    EXPECT_THROW(bitmap.Assign(&pen), EConvertError);
    // A null source is refused with the same exception class as a source of the wrong type.
    EXPECT_THROW(pen.Assign(nullptr), EConvertError);
    try {
        brush.Assign(&pen);
        // Reached only if Assign did not throw; without it the test would pass when no error came
        // at all.
        FAIL();
    } catch (const EConvertError& e) {
        // The message names the source's class first and the destination's second.
        EXPECT_STREQ(e.what(), "Cannot assign a TPen to a TBrush");
    }
}

// --- bitmap and canvas basics ------------------------------------------------------------------

TEST(Bitmap, AssignCopiesSizeAndPixels) {
    TBitmap source(3, 2);
    // The top byte is not part of the colour, but the copy has to carry it over as it is.
    source.ScanLine(1)[2] = 0xAA123456;
    // Smaller than the source, so Assign has to change the size as well as the pixels.
    TBitmap dest(1, 1);
    dest.Assign(&source);
    EXPECT_EQ(dest.Width(), 3);
    EXPECT_EQ(dest.Height(), 2);
    EXPECT_EQ(dest.ScanLine(1)[2], 0xAA123456u);
    EXPECT_EQ(dest.ScanLine(0)[0], 0x00FFFFFFu);
    dest.ScanLine(0)[0] = 0; // a copy, not shared
    EXPECT_EQ(source.ScanLine(0)[0], 0x00FFFFFFu);
    // Assigning a bitmap to itself must leave its size and pixels alone.
    dest.Assign(&dest);
    EXPECT_EQ(dest.Width(), 3);
    // The canvas keeps drawing on its own bitmap after the copy.
    dest.Canvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(dest.ScanLine(1)[1], 0x00FF0000u);
}

TEST(Bitmap, NewBitmapsAreEmptyOrWhite) {
    TBitmap empty;
    EXPECT_TRUE(empty.Empty());
    // Even a bitmap without pixels has a canvas, and that canvas points back to it.
    EXPECT_EQ(empty.Canvas()->Target(), &empty);
    TBitmap b(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(b.ScanLine(y)[x], 0x00FFFFFFu);
}

TEST(Bitmap, RowsAreTheScanLinesOneWidthApart) {
    // Row is the unchecked access for hot loops; ScanLine keeps its range check, also after
    // a resize has moved the pixels.
    TBitmap b(3, 4);
    // Wider and shorter than before, so the distance between rows and the range of valid rows both
    // change.
    b.SetSize(5, 3);
    // A const reference picks the const overloads of Row and ScanLine, which have to agree too.
    const TBitmap& constant = b;
    for (int y = 0; y < b.Height(); ++y) {
        EXPECT_EQ(b.Row(y), b.ScanLine(y));
        EXPECT_EQ(constant.Row(y), constant.ScanLine(y));
        // Rows follow each other without padding, so row 2 starts 2 * 5 = 10 pixels after row 0.
        EXPECT_EQ(b.Row(y), b.Row(0) + static_cast<std::ptrdiff_t>(y) * b.Width());
    }
    // The last pixel of the 5 x 3 bitmap, written through Row and read through the canvas, which
    // returns it in colour order with red and blue swapped.
    b.Row(2)[4] = 0x00123456;
    EXPECT_EQ(b.Canvas()->Pixel(4, 2), static_cast<TColor>(0x563412));
    EXPECT_EQ(b.ScanLine(-1), nullptr);
    // Row 3 was valid before the resize; the check has to use the new height of 3, which allows 0
    // to 2.
    EXPECT_EQ(b.ScanLine(3), nullptr);
}

TEST(Canvas, DefaultsAndDeviceCaps) {
    TBitmap b(2, 2);
    TCanvas* c = b.Canvas();
    EXPECT_EQ(c->CopyMode(), cmSrcCopy);
    EXPECT_EQ(c->PenPos(), (TPoint{0, 0}));
    EXPECT_EQ(c->TextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(c->DeviceCaps(ASPECTX), 36);
    EXPECT_EQ(c->DeviceCaps(ASPECTY), 36);
    EXPECT_EQ(c->DeviceCaps(LOGPIXELSY), 96);
    // The canvas has its own resolution, and DeviceCaps reports the value set here rather than a
    // fixed 96.
    c->SetPixelsPerInch(600);
    EXPECT_EQ(c->DeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(c->PixelsPerInch(), 600);
    // Zero is ignored, as it is for fonts, and the earlier 600 stays.
    c->SetPixelsPerInch(0);
    EXPECT_EQ(c->PixelsPerInch(), 600);
}

} // namespace
