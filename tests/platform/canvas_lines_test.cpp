// Lines of the canvas against pixels recorded with the GDI oracle: the eight octants in
// both directions, end points, cosmetic dash patterns across polyline vertices and
// separate LineTo calls with opaque and transparent gaps, wide pens and XOR strokes.

#include "platform/graphics.h"
#include "tests/platform/canvas_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;
using canvas_test::MakeBitmap;
using canvas_test::PixelMap;
using Map = std::vector<std::string>;

// Pixel values with the top byte zero. The same value goes to MakeBitmap as the fill and to
// PixelMap as the background, which the maps show as '.', so a stroke in the background's own
// colour would not be visible in a map.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Background for the wide XOR stroke: white XOR black gives white, so the first pass shows up as
// 'W', and a second pass gives black again.
constexpr std::uint32_t kBlack = 0x000000;

// --- octants ---------------------------------------------------------------------------

struct OctantCase {
    // Lies 4 pixels from (4, 4) on one axis and 2 on the other, so the eight combinations of sign
    // and axis fall into eight different octants. Coordinates stay within 0..8 and fit the 9 x 9
    // bitmap.
    TPoint target;
    Map outward; // (4, 4) -> target
    Map inward;  // target -> (4, 4)
};

// The suite has no name generator, so gtest numbers the cases by their position in the list;
// inserting one in the middle renumbers those after it. Each case runs through the three tests
// below.
class LineOctant : public testing::TestWithParam<OctantCase> {};

// The start is painted and the end is left out. Towards (8, 6) the map holds (4, 4), (5, 4), (6,
// 5) and (7, 5), but not (8, 6).
TEST_P(LineOctant, OutwardLineMatchesOracle) {
    auto b = MakeBitmap(9, 9, kWhite);
    b->Canvas()->MoveTo(4, 4);
    b->Canvas()->LineTo(GetParam().target.X, GetParam().target.Y);
    EXPECT_EQ(PixelMap(*b, kWhite), GetParam().outward);
    // The position is the target itself although its pixel was not painted. A following LineTo
    // starts there and paints it, which lets connected lines share a corner without drawing it
    // twice.
    EXPECT_EQ(b->Canvas()->PenPos(), GetParam().target);
}

// Swapping the ends moves the unpainted pixel to the other end: from (8, 6) the target is painted
// and (4, 4) is not. The pixels in between are the same in both maps.
TEST_P(LineOctant, ReversedLineDrawsItsOwnStartAndLeavesOutTheEnd) {
    auto b = MakeBitmap(9, 9, kWhite);
    b->Canvas()->MoveTo(GetParam().target.X, GetParam().target.Y);
    b->Canvas()->LineTo(4, 4);
    EXPECT_EQ(PixelMap(*b, kWhite), GetParam().inward);
}

