// The element renderer on its own, over a plain world (world coordinates are canvas
// pixels): each element kind against pixels recorded with the GDI oracle for the drawing
// calls the kind stands for, the polyline chunks, monochrome colours, text placement,
// NaN and infinite coordinates, the printer's font rule and marker thinning against
// the straightforward thinning map.

#include "components/chart/chart_elements.h"
#include "components/chart/detail/chart_item_renderer.h"
#include "platform/rtl_math.h"
#include "tests/chart/element_items.h"
#include "tests/platform/canvas_test_support.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kvt;
using canvas_test::MakeBitmap;
using canvas_test::PixelMap;
using Map = std::vector<std::string>;
using vcl::TColor;

// White has the same value in RGB and BGR byte order, so it needs no conversion between the bitmap
// fill and TColor.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A control of w x h pixels without margins whose every layer maps world (x, y) to
// pixel (x, y) and spans 0 .. w - 1 by 0 .. h - 1.
class PlainSpace : public detail::ElementSpace {
public:
    PlainSpace(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    int MarginLeft() const override { return 0; }
    int MarginRight() const override { return 0; }
    int MarginTop() const override { return 0; }
    int MarginBottom() const override { return 0; }
    void WorldToPixel(int, double x, double y, int& px, int& py) const override {
        // The clamp gives an infinite coordinate a finite pixel, which the tests with infinite
        // line ends rely on. Without it the conversion to int would be undefined.
        px = vcl::RoundToIntClamped(x);
        py = vcl::RoundToIntClamped(y);
    }
    void LayerRangeX(int, double& low, double& high) const override {
        low = 0;
        // The range ends on the last pixel, not on the width. At width 6 it is 0 .. 5, so a marker
        // at x 5 is inside and one at 5.01 is outside, although 5.01 would round to pixel 5.
        high = w_ - 1;
    }
    void LayerRangeY(int, double& low, double& high) const override {
        low = 0;
        high = h_ - 1;
    }

private:
    int w_, h_;
};

// A white bitmap, a renderer in its start state (which matches a new canvas) and the
// target that draws into the bitmap.
struct Scene {
    Scene(int w, int h, std::uint32_t fill = kWhite)
        : space(w, h), bitmap(MakeBitmap(w, h, fill)), background(fill) {
        target.canvas = bitmap->Canvas();
        // The members are built before this body runs, so the renderer's start colours can be read
        // here. Copying them to the canvas makes both agree before the first item is drawn.
        target.canvas->Pen()->SetColor(renderer.penColor);
        target.canvas->Brush()->SetColor(renderer.brushColor);
        target.canvas->Font()->SetColor(renderer.fontColor);
        // The callback only records the requested size and leaves the font alone. It captures this
        // Scene's address, so a Scene has to stay where it was constructed and must not be moved.
        target.printerPointSize = [this](vcl::TCanvas*, int points) {
            printerSizes.push_back(points);
        };
    }
    // Draws one item without flushing, so polyline points may still be pending afterwards. A test
    // that uses this overload for points has to call FlushPolyline itself before it reads the
    // pixels.
    void Draw(const TrcChartItem& item, int index = 0) {
        renderer.Render(target, space, item, index, false, texts);
    }
    // Braces select this overload even around a single item, because overload resolution prefers
    // an initializer_list. The flush at the end brings pending points onto the bitmap, so Pixels
    // can be read straight away.
    void Draw(std::initializer_list<TrcChartItem> items) {
        for (const TrcChartItem& item : items)
            Draw(item);
        renderer.FlushPolyline(target.canvas);
    }
    // Pixels in the fill colour appear as '.', so on a green scene '.' means green and a white
    // pixel gets a letter of its own.
    Map Pixels() const { return PixelMap(*bitmap, background); }

    PlainSpace space;
    std::unique_ptr<vcl::TBitmap> bitmap;
    std::uint32_t background;
    detail::ChartItemRenderer renderer;
    detail::ElementTarget target;
    TLongTextArray texts;
    std::vector<int> printerSizes;
};

using element_test::Item;

// The item is taken by value, so shared constants such as kRedRect can be recoloured for one case
// without changing the others.
TrcChartItem Colored(TrcChartItem item, TColor pen, TColor fill) {
    item.PenColor = pen;
    item.FillColor = fill;
    return item;
}

// ===================================================================================
// Shapes against the oracle
// ===================================================================================

struct ShapeCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters, digits or underscores.
    const char* name;
    int width, height;
    TrcChartItem item;
    // One string per pixel row and one character per column, so it needs exactly height strings of
    // width characters. '#' is black, R red, G lime, B blue, Y yellow and '.' the white
    // background.
    Map expected;
};

// Changes a copy and returns it, so a case can set fields inside an expression and build on a
// shared item.
TrcChartItem With(TrcChartItem item, auto&& change) {
    change(item);
    return item;
}

class ElementShape : public testing::TestWithParam<ShapeCase> {};

