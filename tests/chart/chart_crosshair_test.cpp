// The chart's crosshairs: what each mode draws, the inside rules, the drawing order and
// the canvas state they leave behind.

#include "components/chart/KVT_rchart.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

namespace {

using namespace kvt;
using test_support::PixelSet;
using test_support::PixelsOf;
using test_support::Px;

// Data area at control columns 50..150 and rows 20..120; x and y 0..10 on every layer:
// ten pixels per unit, world (x, y) at control (50 + 10 x, 120 - 10 y).
std::unique_ptr<TCustomRChart> CrossChart() {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetBounds(0, 0, 170, 160);
    // The scales are hidden so that no tick, label or axis line gets among the pixels the tests
    // collect.
    chart->ScaleX()->SetVisible(false);
    chart->ScaleY()->SetVisible(false);
    // Layer 0 means all layers, so the crosshairs map alike although crosshair k starts on layer
    // k.
    chart->SetLayerRange(0, 0, 0, 10, 10);
    return chart;
}

void SetCross(TCrossHair& c, TCrossHMode mode, double x, double y, vcl::TColor color, int width = 1,
              vcl::TPenStyle style = vcl::psSolid) {
    c.SetMode(mode);
    c.SetPosX(x);
    c.SetPosY(y);
    c.SetColor(color);
    c.SetLineWid(width);
    c.SetLineType(style);
}

using ColourMap = std::map<std::pair<int, int>, std::uint32_t>;

// Every pixel of the surface that is neither the data area's white nor the frame.
ColourMap Drawn(const vcl::TBitmap& s) {
    ColourMap m;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t v = s.ScanLine(y)[x];
            // The frame is just the outline of the rectangle 50..150 by 20..120. The range tests
            // matter for strokes in the margins: without them a red pixel at column 50, row 10
            // would be taken for frame and lost.
            const bool frame = (x == 50 || x == 150 || y == 20 || y == 120) && x >= 50 &&
                               x <= 150 && y >= 20 && y <= 120;
            const bool plain = v == Px(vcl::clWhite) || v == Px(vcl::clBtnFace);
            if (!plain && !frame) m[{x, y}] = v;
        }
    return m;
}

void Put(ColourMap& m, const PixelSet& set, vcl::TColor color) {
    // A pixel already in the map gets the new colour, as on a canvas, so the order of the Put
    // calls has to follow the drawing order.
    for (const auto& p : set)
        m[p] = Px(color);
}

PixelSet RectOutline(int left, int top, int right, int bottom) { // right, bottom exclusive
    PixelSet s;
    for (int x = left; x < right; ++x) {
        s.insert({x, top});
        s.insert({x, bottom - 1});
    }
    for (int y = top; y < bottom; ++y) {
        s.insert({left, y});
        s.insert({right - 1, y});
    }
    return s;
}

TEST(ChartCrossHairTest, EachModeDrawsItsShapeAtTheMappedPoint) {
    using test_support::LinePixels;
    const vcl::TColor red = vcl::clRed;
    // (5, 5) lies at control pixel (100, 70).
    ColourMap horiz, vert, both, box, crossBox;
    // LinePixels leaves out the end point, as a canvas line does: 51 to 150 yields columns 51 to
    // 149, exactly the inside of the frame.
    Put(horiz, LinePixels(51, 70, 150, 70), red);
    Put(vert, LinePixels(100, 21, 100, 120), red);
    Put(both, LinePixels(51, 70, 150, 70), red);
    Put(both, LinePixels(100, 21, 100, 120), red);
    Put(box, RectOutline(96, 66, 105, 75), red);
    // The arms reach 13 pixels to both sides of the point: 100 - 13 = 87, and the last pixel is
    // 113 because 114 is left out. The outlines are put afterwards and cover the arms where they
    // cross, while the red inside the black box, columns 99 to 101, stays.
    Put(crossBox, LinePixels(87, 70, 114, 70), red);
    Put(crossBox, LinePixels(100, 57, 100, 84), red);
    Put(crossBox, RectOutline(97, 67, 104, 74), vcl::clWhite);
    Put(crossBox, RectOutline(98, 68, 103, 73), vcl::clBlack);
    // The white outline over the white data area reads as white: not drawn.
    for (const auto& p : RectOutline(97, 67, 104, 74))
        crossBox.erase(p);
    struct Case {
        TCrossHMode mode;
        const ColourMap* expected;
    } const cases[] = {
        {chHoriz, &horiz}, {chVert, &vert}, {chBoth, &both}, {chBox, &box}, {chCrossBox, &crossBox},
    };
    for (const Case& c : cases) {
        auto chart = CrossChart();
        SetCross(*chart->CrossHair(), c.mode, 5, 5, red);
        EXPECT_EQ(Drawn(*chart->Surface()), *c.expected) << int(c.mode);
    }
}

