// Bad input for bitmaps and the canvas: degenerate and huge sizes, coordinates far
// outside the bitmap and at the limits of int, absurd pen widths. Nothing may be
// written outside the buffer (the sanitizer build checks it) and what lies inside must
// still follow the drawing rules.

#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "tests/platform/canvas_test_support.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using canvas_test::MakeBitmap;
using canvas_test::PixelMap;
using Map = std::vector<std::string>;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// --- bitmap sizes -----------------------------------------------------------------------

struct SizeCase {
    int width, height;
    int expectedWidth, expectedHeight;
};

class BitmapSize : public testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSize, NegativeSizesBecomeZero) {
    TBitmap b(GetParam().width, GetParam().height);
    EXPECT_EQ(b.Width(), GetParam().expectedWidth);
    EXPECT_EQ(b.Height(), GetParam().expectedHeight);
    EXPECT_EQ(b.Empty(), b.Width() == 0 || b.Height() == 0);
    // Every canvas operation on a degenerate bitmap is a no-op, not a crash.
    TCanvas* c = b.Canvas();
    c->Pen()->SetWidth(7);
    c->MoveTo(-5, -5);
    c->LineTo(5, 5);
    c->Rectangle(-1, -1, 3, 3);
    const TPoint p[] = {{0, 0}, {3, 0}, {0, 3}};
    c->Polygon(p);
    c->FillRect({0, 0, 3, 3});
    c->SetPixel(0, 0, clRed);
    c->Draw(0, 0, TBitmap(2, 2));
    if (b.Empty()) {
        EXPECT_EQ(c->Pixel(0, 0), clNone);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapSize,
                         testing::Values(SizeCase{0, 0, 0, 0}, SizeCase{-1, 5, 0, 5},
                                         SizeCase{5, -1, 5, 0}, SizeCase{INT_MIN, INT_MIN, 0, 0},
                                         SizeCase{3, 0, 3, 0}, SizeCase{1, 1, 1, 1}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return test_support::TestNameOf(std::to_string(info.param.width) +
                                                             " x " +
                                                             std::to_string(info.param.height));
                         });

TEST(BitmapSize, TooManyPixelsRaisesAndKeepsTheBitmap) {
    auto b = MakeBitmap(3, 2, 0x123456);
    for (auto [w, h] : {std::pair{INT_MAX, INT_MAX}, std::pair{70000, 70000},
                        std::pair{1 << 15, (1 << 13) + 1}}) {
        EXPECT_THROW(b->SetSize(w, h), EOutOfResources) << w << " x " << h;
        EXPECT_EQ(b->Width(), 3);
        EXPECT_EQ(b->Height(), 2);
        EXPECT_EQ(b->ScanLine(1)[2], 0x123456u);
    }
    EXPECT_THROW(TBitmap(INT_MAX, 2), EOutOfResources);
}

TEST(BitmapSize, ResizeKeepsTheOverlapAndWhitensNewPixels) {
    auto b = MakeBitmap(3, 2, 0x123456);
    b->SetSize(4, 3);
    EXPECT_EQ(PixelMap(*b, 0x123456), (Map{"...W", "...W", "WWWW"}));
    b->SetSize(2, 1);
    EXPECT_EQ(PixelMap(*b, 0x123456), (Map{".."}));
    b->SetWidth(-3);
    EXPECT_TRUE(b->Empty());
    EXPECT_EQ(b->Height(), 1);
}

TEST(BitmapSize, ScanLineOutsideTheRowsIsNull) {
    TBitmap b(2, 2);
    EXPECT_NE(b.ScanLine(0), nullptr);
    EXPECT_NE(b.ScanLine(1), nullptr);
    EXPECT_EQ(b.ScanLine(-1), nullptr);
    EXPECT_EQ(b.ScanLine(2), nullptr);
    EXPECT_EQ(b.ScanLine(INT_MIN), nullptr);
    const TBitmap& constant = b;
    EXPECT_EQ(constant.ScanLine(2), nullptr);
    EXPECT_EQ(TBitmap(0, 5).ScanLine(0), nullptr);
}

TEST(BitmapSize, CanvasWithoutBitmapDrawsNothing) {
    TCanvas canvas(nullptr);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.FillRect({0, 0, 5, 5});
    canvas.SetPixel(1, 1, clRed);
    canvas.Draw(0, 0, TBitmap(2, 2));
    EXPECT_EQ(canvas.Pixel(1, 1), clNone);
    EXPECT_EQ(canvas.PenPos(), (TPoint{10, 10}));
}

// --- coordinates far outside ------------------------------------------------------------

TEST(FarCoordinates, LineFromAMillionAwayMatchesOracle) {
    auto b = MakeBitmap(8, 8, kWhite);
    b->Canvas()->MoveTo(-1000000, -999999);
    b->Canvas()->LineTo(1000000, 1000001);
    EXPECT_EQ(PixelMap(*b, kWhite), (Map{"........", "#.......", ".#......", "..#.....", "...#....",
                                         "....#...", ".....#..", "......#."}));
}

TEST(FarCoordinates, DotPatternKeepsCountingOutsideTheBitmap) {
    auto b = MakeBitmap(30, 2, kWhite);
    b->Canvas()->Brush()->SetStyle(bsClear);
    b->Canvas()->Pen()->SetStyle(psDot);
    b->Canvas()->MoveTo(-100001, 1);
    b->Canvas()->LineTo(100000, 1);
    EXPECT_EQ(PixelMap(*b, kWhite),
              (Map{"..............................", ".###...###...###...###...###.."}));
}

TEST(FarCoordinates, PolygonReachingFarOutMatchesOracle) {
    auto b = MakeBitmap(8, 8, kWhite);
    b->Canvas()->Pen()->SetStyle(psClear);
    b->Canvas()->Brush()->SetColor(clRed);
    const TPoint p[] = {{-100000, 3}, {100000, -5000}, {5000, 100000}};
    b->Canvas()->Polygon(p);
    EXPECT_EQ(PixelMap(*b, kWhite), Map(8, "RRRRRRRR"));
}

// Lines across the whole int range: the pixels inside follow the line rule exactly.
TEST(FarCoordinates, LinesAcrossTheWholeIntRange) {
    auto b = MakeBitmap(6, 6, kWhite);
    TCanvas* c = b->Canvas();
    c->MoveTo(INT_MIN, 1);
    c->LineTo(INT_MAX, 1);
    c->MoveTo(4, INT_MAX);
    c->LineTo(4, INT_MIN);
    c->MoveTo(-2000000000, -2000000000);
    c->LineTo(2000000000, 2000000000);
    EXPECT_EQ(PixelMap(*b, kWhite),
              (Map{"#...#.", "######", "..#.#.", "...##.", "....#.", "....##"}));
    EXPECT_EQ(c->PenPos(), (TPoint{2000000000, 2000000000}));
}

TEST(FarCoordinates, ShapesCoveringTheWholeIntRangeFillTheBitmap) {
    auto b = MakeBitmap(5, 4, kWhite);
    TCanvas* c = b->Canvas();
    c->Pen()->SetStyle(psClear);
    c->Brush()->SetColor(clRed);
    c->Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "RRRRR"));
    c->Brush()->SetColor(clLime);
    const TPoint quad[] = {
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    c->Polygon(quad);
    EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "GGGGG"));
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(clBlue);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // outline far outside
    c->FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}); // clear brush: nothing
    EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "GGGGG"));
}

