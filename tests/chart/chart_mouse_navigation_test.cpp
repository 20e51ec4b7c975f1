// Navigation with the mouse: pans, the zoom drag, zoom windows, rubber bands and
// selection rectangles, cancelling, double clicks, the move-message guard, the mouse
// position event and the cursor. Every gesture goes through the control's mouse entry
// points; the expected ranges follow from one world unit per pixel on layer 1.

#include "tests/chart/chart_mouse_fixture.h"
#include "tests/support/pixel_support.h"

#include "components/chart/KVT_contourplot.h"
#include "platform/forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kvt;
using namespace kvt::mouse_test;

// ===================================================================================
// Pans and zoom drag
// ===================================================================================

TEST(ChartMousePanTest, OneStepOfEveryPanModeFromTheDragStart) {
    // The drag in every case is the same, so the rows differ in mode, start range and grid. The
    // content follows the mouse: moving 10 units right takes 10 off both x ends, and moving 5 up
    // takes 5 off both y ends. Ranges lists xLow, xHigh, yLow, yHigh.
    struct Case {
        const char* name;
        TMouseActMode mode;
        Ranges start;
        double gridDx, gridOffsX, gridDy, gridOffsY;
        Ranges expected;
    } const cases[] = {
        // The move (100, 100) -> (110, 95) is 10 world units right and 5 up.
        {"pan", maPan, {0, 380, 0, 240}, 1, 0, 1, 0, {-10, 370, -5, 235}},
        {"horizontal", maPanHoriz, {0, 380, 0, 240}, 1, 0, 1, 0, {-10, 370, 0, 240}},
        {"vertical", maPanVert, {0, 380, 0, 240}, 1, 0, 1, 0, {0, 380, -5, 235}},
        // -9.7 and -4.3 truncate toward zero; the widths 380 and 240 stay.
        {"grid of 1", maPanGrid, {0.3, 380.3, 0.7, 240.7}, 1, 0, 1, 0, {-9, 371, -4, 236}},
        // x: int(-9.7 / 2.5) * 2.5 + 0.1 = -7.4; y: a step of 0 does not snap.
        {"grid 2.5 + 0.1",
         maPanGrid,
         {0.3, 380.3, 0.7, 240.7},
         2.5,
         0.1,
         0,
         5,
         {-7.4, 372.6, -4.3, 235.7}},
        // A step of NaN or infinity snaps nothing or gives no range at all.
        {"grid NaN",
         maPanGrid,
         {0.3, 380.3, 0.7, 240.7},
         std::nan(""),
         0,
         INFINITY,
         0,
         {-9.7, 370.3, 0.7, 240.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = MakeMouseChart();
        // SetLayerRange takes the lower corner and then the upper one (xLow, yLow, xHigh, yHigh),
        // while Ranges keeps the two ends of an axis together, so the middle two values swap
        // places here.
        chart->SetLayerRange(1, c.start.xLow, c.start.yLow, c.start.xHigh, c.start.yHigh);
        chart->SetPanGridDx(c.gridDx);
        chart->SetPanGridOffsX(c.gridOffsX);
        chart->SetPanGridDy(c.gridDy);
        chart->SetPanGridOffsY(c.gridOffsY);
        chart->SetMouseAction(c.mode);
        int zoomPans = 0;
        chart->SetOnZoomPan([&](TObject*) { ++zoomPans; });
        Press(*chart, 100, 100);
        Move(*chart, 100, 100); // the first move with the button only anchors
        // The anchoring move already counts as dragging, although it leaves the ranges alone and
        // raises no event.
        EXPECT_TRUE(chart->MouseDragging());
        EXPECT_EQ(zoomPans, 0);
        ExpectRanges(*chart, 1, c.start);
        Move(*chart, 110, 95);
        ExpectRanges(*chart, 1, c.expected);
        // The count went from 0 to 1, so one move that changes the ranges raises the event once,
        // even where both axes move.
        EXPECT_EQ(zoomPans, 1);
    }
}

// On a logarithmic axis equal pixel distances are equal ratios, so a pan multiplies both ends by
// one factor and keeps their quotient, here 1000.
TEST(ChartMousePanTest, LogarithmicAxisPansByAFactorAndGridPanLeavesIt) {
    auto chart = MakeMouseChart();
    // The range is made positive before the axis turns logarithmic, because the fixture's x range
    // starts at 0, which has no logarithm. The assertion below stops the test if the switch was
    // not accepted.
    chart->SetLayerRange(1, 1, 0, 1000, 240);
    chart->ScalePropsX(1)->SetLogarithmic(true);
    ASSERT_TRUE(chart->ScalePropsX(1)->Logarithmic());
    chart->SetMouseAction(maPan);
    // No press comes first: a pan is anchored by the first move that reports the left button held,
    // not by the button-down message.
    Move(*chart, 100, 100);
    Move(*chart, 110, 100);
    // The data area is 380 pixels wide and spans ln(1000), so 10 pixels to the right give f =
    // exp(6.908 * -10 / 380), about 0.834. The range 1..1000 becomes roughly 0.834..834.
    const double f = std::exp(std::log(1000.0) * -10 / 380);
    ExpectRanges(*chart, 1, {f, 1000 * f, 0, 240});

    chart->SetMouseAction(maPanGrid);
    // A move without the button ends the first drag. Without it the next move would continue that
    // drag from its old anchor at (100, 100).
    Move(*chart, 120, 100, false);
    Move(*chart, 120, 100);
    Move(*chart, 150, 80);
    // The drag went 30 pixels right and 20 up, yet neither axis moves: the linear y axis keeps
    // 0..240 as well.
    ExpectRanges(*chart, 1, {f, 1000 * f, 0, 240});
}

// Each layer pans by the same pixel distance in its own units. Layers 2 and 3 show 0.01 units per
// pixel, so 20 pixels are 20 units on layer 1 and 0.2 on layer 2.
TEST(ChartMousePanTest, DragIsMeasuredFromItsStartOnEveryMouseLayerAndEndsAtAMoveWithoutButton) {
    auto chart = MakeMouseChart();
    chart->SetLayerRange(2, 0, 0, 3.8, 2.4);
    chart->SetLayerRange(3, 0, 0, 3.8, 2.4);
    chart->SetMouseLayers(2, true); // layer 3 is not a mouse layer
    chart->SetMouseAction(maPan);
    Move(*chart, 100, 100);
    Move(*chart, 110, 100);
    Move(*chart, 120, 100); // 20 pixels from the start, not 10 from the last move
    ExpectRanges(*chart, 1, {-20, 360, 0, 240});
    ExpectRanges(*chart, 2, {-0.2, 3.6, 0, 2.4});
    ExpectRanges(*chart, 3, {0, 3.8, 0, 2.4});

    // Outside the data area nothing changes and the drag goes on.
    Move(*chart, 10, 100);
    // Column 10 lies left of the data area, which starts at column 50, so this move is ignored
    // instead of panning by -90 pixels.
    ExpectRanges(*chart, 1, {-20, 360, 0, 240});
    // Releasing the button alone does not end the drag.
    Release(*chart, 10, 100);
    Move(*chart, 130, 100);
    // Column 130 is 30 pixels from the anchor at 100, so the range is -30..350. Had the release or
    // the move outside ended the drag, this move would have anchored again and left -20..360.
    ExpectRanges(*chart, 1, {-30, 350, 0, 240});
    // A move without the button does; the next one anchors anew.
    Move(*chart, 130, 100, false);
    EXPECT_FALSE(chart->MouseDragging());
    // This is a new anchor at (200, 200) with the current range -30..350 as its start, so nothing
    // moves yet.
    Move(*chart, 200, 200);
    ExpectRanges(*chart, 1, {-30, 350, 0, 240});
    Move(*chart, 190, 200);
    // The mouse went 10 pixels left of the new anchor, which adds 10 to both ends: -30 + 10 = -20
    // and 350 + 10 = 360.
    ExpectRanges(*chart, 1, {-20, 360, 0, 240});
}

// The factors divide the drag by the control's 450 x 300 pixels, not by the 380 x 240 data area.
// With 0.9 the x width is 342 about the middle 190, giving 19..361, and the y height is 216 about
// 120, giving 12..228.
TEST(ChartMouseZoomDragTest, FactorsAgainstTheControlSize) {
    struct Case {
        const char* name;
        int x, y; // from the anchor (200, 150)
        bool isometric;
        double minRangeX;
        Ranges expected;
    } const cases[] = {
        // fx = 1 - 45 / 450 = 0.9, fy = 1 - 30 / 300 = 0.9: zoom in about the middle.
        {"right and up", 245, 120, false, 1e-10, {19, 361, 12, 228}},
        // 1.1 each way: zoom out.
        {"left and down", 155, 180, false, 1e-10, {-19, 399, -12, 252}},
        // Only x moves: fy = 1 keeps y.
        {"right", 245, 150, false, 1e-10, {19, 361, 0, 240}},
        // A width of 342 is below 0.99 * 350: x is refused, y is applied.
        {"below MinRange", 245, 120, false, 350, {0, 380, 12, 228}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = MakeMouseChart();
        // The minimum is in place before the start range is set. The start width of 380 is above
        // the largest minimum used, 350, so the range is accepted and the refusal can come from
        // the drag alone.
        chart->ScalePropsX(1)->SetMinRange(c.minRangeX);
        chart->SetLayerRange(1, 0, 0, 380, 240);
        chart->SetMouseAction(maZoomDrag);
        int zoomPans = 0;
        chart->SetOnZoomPan([&](TObject*) { ++zoomPans; });
        Move(*chart, 200, 150);
        Move(*chart, c.x, c.y);
        ExpectRanges(*chart, 1, c.expected);
        // In the MinRange case one axis is refused, but y still changes, so the event is raised
        // there too.
        EXPECT_EQ(zoomPans, 1);
    }
}

// With dy = 0 a separate vertical factor would be 1 and leave y unchanged. Here y must shrink by
// the horizontal 0.9, which keeps the proportions of the two axes.
TEST(ChartMouseZoomDragTest, IsometricZoomUsesTheHorizontalFactorForBothAxes) {
    auto chart = MakeMouseChart();
    chart->SetIsometric(true);
    // The y range is read back after switching to isometric, since that mode may set it to
    // something other than 0..240. The expected y values are then built from its middle and half
    // height.
    const Ranges s = RangesOf(*chart, 1);
    chart->SetMouseAction(maZoomDrag);
    Move(*chart, 200, 150);
    Move(*chart, 245, 150); // fx = 0.9; y did not move
    const double yMid = (s.yHigh + s.yLow) / 2, yHalf = (s.yHigh - s.yLow) * 0.9 / 2;
    ExpectRanges(*chart, 1, {19, 361, yMid - yHalf, yMid + yHalf});
}

// ===================================================================================
// Bands
// ===================================================================================

// Pixels of the corners: (150, 200) is world (100, 60), (250, 100) is world (200, 160).
TEST(ChartMouseZoomWindowTest, WindowModesFollowOrSortTheDraggedCorners) {
    // (x0, y0) is the press and (x1, y1) the last move. maZoomWind makes the pressed corner the
    // low ends and the last corner the high ends, so a drag from world (200, 160) to (100, 60)
    // gives x 200..100 and y 160..60, with both axes reversed. maZoomWindPos gives 100..200 and
    // 60..160 for all four directions.
    struct Case {
        const char* name;
        TMouseActMode mode;
        int x0, y0, x1, y1;
        Ranges expected;
    } const cases[] = {
        {"wind bottom-left to top-right", maZoomWind, 150, 200, 250, 100, {100, 200, 60, 160}},
        {"wind top-left to bottom-right", maZoomWind, 150, 100, 250, 200, {100, 200, 160, 60}},
        {"wind bottom-right to top-left", maZoomWind, 250, 200, 150, 100, {200, 100, 60, 160}},
        {"wind top-right to bottom-left", maZoomWind, 250, 100, 150, 200, {200, 100, 160, 60}},
        {"pos bottom-left to top-right", maZoomWindPos, 150, 200, 250, 100, {100, 200, 60, 160}},
        {"pos top-left to bottom-right", maZoomWindPos, 150, 100, 250, 200, {100, 200, 60, 160}},
        {"pos bottom-right to top-left", maZoomWindPos, 250, 200, 150, 100, {100, 200, 60, 160}},
        {"pos top-right to bottom-left", maZoomWindPos, 250, 100, 150, 200, {100, 200, 60, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = MakeMouseChart();
        chart->SetMouseAction(c.mode);
        int zoomPans = 0;
        bool suppressedDuringEvent = false;
        chart->SetOnZoomPan([&](TObject*) {
            ++zoomPans;
            suppressedDuringEvent = chart->PaintSuppressed();
        });
        Press(*chart, c.x0, c.y0);
        // Unlike a pan, a band starts with the press itself, before any move.
        EXPECT_TRUE(chart->MouseBanding());
        Move(*chart, c.x1, c.y1);
        Release(*chart, 5, 5); // the band ends where the last move put it
        EXPECT_FALSE(chart->MouseBanding());
        ExpectRanges(*chart, 1, c.expected);
        EXPECT_EQ(zoomPans, 1);
        // The event comes before painting is re-enabled, so a handler that marks the
        // data dirty is seen by the repaint.
        EXPECT_TRUE(suppressedDuringEvent);
        EXPECT_FALSE(chart->PaintSuppressed());
    }
}

// Sorting follows the direction the axis already has, not plain numeric order. Here column 250 is
// 380 - 200 = 180 and column 150 is 380 - 100 = 280, and the result runs 280..180 rather than
// 180..280.
TEST(ChartMouseZoomWindowTest, SortedWindowKeepsADescendingAxisDescending) {
    auto chart = MakeMouseChart();
    chart->SetLayerRange(1, 380, 0, 0, 240); // x runs from 380 at the left to 0
    chart->SetMouseAction(maZoomWindPos);
    Press(*chart, 250, 200); // world x 180
    Move(*chart, 150, 100);  // world x 280
    Release(*chart, 150, 100);
    ExpectRanges(*chart, 1, {280, 180, 60, 160});
}

// The horizontal distance from the press sets the side of the square, and the vertical position of
// the mouse only picks up or down. Moving from (150, 200) to (250, 180) is 100 across and 20 up,
// so the window ends at row 200 - 100 = 100.
TEST(ChartMouseZoomWindowTest, IsometricWindowIsSquareOnTheSideTheMousePointsTo) {
    struct Case {
        int x, y;
        vcl::TPoint end;
    } const cases[] = {
        {250, 180, {250, 100}}, // up and right: 100 pixels up
        {250, 230, {250, 260}}, // down and right: 300 is clamped to the last row
        {100, 170, {100, 150}}, // up and left: 50 pixels up
        {100, 230, {100, 250}}, // down and left: 50 pixels down (the product is negative)
    };
    for (const Case& c : cases) {
        auto chart = MakeMouseChart();
        chart->SetIsometric(true);
        chart->SetMouseAction(maZoomWind);
        Press(*chart, 150, 200);
        Move(*chart, c.x, c.y);
        double x0, y0, x1, y1;
        // Both corners are converted before the release, because the zoom changes the range of
        // layer 1 and with it the pixel-to-world mapping.
        chart->PixelToWorld(1, 150, 200, x0, y0);
        chart->PixelToWorld(1, c.end.X, c.end.Y, x1, y1);
        Release(*chart, c.x, c.y);
        const Ranges r = RangesOf(*chart, 1);
        // maZoomWind does not sort, so the pressed corner supplies the low ends in all cases, and
        // the two leftward drags expect xLow above xHigh.
        EXPECT_DOUBLE_EQ(r.xLow, x0) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.xHigh, x1) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.yLow, y0) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.yHigh, y1) << c.x << "," << c.y;
    }
}

// Both modes raise their event once per mouse layer, in that layer's units, and zoom nothing.
// Layer 3 shows 0.01 units per pixel, so world (200, 160) on layer 1 is (2, 1.6) there. Layer 2 is
// not switched on and must not be reported.
TEST(ChartMouseBandTest, RubberBandAndSelectRectReportEveryMouseLayerAndKeepTheRanges) {
    struct Event {
        int layer;
        double x1, y1, x2, y2;
    };
    struct Case {
        TMouseActMode mode;
        std::vector<Event> expected;
    } const cases[] = {
        // In the order of the drag, from (250, 100) to (150, 200).
        {maRubberBand, {{1, 200, 160, 100, 60}, {3, 2, 1.6, 1, 0.6}}},
        // Sorted along the axes.
        {maSelectRect, {{1, 100, 60, 200, 160}, {3, 1, 0.6, 2, 1.6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto chart = MakeMouseChart();
        chart->SetLayerRange(3, 0, 0, 3.8, 2.4);
        chart->SetMouseLayers(3, true);
        chart->SetMouseAction(c.mode);
        std::vector<Event> rubber, select;
        chart->SetOnRubberBand([&](TObject*, int l, double x1, double y1, double x2, double y2) {
            rubber.push_back({l, x1, y1, x2, y2});
        });
        chart->SetOnSelectRect([&](TObject*, int l, double x1, double y1, double x2, double y2) {
            select.push_back({l, x1, y1, x2, y2});
        });
        int zoomPans = 0;
        chart->SetOnZoomPan([&](TObject*) { ++zoomPans; });
        Press(*chart, 250, 100);
        Move(*chart, 150, 200);
        Release(*chart, 150, 200);
        const std::vector<Event>& got = c.mode == maRubberBand ? rubber : select;
        // Each mode has its own event, so the handler of the other one must have received nothing.
        EXPECT_TRUE((c.mode == maRubberBand ? select : rubber).empty());
        // The assertion ends the test on a size mismatch, so the loop below cannot index past the
        // end of the expected events.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].layer, c.expected[i].layer);
            EXPECT_NEAR(got[i].x1, c.expected[i].x1, 1e-12);
            EXPECT_NEAR(got[i].y1, c.expected[i].y1, 1e-12);
            EXPECT_NEAR(got[i].x2, c.expected[i].x2, 1e-12);
            EXPECT_NEAR(got[i].y2, c.expected[i].y2, 1e-12);
        }
        // OnZoomPan is raised once for the whole gesture, not per layer, even though the ranges
        // stay as they were.
        EXPECT_EQ(zoomPans, 1);
        ExpectRanges(*chart, 1, {0, 380, 0, 240});
        ExpectRanges(*chart, 3, {0, 3.8, 0, 2.4});
    }
}

TEST(ChartMouseBandTest, RightReleaseCancelsAndErasesTheBand) {
    // The inverting outline of the window (150, 100)..(250, 200), right and bottom edges
    // excluded; the data area under it is white, so each outline pixel turns black.
    test_support::PixelSet outline;
    // The bottom side is row 199 and the right side column 249, one less than the dragged corner.
    // The set merges the corner pixels that two sides share.
    for (const auto& side : {test_support::LinePixels(150, 100, 250, 100),
                             test_support::LinePixels(150, 199, 250, 199),
                             test_support::LinePixels(150, 100, 150, 200),
                             test_support::LinePixels(249, 100, 249, 200)})
        outline.insert(side.begin(), side.end());
    for (TMouseActMode mode : {maZoomWind, maZoomWindPos, maRubberBand, maSelectRect}) {
        SCOPED_TRACE(mode);
        auto chart = MakeMouseChart();
        chart->SetMouseAction(mode);
        int events = 0;
        chart->SetOnZoomPan([&](TObject*) { ++events; });
        chart->SetOnRubberBand([&](TObject*, int, double, double, double, double) { ++events; });
        chart->SetOnSelectRect([&](TObject*, int, double, double, double, double) { ++events; });
        // The chart is painted before the snapshot, so later differences come from the band and
        // not from a first paint.
        chart->Paint();
        const std::vector<std::uint32_t> painted = SurfacePixels(*chart);
        Press(*chart, 150, 200);
        // This intermediate position draws a smaller band that the next move has to erase. If it
        // did not, its pixels would show up in the comparison with the outline.
        Move(*chart, 200, 150);
        Move(*chart, 250, 100);
        const auto shown = ChangedPixels(painted, SurfacePixels(*chart));
        if (mode == maRubberBand) {
            EXPECT_TRUE(shown.contains({150, 200})) << "the line starts at the band start";
            EXPECT_FALSE(shown.contains({250, 100})) << "and leaves out its end";
        } else {
            EXPECT_EQ(shown, outline);
        }
        // The band was started with the left button, but releasing the right one cancels it. None
        // of the three events may follow, and the surface must match the snapshot pixel for pixel.
        Release(*chart, 250, 100, vcl::mbRight);
        EXPECT_FALSE(chart->MouseBanding());
        EXPECT_EQ(events, 0);
        ExpectRanges(*chart, 1, {0, 380, 0, 240});
        EXPECT_TRUE(ChangedPixels(painted, SurfacePixels(*chart)).empty());
    }
}

// A window needs a press with the left button inside the data area, a release that is not the
// middle button, and some extent in both directions. A range of zero width or height would leave
// an axis with nothing to show.
TEST(ChartMouseBandTest, BandsThatNeverStartOrAreDegenerateChangeNothing) {
    struct Case {
        const char* name;
        vcl::TMouseButton pressButton;
        int px, py; // press
        int mx, my; // move
        vcl::TMouseButton releaseButton;
    } const cases[] = {
        {"press outside the data area", vcl::mbLeft, 20, 100, 250, 100, vcl::mbLeft},
        {"right press", vcl::mbRight, 150, 200, 250, 100, vcl::mbRight},
        {"no move", vcl::mbLeft, 150, 200, 150, 200, vcl::mbLeft},
        {"zero height", vcl::mbLeft, 150, 200, 250, 200, vcl::mbLeft},
        {"zero width", vcl::mbLeft, 150, 200, 150, 100, vcl::mbLeft},
        {"middle release", vcl::mbLeft, 150, 200, 250, 100, vcl::mbMiddle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = MakeMouseChart();
        chart->SetMouseAction(maZoomWind);
        int zoomPans = 0;
        chart->SetOnZoomPan([&](TObject*) { ++zoomPans; });
        Press(*chart, c.px, c.py, c.pressButton);
        Move(*chart, c.mx, c.my);
        Release(*chart, c.mx, c.my, c.releaseButton);
        // The band must be gone after the release even when it was rejected, otherwise it would
        // carry over into the next gesture.
        EXPECT_FALSE(chart->MouseBanding());
        EXPECT_EQ(zoomPans, 0);
        ExpectRanges(*chart, 1, {0, 380, 0, 240});
    }
}

TEST(ChartMouseBandTest, DoubleClickSwallowsTheSecondPress) {
    auto chart = MakeMouseChart();
    chart->SetMouseAction(maZoomWindPos);
    int downs = 0, ups = 0, doubleClicks = 0, zoomPans = 0;
    chart->SetOnMouseDown(
        [&](TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++downs; });
    chart->SetOnMouseUp([&](TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++ups; });
    chart->SetOnDblClick([&](TObject*) { ++doubleClicks; });
    chart->SetOnZoomPan([&](TObject*) { ++zoomPans; });
    Press(*chart, 150, 200);
    Release(*chart, 150, 200); // a click: a degenerate band
    // This message takes the place of the second press. It raises OnDblClick but not OnMouseDown,
    // so downs stays at 1.
    chart->MouseButtonDoubleClick(vcl::mbLeft, vcl::TShiftState{vcl::ssLeft}, 150, 200);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(chart->MouseBanding());
    // The left button is reported as held, but no band is open. Had the double click started one,
    // the release would zoom to 100..200 and 60..160.
    Move(*chart, 250, 100);
    Release(*chart, 250, 100);
    EXPECT_EQ(zoomPans, 0);
    ExpectRanges(*chart, 1, {0, 380, 0, 240});
    // The release after the double click still reaches OnMouseUp, so there are two ups for one
    // down.
    EXPECT_EQ(ups, 2);
    // The gesture after it works again.
    Press(*chart, 150, 200);
    Move(*chart, 250, 100);
    Release(*chart, 250, 100);
    ExpectRanges(*chart, 1, {100, 200, 60, 160});
}

// ===================================================================================
// Move message, position event, cursor
// ===================================================================================

TEST(ChartMouseMessageTest, MoveArrivingWhileTheLastIsHandledIsDropped) {
    auto chart = MakeMouseChart();
    chart->SetMouseAction(maPan);
    int moves = 0;
    bool nest = false;
    chart->SetOnMouseMove([&](TObject*, vcl::TShiftState, int, int) { ++moves; });
    // A handler that lets pending messages run, one of which is a move.
    chart->SetOnZoomPan([&](TObject*) {
        // The flag is cleared before the nested move is sent, so the handler sends just one and
        // could not recurse even if that move were handled.
        if (!nest) return;
        nest = false;
        Move(*chart, 300, 100);
    });
    Move(*chart, 100, 100);
    // Nesting is enabled after the anchoring move, so the nested message arrives while the first
    // real pan step is being handled.
    nest = true;
    Move(*chart, 110, 100);
    // The dropped move does not even reach OnMouseMove. Had it been handled, the pan would have
    // gone to 300 - 100 = 200 pixels and left -200..180.
    EXPECT_EQ(moves, 2);
    ExpectRanges(*chart, 1, {-10, 370, 0, 240});
    Move(*chart, 120, 100); // handled again once the first is done
    EXPECT_EQ(moves, 3);
    ExpectRanges(*chart, 1, {-20, 360, 0, 240});
}

// The guard that drops nested moves has to be released when a handler throws. If it stayed set,
// the second move would be dropped and positions would remain 1.
TEST(ChartMouseMessageTest, MoveAfterAHandlerThrewIsHandled) {
    auto chart = MakeMouseChart();
    int positions = 0;
    chart->SetOnMouseMoveInChart([&](TObject*, bool, vcl::TShiftState, double, double) {
        if (++positions == 1) throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(Move(*chart, 100, 100, false), std::runtime_error);
    Move(*chart, 100, 100, false);
    EXPECT_EQ(positions, 2);
}

// The border pixels 50, 430, 20 and 260 count as inside. Outside, the event still comes, with the
// coordinates extrapolated: column 10 is 40 pixels left of the area, and at 0.01 units per pixel
// that is -0.4.
TEST(ChartMouseMessageTest, PositionEventInWorldUnitsOfTheActiveLayer) {
    auto chart = MakeMouseChart();
    chart->SetLayerRange(3, 0, 0, 3.8, 2.4);
    chart->SetActiveLayer(3);
    struct Case {
        int x, y;
        bool inChart;
        double wx, wy;
    } const cases[] = {
        {150, 200, true, 1.0, 0.6},   {50, 20, true, 0.0, 2.4},      {430, 260, true, 3.8, 0.0},
        {431, 260, false, 3.81, 0.0}, {430, 261, false, 3.8, -0.01}, {10, 10, false, -0.4, 2.5},
    };
    for (const Case& c : cases) {
        // The results start with the wrong flag and with NaN, which is near no number, so a case
        // whose event is not raised fails instead of passing on old values.
        bool inChart = !c.inChart;
        double wx = NAN, wy = NAN;
        chart->SetOnMouseMoveInChart([&](TObject*, bool in, vcl::TShiftState, double x, double y) {
            inChart = in;
            wx = x;
            wy = y;
        });
        Move(*chart, c.x, c.y, false);
        EXPECT_EQ(inChart, c.inChart) << c.x << "," << c.y;
        EXPECT_NEAR(wx, c.wx, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(wy, c.wy, 1e-12) << c.x << "," << c.y;
    }
}

// Moving without a button is enough to set the cursor. Column 20 is left of the data area and row
// 280 below it, and both give the default cursor whatever the mode.
TEST(ChartMouseMessageTest, CursorByModeInsideTheDataAreaUnlessFixed) {
    struct Case {
        TMouseActMode mode;
        bool fixed;
        int x, y;
        vcl::TCursor expected;
    } const cases[] = {
        {maNone, false, 200, 100, vcl::crCross},
        {maPan, false, 200, 100, 1},
        {maPanHoriz, false, 200, 100, 1},
        {maPanVert, false, 200, 100, 1},
        {maPanGrid, false, 200, 100, 1},
        {maZoomWind, false, 200, 100, 2},
        {maZoomDrag, false, 200, 100, 3},
        {maZoomWindPos, false, 200, 100, 4},
        {maRubberBand, false, 200, 100, vcl::crDefault},
        {maDragCrossH, false, 200, 100, vcl::crDefault},
        {maDragLabel, false, 200, 100, vcl::crDefault},
        {maSelectRect, false, 200, 100, vcl::crDefault},
        {maRotate, false, 200, 100, vcl::crHelp}, // left as it was
        {maDrawMTrace, false, 200, 100, vcl::crHelp},
        {maPan, false, 20, 100, vcl::crDefault}, // outside the data area
        {maNone, false, 200, 280, vcl::crDefault},
        {maPan, true, 200, 100, vcl::crDefault}, // fixed
        {maRotate, true, 200, 100, vcl::crDefault},
    };
    for (const Case& c : cases) {
        auto chart = MakeMouseChart();
        chart->SetMouseAction(c.mode);
        chart->SetMouseCursorFixed(c.fixed);
        // crHelp serves as a marker that the chart does not set in these cases, which tells a
        // cursor left alone from one set to crDefault.
        vcl::Screen()->SetCursor(vcl::crHelp);
        Move(*chart, c.x, c.y, false);
        EXPECT_EQ(vcl::Screen()->Cursor(), c.expected) << c.mode << " fixed " << c.fixed;
    }
    // The screen is not owned by the chart and keeps its cursor after the chart is destroyed, so
    // it is put back for the tests that follow.
    vcl::Screen()->SetCursor(vcl::crDefault);
}

} // namespace

// ===================================================================================
// Random gesture sequences
// ===================================================================================

namespace {

// Seeded sequences of pans, zoom drags, zoom windows and range changes on a contour
// plot whose y axis is logarithmic: whatever the gestures, no range is left with equal
// ends (nor with a non-finite or, on the logarithmic axis, a non-positive end).
TEST(ChartMouseGestureSequences, NoGestureOrSetterLeavesARangeWithEqualEnds) {
    const TMouseActMode modes[] = {maPan,      maPanHoriz, maPanVert,
                                   maZoomDrag, maZoomWind, maZoomWindPos};
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        std::mt19937 rng(seed);
        // Mostly inside the control, often on an edge of the data area (where the map
        // gives the range ends exactly), sometimes far outside (the mouse is captured).
        auto coordinate = [&](int first, int last, int size) {
            std::uniform_int_distribution<int> near(-20, size + 20);
            std::uniform_int_distribution<int> far(-100000, 100000);
            switch (rng() % 8) {
            case 0:
                return far(rng);
            case 1:
                return first;
            case 2:
                return last;
            default:
                return near(rng);
            }
        };
        TContourPlot plot(nullptr);
        plot.HandleNeeded();
        plot.SetShadowWidth(0);
        plot.SetBounds(0, 0, 200, 150);
        plot.SetNumPivotsX(3);
        plot.SetNumPivotsY(3);
        plot.SetOnEstimateZVal(
            [](TObject*, double x, double y, int, int, double& z, std::uint8_t&) { z = x + y; });
        plot.SetRange(-5, 0.01, 5, 1);
        plot.ScaleY()->SetLogarithmic(true);
        ASSERT_TRUE(plot.ScaleY()->Logarithmic());
        auto cx = [&] { return coordinate(plot.MarginLeft(), 200 - plot.MarginRight(), 200); };
        auto cy = [&] { return coordinate(plot.MarginTop(), 150 - plot.MarginBottom(), 150); };
        for (int step = 0; step < 60; ++step) {
            const TMouseActMode mode = modes[rng() % std::size(modes)];
            plot.SetMouseAction(mode);
            const int x0 = cx(), y0 = cy();
            if (rng() % 10 == 0) {
                // A range change through the setter, sometimes an empty one.
                // Round ends, and ends without a logarithm (kept by the axis).
                const double ends[] = {1e-101, 1, 10, std::pow(10.0, int(rng() % 40) - 20)};
                const double a = ends[rng() % std::size(ends)];
                const double b = rng() % 3 ? 1.0 : a * (1 + static_cast<int>(rng() % 100));
                plot.SetRange(-1, a, 1, b);
            } else {
                plot.MouseButtonDown(vcl::mbLeft, vcl::TShiftState{vcl::ssLeft}, x0, y0);
                const int moves = 1 + static_cast<int>(rng() % 4);
                int x = x0, y = y0;
                for (int m = 0; m < moves; ++m) {
                    x = cx();
                    y = cy();
                    plot.MouseMoveMessage(vcl::TShiftState{vcl::ssLeft}, x, y);
                }
                plot.MouseButtonUp(vcl::mbLeft, vcl::TShiftState{}, x, y);
            }
            const Ranges r = RangesOf(plot, 1);
            const std::string where =
                "seed " + std::to_string(seed) + " step " + std::to_string(step);
            ASSERT_NE(r.xLow, r.xHigh) << where;
            ASSERT_NE(r.yLow, r.yHigh) << where;
            ASSERT_TRUE(std::isfinite(r.xLow) && std::isfinite(r.xHigh)) << where;
            ASSERT_TRUE(r.yLow > 0 && r.yHigh > 0 && std::isfinite(r.yHigh)) << where;
        }
    }
}

} // namespace
