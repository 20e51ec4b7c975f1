// Rectangles, polygons, plain fills and single pixels of the canvas against pixels
// recorded with the GDI oracle.

#include "platform/graphics.h"
#include "tests/platform/canvas_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using canvas_test::MakeBitmap;
using canvas_test::PixelMap;
using Map = std::vector<std::string>;

// Checks which pixels the canvas's rectangle, polygon, fill and pixel calls touch, down to the
// last row and column. A test fills a small bitmap with one raw value, sets up pen and brush,
// draws, and usually compares the character map from PixelMap with a literal one; raw scan lines
// are read where the top byte or an exact value counts. The background prints as a dot, so black
// ink shows as # on a white bitmap but would vanish on a black one. The table-driven rectangle
// cases share one parameterised body; the remaining tests carry their own setup.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// --- rectangles --------------------------------------------------------------------------

struct RectCase {
    // Becomes the googletest case name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    int width, height;
    std::function<void(TCanvas&)> draw;
    // One string per bitmap row, each as long as the bitmap is wide; a missing row fails the
    // comparison just as a wrong pixel does.
    Map expected;
};

class RectangleShape : public testing::TestWithParam<RectCase> {};

TEST_P(RectangleShape, MatchesOracle) {
    auto b = MakeBitmap(GetParam().width, GetParam().height, kWhite);
    GetParam().draw(*b->Canvas());
    EXPECT_EQ(PixelMap(*b, kWhite), GetParam().expected);
}

