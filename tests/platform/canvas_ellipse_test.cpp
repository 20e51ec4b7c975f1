// TCanvas::Ellipse against the GDI oracle, and the ellipse geometry's behaviour on
// boxes far larger than any bitmap. Expected maps are the oracle's --ascii output.

#include "platform/detail/raster_ellipse.h"
#include "platform/graphics.h"
#include "tests/platform/canvas_test_support.h"
#include "tests/platform/curve_cases.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using canvas_test::MakeBitmap;
using canvas_test::PixelMap;
using Map = std::vector<std::string>;

// --- recorded random cases --------------------------------------------------------------

const std::vector<curve_cases::Case>& EllipseCases() {
    static const std::vector<curve_cases::Case> cases =
        curve_cases::ReadCases(std::string(KVT_TEST_DATA) + "/oracle-curves/ellipses.txt");
    return cases;
}

// Random boxes (tiny, odd and even, reversed, mostly outside the bitmap), pens (every
// style, widths 0 to 5, copy/XOR/merge/not-XOR/mask) and solid or clear brushes.
TEST(EllipseOracle, RecordedRandomCasesMatchPixelForPixel) {
    const auto& cases = EllipseCases();
    ASSERT_GE(cases.size(), 150u) << "the recorded cases are missing";
    for (const curve_cases::Case& c : cases) {
        std::string error;
        const Map drawn = curve_cases::Replay(c, &error);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(drawn, c.rows) << "case at line " << c.line << ":\n" << c.script;
    }
}

// --- named cases ----------------------------------------------------------------------

struct EllipseCase {
    const char* name;
    int width, height;
    std::uint32_t background;
    int penWidth;
    vcl::TPenStyle penStyle;
    vcl::TPenMode penMode;
    vcl::TColor penColor, brushColor;
    int left, top, right, bottom;
    Map expected;
};

class EllipseMatchesOracle : public testing::TestWithParam<EllipseCase> {};

TEST_P(EllipseMatchesOracle, Pixels) {
    const EllipseCase& c = GetParam();
    auto bitmap = MakeBitmap(c.width, c.height, c.background);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Pen()->SetWidth(c.penWidth);
    canvas->Pen()->SetStyle(c.penStyle);
    canvas->Pen()->SetMode(c.penMode);
    canvas->Pen()->SetColor(c.penColor);
    canvas->Brush()->SetColor(c.brushColor);
    canvas->Ellipse(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(PixelMap(*bitmap, c.background), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EllipseMatchesOracle,
    testing::Values(
        // The interior is filled first, the outline is drawn over it: under XOR the
        // outline pixels combine pen and brush (ffffff ^ 00ff00 = ff00ff).
        EllipseCase{"XorOutlineOverInterior",
                    12,
                    12,
                    0x000000,
                    1,
                    vcl::psSolid,
                    vcl::pmXor,
                    vcl::clWhite,
                    vcl::clLime,
                    1,
                    1,
                    11,
                    10,
                    {"............", "....MMMM....", "...MGGGGM...", "..MGGGGGGM..", ".MGGGGGGGGM.",
                     ".MGGGGGGGGM.", ".MGGGGGGGGM.", "..MGGGGGGM..", "...MGGGGM...", "....MMMM....",
                     "............", "............"}},
        // With a wide pen the interior is painted only where the band is not, so under
        // XOR no pixel is combined twice.
        EllipseCase{"XorWideBandAndInteriorApart",
                    14,
                    14,
                    0x000000,
                    3,
                    vcl::psSolid,
                    vcl::pmXor,
                    vcl::clWhite,
                    vcl::clLime,
                    1,
                    1,
                    13,
                    13,
                    {".....WWWWWW...", "...WWWWWWWWWW.", ".WWWWWWWWWWW..", ".WWWWWWGGWWWWW",
                     "WWWWWGGGGGWWW.", "WWWGGGGGGGWWWW", "WWWWGGGGGGGWWW", "WWWWGGGGGGGWWW",
                     "WWWGGGGGGGWWWW", "WWWWWGGGGGWWW.", ".WWWWWWGGWWWWW", ".WWWWWWWWWWW..",
                     "...WWWWWWWWWW.", ".....WWWWWW..."}},
        // An even width leans up and left.
        EllipseCase{"EvenWidePen",
                    12,
                    11,
                    0xFFFFFF,
                    2,
                    vcl::psSolid,
                    vcl::pmCopy,
                    vcl::clBlack,
                    vcl::clRed,
                    2,
                    2,
                    10,
                    9,
                    {"............", "...#####....", "..#######...", ".####R####..", ".###RRR###..",
                     ".##RRRRR##..", ".###RRR###..", ".#########..", "..#######...", "............",
                     "............"}},
        // An inside-frame pen keeps its whole band inside the box.
        EllipseCase{"InsideFrame",
                    12,
                    12,
                    0xFFFFFF,
                    3,
                    vcl::psInsideFrame,
                    vcl::pmCopy,
                    vcl::clBlack,
                    vcl::clRed,
                    1,
                    1,
                    11,
                    11,
                    {"............", "....######..", "..#########.", ".#########..", ".#####R####.",
                     ".####RRR###.", ".####RRR###.", ".#####R####.", ".#########..", "..#########.",
                     "....######..", "............"}},
        // The dot pattern starts at the middle of the right edge and runs counter-
        // clockwise; its gaps take the brush colour.
        EllipseCase{"DottedPenPattern",
                    16,
                    9,
                    0xFFFFFF,
                    1,
                    vcl::psDot,
                    vcl::pmCopy,
                    vcl::clBlack,
                    vcl::clYellow,
                    0,
                    0,
                    16,
                    9,
                    {"....#YYY###Y....", "..##YYYYYYYYYY..", ".YYYYYYYYYYYYY#.", "YYYYYYYYYYYYYYY#",
                     "YYYYYYYYYYYYYYY#", "#YYYYYYYYYYYYYYY", ".#YYYYYYYYYYYY#.", "..#YYYYYYYYY##..",
                     "....YY###YYY...."}}),
    [](const testing::TestParamInfo<EllipseCase>& info) { return info.param.name; });

TEST(Ellipse, ReversedBoxDrawsLikeTheOrderedOne) {
    for (const auto& [l, t, r, b] :
         std::vector<std::array<int, 4>>{{1, 1, 9, 7}, {9, 7, 1, 1}, {9, 1, 1, 7}, {1, 7, 9, 1}}) {
        auto expected = MakeBitmap(11, 9, 0xFFFFFF);
        expected->Canvas()->Brush()->SetColor(vcl::clRed);
        expected->Canvas()->Ellipse(1, 1, 9, 7);
        auto drawn = MakeBitmap(11, 9, 0xFFFFFF);
        drawn->Canvas()->Brush()->SetColor(vcl::clRed);
        drawn->Canvas()->Ellipse(l, t, r, b);
        EXPECT_EQ(PixelMap(*drawn, 0xFFFFFF), PixelMap(*expected, 0xFFFFFF))
            << l << "," << t << "," << r << "," << b;
    }
}

TEST(Ellipse, EmptyBoxDrawsNothing) {
    auto bitmap = MakeBitmap(8, 8, 0xFFFFFF);
    bitmap->Canvas()->Brush()->SetColor(vcl::clRed);
    bitmap->Canvas()->Ellipse(2, 2, 2, 7);
    bitmap->Canvas()->Ellipse(2, 5, 7, 5);
    EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), Map(8, "........"));
}