// The inside rule counts the whole stroke: y 9.9 is row 21, so a width of 3 covers rows 20 to 22
// and touches the border at 20, while 9.8 is row 22 and fits. A horizontal line ignores an x that
// is merely out of range, yet a NaN in x suppresses both lines of chBoth.
TEST(ChartCrossHairTest, PositionsOnOrBeyondTheBorderAreNotDrawnInThatDirection) {
    struct Case {
        const char* name;
        TCrossHMode mode;
        double x, y;
        int width;
        bool drawn;
    } const cases[] = {
        {"width 3 one row inside the top", chHoriz, 5, 9.9, 3, false}, // YP = MT + 1
        {"width 3 two rows inside the top", chHoriz, 5, 9.8, 3, true},
        {"width 1 one row inside the top", chHoriz, 5, 9.9, 1, true},
        {"on the top border", chHoriz, 5, 10, 1, false},
        {"on the left border", chVert, 0, 5, 1, false},
        {"left of the data area, horizontal line still drawn", chHoriz, -3, 5, 1, true},
        {"box outside in x", chBox, -1, 5, 1, false},
        {"cross box near the border", chCrossBox, 0.3, 5, 1, true},
        {"NaN", chBoth, std::numeric_limits<double>::quiet_NaN(), 5, 1, false},
        {"infinite", chBoth, std::numeric_limits<double>::infinity(),
         std::numeric_limits<double>::infinity(), 1, false},
    };
    for (const Case& c : cases) {
        auto chart = CrossChart();
        SetCross(*chart->CrossHair(), c.mode, c.x, c.y, vcl::clRed, c.width);
        const bool red = !PixelsOf(*chart->Surface(), {0, 0, 170, 160}, Px(vcl::clRed)).empty();
        EXPECT_EQ(red, c.drawn) << c.name;
    }
}

TEST(ChartCrossHairTest, CrossBoxArmsReachIntoTheMargins) {
    auto chart = CrossChart();
    SetCross(*chart->CrossHair(), chCrossBox, 0.3, 5, vcl::clRed); // control (53, 70)
    // Position 0.3 is column 53 and the arm is 13 pixels long, so it ends at column 40, ten pixels
    // left of the data area; column 39 is plain margin again.
    EXPECT_EQ(chart->Surface()->ScanLine(70)[40], Px(vcl::clRed));
    EXPECT_EQ(chart->Surface()->ScanLine(70)[39], Px(vcl::clBtnFace));
}