// Sets the styles after width and colour, so the style asked for is the last setting made before
// drawing. The pen colour is left at its default, which the maps show as black.
void PenAndBrush(TCanvas& c, int width, TPenStyle pen, TBrushStyle brush, TColor brushColor) {
    c.Pen()->SetWidth(width);
    c.Pen()->SetStyle(pen);
    c.Brush()->SetColor(brushColor);
    c.Brush()->SetStyle(brush);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleShape,
    testing::Values(
        RectCase{"PenAndBrush", 9, 7,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psSolid, bsSolid, clRed);
                     // The right and bottom bounds are exclusive: the outline runs over x 1..6 and
                     // y 1..5, leaving x 2..5 and y 2..4 to the brush.
                     c.Rectangle(1, 1, 7, 6);
                 },
                 (Map{".........", ".######..", ".#RRRR#..", ".#RRRR#..", ".#RRRR#..", ".######..", "........."})},
        RectCase{"ClearPenShrinksByOneAtRightAndBottom", 9, 7,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psClear, bsSolid, clRed);
                     // Without a pen the fill stops one pixel short of where the outline would
                     // have ended: x 1..5 and y 1..4.
                     c.Rectangle(1, 1, 7, 6);
                 },
                 (Map{".........", ".RRRRR...", ".RRRRR...", ".RRRRR...", ".RRRRR...", ".........", "........."})},
        RectCase{"ClearBrushDrawsOnlyTheOutline", 9, 7,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psSolid, bsClear, clRed);
                     c.Rectangle(1, 1, 7, 6);
                 },
                 (Map{".........", ".######..", ".#....#..", ".#....#..", ".#....#..", ".######..", "........."})},
        RectCase{"ClearPenAndClearBrushDrawNothing", 9, 7,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psClear, bsClear, clRed);
                     c.Rectangle(1, 1, 7, 6);
                 },
                 Map(7, ".........")},
        RectCase{"SwappedCornersAreOrdered", 9, 7,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psSolid, bsSolid, clLime);
                     c.Rectangle(7, 6, 1, 1);
                 },
                 (Map{".........", ".######..", ".#GGGG#..", ".#GGGG#..", ".#GGGG#..", ".######..", "........."})},
        RectCase{"DashPatternStartsTopRightAndRunsRound", 30, 8,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psDash, bsSolid, clRed);
                     // The pattern is 18 pixels on and 6 off, starting at (28, 1) and running
                     // left, down, along the bottom and up. The second dash takes 4 pixels of the
                     // top row, 4 of the left side and 10 of the bottom, so the phase is not reset
                     // at corners.
                     c.Rectangle(1, 1, 29, 7);
                 },
                 (Map{"..............................", ".####RRRRRR##################.", ".#RRRRRRRRRRRRRRRRRRRRRRRRRR#.", ".#RRRRRRRRRRRRRRRRRRRRRRRRRR#.", ".#RRRRRRRRRRRRRRRRRRRRRRRRRR#.", ".#RRRRRRRRRRRRRRRRRRRRRRRRRR#.", ".##########RRRRRR############.", ".............................."})},
        RectCase{"DotGapsTakeTheBrushColour", 12, 6,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psDot, bsSolid, clLime);
                     // Three on, three off from (11, 0) leftwards. The gap that begins at (0, 4)
                     // turns the corner and ends at (1, 5).
                     c.Rectangle(0, 0, 12, 6);
                 },
                 (Map{"GGG###GGG###", "#GGGGGGGGGG#", "#GGGGGGGGGG#", "#GGGGGGGGGGG", "GGGGGGGGGGGG", "GG###GGG###G"})},
        RectCase{"WidePenIsCentredWithRoundCorners", 14, 12,
                 [](TCanvas& c) {
                     PenAndBrush(c, 4, psSolid, bsSolid, clRed);
                     // The pen's path has its right edge at x 10 and its bottom edge at y 9. A
                     // width of 4 covers two pixels before the path and one after it, so the left
                     // band is x 1..4, the right one x 8..11, and each outer corner loses one
                     // pixel.
                     c.Rectangle(3, 3, 11, 10);
                 },
                 (Map{"..............", "..#########...", ".###########..", ".###########..", ".###########..", ".####RRR####..", ".####RRR####..", ".###########..", ".###########..", ".###########..", "..#########...", ".............."})},
        RectCase{"InsideFrameKeepsTheBandInside", 14, 12,
                 [](TCanvas& c) {
                     PenAndBrush(c, 4, psInsideFrame, bsSolid, clRed);
                     // The same width now stays within the bounds: the bands are x 1..4 and x
                     // 9..12, with nothing outside x 1..12 and y 1..10.
                     c.Rectangle(1, 1, 13, 11);
                 },
                 (Map{"..............", "..##########..", ".############.", ".############.", ".############.", ".####RRRR####.", ".####RRRR####.", ".############.", ".############.", ".############.", "..##########..", ".............."})},
        RectCase{"InsideFrameOfWidthOneIsSolid", 9, 7,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psInsideFrame, bsSolid, clRed);
                     c.Rectangle(1, 1, 7, 6);
                 },
                 (Map{".........", ".######..", ".#RRRR#..", ".#RRRR#..", ".#RRRR#..", ".######..", "........."})},
        RectCase{"TinyRectangles", 22, 6,
                 [](TCanvas& c) {
                     PenAndBrush(c, 1, psSolid, bsSolid, clRed);
                     // A rectangle of one by one pixel leaves no mark, although those one pixel
                     // wide or high further down draw a full line.
                     c.Rectangle(1, 1, 2, 2);
                     c.Rectangle(4, 1, 6, 3);
                     // Three by three is the smallest square with an interior, here the single red
                     // pixel at (9, 2).
                     c.Rectangle(8, 1, 11, 4);
                     c.Rectangle(13, 1, 14, 5);
                     c.Rectangle(16, 1, 20, 2);
                     // Left equals right, so there is no width and nothing is drawn.
                     c.Rectangle(20, 1, 20, 5);
                 },
                 (Map{"......................", "....##..###..#..####..", "....##..#R#..#........", "........###..#........", ".............#........", "......................"})}),
    [](const testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

// Xor over black yields the drawn colour itself. Had the interior also been filled beneath the
// outline, white xor yellow would leave blue there.
TEST(RectangleShape, PenModeAppliesToOutlineAndInterior) {
    auto b = MakeBitmap(8, 6, kBlack);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetMode(pmXor);
    c->Brush()->SetColor(clYellow);
    c->Rectangle(1, 1, 7, 5);
    EXPECT_EQ(PixelMap(*b, kBlack),
              (Map{"........", ".WWWWWW.", ".WYYYYW.", ".WYYYYW.", ".WWWWWW.", "........"}));
}

TEST(RectangleShape, WideXorOutlineLeavesTheInteriorToTheBrush) {
    auto b = MakeBitmap(12, 10, kBlack);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetWidth(3);
    c->Pen()->SetMode(pmXor);
    c->Brush()->SetColor(clRed);
    // The band covers x 0..2 and 9..11, so the brush may only fill x 3..8 and y 3..6. Any overlap
    // would show as cyan, which is white xor red.
    c->Rectangle(1, 1, 11, 9);
    EXPECT_EQ(
        PixelMap(*b, kBlack),
        (Map{".WWWWWWWWWW.", "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWRRRRRRWWW", "WWWRRRRRRWWW",
             "WWWRRRRRRWWW", "WWWRRRRRRWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW", ".WWWWWWWWWW."}));
}

TEST(RectangleShape, LeavesThePenPositionAlone) {
    auto b = MakeBitmap(6, 6, kWhite);
    b->Canvas()->MoveTo(2, 3);
    b->Canvas()->Rectangle(0, 0, 5, 5);
    EXPECT_EQ(b->Canvas()->PenPos(), (TPoint{2, 3}));
}

// --- polygons ------------------------------------------------------------------------------

TEST(PolygonShape, TriangleWithPenAndBrush) {
    auto b = MakeBitmap(12, 10, kWhite);
    b->Canvas()->Brush()->SetColor(clRed);
    const TPoint p[] = {{1, 1}, {10, 1}, {1, 8}};
    b->Canvas()->Polygon(p);
    EXPECT_EQ(
        PixelMap(*b, kWhite),
        (Map{"............", ".##########.", ".#RRRRRRR#..", ".#RRRRR##...", ".#RRRR#.....",
             ".#RRR#......", ".#R##.......", ".##.........", ".#..........", "............"}));
}

TEST(PolygonShape, SelfIntersectingFillsAlternateRegions) {
    auto b = MakeBitmap(12, 10, kWhite);
    b->Canvas()->Pen()->SetStyle(psClear);
    b->Canvas()->Brush()->SetColor(clRed);
    // The sides at x 1 and x 10 are joined by diagonals that cross at (5.5, 4.5). The left and
    // right triangles are filled, the wedges above and below stay empty, and with a clear pen
    // column 10 is not painted.
    const TPoint p[] = {{1, 1}, {10, 8}, {10, 1}, {1, 8}};
    b->Canvas()->Polygon(p);
    EXPECT_EQ(
        PixelMap(*b, kWhite),
        (Map{"............", "............", ".RR......R..", ".RRR....RR..", ".RRRR..RRR..",
             ".RRRR..RRR..", ".RRR....RR..", ".RR......R..", "............", "............"}));
}

TEST(PolygonShape, ClearBrushDrawsTheClosedOutlineOnly) {
    auto b = MakeBitmap(12, 10, kWhite);
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->Brush()->SetStyle(bsClear);
    const TPoint p[] = {{1, 1}, {10, 4}, {3, 8}};
    b->Canvas()->Polygon(p);
    EXPECT_EQ(
        PixelMap(*b, kWhite),
        (Map{"............", ".##.........", ".#.###......", "..#...###...", "..#......##.",
             "..#.....##..", "..#...##....", "...###......", "...#........", "............"}));
}

TEST(PolygonShape, DashDotOutlineRunsOnAcrossVertices) {
    auto b = MakeBitmap(16, 12, kWhite);
    b->Canvas()->Pen()->SetColor(clBlue);
    b->Canvas()->Pen()->SetStyle(psDashDot);
    b->Canvas()->Brush()->SetColor(clYellow);
    const TPoint p[] = {{1, 1}, {14, 1}, {14, 10}, {1, 10}};
    b->Canvas()->Polygon(p);
    EXPECT_EQ(
        PixelMap(*b, kWhite),
        (Map{"................", ".BBBBBBBBBYYYYY.", ".YYYYYYYYYYYYYY.", ".YYYYYYYYYYYYYB.",
             ".BYYYYYYYYYYYYB.", ".BYYYYYYYYYYYYB.", ".BYYYYYYYYYYYYY.", ".YYYYYYYYYYYYYY.",
             ".YYYYYYYYYYYYYY.", ".YYYYYYYYYYYYYY.", ".YYYBBBBBBBBBYY.", "................"}));
}

TEST(PolygonShape, WidePenOutline) {
    auto b = MakeBitmap(16, 12, kWhite);
    b->Canvas()->Pen()->SetWidth(3);
    b->Canvas()->Brush()->SetStyle(bsClear);
    const TPoint p[] = {{3, 2}, {12, 4}, {5, 9}};
    // A width of 3 reaches one pixel beyond the vertices: the vertex at y 2 inks row 1, and the
    // one at x 12 inks column 13.
    b->Canvas()->Polygon(p);
    EXPECT_EQ(
        PixelMap(*b, kWhite),
        (Map{"................", "...######.......", "..###########...", "...##########...",
             "...###..######..", "...####..####...", "....#########...", "....########....",
             "....#######.....", "....#####.......", ".....###........", "................"}));
}

// Red xor lime would give yellow where fill and outline overlap, and lime xor lime would give
// black where two sides meet. The map has neither, so each pixel is combined with the background
// once.
TEST(PolygonShape, WideXorOutlineIsNotXoredWithTheInterior) {
    auto b = MakeBitmap(16, 12, kBlack);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    c->Pen()->SetColor(clLime);
    c->Pen()->SetWidth(3);
    c->Pen()->SetMode(pmXor);
    const TPoint p[] = {{2, 2}, {12, 2}, {7, 9}};
    c->Polygon(p);
    EXPECT_EQ(
        PixelMap(*b, kBlack),
        (Map{"................", "..GGGGGGGGGGG...", ".GGGGGGGGGGGGG..", ".GGGGGGGGGGGGG..",
             "..GGGGGRRGGGGG..", "...GGGGRRGGGG...", "....GGGGGGGG....", "....GGGGGGGG....",
             ".....GGGGGG.....", "......GGGG......", ".......G........", "................"}));
}

// The closing edge returns over the same pixels and encloses no area, so no red appears. Both end
// points are inked.
TEST(PolygonShape, TwoPointsDrawTheirLineBothWays) {
    auto b = MakeBitmap(8, 4, kWhite);
    b->Canvas()->Brush()->SetColor(clRed);
    const TPoint p[] = {{1, 1}, {6, 2}};
    b->Canvas()->Polygon(p);
    EXPECT_EQ(PixelMap(*b, kWhite), (Map{"........", ".###....", "....###.", "........"}));
}

TEST(PolygonShape, FewerThanTwoPointsDrawNothing) {
    auto b = MakeBitmap(4, 4, kWhite);
    const TPoint p[] = {{1, 1}};
    b->Canvas()->Polygon(p);
    b->Canvas()->Polygon({});
    b->Canvas()->Polyline(p);
    EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "...."));
}

