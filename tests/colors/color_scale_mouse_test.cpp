// The colour scale legend's mouse handling, driven through the control's mouse entry
// points: the crosshair drag, the colour zoom and pan drag, the mouse-move report.

#include "components/colors/KVT_ColorScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace kvt;
using vcl::mbLeft;
using vcl::mbRight;
using vcl::ssLeft;

// A legend whose bar is 200 pixels long inside margins of 16 on both ends, horizontal
// (232 x 75) or vertical (100 x 232), scale and colours over -10..10.
std::unique_ptr<TColorScale> Legend200(TColScaleOrientation orientation, TMouseActMode action) {
    auto legend = std::make_unique<TColorScale>(nullptr);
    if (orientation == csoVertical) {
        legend->SetBounds(0, 0, 100, 232);
        legend->SetOrientation(csoVertical);
        legend->SetMarginTop(16);
        legend->SetMarginBottom(16);
    } else {
        legend->SetBounds(0, 0, 232, 75);
    }
    legend->SetMouseAction(action);
    return legend;
}

// ===================================================================================
// Crosshair drag
// ===================================================================================

TEST(LegendMouse, CrosshairDragMovesFromTheSecondMoveOnWithinTheScaleRange) {
    for (const TColScaleOrientation orientation : {csoHorizontal, csoVertical}) {
        const bool vertical = orientation == csoVertical;
        auto legend = Legend200(orientation, maDragCrossH);
        int moves = 0;
        legend->SetOnCrossHairMove([&](vcl::TObject* sender) {
            EXPECT_EQ(sender, legend.get());
            ++moves;
        });
        // The value at a pixel along the bar: 199 pixel steps from -10 at the left, or from
        // +10 at the top.
        auto valueAt = [&](int along) {
            return vertical ? 10 - 20.0 * (along - 16) / 199 : -10 + 20.0 * (along - 16) / 199;
        };
        auto move = [&](int along) {
            legend->MouseMoveMessage({ssLeft}, vertical ? 50 : along, vertical ? along : 30);
        };
        legend->MouseButtonDown(mbLeft, {}, vertical ? 50 : 66, vertical ? 66 : 30);
        move(66); // arms only
        EXPECT_EQ(legend->CrossHair()->PosX(), 0) << vertical;
        EXPECT_EQ(moves, 0);
        move(66);
        EXPECT_NEAR(legend->CrossHair()->PosX(), valueAt(66), 1e-12) << vertical;
        EXPECT_EQ(legend->CrossHair()->PosY(), legend->CrossHair()->PosX());
        EXPECT_EQ(moves, 1);
        // Never beyond the scale's range.
        move(-500);
        EXPECT_EQ(legend->CrossHair()->PosX(), vertical ? 10 : -10);
        move(5000);
        EXPECT_EQ(legend->CrossHair()->PosX(), vertical ? -10 : 10);
        EXPECT_EQ(moves, 3);
        // A move without the button clears the arming: the next drag's first move only
        // arms again.
        legend->MouseMoveMessage({}, 66, 66);
        move(116);
        EXPECT_EQ(legend->CrossHair()->PosX(), vertical ? -10 : 10);
        move(116);
        EXPECT_NEAR(legend->CrossHair()->PosX(), valueAt(116), 1e-12) << vertical;
        EXPECT_EQ(moves, 4);
        // A crosshair that is off is not dragged, and the arming is cleared.
        legend->CrossHair()->SetMode(chOff);
        move(66);
        legend->CrossHair()->SetMode(chBoth);
        move(66);
        EXPECT_EQ(moves, 4);
        move(66);
        EXPECT_EQ(moves, 5);
    }
}

// ===================================================================================
// Colour zoom and pan
// ===================================================================================

struct ColorDragCase {
    TColScaleOrientation orientation;
    int press;        // position along the bar's axis
    int firstMove;    // one move with the left button held
    double low, high; // the ranges afterwards (from -10..10)
};

