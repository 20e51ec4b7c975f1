/*
 * Draws frames into small bitmaps with Draw3DFrame and checks the resulting pixels. For the bevel
 * styles ExpectedBevel builds the wanted picture on its own, and Pixels reads the bitmap in the
 * same row-by-row order so that ExpectPixels can compare the two index by index. The calls go
 * through Draw, which supplies the fixed colours, except the one with a null canvas. A new bitmap
 * is expected to be white, as no test fills it first.
 */
#include "components/base/KVT_kvtbase.h"

#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using kvt::Draw3DFrame;
using kvt::TFrameStyle;
using vcl::TColor;

// The five frame colours and the background all differ, so the colour of a pixel tells which
// argument of Draw3DFrame painted it, or that nothing did.
constexpr TColor Highlight = 0x0000F1;
constexpr TColor Light = 0x00F200;
constexpr TColor Shadow = 0xF30000;
constexpr TColor Dark = 0x404040;
constexpr TColor Line = 0x111111;
constexpr TColor Background = vcl::clWhite;

// The cases below fill these fields by position. All four have the same type, so reordering them
// would still compile but change what each style is expected to look like.
struct Rings {
    TColor outerTopLeft;
    TColor outerBottomRight;
    TColor innerTopLeft;
    TColor innerBottomRight;
};

// The expected pixels of a bevel: the outer top row and left column are c1 (with the
// top-right corner), the outer right column and bottom row c2 (with the bottom-left
// corner); one pixel inside likewise c3 and c4. Nothing else is touched.
std::vector<TColor> ExpectedBevel(int size, int l, int t, int r, int b, const Rings& c) {
    std::vector<TColor> px(static_cast<std::size_t>(size * size), Background);
    // Row y starts at index y * size. There is no bounds check, so the rectangle passed in must
    // lie inside 0..size - 1 on both axes.
    auto set = [&](int x, int y, TColor color) {
        px[static_cast<std::size_t>(y * size + x)] = color;
    };
    for (int x = l; x <= r; ++x)
        set(x, t, c.outerTopLeft);
    // Stops before b because the bottom-left corner belongs to the bottom row; the right column
    // starts at t + 1 for the same reason, leaving the top-right corner to the top row. With t = 2
    // and b = 10 this column covers y = 2 to 9.
    for (int y = t; y < b; ++y)
        set(l, y, c.outerTopLeft);
    for (int y = t + 1; y <= b; ++y)
        set(r, y, c.outerBottomRight);
    for (int x = l; x <= r; ++x)
        set(x, b, c.outerBottomRight);
    for (int x = l + 1; x < r; ++x)
        set(x, t + 1, c.innerTopLeft);
    // The inner ring shares its corners out in the same way: with t = 2 and b = 10 the left column
    // covers y = 3 to 8 and the right one y = 4 to 9.
    for (int y = t + 1; y < b - 1; ++y)
        set(l + 1, y, c.innerTopLeft);
    for (int y = t + 2; y < b; ++y)
        set(r - 1, y, c.innerBottomRight);
    for (int x = l + 1; x < r; ++x)
        set(x, b - 1, c.innerBottomRight);
    return px;
}

std::vector<TColor> Pixels(vcl::TBitmap& bmp) {
    std::vector<TColor> px;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            px.push_back(bmp.Canvas()->Pixel(x, y));
    return px;
}