// --- boxes far larger than the bitmap -----------------------------------------------------

// The bitmap lies deep inside a box of almost the whole coordinate range: all brush,
// no outline, and nothing is walked outside the bitmap.
TEST(EllipseHuge, BitmapInsideAHugeEllipseIsAllBrush) {
    auto bitmap = MakeBitmap(6, 4, 0xFFFFFF);
    bitmap->Canvas()->Brush()->SetColor(vcl::clRed);
    bitmap->Canvas()->Ellipse(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX);
    EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), Map(4, "RRRRRR"));
}

// The top of an ellipse two billion pixels wide crosses the bitmap: there the outline
// is a flat line along the box's top row with the interior below it.
TEST(EllipseHuge, TopOfAHugeEllipseIsAFlatLine) {
    auto bitmap = MakeBitmap(6, 4, 0xFFFFFF);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(vcl::clRed);
    canvas->Ellipse(-1000000000, 1, 1000000006, 2000000000);
    EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), (Map{"......", "######", "RRRRRR", "RRRRRR"}));
    // The same with a wide pen: a band of three rows centred on row 1.
    auto wide = MakeBitmap(6, 4, 0xFFFFFF);
    wide->Canvas()->Brush()->SetColor(vcl::clRed);
    wide->Canvas()->Pen()->SetWidth(3);
    wide->Canvas()->Ellipse(-1000000000, 1, 1000000006, 2000000000);
    EXPECT_EQ(PixelMap(*wide, 0xFFFFFF), (Map{"######", "######", "######", "RRRRRR"}));
}

TEST(EllipseHuge, FarAwayEllipseLeavesTheBitmapAlone) {
    auto bitmap = MakeBitmap(5, 5, 0xFFFFFF);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(vcl::clRed);
    canvas->Pen()->SetWidth(7);
    canvas->Ellipse(2000000000, 2000000000, INT_MAX, INT_MAX);
    canvas->Ellipse(INT_MIN, INT_MIN, -2000000000, 3);
    EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), Map(5, "....."));
}

// Boxes beyond the full-walk limit are traced only near the window, from a point placed
// on the ideal curve. That must give the very outline the full walk gives: checked on
// boxes small enough to walk, with the walk limit lowered to force the seeking path.
TEST(EllipseGeometry, SeekingTraceMatchesTheFullWalk) {
    using namespace vcl::raster;
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 400; ++i) {
        const std::int64_t w = 3 + static_cast<std::int64_t>(rng() % 3000);
        const std::int64_t h = 3 + static_cast<std::int64_t>(rng() % 3000);
        const EllipseBox box{-7, 11, -7 + w, 11 + h};
        // A window on the outline, at a random angle.
        const double angle = static_cast<double>(rng() % 6283) / 1000.0;
        const auto px = static_cast<std::int64_t>(-7 + (w - 1) / 2.0 * (1 + std::cos(angle)));
        const auto py = static_cast<std::int64_t>(11 + (h - 1) / 2.0 * (1 + std::sin(angle)));
        const std::int64_t ww = 1 + static_cast<std::int64_t>(rng() % 40);
        const std::int64_t wh = 1 + static_cast<std::int64_t>(rng() % 40);
        const PixelWindow window{px - ww / 2, py - wh / 2, px - ww / 2 + ww, py - wh / 2 + wh};
        const PathRuns walked = EllipseOutline(box, window);
        const PathRuns sought = EllipseOutline(box, window, 0);
        EXPECT_EQ(sought.runs, walked.runs)
            << "box " << w << " x " << h << " at " << px << "," << py;
        // The interior agrees too, except at the pointed ends of needle-thin ellipses,
        // where the seeded walk may reach one row the full walk does not.
        if (w >= 200 && h >= 200) {
            EXPECT_EQ(EllipseInterior(box, window, 0), EllipseInterior(box, window))
                << "box " << w << " x " << h << " at " << px << "," << py;
        }
    }
}

} // namespace