TEST(FarCoordinates, WidePensAtTheLimits) {
    auto b = MakeBitmap(6, 7, kWhite);
    TCanvas* c = b->Canvas();
    c->Pen()->SetWidth(5);
    c->MoveTo(INT_MIN, 3);
    c->LineTo(INT_MAX, 3);
    EXPECT_EQ(PixelMap(*b, kWhite),
              (Map{"......", "######", "######", "######", "######", "######", "......"}));
    c->Pen()->SetColor(clRed);
    c->Pen()->SetMode(pmXor);
    const TPoint far[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    c->Polyline(far);
    c->Polygon(far);
    c->Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
}

TEST(FarCoordinates, AbsurdPenWidthsCoverTheBitmap) {
    for (int width : {100000, INT_MAX}) {
        auto b = MakeBitmap(5, 4, kWhite);
        TCanvas* c = b->Canvas();
        c->Pen()->SetWidth(width);
        c->MoveTo(2, 2);
        c->LineTo(2, 2); // the pen's dot alone
        EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "#####")) << width;
        c->Pen()->SetColor(clRed);
        c->MoveTo(-7, 1);
        c->LineTo(9, 3);
        EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "RRRRR")) << width;
        c->Pen()->SetStyle(psInsideFrame);
        c->Pen()->SetColor(clLime);
        c->Rectangle(0, 0, 5, 4);
        EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "GGGGG")) << width;
    }
}

