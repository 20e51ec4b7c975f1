// TCanvas::Arc against the GDI oracle, and arcs of boxes far larger than any bitmap.
// Expected maps are the oracle's --ascii output.

#include "platform/graphics.h"
#include "tests/platform/canvas_test_support.h"
#include "tests/platform/curve_cases.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using canvas_test::MakeBitmap;
using canvas_test::PixelMap;
using Map = std::vector<std::string>;

// Random boxes and radials (tiny, reversed, outside the bitmap, radials on the axes and
// through the centre, equal radials), every pen style, widths 0 to 5, several pen modes.
TEST(ArcOracle, RecordedRandomCasesMatchPixelForPixel) {
    const std::vector<curve_cases::Case> cases =
        curve_cases::ReadCases(std::string(KVT_TEST_DATA) + "/oracle-curves/arcs.txt");
    ASSERT_GE(cases.size(), 150u) << "the recorded cases are missing";
    for (const curve_cases::Case& c : cases) {
        std::string error;
        const Map drawn = curve_cases::Replay(c, &error);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(drawn, c.rows) << "case at line " << c.line << ":\n" << c.script;
    }
}

struct ArcCase {
    const char* name;
    int penWidth;
    vcl::TPenStyle penStyle;
    int box[4];
    int radials[4];
    Map expected; // on a 12 x 12 white bitmap
};

class ArcMatchesOracle : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcMatchesOracle, Pixels) {
    const ArcCase& c = GetParam();
    auto bitmap = MakeBitmap(12, 12, 0xFFFFFF);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Pen()->SetWidth(c.penWidth);
    canvas->Pen()->SetStyle(c.penStyle);
    canvas->Brush()->SetColor(vcl::clYellow);
    canvas->Arc(c.box[0], c.box[1], c.box[2], c.box[3], c.radials[0], c.radials[1], c.radials[2],
                c.radials[3]);
    EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcMatchesOracle,
    testing::Values(
        // Equal radials: the whole outline, all but the last pixel (just below the start).
        ArcCase{"EqualRadialsDrawTheWholeOutline",
                1,
                vcl::psSolid,
                {0, 0, 11, 11},
                {11, 5, 11, 5},
                {"...#####....", "..#.....#...", ".#.......#..", "#.........#.", "#.........#.",
                 "#.........#.", "#.........#.", "#.........#.", ".#.......#..", "..#.....#...",
                 "...#####....", "............"}},
        // A radial through the centre counts as pointing along the x axis.
        ArcCase{"RadialThroughTheCentre",
                1,
                vcl::psSolid,
                {0, 0, 11, 11},
                {5, 5, 5, 0},
                {".......#....", "........#...", ".........#..", "..........#.", "..........#.",
                 "..........#.", "............", "............", "............", "............",
                 "............", "............"}},
        // A dashed arc starts its pattern at the start radial (the top).
        ArcCase{"DashedLeftHalf",
                1,
                vcl::psDash,
                {0, 0, 12, 12},
                {6, 0, 6, 12},
                {"....###.....", "..##........", ".#..........", ".#..........", "#...........",
                 "#...........", "#...........", "#...........", ".#..........", ".#..........",
                 "..##........", "....##......"}},
        // A wide arc has round ends and keeps its last point.
        ArcCase{"WideUpperHalf",
                3,
                vcl::psSolid,
                {1, 1, 11, 11},
                {11, 6, 1, 6},
                {"....######..", "..#########.", ".###########", "######.####.", "#####...####",
                 ".###.....###", "..........#.", "............", "............", "............",
                 "............", "............"}}),
    [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

TEST(Arc, ClearPenOrEmptyBoxDrawsNothing) {
    auto bitmap = MakeBitmap(8, 8, 0xFFFFFF);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Arc(1, 1, 1, 7, 0, 0, 7, 7);
    canvas->Arc(1, 4, 7, 4, 0, 0, 7, 7);
    canvas->Pen()->SetStyle(vcl::psClear);
    canvas->Arc(0, 0, 8, 8, 8, 4, 0, 4);
    EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), Map(8, "........"));
}

// An inside-frame pen wider than the box leaves no box to trace: nothing is drawn. (The
// oracle fails there, or reads memory it does not own, so there are no pixels to match.)
TEST(Arc, InsideFramePenWiderThanTheBoxDrawsNothing) {
    auto bitmap = MakeBitmap(12, 8, 0xFFFFFF);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Pen()->SetStyle(vcl::psInsideFrame);
    canvas->Pen()->SetWidth(3);
    canvas->Arc(5, 1, 8, 3, 28, -2, 10, 25);
    canvas->Pen()->SetWidth(5);
    canvas->Arc(2, 2, 9, 5, 28, -2, 10, 25);
    EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), Map(8, "............"));
}

TEST(Arc, DoesNotMoveThePenOrFill) {
    auto bitmap = MakeBitmap(8, 8, 0xFFFFFF);
    vcl::TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(vcl::clRed);
    canvas->MoveTo(3, 3);
    canvas->Arc(0, 0, 8, 8, 8, 4, 8, 4);
    EXPECT_EQ(canvas->PenPos(), vcl::Point(3, 3));
    EXPECT_EQ(canvas->Pixel(4, 4), vcl::clWhite);
}

// The top of a huge box crosses a 6 x 4 bitmap on its flat top row, the box centre
// above column 3. Counter-clockwise from 3 o'clock to 12 o'clock covers the part right
// of the centre column, and the arc's last pixel (column 4) is left out; the same arc of
// a box small enough to be traced from its start gives the same pixels.
TEST(ArcHuge, QuarterOfAHugeBoxEndsAtItsRadial) {
    for (const int half : {1000, 1000000000}) {
        auto bitmap = MakeBitmap(6, 4, 0xFFFFFF);
        const int left = 3 - half;
        const int right = 3 + half;
        bitmap->Canvas()->Arc(left, 1, right, 1 + 2 * half, right, 1 + half, 3, 1);
        EXPECT_EQ(PixelMap(*bitmap, 0xFFFFFF), (Map{"......", ".....#", "......", "......"}))
            << "half width " << half;
    }
}

TEST(ArcHuge, UpperAndLowerHalvesOfAHugeBox) {
    auto upper = MakeBitmap(6, 4, 0xFFFFFF);
    upper->Canvas()->Arc(-1000000000, 1, 1000000006, 2000000000, INT_MAX, 1000000000, INT_MIN,
                         1000000000);
    EXPECT_EQ(PixelMap(*upper, 0xFFFFFF), (Map{"......", "######", "......", "......"}));
    auto lower = MakeBitmap(6, 4, 0xFFFFFF);
    lower->Canvas()->Pen()->SetWidth(5);
    lower->Canvas()->Arc(-1000000000, 1, 1000000006, 2000000000, INT_MIN, 1000000000, INT_MAX,
                         1000000000);
    EXPECT_EQ(PixelMap(*lower, 0xFFFFFF), Map(4, "......"));
}

} // namespace