// Polyline takes its start from the first point of the array, so no MoveTo comes before it. With a
// single segment it must leave out the last point just as LineTo does, which is why the outward
// map serves for both.
TEST_P(LineOctant, PolylineDrawsTheSamePixels) {
    auto b = MakeBitmap(9, 9, kWhite);
    const TPoint points[] = {{4, 4}, GetParam().target};
    b->Canvas()->Polyline(points);
    EXPECT_EQ(PixelMap(*b, kWhite), GetParam().outward);
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, LineOctant,
    testing::Values(OctantCase{{8, 6},
                               {".........", ".........", ".........", ".........", "....##...",
                                "......##.", ".........", ".........", "........."},
                               {".........", ".........", ".........", ".........", ".....#...",
                                "......##.", "........#", ".........", "........."}},
                    OctantCase{{6, 8},
                               {".........", ".........", ".........", ".........", "....#....",
                                "....#....", ".....#...", ".....#...", "........."},
                               {".........", ".........", ".........", ".........", ".........",
                                "....#....", ".....#...", ".....#...", "......#.."}},
                    OctantCase{{2, 8},
                               {".........", ".........", ".........", ".........", "....#....",
                                "...#.....", "...#.....", "..#......", "........."},
                               {".........", ".........", ".........", ".........", ".........",
                                "...#.....", "...#.....", "..#......", "..#......"}},
                    OctantCase{{0, 6},
                               {".........", ".........", ".........", ".........", "...##....",
                                ".##......", ".........", ".........", "........."},
                               {".........", ".........", ".........", ".........", "...#.....",
                                ".##......", "#........", ".........", "........."}},
                    OctantCase{{0, 2},
                               {".........", ".........", ".#.......", "..##.....", "....#....",
                                ".........", ".........", ".........", "........."},
                               {".........", ".........", "##.......", "..##.....", ".........",
                                ".........", ".........", ".........", "........."}},
                    OctantCase{{2, 0},
                               {".........", "..#......", "...#.....", "...#.....", "....#....",
                                ".........", ".........", ".........", "........."},
                               {"..#......", "..#......", "...#.....", "...#.....", ".........",
                                ".........", ".........", ".........", "........."}},
                    OctantCase{{6, 0},
                               {".........", ".....#...", ".....#...", "....#....", "....#....",
                                ".........", ".........", ".........", "........."},
                               {"......#..", ".....#...", ".....#...", "....#....", ".........",
                                ".........", ".........", ".........", "........."}},
                    OctantCase{{8, 2},
                               {".........", ".........", ".......#.", ".....##..", "....#....",
                                ".........", ".........", ".........", "........."},
                               {".........", ".........", ".......##", ".....##..", ".........",
                                ".........", ".........", ".........", "........."}}),
    [](const testing::TestParamInfo<OctantCase>& info) {
        const TPoint to = info.param.target;
        return "To" + std::to_string(to.X) + "_" + std::to_string(to.Y);
    });

// Both results follow from leaving out the end point. From (1, 1) to (1, 1) the start is also the
// end, so nothing remains; from (3, 1) to (4, 1) only (3, 1) remains.
TEST(Line, ZeroLengthDrawsNothingAndLengthOneDrawsItsStart) {
    auto b = MakeBitmap(5, 3, kWhite);
    b->Canvas()->MoveTo(1, 1);
    b->Canvas()->LineTo(1, 1);
    b->Canvas()->MoveTo(3, 1);
    b->Canvas()->LineTo(4, 1);
    EXPECT_EQ(PixelMap(*b, kWhite), (Map{".....", "...#.", "....."}));
}

// The two bitmaps are compared with each other rather than with a recorded map. The first keeps
// the pen's default width, the second sets it to 0, and both get the same slanted line.
TEST(Line, WidthZeroDrawsLikeWidthOne) {
    auto one = MakeBitmap(12, 6, kWhite);
    auto zero = MakeBitmap(12, 6, kWhite);
    zero->Canvas()->Pen()->SetWidth(0);
    // The raw pointers only borrow the bitmaps; one and zero keep owning them and outlive the
    // loop.
    for (TBitmap* b : {one.get(), zero.get()}) {
        b->Canvas()->MoveTo(0, 0);
        b->Canvas()->LineTo(11, 5);
    }
    EXPECT_EQ(PixelMap(*zero, kWhite), PixelMap(*one, kWhite));
}

// An invisible pen must still advance the position, or the next LineTo with a visible pen would
// start from the wrong point.
TEST(Line, ClearPenDrawsNothingButMoves) {
    auto b = MakeBitmap(6, 6, kWhite);
    b->Canvas()->Pen()->SetStyle(psClear);
    b->Canvas()->MoveTo(0, 0);
    b->Canvas()->LineTo(5, 5);
    EXPECT_EQ(PixelMap(*b, kWhite), Map(6, "......"));
    EXPECT_EQ(b->Canvas()->PenPos(), (TPoint{5, 5}));
}

// --- cosmetic pen styles ---------------------------------------------------------------

struct StyleCase {
    // Becomes the gtest name suffix, so it has to be unique within the list and limited to
    // letters, digits and underscores.
    const char* name;
    TPenStyle style;
    TBrushStyle brush; // solid: gaps in the brush colour (yellow); clear: gaps untouched
    // Decides whether the pattern carries on round the corners (one Polyline) or starts afresh
    // with each LineTo.
    bool polyline;     // one Polyline call, or MoveTo and three LineTo calls
    Map expected;
};