// Pens millions of pixels wide on a 45 x 19 bitmap: the outline runs for millions of
// pixels within the pen's reach, yet only the pieces that can change a pixel are traced.
// Either an outline point near the bitmap covers all of it, or the band misses it and
// the bitmap shows the brush or nothing, as the geometry says.
struct HugePenCase {
    const char* name;
    bool arc;
    int width;
    int box[4];
    int radials[4];
    char expected; // every pixel: '#' pen, 'R' brush, '.' untouched
};

class HugePenCurve : public testing::TestWithParam<HugePenCase> {};

TEST_P(HugePenCurve, CoversOrMissesTheBitmapAsTheGeometrySays) {
    const HugePenCase& c = GetParam();
    auto b = MakeBitmap(45, 19, kWhite);
    TCanvas* canvas = b->Canvas();
    canvas->Pen()->SetWidth(c.width);
    canvas->Brush()->SetColor(clRed);
    if (c.arc)
        canvas->Arc(c.box[0], c.box[1], c.box[2], c.box[3], c.radials[0], c.radials[1],
                    c.radials[2], c.radials[3]);
    else
        canvas->Ellipse(c.box[0], c.box[1], c.box[2], c.box[3]);
    EXPECT_EQ(PixelMap(*b, kWhite), Map(19, std::string(45, c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugePenCurve,
    testing::Values(
        // The outline passes a million pixels from the bitmap; the pen reaches 1.5
        // million.
        HugePenCase{
            "CircleAMillionAway", false, 3000000, {-1000000, -1000000, 1000000, 1000000}, {}, '#'},
        // The outline runs two million pixels around the bitmap, beyond the pen's reach.
        HugePenCase{"CircleAroundTheBitmap",
                    false,
                    3000000,
                    {-1999978, -1999991, 2000023, 2000010},
                    {},
                    'R'},
        // The lower half of a box thirty pixels high across the whole int range: its
        // bottom row runs just below the bitmap.
        HugePenCase{"LowerHalfOfAFlatBox",
                    true,
                    10000000,
                    {INT_MIN, -5, INT_MAX, 25},
                    {INT_MIN, 10, INT_MAX, 10},
                    '#'},
        // The same box, only the sliver of directions around its far left end.
        HugePenCase{"FarEndOfAFlatBox",
                    true,
                    10000000,
                    {INT_MIN, -5, INT_MAX, 25},
                    {INT_MIN, 9, INT_MIN, 11},
                    '.'},
        // From the left radial to the right one: the lower half, whose right end lies
        // three million pixels right of the bitmap.
        HugePenCase{"ArcFromIntMin",
                    true,
                    10000000,
                    {INT_MIN, -3000000, 3000000, 3000000},
                    {INT_MIN, 0, 0, 0},
                    '#'}),
    [](const testing::TestParamInfo<HugePenCase>& info) { return info.param.name; });

} // namespace