// The bar is 200 long: the marks at 42 % and 58 % lie at 16 + 84 and 16 + 116. A move
// of 20 pixels is a tenth of the length, so a tenth of the range, 2.
TEST(LegendMouse, ColourDragMovesThePartPressed) {
    const ColorDragCase cases[] = {
        // A press at 30 %, a move right by a tenth: only the low end moves, by 2.
        {csoHorizontal, 76, 96, -12, 10},
        {csoHorizontal, 99, 119, -12, 10}, // just below the low mark
        {csoHorizontal, 100, 120, -12, 8}, // on the mark: the middle, both ends
        {csoHorizontal, 132, 152, -12, 8},
        {csoHorizontal, 133, 153, -10, 8}, // beyond the high mark: the high end
        {csoHorizontal, 196, 176, -10, 12},
        // Vertical: the high end at the top, values grow upwards.
        {csoVertical, 40, 20, -10, 8},
        {csoVertical, 116, 96, -12, 8},
        {csoVertical, 200, 220, -8, 10},
        // The high end dragged onto the low end: the scale's upper end becomes low + 1,
        // the legend's properties keep the equal values.
        {csoHorizontal, 196, 396, -10, -10},
    };
    for (const ColorDragCase& c : cases) {
        const bool vertical = c.orientation == csoVertical;
        auto legend = Legend200(c.orientation, maZoomPanColors);
        const std::string what = std::to_string(vertical) + " " + std::to_string(c.press);
        legend->MouseButtonDown(mbLeft, {}, vertical ? 50 : c.press, vertical ? c.press : 30);
        legend->MouseMoveMessage({ssLeft}, vertical ? 50 : c.firstMove,
                                 vertical ? c.firstMove : 30);
        EXPECT_DOUBLE_EQ(legend->ScaleRangeLow(), c.low) << what;
        EXPECT_DOUBLE_EQ(legend->ScaleRangeHigh(), c.high) << what;
        EXPECT_DOUBLE_EQ(legend->ColorLow(), c.low) << what;
        EXPECT_DOUBLE_EQ(legend->ColorHigh(), c.high) << what;
        EXPECT_DOUBLE_EQ(legend->ShownRangeLow(), c.low) << what;
        EXPECT_DOUBLE_EQ(legend->ShownRangeHigh(), c.low == c.high ? c.low + 1 : c.high) << what;
    }
}

// Width 91 with margins 8 and 8: L = 75, and 75 x 0.42 = 31.5 in double, which rounds
// to 32 (in extended precision the product lies just below the half and gives 31).
TEST(LegendMouse, DragMarksAreDoubleProductsOfTheLength) {
    struct Case {
        int press;
        double low, high; // after a move right by 15 pixels (a fifth of the range 20)
    } const cases[] = {
        {39, -14, 10}, // 39 < 8 + 32: the low end
        {40, -14, 6},  // on the low mark: the middle (m2 = round(43.5) = 44)
        {52, -14, 6},  // 8 + 44: still the middle
        {53, -10, 6},  // beyond the high mark: the high end
    };
    for (const Case& c : cases) {
        TColorScale legend(nullptr);
        legend.SetBounds(0, 0, 91, 75);
        legend.SetMarginLeft(8);
        legend.SetMarginRight(8);
        legend.SetMouseAction(maZoomPanColors);
        legend.MouseButtonDown(mbLeft, {}, c.press, 30);
        legend.MouseMoveMessage({ssLeft}, c.press + 15, 30);
        EXPECT_DOUBLE_EQ(legend.ScaleRangeLow(), c.low) << c.press;
        EXPECT_DOUBLE_EQ(legend.ScaleRangeHigh(), c.high) << c.press;
    }
}

// Each move measures from the press with the range the scale has now, and moves the
// ends saved at the press.
TEST(LegendMouse, LaterMovesScaleWithTheCurrentRange) {
    auto legend = Legend200(csoHorizontal, maZoomPanColors);
    legend->MouseButtonDown(mbLeft, {}, 76, 30);
    legend->MouseMoveMessage({ssLeft}, 96, 30);
    ASSERT_DOUBLE_EQ(legend->ScaleRangeLow(), -12);
    legend->MouseMoveMessage({ssLeft}, 116, 30); // 40 pixels of a range of 22
    EXPECT_DOUBLE_EQ(legend->ScaleRangeLow(), -10 - 22 * 40 / 200.0);
    EXPECT_DOUBLE_EQ(legend->ScaleRangeHigh(), 10);
    // Moves without the button change nothing.
    legend->MouseMoveMessage({}, 200, 30);
    EXPECT_DOUBLE_EQ(legend->ScaleRangeLow(), -10 - 22 * 40 / 200.0);
}

TEST(LegendMouse, ZoomPanEventOnTheLeftButtonsRelease) {
    auto legend = Legend200(csoHorizontal, maZoomPanColors);
    int zooms = 0;
    int ups = 0;
    legend->SetOnZoomPan([&](vcl::TObject* sender) {
        EXPECT_EQ(sender, legend.get());
        ++zooms;
    });
    legend->SetOnMouseUp(
        [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++ups; });
    legend->MouseButtonDown(mbLeft, {}, 116, 30);
    legend->MouseMoveMessage({ssLeft}, 136, 30);
    legend->MouseButtonUp(mbLeft, {}, 136, 30);
    EXPECT_EQ(zooms, 1);
    legend->MouseButtonDown(mbRight, {}, 116, 30);
    legend->MouseButtonUp(mbRight, {}, 116, 30);
    EXPECT_EQ(zooms, 1);
    legend->MouseButtonDown(vcl::mbMiddle, {}, 116, 30);
    legend->MouseButtonUp(vcl::mbMiddle, {}, 116, 30);
    EXPECT_EQ(zooms, 1);
    legend->SetMouseAction(maNone);
    legend->MouseButtonDown(mbLeft, {}, 116, 30);
    legend->MouseButtonUp(mbLeft, {}, 116, 30);
    EXPECT_EQ(zooms, 1);
    EXPECT_EQ(ups, 0); // the legend's mouse-up raises nothing else
}