// Crosses four dash styles with two brush styles and two ways of drawing the same path, sixteen
// cases in all.
class PenStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(PenStyle, PatternMatchesOracle) {
    const StyleCase& c = GetParam();
    // The path ends at column 20, so columns 21 to 29 must stay background and would show an
    // overrun.
    auto b = MakeBitmap(30, 4, kWhite);
    TCanvas* canvas = b->Canvas();
    canvas->Brush()->SetColor(clYellow);
    canvas->Brush()->SetStyle(c.brush);
    canvas->Pen()->SetStyle(c.style);
    // Right 20 pixels, down 3, left 20: 43 painted pixels, since the last point (0, 3) is left
    // out. That is why column 0 of the bottom row is '.' in every map.
    const TPoint path[] = {{0, 0}, {20, 0}, {20, 3}, {0, 3}};
    if (c.polyline) {
        canvas->Polyline(path);
    } else {
        // Only the first point needs a MoveTo; each LineTo continues from where the one before it
        // ended.
        canvas->MoveTo(path[0].X, path[0].Y);
        for (int i = 1; i < 4; ++i)
            canvas->LineTo(path[i].X, path[i].Y);
    }
    EXPECT_EQ(PixelMap(*b, kWhite), c.expected);
}

// Runs in pixels, on and off in turn: dash 18, 6; dot 3, 3; dash-dot 9, 6, 3, 6; dash-dot-dot 9,
// 3, 3, 3, 3, 3. In a dashed Polyline the corner (20, 0) is pixel 20 of the path and falls in the
// gap of pixels 18 to 23; pixel 24, at (19, 3), opens a new dash. With separate LineTo calls the
// count restarts at each corner, so (20, 0) and (20, 3) are pen pixels and the short vertical leg
// is solid.
INSTANTIATE_TEST_SUITE_P(
    Styles, PenStyle,
    testing::Values(StyleCase{"dash_solid_polyline",
                              psDash,
                              bsSolid,
                              true,
                              {"##################YYY.........", "....................Y.........",
                               "....................Y.........", ".Y##################Y........."}},
                    StyleCase{"dash_solid_lineto",
                              psDash,
                              bsSolid,
                              false,
                              {"##################YY#.........", "....................#.........",
                               "....................#.........", ".YY##################........."}},
                    StyleCase{"dash_clear_polyline",
                              psDash,
                              bsClear,
                              true,
                              {"##################............", "..............................",
                               "..............................", "..##################.........."}},
                    StyleCase{"dash_clear_lineto",
                              psDash,
                              bsClear,
                              false,
                              {"##################..#.........", "....................#.........",
                               "....................#.........", "...##################........."}},
                    StyleCase{"dot_solid_polyline",
                              psDot,
                              bsSolid,
                              true,
                              {"###YYY###YYY###YYY###.........", "....................Y.........",
                               "....................Y.........", ".#YYY###YYY###YYY###Y........."}},
                    StyleCase{"dot_solid_lineto",
                              psDot,
                              bsSolid,
                              false,
                              {"###YYY###YYY###YYY###.........", "....................#.........",
                               "....................#.........", ".##YYY###YYY###YYY###........."}},
                    StyleCase{"dot_clear_polyline",
                              psDot,
                              bsClear,
                              true,
                              {"###...###...###...###.........", "..............................",
                               "..............................", ".#...###...###...###.........."}},
                    StyleCase{"dot_clear_lineto",
                              psDot,
                              bsClear,
                              false,
                              {"###...###...###...###.........", "....................#.........",
                               "....................#.........", ".##...###...###...###........."}},
                    StyleCase{"dashdot_solid_polyline",
                              psDashDot,
                              bsSolid,
                              true,
                              {"#########YYYYYY###YYY.........", "....................Y.........",
                               "....................Y.........", ".Y###YYYYYY#########Y........."}},
                    StyleCase{"dashdot_solid_lineto",
                              psDashDot,
                              bsSolid,
                              false,
                              {"#########YYYYYY###YY#.........", "....................#.........",
                               "....................#.........", ".YY###YYYYYY#########........."}},
                    StyleCase{"dashdot_clear_polyline",
                              psDashDot,
                              bsClear,
                              true,
                              {"#########......###............", "..............................",
                               "..............................", "..###......#########.........."}},
                    StyleCase{"dashdot_clear_lineto",
                              psDashDot,
                              bsClear,
                              false,
                              {"#########......###..#.........", "....................#.........",
                               "....................#.........", "...###......#########........."}},
                    StyleCase{"dashdotdot_solid_polyline",
                              psDashDotDot,
                              bsSolid,
                              true,
                              {"#########YYY###YYY###.........", "....................Y.........",
                               "....................Y.........", ".#YYY###YYY#########Y........."}},
                    StyleCase{"dashdotdot_solid_lineto",
                              psDashDotDot,
                              bsSolid,
                              false,
                              {"#########YYY###YYY###.........", "....................#.........",
                               "....................#.........", ".##YYY###YYY#########........."}},
                    StyleCase{"dashdotdot_clear_polyline",
                              psDashDotDot,
                              bsClear,
                              true,
                              {"#########...###...###.........", "..............................",
                               "..............................", ".#...###...#########.........."}},
                    StyleCase{"dashdotdot_clear_lineto",
                              psDashDotDot,
                              bsClear,
                              false,
                              {"#########...###...###.........", "....................#.........",
                               "....................#.........",
                               ".##...###...#########........."}}),
    [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

// The gaps of a styled pen are not plain copies of the brush colour when the brush is solid; they
// go through the pen mode too.
TEST(PenStyle, OpaqueGapsGoThroughTheRasterOperation) {
    // Dashes are pen XOR background, gaps brush colour XOR background.
    auto b = MakeBitmap(30, 1, 0x0000FF);
    TCanvas* canvas = b->Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetStyle(psDash);
    canvas->Pen()->SetMode(pmXor);
    canvas->Brush()->SetColor(clLime);
    canvas->MoveTo(0, 0);
    canvas->LineTo(30, 0);
    // Dashes are ff0000 ^ 0000ff = ff00ff, 'M', and gaps 00ff00 ^ 0000ff = 00ffff, 'C'. The 30
    // pixels hold one dash of 18, a gap of 6 and the first 6 pixels of the next dash.
    EXPECT_EQ(PixelMap(*b, 0x0000FF), (Map{"MMMMMMMMMMMMMMMMMMCCCCCCMMMMMM"}));
}

// --- wide pens -------------------------------------------------------------------------

TEST(WidePen, SlantedLinesOfEvenAndOddWidthMatchOracle) {
    auto b = MakeBitmap(24, 16, kWhite);
    TCanvas* canvas = b->Canvas();
    // An even width has no centre pixel and leans up and left: at the start (2, 2) the stroke
    // begins in column 1 and row 1.
    canvas->Pen()->SetWidth(2);
    canvas->MoveTo(2, 2);
    canvas->LineTo(9, 12);
    // The new width applies to the lines drawn from here on; the first stroke is already in the
    // bitmap. The two strokes do not touch, so one map can show both.
    canvas->Pen()->SetWidth(3);
    canvas->MoveTo(12, 13);
    canvas->LineTo(21, 3);
    // Unlike a one-pixel line, a wide stroke covers its end point: (9, 12) and (21, 3) are both
    // painted.
    EXPECT_EQ(
        PixelMap(*b, kWhite),
        (Map{"........................", ".##.....................", ".###.................#..",
             ".####...............###.", "..####.............###..", "...###............#####.",
             "....###..........######.", "....####........######..", ".....###.......######...",
             "......###.....######....", "......####...######.....", ".......###..######......",
             "........##.######.......", "...........#####........", "............###.........",
             "........................"}));
}

TEST(WidePen, DashedWidePolylineIsSolidWithRoundJoins) {
    // Width 4 turns the dash style into an unbroken stroke, so the map has no holes along the
    // band, while the same style at width 1 leaves gaps.
    auto b = MakeBitmap(20, 14, kWhite);
    b->Canvas()->Pen()->SetWidth(4);
    b->Canvas()->Pen()->SetStyle(psDash);
    const TPoint path[] = {{3, 3}, {15, 5}, {6, 11}};
    b->Canvas()->Polyline(path);
    // The pen's round shape shows at the start (3, 3): it spans columns 1 to 4 and rows 1 to 4,
    // but the corner (1, 1) stays unpainted. The end (6, 11) is rounded as well, with just columns
    // 5 and 6 of it in row 12.
    EXPECT_EQ(PixelMap(*b, kWhite),
              (Map{"....................", "..##................", ".#########..........",
                   ".###############....", "..###############...", "...##############...",
                   ".........########...", "........#########...", ".......#########....",
                   ".....#########......", "....#########.......", "....#######.........",
                   ".....##.##..........", "...................."}));
}

// A wide stroke must combine each pixel once. If overlapping parts of the band were drawn
// separately, XOR would turn the shared pixels black again and leave holes in the first map.
TEST(WidePen, XorLineDrawnTwiceRestoresTheBackground) {
    auto b = MakeBitmap(12, 8, kBlack);
    TCanvas* canvas = b->Canvas();
    canvas->Pen()->SetColor(clWhite);
    canvas->Pen()->SetWidth(3);
    canvas->Pen()->SetMode(pmXor);
    canvas->MoveTo(2, 2);
    canvas->LineTo(9, 5);
    // Checked between the two passes because a pen that drew nothing would also satisfy the final
    // comparison.
    EXPECT_EQ(PixelMap(*b, kBlack),
              (Map{"............", "..WWWW......", ".WWWWWWW....", ".WWWWWWWWW..", "....WWWWWW..",
                   "......WWWWW.", ".........W..", "............"}));
    // LineTo left the position at (9, 5), so the start has to be set again for the second stroke
    // to cover the same pixels.
    canvas->MoveTo(2, 2);
    canvas->LineTo(9, 5);
    EXPECT_EQ(PixelMap(*b, kBlack), Map(8, "............"));
}

TEST(XorPen, CosmeticLineDrawnTwiceRestoresEveryByte) {
    auto b = MakeBitmap(6, 3, 0x336699);
    TCanvas* canvas = b->Canvas();
    canvas->Pen()->SetColor(clWhite);
    canvas->Pen()->SetMode(pmXor);
    canvas->MoveTo(0, 1);
    // The end x = 6 is outside the bitmap and left out anyway, so the line paints the full row,
    // columns 0 to 5.
    canvas->LineTo(6, 1);
    // 336699 ^ ffffff = cc9966. The comparison takes the whole 32-bit value, so it also shows that
    // the pen's colour brings no bits into the top byte.
    EXPECT_EQ(b->ScanLine(1)[0], 0xCC9966u);
    canvas->MoveTo(0, 1);
    canvas->LineTo(6, 1);
    // The rows above and below the line are read too, which catches a stroke that strays from row
    // 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b->ScanLine(y)[x], 0x336699u) << x << "," << y;
}

TEST(XorPen, NotXorInvertsTheTopByteLikeThePlatform) {
    // A top byte other than zero makes it visible what each mode does to those bits.
    auto b = MakeBitmap(2, 1, 0xAA336699);
    TCanvas* canvas = b->Canvas();
    canvas->Pen()->SetColor(clBlue); // 0x0000FF as a pixel
    canvas->Pen()->SetMode(pmXor);
    canvas->MoveTo(0, 0);
    canvas->LineTo(1, 0);
    canvas->Pen()->SetMode(pmNotXor);
    // Continues from (1, 0) without a MoveTo. The first line left that pixel out, so each of the
    // two pixels is combined once, column 0 under XOR and column 1 under not-XOR.
    canvas->LineTo(2, 0);
    // XOR with 000000ff changes just the low byte, 99 ^ ff = 66, and the top byte AA survives.
    EXPECT_EQ(b->ScanLine(0)[0], 0xAA336666u);
    // Not-XOR inverts all 32 bits of that same result: ~aa336666 = 55cc9999, so AA becomes 55.
    EXPECT_EQ(b->ScanLine(0)[1], 0x55CC9999u);
}

} // namespace