// --- plain fills -------------------------------------------------------------------------

TEST(PlainFill, FillRectAndFrameRectUseTheBrush) {
    auto b = MakeBitmap(10, 8, kWhite);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    c->FillRect({1, 1, 5, 4});
    c->Brush()->SetColor(clBlue);
    // FrameRect draws a border one pixel thick in the brush colour, inside exclusive right and
    // bottom bounds: x 5..8, y 4..7.
    c->FrameRect({5, 4, 9, 8});
    c->Brush()->SetColor(clLime);
    // A frame one row high has no inside and comes out as a solid line.
    c->FrameRect({0, 6, 3, 7});
    EXPECT_EQ(PixelMap(*b, kWhite), (Map{"..........", ".RRRR.....", ".RRRR.....", ".RRRR.....",
                                         ".....BBBB.", ".....B..B.", "GGG..B..B.", ".....BBBB."}));
}

// Reads raw scan lines because PixelMap masks the top byte. Xor would have turned 336699 into
// CC9966; the third pixel lies outside the rectangle and keeps its AA.
TEST(PlainFill, FillRectIgnoresThePenModeAndClearsTheTopByte) {
    auto b = MakeBitmap(3, 1, 0xAA336699);
    TCanvas* c = b->Canvas();
    c->Pen()->SetMode(pmXor);
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, 2, 1});
    EXPECT_EQ(b->ScanLine(0)[0], 0x00FFFFFFu);
    EXPECT_EQ(b->ScanLine(0)[1], 0x00FFFFFFu);
    EXPECT_EQ(b->ScanLine(0)[2], 0xAA336699u);
}