void ExpectPixels(const std::vector<TColor>& actual, const std::vector<TColor>& expected,
                  int size) {
    // Unequal sizes end this helper before the loop could index past the shorter vector; the
    // calling test itself goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < size * size; ++i)
        EXPECT_EQ(actual[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
            << "pixel (" << i % size << ", " << i / size << ")";
}

void Draw(vcl::TBitmap& bmp, TFrameStyle style, int l, int t, int r, int b) {
    Draw3DFrame(bmp.Canvas(), style, l, t, r, b, Highlight, Light, Shadow, Dark, Line);
}

TEST(Draw3DFrame, LoweredCornerPixels) {
    vcl::TBitmap bmp(10, 10);
    Draw(bmp, kvt::fsLowered, 0, 0, 9, 9);
    vcl::TCanvas* c = bmp.Canvas();
    EXPECT_EQ(c->Pixel(9, 0), Shadow);
    EXPECT_EQ(c->Pixel(0, 9), Highlight);
    EXPECT_EQ(c->Pixel(8, 1), Dark);
    EXPECT_EQ(c->Pixel(1, 8), Light);
    EXPECT_EQ(c->Pixel(0, 0), Shadow);
    EXPECT_EQ(c->Pixel(9, 9), Highlight);
    EXPECT_EQ(c->Pixel(5, 5), Background);
}

TEST(Draw3DFrame, EveryBevelStyle) {
    struct Case {
        TFrameStyle style;
        Rings rings;
    };
    const std::vector<Case> cases = {
        {kvt::fsLowered, {Shadow, Highlight, Dark, Light}},
        {kvt::fsRaised, {Highlight, Dark, Light, Shadow}},
        {kvt::fsEmbossed, {Highlight, Shadow, Shadow, Highlight}},
        {kvt::fsEngraved, {Shadow, Highlight, Highlight, Shadow}},
    };
    constexpr int size = 12;
    for (const Case& k : cases) {
        // Adds the style's number to failures reported inside ExpectPixels, whose own message
        // names only the pixel.
        SCOPED_TRACE(static_cast<int>(k.style));
        vcl::TBitmap bmp(size, size);
        // The rectangle is off-centre and leaves a margin on each side, so swapped x and y
        // coordinates or a line drawn one pixel too far show up as a mismatch.
        Draw(bmp, k.style, 1, 2, 9, 10);
        ExpectPixels(Pixels(bmp), ExpectedBevel(size, 1, 2, 9, 10, k.rings), size);
        // The pen keeps the colour used last: the inner bottom-right ring's.
        EXPECT_EQ(bmp.Canvas()->Pen()->Color(), k.rings.innerBottomRight);
    }
}

TEST(Draw3DFrame, SimpleFrameCoversTheBoundaryInLineColour) {
    constexpr int size = 8;
    vcl::TBitmap bmp(size, size);
    Draw(bmp, kvt::fsSimple, 1, 1, 6, 5);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool boundary = (x >= 1 && x <= 6 && (y == 1 || y == 5)) ||
                                  (y >= 1 && y <= 5 && (x == 1 || x == 6));
            EXPECT_EQ(bmp.Canvas()->Pixel(x, y), boundary ? Line : Background) << x << ", " << y;
        }
    EXPECT_EQ(bmp.Canvas()->Pen()->Color(), Line);
}

TEST(Draw3DFrame, NoneAndUnknownStylesDrawNothing) {
    for (int style : {static_cast<int>(kvt::fsNone), 6, 200}) {
        vcl::TBitmap bmp(8, 8);
        // Red is none of the frame colours, so the check after the call also catches a style that
        // sets the pen colour without drawing a line.
        bmp.Canvas()->Pen()->SetColor(vcl::clRed);
        Draw(bmp, static_cast<TFrameStyle>(style), 0, 0, 7, 7);
        for (TColor c : Pixels(bmp))
            EXPECT_EQ(c, Background) << style;
        EXPECT_EQ(bmp.Canvas()->Pen()->Color(), vcl::clRed);
    }
}

TEST(Draw3DFrame, UsesThePenWidthAndStyleAsTheyAre) {
    vcl::TBitmap bmp(10, 10);
    bmp.Canvas()->Pen()->SetWidth(1);
    // A clear pen leaves no mark, so a single painted pixel would mean that the frame had replaced
    // the caller's pen style.
    bmp.Canvas()->Pen()->SetStyle(vcl::psClear);
    Draw(bmp, kvt::fsRaised, 0, 0, 9, 9);
    for (TColor c : Pixels(bmp))
        EXPECT_EQ(c, Background);
    EXPECT_EQ(bmp.Canvas()->Pen()->Style(), vcl::psClear);
}

TEST(Draw3DFrame, FarCoordinatesKeepTheVisiblePart) {
    // Only the rows of the frame cross the bitmap; the columns lie far outside and
    // the offsets next to the int limits must not overflow.
    constexpr int size = 10;
    vcl::TBitmap bmp(size, size);
    Draw(bmp, kvt::fsLowered, INT_MIN, 2, INT_MAX, 7);
    for (int y = 0; y < size; ++y) {
        // With t = 2 and b = 7 the outer rows are 2 and 7 and the inner rows 3 and 6; each must
        // span the full bitmap width.
        TColor expected = Background;
        if (y == 2) expected = Shadow;
        if (y == 3) expected = Dark;
        if (y == 6) expected = Light;
        if (y == 7) expected = Highlight;
        for (int x = 0; x < size; ++x)
            EXPECT_EQ(bmp.Canvas()->Pixel(x, y), expected) << x << ", " << y;
    }
}

TEST(Draw3DFrame, NullCanvasAndInvertedRectangleAreHarmless) {
    // Has no expectation of its own: the call passes by returning without touching the null
    // canvas.
    Draw3DFrame(nullptr, kvt::fsLowered, 0, 0, 9, 9, Highlight, Light, Shadow, Dark, Line);
    vcl::TBitmap bmp(10, 10);
    Draw(bmp, kvt::fsEngraved, 9, 9, 0, 0);
    // A one-pixel rectangle is four zero-length lines, which draw nothing (as on GDI).
    Draw(bmp, kvt::fsSimple, 5, 5, 5, 5);
    EXPECT_EQ(bmp.Canvas()->Pixel(5, 5), Background);
}

} // namespace