// Other actions, and the right button, leave the ranges and the crosshair alone.
TEST(LegendMouse, OtherActionsHaveNoEffect) {
    for (const TMouseActMode action : {maNone, maPan, maZoomDrag, maDragLabel, maSelectRect}) {
        auto legend = Legend200(csoHorizontal, action);
        int mouseMoves = 0;
        legend->SetOnMouseMove([&](vcl::TObject*, vcl::TShiftState, int, int) { ++mouseMoves; });
        legend->MouseButtonDown(mbLeft, {}, 76, 30);
        for (int x : {96, 116, 136})
            legend->MouseMoveMessage({ssLeft}, x, 30);
        legend->MouseButtonUp(mbLeft, {}, 136, 30);
        EXPECT_EQ(legend->ScaleRangeLow(), -10) << action;
        EXPECT_EQ(legend->ScaleRangeHigh(), 10) << action;
        EXPECT_EQ(legend->CrossHair()->PosX(), 0) << action;
        EXPECT_EQ(mouseMoves, 3) << action; // the platform's event still comes
    }
    auto legend = Legend200(csoHorizontal, maZoomPanColors);
    legend->MouseButtonDown(mbRight, {}, 76, 30);
    legend->MouseMoveMessage({vcl::ssRight}, 96, 30);
    EXPECT_EQ(legend->ScaleRangeLow(), -10);
}

// A legend shrunk below its margins has a bar of no length (32 wide) or of a negative
// one (20 wide): a colour drag there has nothing to measure by and leaves the ranges as
// they are, instead of dividing by zero or moving the range against the mouse.
TEST(LegendMouse, ColourDragOnABarWithoutLengthLeavesTheRanges) {
    for (const int width : {32, 20}) {
        auto legend = Legend200(csoHorizontal, maZoomPanColors);
        legend->SetBounds(0, 0, width, 75);
        legend->MouseButtonDown(mbLeft, {}, 10, 30);
        legend->MouseMoveMessage({ssLeft}, 30, 30);
        EXPECT_EQ(legend->ScaleRangeLow(), -10) << width;
        EXPECT_EQ(legend->ScaleRangeHigh(), 10) << width;
        EXPECT_EQ(legend->ColorLow(), -10) << width;
        EXPECT_EQ(legend->ColorHigh(), 10) << width;
    }
}

// ===================================================================================
// Mouse-move report
// ===================================================================================

struct MoveReportCase {
    TColScaleOrientation orientation;
    int x, y;
    bool inScale;
    double value; // the scale value under the mouse along the bar's axis
};

TEST(LegendMouse, EveryMoveReportsWhetherItIsOverTheBarAndTheValue) {
    const MoveReportCase cases[] = {
        // Horizontal 232 x 75, margins top 8, bottom 22: the bar 16..216 by 8..53, edges in.
        {csoHorizontal, 16, 8, true, -10},
        {csoHorizontal, 215, 53, true, 10},
        {csoHorizontal, 216, 30, true, 10 + 20.0 / 199},
        {csoHorizontal, 15, 30, false, -10 - 20.0 / 199},
        {csoHorizontal, 217, 30, false, 10 + 40.0 / 199},
        {csoHorizontal, 100, 7, false, -10 + 20.0 * 84 / 199},
        {csoHorizontal, 100, 54, false, -10 + 20.0 * 84 / 199},
        // Vertical 100 x 232, margins left 16, right 16: the value follows y.
        {csoVertical, 16, 16, true, 10},
        {csoVertical, 84, 215, true, -10},
        {csoVertical, 85, 100, false, 10 - 20.0 * 84 / 199},
        {csoVertical, 50, 217, false, -10 - 40.0 / 199},
    };
    for (const MoveReportCase& c : cases) {
        auto legend = Legend200(c.orientation, maNone);
        int reports = 0;
        legend->SetOnMouseMoveInScale(
            [&](vcl::TObject* sender, bool inScale, vcl::TShiftState shift, double value) {
                ++reports;
                EXPECT_EQ(sender, legend.get());
                EXPECT_EQ(inScale, c.inScale) << c.x << ", " << c.y;
                EXPECT_TRUE(shift.Contains(vcl::ssShift));
                EXPECT_NEAR(value, c.value, 1e-12) << c.x << ", " << c.y;
            });
        legend->MouseMoveMessage({vcl::ssShift}, c.x, c.y);
        EXPECT_EQ(reports, 1);
    }
}

} // namespace