TEST(PlainFill, ReversedFillRectCoversTheShiftedRange) {
    auto b = MakeBitmap(8, 4, kWhite);
    b->Canvas()->Brush()->SetColor(clRed);
    // Reversed bounds are not simply swapped, which would give x 1..5 and y 0..2. The fill covers
    // x 2..6 and y 1..3, one pixel further right and down.
    b->Canvas()->FillRect({6, 3, 1, 0});
    EXPECT_EQ(PixelMap(*b, kWhite), (Map{"........", "..RRRRR.", "..RRRRR.", "..RRRRR."}));
}

TEST(PlainFill, ClearBrushFillsNothingAndEmptyFramesDrawNothing) {
    auto b = MakeBitmap(6, 4, kWhite);
    TCanvas* c = b->Canvas();
    c->Brush()->SetStyle(bsClear);
    c->FillRect({0, 0, 6, 4});
    c->FrameRect({0, 0, 6, 4});
    c->Brush()->SetColor(clRed);
    c->FrameRect({2, 1, 2, 3});
    // Reversed bounds draw no frame at all, unlike FillRect, which does paint a reversed
    // rectangle.
    c->FrameRect({5, 3, 1, 0});
    EXPECT_EQ(PixelMap(*b, kWhite), Map(4, "......"));
}