// The whole bitmap is compared, not just the shape's area, so a stray pixel outside the shape
// fails the case too.
TEST_P(ElementShape, MatchesTheOracle) {
    const ShapeCase& c = GetParam();
    Scene s(c.width, c.height);
    s.Draw({c.item});
    EXPECT_EQ(s.Pixels(), c.expected);
}

// The larger corner comes first, so the expected block at columns 2 .. 6 and rows 2 .. 5 also
// shows that the renderer puts the corners in order.
const TrcChartItem kRedRect = Colored(Item(cikRectangle, 6, 5, 2, 2), vcl::clBlack, vcl::clRed);
// Dark is blue and light is lime, so each edge can be told apart in the maps. In the embossed case
// the light frame covers columns 2 .. 7 and rows 2 .. 5, on top of a dark frame one pixel further
// right and down. The corners (8, 2) and (2, 6) belong to neither frame and keep the yellow fill.
const TrcChartItem kFrame = With(Item(cikFrame3D, 2, 2, 8, 6), [](TrcChartItem& i) {
    i.FillColor = vcl::clYellow;
    i.FrameDark = vcl::clBlue;
    i.FrameLight = vcl::clLime;
});

// GDI shapes leave out the right and bottom edge of their rectangle, and lines leave out their end
// pixel, which explains most of the sizes below. The arc's angle is given in units of 1e-8 radian:
// 157079633 stands for 1.57079633, which is pi/2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ElementShape,
    testing::Values(
        // Rectangle(2, 2, 7, 6): both corner pixels covered, in either corner order.
        ShapeCase{"Rectangle",
                  10,
                  8,
                  kRedRect,
                  {"..........", "..........", "..#####...", "..#RRR#...", "..#RRR#...",
                   "..#####...", "..........", ".........."}},
        ShapeCase{"HollowRectangle",
                  10,
                  8,
                  With(kRedRect, [](TrcChartItem& i) { i.Hollow = true; }),
                  {"..........", "..........", "..#####...", "..#...#...", "..#...#...",
                   "..#####...", "..........", ".........."}},
        // Corners that coincide: one pixel in the pen colour.
        ShapeCase{"RectangleOnOnePixel",
                  6,
                  4,
                  Colored(Item(cikRectangle, 4, 2, 4, 2), vcl::clBlue, vcl::clRed),
                  {"......", "......", "....B.", "......"}},
        // Box centred at (5, 4), half sizes 3 and 2: Rectangle(2, 2, 9, 7).
        ShapeCase{"Box",
                  10,
                  8,
                  With(Colored(Item(cikBox, 5, 4), vcl::clBlue, vcl::clLime),
                       [](TrcChartItem& i) {
                           // Param1 is the horizontal half size and Param2 the vertical one.
                           // Around (5, 4) they give columns 2 .. 8 and rows 2 .. 6, a box of 7 x
                           // 5 pixels.
                           i.Param1 = 3;
                           i.Param2 = 2;
                       }),
                  {"..........", "..........", "..BBBBBBB.", "..BGGGGGB.", "..BGGGGGB.",
                   "..BGGGGGB.", "..BBBBBBB.", ".........."}},
        // Filled with FillColor, then the path up the left and along the top in FrameDark
        // and back along the right and the bottom in FrameLight.
        ShapeCase{"FrameLowered",
                  12,
                  9,
                  With(kFrame, [](TrcChartItem& i) { i.FrameStyle = fsLowered; }),
                  {"............", "............", "..BBBBBBG...", "..BYYYYYG...", "..BYYYYYG...",
                   "..BYYYYYG...", "..BGGGGGG...", "............", "............"}},
        ShapeCase{"FrameRaised",
                  12,
                  9,
                  With(kFrame, [](TrcChartItem& i) { i.FrameStyle = fsRaised; }),
                  {"............", "............", "..GGGGGGB...", "..GYYYYYB...", "..GYYYYYB...",
                   "..GYYYYYB...", "..GBBBBBB...", "............", "............"}},
        ShapeCase{"FrameEmbossed",
                  12,
                  9,
                  With(kFrame, [](TrcChartItem& i) { i.FrameStyle = fsEmbossed; }),
                  {"............", "............", "..GGGGGGY...", "..GBBBBGB...", "..GBYYYGB...",
                   "..GGGGGGB...", "..YBBBBBB...", "............", "............"}},
        // Depth 3 at 45 degrees: dx = 2, dy = -2; top face, side face, front.
        ShapeCase{"Bar3D",
                  12,
                  12,
                  With(Colored(Item(cikBar3D, 2, 5, 6, 9), vcl::clBlack, vcl::clRed),
                       [](TrcChartItem& i) {
                           // Param1 is the angle in degrees and Param2 the depth. 3 * cos 45 is
                           // about 2.12 and becomes 2, so the front at columns 2 .. 6 gets a back
                           // edge at columns 4 .. 8, two rows higher.
                           i.Param1 = 45;
                           i.Param2 = 3;
                       }),
                  {"............", "............", "............", "....#####...", "...#RRR##...",
                   "..#####R#...", "..#RRR#R#...", "..#RRR#R#...", "..#RRR##....", "..#####.....",
                   "............", "............"}},
        // At 135 degrees the depth goes left (dx = -2) and the side face is at the left.
        ShapeCase{"Bar3DTurnedLeft",
                  12,
                  12,
                  With(Colored(Item(cikBar3D, 2, 5, 6, 9), vcl::clBlack, vcl::clRed),
                       [](TrcChartItem& i) {
                           // The cosine is negative here while the sine stays the same, so the
                           // back edge still lies two rows higher but moves to columns 0 .. 4.
                           i.Param1 = 135;
                           i.Param2 = 3;
                       }),
                  {"............", "............", "............", "#####.......", "##RRR#......",
                   "#R#####.....", "#R#RRR#.....", "#R#RRR#.....", ".##RRR#.....", "..#####.....",
                   "............", "............"}},
        // Centre (6, 5), radii 4 and 3: Ellipse(2, 2, 11, 9).
        ShapeCase{"Ellipse",
                  13,
                  11,
                  Colored(Item(cikEllipse, 6, 5, 4, 3), vcl::clBlack, vcl::clRed),
                  {".............", ".............", "....#####....", "...#RRRRR#...",
                   "..#RRRRRRR#..", "..#RRRRRRR#..", "..#RRRRRRR#..", "...#RRRRR#...",
                   "....#####....", ".............", "............."}},
        // Line (1, 5) -> (10, 5), then the filled head (10, 5), (6, 4), (6, 6).
        ShapeCase{"ArrowSolidHead",
                  12,
                  9,
                  With(Colored(Item(cikArrow, 1, 5, 10, 5), vcl::clBlack, vcl::clRed),
                       [](TrcChartItem& i) { i.Param1 = 4; }),
                  {"............", "............", "............", "............", "......###...",
                   ".######R###.", "......##....", "............", "............"}},
        ShapeCase{"DoubleArrowHollowHeads",
                  12,
                  9,
                  With(Item(cikDoubleArrow, 1, 5, 10, 5),
                       [](TrcChartItem& i) {
                           // Param1 is the head length in pixels. The shaft runs through the
                           // middle of both heads, so their hollow shape shows only in the rows
                           // above and below it.
                           i.Param1 = 4;
                           i.Hollow = true;
                       }),
                  {"............", "............", "............", "............", "...##..##...",
                   ".##########.", "....#..#....", "............", "............"}},
        ShapeCase{"ArrowWithoutHeadIsALine",
                  12,
                  3,
                  Item(cikArrow, 1, 1, 10, 1),
                  {"............", ".#########..", "............"}},
        // Quarter arc from 0 to pi/2: Arc(2, 2, 11, 11, 6 + 1e8, 6, 6, 6 - 1e8).
        ShapeCase{"Arc",
                  13,
                  13,
                  With(Item(cikArc, 6, 6, 4, 4), [](TrcChartItem& i) { i.Param2 = 157079633; }),
                  {".............", ".............", ".............", "........##...",
                   ".........#...", "..........#..", "..........#..", ".............",
                   ".............", ".............", ".............", ".............",
                   "............."}},
        // Vertical bars to y 3 and 8 with ticks from x - 3 to x + 4, then a dot marker.
        ShapeCase{"ErrorBarsVertical",
                  12,
                  12,
                  With(Colored(Item(cikErrorBars, 6, 6, 3, 2), vcl::clBlue, vcl::clWhite),
                       [](TrcChartItem& i) { i.Param3 = 0; }),
                  {"............", "............", "............", "...BBBBBBB..", "......B.....",
                   "......B.....", "......B.....", "......B.....", "...BBBBBBB..", "............",
                   "............", "............"}},
        ShapeCase{"ErrorBarsHorizontal",
                  12,
                  12,
                  With(Colored(Item(cikErrorBars, 6, 6, 3, 2), vcl::clBlue, vcl::clWhite),
                       [](TrcChartItem& i) { i.Param1 = 1; }),
                  {"............", "............", "............", "...B....B...", "...B....B...",
                   "...B....B...", "...BBBBBB...", "...B....B...", "...B....B...", "...B....B...",
                   "............", "............"}},
        // Bars that stay below the layer's y range (0 .. 11): nothing, not even the marker.
        ShapeCase{"ErrorBarsOutsideTheRange",
                  12,
                  3,
                  Colored(Item(cikErrorBars, 6, -5, 1, 2), vcl::clBlue, vcl::clWhite),
                  {"............", "............", "............"}},
        // A dotted line takes FillColor into its gaps (solid brush).
        ShapeCase{"DottedLineGapsInFillColor",
                  30,
                  3,
                  With(Colored(Item(cikLine, 0, 1, 30, 1), vcl::clBlack, vcl::clYellow),
                       [](TrcChartItem& i) { i.PenStyle = vcl::psDot; }),
                  {"..............................", "###YYY###YYY###YYY###YYY###YYY",
                   ".............................."}},
        // Line (1, 1) -> (8, 1) shifted by (1, 2).
        ShapeCase{"ShiftedLine",
                  10,
                  4,
                  With(Item(cikShiftedLine, 1, 1, 8, 1),
                       [](TrcChartItem& i) {
                           // The shift is in pixels and applies to both ends, giving (2, 3) to (9,
                           // 3). The end pixel is left out, so columns 2 .. 8 are drawn.
                           i.Param1 = 1;
                           i.Param2 = 2;
                       }),
                  {"..........", "..........", "..........", "..#######."}},
        // Across the data area: (x, T) .. (x, T + H) and (L, y) .. (L + W, y).
        ShapeCase{"VerticalLine",
                  5,
                  4,
                  Item(cikVerticalLine, 3, 99),
                  {"...#.", "...#.", "...#.", "...#."}},
        ShapeCase{
            "HorizontalLine", 5, 3, Item(cikHorizontalLine, 99, 1), {".....", "#####", "....."}},
        ShapeCase{"NothingKinds", 4, 2, Item(10, 1, 1, 3, 1), {"....", "...."}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// The item asks for a red outline and a lime fill, so either colour in the result would mean that
// the item's own colours were used. The letter s stands for silver.
TEST(ElementColors, MonochromeOutlinesBlackAndFillsSilver) {
    Scene s(10, 8);
    s.target.monochrome = true;
    s.Draw({Colored(kRedRect, vcl::clRed, vcl::clLime)});
    EXPECT_EQ(s.Pixels(), (Map{"..........", "..........", "..#####...", "..#sss#...", "..#sss#...",
                               "..#####...", "..........", ".........."}));
}

// ===================================================================================
// Polylines
// ===================================================================================

TEST(ElementPolyline, FourHundredFiftyPointsAreThreePolylinesEachFromTheLastPoint) {
    // A dotted pen restarts its pattern (3 on, 3 off) with every polyline call and runs
    // on across the vertices of one call, so the chunks show on the row.
    constexpr int kPoints = 450;
    // Two columns more than the last point's x, so the row also shows that nothing is drawn at or
    // beyond the end point.
    Scene s(kPoints + 2, 3);
    TrcChartItem move = Item(cikMoveTo, 0, 1);
    // The single-item Draw is used here and in the loop because it does not flush. The breaks
    // between the chunks therefore come from the renderer's own limit and not from the test.
    s.Draw(move);
    for (int i = 1; i <= kPoints; ++i) {
        TrcChartItem p = Item(cikPolylinePoint, i, 1);
        p.PenStyle = vcl::psDot;
        p.FillColor = vcl::clYellow;
        s.Draw(p);
    }
    s.renderer.FlushPolyline(s.target.canvas);
    // Chunks: pen position and points 1..199 (200 points), 199..398 (200), 398..450.
    std::string row(kPoints + 2, '.');
    // These are the x values where one polyline ends and the next begins. Each call leaves out its
    // end pixel and the following call draws it, so the chunks cover the row without a gap or an
    // overlap.
    const int starts[] = {0, 199, 398, kPoints};
    for (int k = 0; k < 3; ++k)
        for (int x = starts[k]; x < starts[k + 1]; ++x)
            row[x] = (x - starts[k]) % 6 < 3 ? '#' : 'Y';
    EXPECT_EQ(s.Pixels()[1], row);
    // The pen has to finish on the last point, because relative items that follow are measured
    // from it.
    EXPECT_EQ(s.target.canvas->PenPos(), (vcl::TPoint{kPoints, 1}));
}

// Black ends before column 3 and red starts there. If the new colour reached the pen before the
// pending points were drawn, the first three pixels would be red as well.
TEST(ElementPolyline, AnotherPenColourDrawsThePendingPointsFirst) {
    Scene s(8, 2);
    s.Draw({Item(cikMoveTo, 0, 0), Item(cikPolylinePoint, 3, 0),
            Colored(Item(cikPolylinePoint, 6, 0), vcl::clRed, vcl::clWhite)});
    EXPECT_EQ(s.Pixels(), (Map{"###RRR..", "........"}));
}

TEST(ElementPolyline, RelativePointsStartFromTheCanvasPenPosition) {
    // The relative point is measured from where the canvas pen is, which pending points
    // do not move: the move goes to (3, 1), and both points count from there, to (6, 1)
    // and (6, 2) (not to (9, 2)).
    Scene s(10, 3);
    s.Draw({Item(cikMoveTo, 2, 1), Item(cikMoveRel, 1, 0), Item(cikLineRel, 3, 0),
            Item(cikLineRel, 3, 1)});
    // The polyline runs (3, 1), (6, 1), (6, 2). Pixel (6, 1) is drawn as a joint, while (6, 2) is
    // the end point and stays blank, so the last row is empty.
    EXPECT_EQ(s.Pixels(), (Map{"..........", "...####...", ".........."}));
}

TEST(ElementPolyline, SegmentsThatDoNotMeetAreSeparateLines) {
    // Two segments of three pixels: the second starts at its own point instead of
    // joining the first one's end (which the pending polyline would do).
    Scene s(10, 3);
    // The second pair of a segment is its extent and not its end point: (1, 0) with (3, 0) runs to
    // (4, 0) and covers columns 1 .. 3.
    s.Draw({Item(cikSegment, 1, 0, 3, 0), Item(cikSegment, 5, 2, 3, 0)});
    EXPECT_EQ(s.Pixels(), (Map{".###......", "..........", ".....###.."}));
}

// The red segment starts exactly where the black polyline ends, so position alone would let it
// join. The differing colour must force the pending part out first, in black.
TEST(ElementPolyline, ASegmentInAnotherColourLeavesThePendingPolylineItsColour) {
    Scene s(10, 2);
    s.Draw({Item(cikMoveTo, 0, 0), Item(cikPolylinePoint, 4, 0),
            Colored(Item(cikSegment, 4, 0, 4, 0), vcl::clRed, vcl::clWhite)});
    EXPECT_EQ(s.Pixels(), (Map{"####RRRR..", ".........."}));
}

TEST(ElementPolyline, ChainedSegmentsFormOnePolyline) {
    // A dotted pen shows one polyline: the pattern runs on from one segment to the next.
    Scene s(14, 1);
    // The second segment starts on the first one's end point (4, 0), which is the condition for
    // joining.
    TrcChartItem a = Item(cikSegment, 0, 0, 4, 0), b = Item(cikSegment, 4, 0, 4, 0);
    a.PenStyle = b.PenStyle = vcl::psDot;
    s.Draw({a, b});
    // Over eight pixels the pattern is 3 on, 3 off, 2 on. Two separate lines would each restart it
    // and give "###.###." instead.
    EXPECT_EQ(s.Pixels(), (Map{"###...##......"}));
}

TEST(ElementPolyline, PenWidthChangeDrawsThePendingPoints) {
    Scene s(8, 5);
    TrcChartItem wide = Item(cikPolylinePoint, 7, 2);
    wide.PenWidth = 3;
    s.Draw({Item(cikMoveTo, 0, 2), Item(cikPolylinePoint, 3, 2), wide});
    // The thin part drawn first with a 1-pixel pen; the wide part from (3, 2) on.
    const Map pixels = s.Pixels();
    // The thin part is sampled at columns 0 .. 2 and the wide part at column 5. A 3-pixel pen on
    // row 2 also covers row 1, so row 1 tells which width was used on each side of the joint at x
    // 3.
    EXPECT_EQ(pixels[2].substr(0, 3), "###");
    EXPECT_EQ(pixels[1][1], '.');
    EXPECT_EQ(pixels[1][5], '#');
    EXPECT_EQ(s.target.canvas->Pen()->Width(), 3);
}

// ===================================================================================
// Markers
// ===================================================================================

struct MarkerCase {
    double x, y;
    std::uint8_t coordMode;
    bool drawn;
};

class ElementMarkerInside : public testing::TestWithParam<MarkerCase> {};

TEST_P(ElementMarkerInside, DrawnOnlyInsideTheDataArea) {
    const MarkerCase& c = GetParam();
    // The world and pixel ranges have the same numbers in this space, so the same edge positions
    // can be used for each coordinate mode.
    Scene s(6, 4); // world and pixel ranges 0 .. 5 by 0 .. 3
    TrcChartItem m = Item(cikMarker, c.x, c.y);
    m.CoordMode = c.coordMode;
    m.Param3 = 0; // a dot
    s.Draw({m});
    // A dot marker covers a single pixel, so the count also catches a dot that is drawn too large.
    const int expected = c.drawn ? 1 : 0;
    int ink = 0;
    for (const std::string& row : s.Pixels())
        ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    EXPECT_EQ(ink, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ElementMarkerInside,
    testing::Values(MarkerCase{0, 0, 0, true}, MarkerCase{5, 3, 0, true},
                    MarkerCase{-0.01, 1, 0, false}, MarkerCase{5.01, 1, 0, false},
                    MarkerCase{1, 3.01, 0, false}, MarkerCase{kNaN, 1, 0, false},
                    MarkerCase{kInf, 1, 0, false}, MarkerCase{0, 0, 1, true},
                    MarkerCase{5, 3, 7, true}, MarkerCase{-0.5, 1, 1, false},
                    MarkerCase{1, 4.5, 1, false}, MarkerCase{kNaN, 1, 1, false}),
    [](const testing::TestParamInfo<MarkerCase>& info) {
        const MarkerCase& c = info.param;
        std::ostringstream text;
        text << "x " << c.x << ", y " << c.y << ", mode " << int{c.coordMode}
             << (c.drawn ? ", drawn" : ", not drawn");
        return test_support::TestNameOf(text.str());
    });

// The dot's 9 must not be reported, since a dot uses no font. The letter reports its Param1, and
// the error bars with a character as their marker report 0.
TEST(ElementMarker, CharacterMarkersTakeTheirPointSizeOnThePrinterOnly) {
    Scene s(40, 30);
    TrcChartItem dot = Item(cikMarker, 5, 5);
    dot.Param1 = 9;
    TrcChartItem letter = Item(cikMarker, 20, 15);
    letter.Param3 = 65; // "A"
    letter.Param1 = 14;
    TrcChartItem bars = Item(cikErrorBars, 20, 15, 1, 1);
    bars.Param3 = 66;
    bars.Param1 = 0;
    s.Draw({dot, letter, bars});
    EXPECT_EQ(s.printerSizes, (std::vector<int>{14, 0}));
}

// Marker thinning exactly as described: a (W + 2R) x (H + 2R) map of -1; a marker at
// (x, y) is skipped when cell (x + R, y + R) holds its kind, else the square around it
// takes its kind. Returns the markers that are drawn.
std::vector<TrcChartItem> ThinnedByTheMap(const std::vector<TrcChartItem>& markers, int w, int h,
                                          int r) {
    // -1 is no marker kind, so a marker on an untouched cell is kept.
    std::vector<int> map(static_cast<std::size_t>((w + 2 * r) * (h + 2 * r)), -1);
    std::vector<TrcChartItem> kept;
    for (const TrcChartItem& m : markers) {
        const int x = static_cast<int>(m.X1), y = static_cast<int>(m.Y1);
        const int kind = m.Param3;
        // A skipped marker leaves the map unchanged, so distances count from kept markers only.
        // With r 3 and one kind at x 0, 3 and 4 on a row, 3 is skipped but 4 is kept, because the
        // square around 0 ends at 3.
        if (map[static_cast<std::size_t>((y + r) * (w + 2 * r) + x + r)] == kind) continue;
        for (int yy = y - r; yy <= y + r; ++yy)
            for (int xx = x - r; xx <= x + r; ++xx)
                map[static_cast<std::size_t>((yy + r) * (w + 2 * r) + xx + r)] = kind;
        kept.push_back(m);
    }
    return kept;
}

TEST(ElementMarkerThinning, SamePixelsAsTheThinningMapOnRandomMarkers) {
    constexpr int kW = 48, kH = 32;
    // The fixed seed makes runs repeatable with one standard library. Another library may turn the
    // same generator output into different markers, so the test must not depend on particular
    // positions.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> xs(0, kW - 1), ys(0, kH - 1), kinds(0, 2);
    const std::uint8_t markerKinds[] = {0, 7, 12};
    // Radius 0 skips only the same kind on the same cell. Radius 200 exceeds the whole area, so
    // each kept marker fills it and the next is skipped exactly when its kind equals that of the
    // last one kept.
    for (const int radius : {0, 1, 3, 200}) {
        std::vector<TrcChartItem> markers;
        for (int i = 0; i < 400; ++i) {
            TrcChartItem m = Item(cikMarker, xs(random), ys(random));
            m.Param3 = markerKinds[kinds(random)];
            // Thirteen greys from black to 0xC0C0C0, none of them the white background. Where
            // markers overlap, the shade can reveal that the wrong one was drawn, even when the
            // shapes are alike.
            m.PenColor = static_cast<TColor>(0x101010 * (i % 13));
            markers.push_back(m);
        }
        Scene thinned(kW, kH);
        thinned.renderer.PrepareThinning(kW, kH, radius);
        for (const TrcChartItem& m : markers)
            thinned.Draw(m);
        const std::vector<TrcChartItem> kept = ThinnedByTheMap(markers, kW, kH, radius);
        // Guards against a run in which nothing was thinned and the comparison would prove
        // nothing. Even at radius 0, 400 markers of three kinds on 1536 cells give about 17 pairs
        // with the same cell and kind.
        ASSERT_LT(kept.size(), markers.size()) << "radius " << radius;
        // This renderer has no thinning prepared, so it draws all the kept markers. They keep
        // their order, which decides the top pixel where they overlap.
        Scene reference(kW, kH);
        for (const TrcChartItem& m : kept)
            reference.Draw(m);
        EXPECT_EQ(thinned.Pixels(), reference.Pixels()) << "radius " << radius;
    }
}

// The two dots have the same kind and are one pixel apart, so with thinning at radius 1 the second
// would be skipped. Its red pixel shows that ClearThinning took effect.
TEST(ElementMarkerThinning, OffDrawsEveryMarker) {
    Scene s(8, 3);
    s.renderer.PrepareThinning(8, 3, 1);
    s.renderer.ClearThinning();
    TrcChartItem a = Item(cikMarker, 2, 1), b = Colored(Item(cikMarker, 3, 1), vcl::clRed, 0);
    s.Draw({a, b});
    EXPECT_EQ(s.Pixels()[1], "..#R....");
}

// ===================================================================================
// Texts
// ===================================================================================

TEST(ElementText, ThreeLinesRightAlignedToTheWidestAndCentredOnTheFirstLine) {
    Scene s(80, 60);
    // The text table is counted from 1 in the item, so entry 3 is index 2 here.
    s.texts[2] = "a\nbbbbbb\ncc";
    TrcChartItem t = Item(cikText, 60, 20);
    t.PenWidth = 3; // text table entry 3
    t.Param1 = 10;
    // 1 aligns the lines to the right at x, and 2, used in the next test, centres them.
    t.Param3 = 1;
    t.PenColor = vcl::clBlue;
    s.Draw({t});

    // The same lines drawn where the rule puts them: y - LH div 2 for the first line,
    // each line's right end at x.
    auto expected = MakeBitmap(80, 60, kWhite);
    vcl::TCanvas* c = expected->Canvas();
    // Copied after the scene has been drawn, when its font already has the size and colour the
    // renderer chose. Taking it earlier would compare different fonts.
    c->Font()->Assign(s.target.canvas->Font());
    // A solid brush would make TextOut paint a background box behind each line, which this
    // transparent text does not have.
    c->Brush()->SetStyle(vcl::bsClear);
    // The height measured for the whole text serves as the height of one line, and the extra pixel
    // separates the lines. The first line is centred on y, so the others hang below it and the
    // block as a whole is not centred.
    const int lh = c->TextHeight(s.texts[2]) + 1;
    int y = 20 - lh / 2;
    for (const std::string line : {"a", "bbbbbb", "cc"}) {
        c->TextOut(60 - c->TextWidth(line), y, line);
        y += lh;
    }
    EXPECT_EQ(s.Pixels(), PixelMap(*expected, kWhite));
    EXPECT_EQ(s.target.canvas->Font()->Size(), 10);
    // The printer size is requested once for the whole text, not once per line.
    EXPECT_EQ(s.printerSizes, (std::vector<int>{10}));
}

TEST(ElementText, OpaqueLinesSitOnABoxInTheBackgroundColour) {
    Scene s(80, 60);
    TrcChartItem t = Item(cikText, 40, 30);
    SetItemText(t, "ab\nc");
    t.Param1 = 10;
    t.Param2 = 0x101; // low byte set: opaque
    t.Param3 = 2;
    t.PenColor = vcl::clBlack;
    t.FillColor = vcl::clYellow;
    s.Draw({t});
    vcl::TCanvas* c = s.target.canvas;
    // Measured after drawing, because the canvas then has the font the renderer selected. The
    // wider of the two lines sets the width of the box.
    const int lh = c->TextHeight("ab\nc") + 1, mw = c->TextWidth("ab");
    const int x = 40 - mw / 2, y = 30 - lh / 2;
    // Rectangle (x - 4, y - 2) .. (x + MW + 4, y + 2 LH + 2) in the background colour.
    int left = 80, top = 60, right = -1, bottom = -1;
    const Map pixels = s.Pixels();
    for (int yy = 0; yy < 60; ++yy)
        for (int xx = 0; xx < 80; ++xx)
            if (pixels[yy][xx] != '.') {
                left = std::min(left, xx), right = std::max(right, xx);
                top = std::min(top, yy), bottom = std::max(bottom, yy);
            }
    EXPECT_EQ(left, x - 4);
    EXPECT_EQ(top, y - 2);
    // The rectangle's right and bottom edges are exclusive, so the last coloured pixel lies one
    // before them.
    EXPECT_EQ(right, x + mw + 4 - 1);
    EXPECT_EQ(bottom, y + 2 * lh + 2 - 1);
    // The corners have the fill colour and not the black pen colour, so the box has no outline.
    EXPECT_EQ(pixels[top][left], 'Y');
    EXPECT_EQ(pixels[bottom][right], 'Y');
}

TEST(ElementText, MonochromeTextIsBlackOnWhite) {
    Scene s(40, 20, 0x00FF00); // green, so the white box shows
    s.target.monochrome = true;
    TrcChartItem t = Item(cikText, 2, 10);
    SetItemText(t, "W");
    t.Param1 = 10;
    t.Param2 = 1;
    t.PenColor = vcl::clRed;
    t.FillColor = vcl::clYellow;
    s.Draw({t});
    const Map pixels = s.Pixels();
    int black = 0, white = 0, other = 0;
    for (const std::string& row : pixels)
        for (const char ch : row) {
            black += ch == '#';
            white += ch == 'W';
            // Counts red, yellow and any blended shade alike, so the check also fails if the glyph
            // edges are smoothed.
            other += ch != '#' && ch != 'W' && ch != '.';
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(other, 0);
}

TEST(ElementText, InlineTextLongerThanSeventeenCharactersIsRefused) {
    TrcChartItem t = Item(cikText, 0, 0);
    SetItemText(t, "seventeen chars!!");
    // Seventeen characters is the longest text that fits, and it still ends with a terminator,
    // since it can be read back as a C string.
    EXPECT_EQ(std::string(t.Text.data()), "seventeen chars!!");
    EXPECT_THROW(SetItemText(t, "eighteen characters"), EKVTRChartError);
    // A refused text must leave the item as it was, with no part of the new text written.
    EXPECT_EQ(std::string(t.Text.data()), "seventeen chars!!");
}

// ===================================================================================
// Coordinates that are NaN or infinite
// ===================================================================================

struct BadCoordCase {
    const char* kindName;
    std::uint8_t kind;
    double x1, y1, x2, y2;
};

class ElementBadCoordinate : public testing::TestWithParam<BadCoordCase> {};

TEST_P(ElementBadCoordinate, NaNDrawsNothing) {
    const BadCoordCase& c = GetParam();
    Scene s(12, 12);
    TrcChartItem item = Item(c.kind, c.x1, c.y1, c.x2, c.y2);
    item.Param1 = 3;
    item.Param2 = 3;
    // Gives the text kinds something visible to draw, so an empty bitmap is not simply the result
    // of an empty text.
    SetItemText(item, "Wg");
    item.Param1 = 8;
    // The surrounding move and point are both at (5, 5), so on their own they draw nothing. If the
    // bad item moved the pen or added a point of its own, the last point would draw a line from
    // there to (5, 5) and reveal it.
    s.Draw({Item(cikMoveTo, 5, 5), item, Item(cikPolylinePoint, 5, 5)});
    EXPECT_EQ(s.Pixels(), Map(12, std::string(12, '.')));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCoordinateOfEveryKind, ElementBadCoordinate,
    testing::Values(BadCoordCase{"Marker", cikMarker, kNaN, 5, 0, 0},
                    BadCoordCase{"Line", cikLine, 1, 1, kNaN, 5},
                    BadCoordCase{"Line", cikLine, 1, kNaN, 5, 5},
                    BadCoordCase{"PolylinePoint", cikPolylinePoint, kNaN, 2, 0, 0},
                    BadCoordCase{"Rectangle", cikRectangle, 1, 1, 5, kNaN},
                    BadCoordCase{"Frame3D", cikFrame3D, kNaN, 1, 5, 5},
                    BadCoordCase{"Bar3D", cikBar3D, 1, 1, kNaN, 5},
                    BadCoordCase{"Text", cikText, 2, kNaN, 0, 0},
                    BadCoordCase{"MoveTo", cikMoveTo, kNaN, 0, 0, 0},
                    BadCoordCase{"Ellipse", cikEllipse, 5, 5, kNaN, 2},
                    BadCoordCase{"MoveRel", cikMoveRel, kNaN, 1, 0, 0},
                    BadCoordCase{"LineRel", cikLineRel, 1, kNaN, 0, 0},
                    BadCoordCase{"Arrow", cikArrow, 1, 1, 8, kNaN},
                    BadCoordCase{"DoubleArrow", cikDoubleArrow, kNaN, 1, 8, 8},
                    BadCoordCase{"TextOffset", cikTextOffset, 2, 2, kNaN, 0},
                    BadCoordCase{"Box", cikBox, kNaN, 5, 0, 0},
                    BadCoordCase{"ErrorBars", cikErrorBars, 5, 5, kNaN, 1},
                    BadCoordCase{"ErrorBars", cikErrorBars, 5, kNaN, 1, 1},
                    BadCoordCase{"ShiftedLine", cikShiftedLine, 1, 1, kNaN, 1},
                    BadCoordCase{"Arc", cikArc, 5, 5, 3, kNaN},
                    BadCoordCase{"Segment", cikSegment, 1, 1, kNaN, 1},
                    BadCoordCase{"Segment", cikSegment, kNaN, 1, 2, 1},
                    BadCoordCase{"VerticalLine", cikVerticalLine, kNaN, 0, 0, 0},
                    BadCoordCase{"HorizontalLine", cikHorizontalLine, 0, kNaN, 0, 0}),
    // The kind and the coordinate that is NaN, e.g. "LineX2".
    [](const testing::TestParamInfo<BadCoordCase>& info) {
        const BadCoordCase& c = info.param;
        const char* coordinate = std::isnan(c.x1)   ? "X1"
                                 : std::isnan(c.y1) ? "Y1"
                                 : std::isnan(c.x2) ? "X2"
                                                    : "Y2";
        return std::string(c.kindName) + coordinate;
    });

// Unlike NaN, infinity is a usable coordinate: it is cut to a far pixel and the visible part is
// drawn.
TEST(ElementBadCoordinate, InfiniteEndsGiveLinesToTheFarEdge) {
    Scene s(8, 6);
    s.Draw({Item(cikLine, 2, 1, kInf, 1), Item(cikLine, 1, 2, 1, -kInf),
            Item(cikRectangle, 4, 3, kInf, kInf)});
    // Row 1 joins column 1 of the vertical line with columns 2 .. 7 of the horizontal one. The
    // rectangle shows only its top and left edges, because the other two lie far outside the
    // bitmap.
    EXPECT_EQ(s.Pixels(),
              (Map{".#......", ".#######", ".#......", "....####", "....#...", "....#..."}));
}

TEST(ElementBadCoordinate, HugeRelativeMovesStayInTheCoordinateRange) {
    Scene s(8, 3);
    for (int i = 0; i < 4; ++i)
        s.Draw(Item(cikMoveRel, 1.5e9, -1e300));
    const vcl::TPoint far = s.target.canvas->PenPos();
    EXPECT_EQ(far.X, vcl::kPixelCoordLimit);
    EXPECT_EQ(far.Y, -vcl::kPixelCoordLimit);
    // Starts at the far corner and runs left to the opposite limit, crossing every column of the
    // bitmap but far above its top row, so nothing may appear.
    s.Draw({Item(cikLineRel, -kInf, 0)});
    EXPECT_EQ(s.Pixels(), Map(3, std::string(8, '.')));
}

} // namespace