TEST(ChartCrossHairTest, CrosshairOneIsDrawnLastAndEachFollowsItsOwnLayer) {
    auto chart = CrossChart();
    chart->SetLayerRange(5, 0, 0, 100, 100);
    // Both crosshairs draw column 100, and crosshair 2 alone draws row 70. Red in column 100
    // therefore shows that crosshair 1 came later.
    SetCross(*chart->CrossHairs(2), chBoth, 5, 5, vcl::clBlue);
    SetCross(*chart->CrossHair(), chVert, 5, 5, vcl::clRed);
    chart->CrossHair()->SetLayer(1);
    chart->CrossHairs(2)->SetLayer(1);
    const vcl::TBitmap& s = *chart->Surface();
    EXPECT_EQ(s.ScanLine(70)[100], Px(vcl::clRed)); // the crossing belongs to crosshair 1
    EXPECT_EQ(s.ScanLine(40)[100], Px(vcl::clRed));
    EXPECT_EQ(s.ScanLine(70)[60], Px(vcl::clBlue));
    // Crosshair 3 on layer 5: (50, 50) is the middle of that layer's ranges.
    chart->CrossHair()->SetMode(chOff);
    chart->CrossHairs(2)->SetMode(chOff);
    // Until the layer is changed the crosshair sits on layer 3, whose ranges end at 10, so (50,
    // 50) is outside; on layer 5 it maps to control (100, 70), like (5, 5) on the others.
    SetCross(*chart->CrossHairs(3), chBox, 50, 50, vcl::clLime);
    chart->CrossHairs(3)->SetLayer(5);
    EXPECT_EQ(PixelsOf(*chart->Surface(), {0, 0, 170, 160}, Px(vcl::clLime)),
              RectOutline(96, 66, 105, 75));
}

TEST(ChartCrossHairTest, CanvasPenAndBrushAreLeftAsTheyWere) {
    // chOff is included because the path that draws nothing must not disturb the canvas either.
    for (TCrossHMode mode : {chOff, chCrossBox}) {
        auto chart = CrossChart();
        SetCross(*chart->CrossHairs(4), mode, 5, 5, vcl::clRed, 3, vcl::psDot);
        vcl::TBitmap b(170, 160);
        vcl::TCanvas* c = b.Canvas();
        c->Pen()->SetColor(0x123456);
        c->Pen()->SetWidth(5);
        c->Pen()->SetStyle(vcl::psDashDot);
        c->Brush()->SetStyle(vcl::bsSolid);
        chart->DrawCrossHairs(0, 0, &b);
        EXPECT_EQ(c->Pen()->Color(), 0x123456);
        EXPECT_EQ(c->Pen()->Width(), 5);
        EXPECT_EQ(c->Pen()->Style(), vcl::psDashDot);
        EXPECT_EQ(c->Brush()->Style(), vcl::bsSolid);
    }
}

TEST(ChartCrossHairTest, BitmapOriginShiftsTheDrawing) {
    auto chart = CrossChart();
    SetCross(*chart->CrossHair(), chBox, 5, 5, vcl::clRed);
    vcl::TBitmap b(100, 100);
    chart->DrawCrossHairs(60, 40, &b); // control (96, 66) is bitmap (36, 26)
    // The right and bottom edges shift alike, 105 - 60 = 45 and 75 - 40 = 35, so the whole box
    // lies in the bitmap and nothing is clipped.
    EXPECT_EQ(PixelsOf(b, {0, 0, 100, 100}, Px(vcl::clRed)), RectOutline(36, 26, 45, 35));
}

TEST(ChartCrossHairTest, WritingCrossHairCopiesValuesAndRepaintsOnlyThisChart) {
    auto a = CrossChart();
    auto b = CrossChart();
    SetCross(*b->CrossHair(), chBox, 2, 3, vcl::clBlue, 2, vcl::psDash);
    b->CrossHair()->SetLayer(6);
    int aPaints = 0, bPaints = 0;
    a->SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++aPaints; });
    b->SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++bPaints; });
    // All seven values change but chart a paints once: the copy is one change and not a chain of
    // setters with a paint each.
    a->SetCrossHair(b->CrossHair());
    EXPECT_EQ(aPaints, 1);
    const TCrossHair& c = *a->CrossHair();
    EXPECT_EQ(c.Mode(), chBox);
    EXPECT_EQ(c.PosX(), 2);
    EXPECT_EQ(c.PosY(), 3);
    EXPECT_EQ(c.Color(), vcl::clBlue);
    EXPECT_EQ(c.LineWid(), 2);
    EXPECT_EQ(c.LineType(), vcl::psDash);
    EXPECT_EQ(c.Layer(), 6);
    // The crosshair of chart a still notifies a; had the copy taken over b's handler, bPaints
    // would rise instead.
    a->CrossHair()->SetPosX(4);
    EXPECT_EQ(aPaints, 2);
    EXPECT_EQ(bPaints, 0);
}

} // namespace