// --- pixels --------------------------------------------------------------------------------

TEST(Pixels, SetAndReadInsideAndIgnoreOutside) {
    auto b = MakeBitmap(4, 3, 0x808080);
    TCanvas* c = b->Canvas();
    c->SetPixel(0, 0, clRed);
    c->SetPixel(3, 2, clLime);
    c->SetPixel(-1, 0, clBlue);
    c->SetPixel(4, 2, clBlue);
    // The extreme coordinates check that the bounds test holds without any offset arithmetic
    // wrapping round into the bitmap.
    c->SetPixel(INT32_MIN, INT32_MAX, clBlue);
    EXPECT_EQ(PixelMap(*b, 0x808080), (Map{"R...", "....", "...G"}));
    EXPECT_EQ(c->Pixel(0, 0), clRed);
    EXPECT_EQ(c->Pixel(3, 2), clLime);
    EXPECT_EQ(c->Pixel(1, 1), clGray);
    // Reading outside the bitmap returns clNone rather than a colour, on the left, right and
    // bottom sides alike.
    EXPECT_EQ(c->Pixel(-1, 0), clNone);
    EXPECT_EQ(c->Pixel(4, 0), clNone);
    EXPECT_EQ(c->Pixel(0, 3), clNone);
}

// A system colour is stored as its actual RGB value, F0F0F0 for clBtnFace, with a zero top byte.
TEST(Pixels, SystemColoursAreResolved) {
    auto b = MakeBitmap(1, 1, 0);
    b->Canvas()->SetPixel(0, 0, clBtnFace);
    EXPECT_EQ(b->ScanLine(0)[0], 0x00F0F0F0u);
}

TEST(Pixels, PenModeAppliesAsOnThePlatform) {
    auto b = MakeBitmap(3, 1, kBlack);
    // SetPixel obeys the pen mode, which FillRect ignores. Black xor yellow is yellow, hence the
    // Y.
    b->Canvas()->Pen()->SetMode(pmXor);
    b->Canvas()->SetPixel(1, 0, clYellow);
    EXPECT_EQ(PixelMap(*b, kBlack), (Map{".Y."}));
}

} // namespace
