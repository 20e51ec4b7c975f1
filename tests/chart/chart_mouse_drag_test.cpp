// Dragging with the mouse: picking and moving a crosshair (with the AllowMove veto),
// picking and moving a text label in each attach mode, and recording the mouse trace
// with its limits. Positions that are not finite never break the picking.

#include "tests/chart/chart_mouse_fixture.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace kvt;
using namespace kvt::mouse_test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The position is in world units of the given layer. On layer 1 of the mouse chart one unit is one
// pixel, with column = 50 + x and row = 260 - y, so (100, 100) lies at pixel (150, 160).
void SetCrossHair(TCustomRChart& c, int k, TCrossHMode mode, double x, double y, int layer = 1) {
    TCrossHair* ch = c.CrossHairs(k);
    ch->SetMode(mode);
    ch->SetLayer(layer);
    ch->SetPosX(x);
    ch->SetPosY(y);
}

// ===================================================================================
// Crosshairs
// ===================================================================================

TEST(ChartMouseCrossHairTest, NearestLineIsPickedAndAskedWithItsOffsets) {
    // dx and dy are the mouse position minus the crosshair's, in pixels, and both are reported
    // even when the crosshair shows a single line.
    struct Before {
        int which, dx, dy;
    };
    struct Case {
        const char* name;
        int x, y;
        Before expected;
    } const cases[] = {
        // Crosshair 2's row (10 away) ties with crosshair 4's column: the lower number.
        {"tie", 240, 170, {2, 190, 10}},
        {"vertical line", 152, 100, {1, 2, -160}},
        {"box", 252, 215, {4, 2, 5}},
    };
    // At (240, 170) crosshair 2 is 170 - 160 = 10 rows away and crosshair 4 is 250 - 240 = 10
    // columns away, so 2 wins with dx = 240 - 50 = 190. At (252, 215) crosshair 4 is 2 columns and
    // 5 rows away, and the nearer of its two lines counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = MakeMouseChart();
        SetCrossHair(*chart, 1, chVert, 100, 0);  // column 150 (row 260)
        SetCrossHair(*chart, 2, chHoriz, 0, 100); // row 160 (column 50)
        // In the tie case this crosshair sits exactly at the mouse, column 240 and row 170, so it
        // would win if chOff were not skipped.
        SetCrossHair(*chart, 3, chOff, 190, 90);  // under the mouse, but off
        SetCrossHair(*chart, 4, chBox, 200, 50);  // column 250, row 210
        chart->SetMouseAction(maDragCrossH);
        std::vector<Before> asked;
        chart->SetOnBeforeCrossHairMove([&](TObject*, int which, int dx, int dy, bool& allow) {
            asked.push_back({which, dx, dy});
            // The handler receives allow already set to true, so one that leaves it alone accepts
            // the drag.
            EXPECT_TRUE(allow);
        });
        // A move with the button held is enough to start the drag; no press comes before it.
        Move(*chart, c.x, c.y);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].which, c.expected.which);
        EXPECT_EQ(asked[0].dx, c.expected.dx);
        EXPECT_EQ(asked[0].dy, c.expected.dy);
        EXPECT_EQ(chart->SelectedCrossHair(), c.expected.which);
        EXPECT_TRUE(chart->MouseDragging());
    }
}

TEST(ChartMouseCrossHairTest, DraggedCrossHairTakesTheWorldPointOfItsLayer) {
    auto chart = MakeMouseChart();
    // Layer 2 has 100 pixels to the unit, so pixel (250, 60) is (250 - 50) / 100 = 2.0 across and
    // (260 - 60) / 100 = 2.0 up. Going through layer 1 would give 200 for both.
    chart->SetLayerRange(2, 0, 0, 3.8, 2.4);
    SetCrossHair(*chart, 1, chOff, 0, 0);
    SetCrossHair(*chart, 3, chBoth, 1, 1, 2); // pixel (150, 160) through layer 2
    chart->SetMouseAction(maDragCrossH);
    std::vector<int> moved;
    chart->SetOnCrossHairMove([&](TObject*, int which) { moved.push_back(which); });
    Move(*chart, 150, 160); // picks crosshair 3, does not move it
    EXPECT_EQ(chart->SelectedCrossHair(), 3);
    EXPECT_TRUE(moved.empty());
    Move(*chart, 250, 60);
    EXPECT_NEAR(chart->CrossHairs(3)->PosX(), 2.0, 1e-12);
    EXPECT_NEAR(chart->CrossHairs(3)->PosY(), 2.0, 1e-12);
    EXPECT_EQ(moved, std::vector<int>{3});
    // Outside the data area nothing moves; a move without the button ends the drag.
    Move(*chart, 440, 60);
    // The data area ends at column 430, so column 440 is outside. The drag is only paused there,
    // not ended: it takes the move without the button to clear MouseDragging.
    EXPECT_NEAR(chart->CrossHairs(3)->PosX(), 2.0, 1e-12);
    Move(*chart, 200, 60, false);
    EXPECT_FALSE(chart->MouseDragging());
    // Neither the move outside nor the one that ended the drag reported a crosshair move.
    EXPECT_EQ(moved.size(), 1u);
}

TEST(ChartMouseCrossHairTest, RefusedMoveIsAskedAgainAtTheNextMove) {
    auto chart = MakeMouseChart();
    SetCrossHair(*chart, 1, chBoth, 100, 100);
    chart->SetMouseAction(maDragCrossH);
    int asked = 0;
    bool allowNow = false;
    chart->SetOnBeforeCrossHairMove([&](TObject*, int, int, int, bool& allow) {
        ++asked;
        // allowNow is captured by reference, so the test can change the answer later without
        // installing a new handler.
        allow = allowNow;
    });
    Move(*chart, 150, 160);
    Move(*chart, 200, 100);
    // A refusal leaves no drag running, so the second move is a fresh pick and asks again instead
    // of moving the crosshair.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(chart->MouseDragging());
    EXPECT_EQ(chart->CrossHairs(1)->PosX(), 100);
    EXPECT_EQ(chart->CrossHairs(1)->PosY(), 100);
    allowNow = true;
    // This move is accepted but only picks, from 50 columns and 60 rows away. The next one moves
    // without asking, hence 3 questions in all. The crosshair jumps to the mouse and does not keep
    // its distance: pixel (210, 110) gives 210 - 50 = 160 and 260 - 110 = 150.
    Move(*chart, 200, 100);
    Move(*chart, 210, 110);
    EXPECT_EQ(asked, 3);
    EXPECT_NEAR(chart->CrossHairs(1)->PosX(), 160, 1e-12);
    EXPECT_NEAR(chart->CrossHairs(1)->PosY(), 150, 1e-12);
}

TEST(ChartMouseCrossHairTest, NoQualifyingOrNonFiniteCrossHairsStillPickSafely) {
    auto chart = MakeMouseChart();
    chart->SetMouseAction(maDragCrossH);
    int which = 0, dx = 0;
    chart->SetOnBeforeCrossHairMove([&](TObject*, int w, int x, int, bool&) {
        which = w;
        dx = x;
    });
    Move(*chart, 200, 100); // all four off: crosshair 1
    EXPECT_EQ(which, 1);

    chart = MakeMouseChart();
    chart->SetMouseAction(maDragCrossH);
    // The handler was set on the previous chart, so the new one needs its own. which still holds 1
    // from the first half, so finding 2 below proves that this handler ran.
    chart->SetOnBeforeCrossHairMove([&](TObject*, int w, int x, int, bool&) {
        which = w;
        dx = x;
    });
    SetCrossHair(*chart, 1, chBoth, kInf, kNaN); // far right, row of NaN: pixel 0
    SetCrossHair(*chart, 2, chVert, 145, 0);     // column 195
    Move(*chart, 200, 100);
    // Crosshair 1 is 100 rows away, as its NaN row counts as 0, and its infinite column is limited
    // to a far pixel. Crosshair 2 is 200 - 195 = 5 columns away and wins.
    EXPECT_EQ(which, 2);
    EXPECT_EQ(dx, 5);
}

TEST(ChartMouseCrossHairTest, OffsetsToAFarCrossHairAreLimitedToTheIntRange) {
    auto chart = MakeMouseChart();
    chart->SetMouseAction(maDragCrossH);
    int dx = 0, dy = 0;
    chart->SetOnBeforeCrossHairMove([&](TObject*, int, int x, int y, bool&) {
        dx = x;
        dy = y;
    });
    // Pixel (-2147483647, 2147483647): the offsets from (200, 100) exceed an int.
    SetCrossHair(*chart, 1, chBoth, -kInf, -kInf);
    Move(*chart, 200, 100);
    EXPECT_EQ(dx, 2147483647);
    EXPECT_EQ(dy, 100 - 2147483647);
}

// ===================================================================================
// Text labels
// ===================================================================================

void ShowLabel(TCustomRChart& c, int k, TTxtLblAttachMode attach, double x, double y,
               int layer = 1) {
    // The meaning of x and y depends on attach: an attached axis takes world values of the layer,
    // the other one control pixels.
    TTextLabel* label = c.TextLabels(k);
    label->SetCaption("L");
    label->SetMode(tlBox);
    label->SetVisible(true);
    label->SetLayer(layer);
    label->SetAttachToData(attach);
    label->SetPosX(x);
    label->SetPosY(y);
}

TEST(ChartMouseLabelTest, DraggedLabelStoresPixelsOrWorldValuesByAttachMode) {
    struct Case {
        TTxtLblAttachMode attach;
        int layer;
        double x, y;     // at pixel (200, 100)
        double toX, toY; // after the move to pixel (300, 200)
    } const cases[] = {
        {tlamNone, 1, 200, 100, 300, 200}, {tlamXOnly, 1, 150, 100, 250, 200},
        {tlamYOnly, 1, 200, 160, 300, 60}, {tlamBoth, 1, 150, 160, 250, 60},
        {tlamBoth, 3, 1.5, 1.6, 2.5, 0.6}, // through its own layer
    };
    // Under tlamXOnly the move to pixel (300, 200) stores x as 300 - 50 = 250 but y as the pixel
    // 200; tlamYOnly stores 300 and 260 - 200 = 60. Layer 3 has 100 pixels to the unit, so there
    // both values are divided by 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attach);
        auto chart = MakeMouseChart();
        chart->SetLayerRange(3, 0, 0, 3.8, 2.4);
        ShowLabel(*chart, 4, c.attach, c.x, c.y, c.layer);
        ShowLabel(*chart, 2, tlamNone, 400, 250);
        ShowLabel(*chart, 1, tlamNone, 205, 103);
        // ShowLabel made it drawable first, so the mode alone rules it out. Labels 1 and 3 are
        // both nearer to the mouse than label 4, and would be picked if they were not skipped.
        chart->TextLabels(1)->SetMode(tlOff); // at the mouse, but off
        ShowLabel(*chart, 3, tlamNone, 205, 103);
        chart->TextLabels(3)->SetVisible(false); // at the mouse, but hidden
        chart->SetMouseAction(maDragLabel);
        std::vector<int> moved;
        chart->SetOnTextLabelMove([&](TObject*, int which) { moved.push_back(which); });
        // The pick is 5 columns and 3 rows off the label's anchor. The next move still stores
        // exactly the mouse position, so this offset is not carried along.
        Move(*chart, 205, 103);
        EXPECT_EQ(chart->SelectedTextLabel(), 4);
        EXPECT_TRUE(moved.empty());
        Move(*chart, 300, 200);
        EXPECT_NEAR(chart->TextLabels(4)->PosX(), c.toX, 1e-12);
        EXPECT_NEAR(chart->TextLabels(4)->PosY(), c.toY, 1e-12);
        EXPECT_EQ(moved, std::vector<int>{4});
        EXPECT_EQ(chart->TextLabels(2)->PosX(), 400);
    }
}

TEST(ChartMouseLabelTest, PickingTakesTheNearestHoweverFarAndSkipsWhatIsNotDrawn) {
    struct Case {
        const char* name;
        double x5, y5; // label 5, tlamNone
        double x7, y7; // label 7, tlamNone
        int expected;
    } const cases[] = {
        {"far away, outside the data area", 5000, -3000, 9000, 9000, 5},
        {"tie keeps the lower number", 190, 100, 210, 100, 5},
        {"nearer wins", 150, 100, 210, 100, 7},
        {"NaN is not drawn and not picked", kNaN, 100, 1000, 1000, 7},
        {"infinity neither", 200, kInf, 1000, 1000, 7},
        {"huge but finite", 1e300, 100, -1e300, 100, 5},
    };
    // In the tie both labels are 10 pixels from column 200. In the last row the mouse's 200 is
    // lost in rounding beside 1e300, so both labels are equally far, and the square of that
    // distance overflows a double; label 5 must still be picked as the lower number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = MakeMouseChart();
        ShowLabel(*chart, 5, tlamNone, c.x5, c.y5);
        ShowLabel(*chart, 7, tlamNone, c.x7, c.y7);
        chart->SetMouseAction(maDragLabel);
        Move(*chart, 200, 100);
        EXPECT_EQ(chart->SelectedTextLabel(), c.expected);
        EXPECT_TRUE(chart->MouseDragging());
    }
    // With nothing to choose from, the pick falls back to number 1, just as it does for
    // crosshairs.
    auto chart = MakeMouseChart(); // no label shown: label 1
    chart->SetMouseAction(maDragLabel);
    Move(*chart, 200, 100);
    EXPECT_EQ(chart->SelectedTextLabel(), 1);
}

// ===================================================================================
// Mouse trace
// ===================================================================================

TEST(ChartMouseTraceTest, PointsInWorldUnitsOfTheActiveLayerAndStrokesEndAtRelease) {
    auto chart = MakeMouseChart();
    chart->SetLayerRange(3, 0, 0, 3.8, 2.4);
    chart->SetActiveLayer(3);
    chart->SetMouseAction(maDrawMTrace);
    Move(*chart, 100, 100, false); // no button: nothing
    Move(*chart, 100, 100);
    Move(*chart, 10, 290); // clamped to the corner (50, 260)
    // The release adds no point; it marks the last one with kTraceNoLineToNext. The third point
    // has no release after it and so lacks that flag.
    Release(*chart, 10, 290);
    Press(*chart, 200, 200);
    Move(*chart, 200, 200);
    struct Point {
        double x, y;
        std::uint16_t flags;
    } const expected[] = {
        {0.5, 1.6, kTraceInvertLine},
        {0.0, 0.0, kTraceInvertLine | kTraceNoLineToNext},
        {1.5, 0.6, kTraceInvertLine},
    };
    // The move without a button, the release and the press add nothing, which leaves 3 points.
    // Pixel (100, 100) becomes (100 - 50) / 100 = 0.5 and (260 - 100) / 100 = 1.6. The assertion
    // also guards the indexing below.
    ASSERT_EQ(chart->MouseTraceCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(chart->MouseTrace()[i].X, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(chart->MouseTrace()[i].Y, expected[i].y, 1e-12) << i;
        EXPECT_EQ(chart->MouseTrace()[i].Flags, expected[i].flags) << i;
        EXPECT_EQ(chart->MouseTrace()[i].Color, vcl::clWhite) << i;
    }
}

TEST(ChartMouseTraceTest, SegmentIsDrawnOnTheControlInvertingOrInItsColour) {
    struct Case {
        bool invert;
        TColor color;
        std::uint32_t pixel; // on the white data area
    } const cases[] = {
        {true, vcl::clWhite, test_support::Px(vcl::clBlack)},
        {false, vcl::clRed, test_support::Px(vcl::clRed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invert);
        auto chart = MakeMouseChart();
        chart->SetMouseTraceInvert(c.invert);
        chart->SetMouseTraceColor(c.color);
        chart->SetMouseAction(maDrawMTrace);
        chart->Paint();
        // The baseline is taken after a full paint, so each later difference comes from the trace
        // alone. One point makes no segment, so the first move must change nothing.
        const std::vector<std::uint32_t> painted = SurfacePixels(*chart);
        Move(*chart, 100, 100);
        EXPECT_TRUE(ChangedPixels(painted, SurfacePixels(*chart)).empty());
        Move(*chart, 110, 100);
        EXPECT_EQ(ChangedPixels(painted, SurfacePixels(*chart)),
                  test_support::LinePixels(100, 100, 110, 100));
        // The pixels are stored row by row, so this is column 105 of row 100, inside the segment.
        // Inverting turns white into black; drawing in the first case's white would leave no
        // visible change.
        EXPECT_EQ(SurfacePixels(*chart)[100 * kWidth + 105], c.pixel);
        // A new stroke starts without a line from the last point.
        Release(*chart, 110, 100);
        Press(*chart, 200, 200);
        Move(*chart, 200, 200);
        EXPECT_EQ(ChangedPixels(painted, SurfacePixels(*chart)),
                  test_support::LinePixels(100, 100, 110, 100));
    }
}

TEST(ChartMouseTraceTest, TraceStopsAt5000PointsAndAClickEndsTheStrokeAgain) {
    auto chart = MakeMouseChart();
    chart->SetMouseAction(maDrawMTrace);
    // The points fill rows of 300, columns 60 to 359 and rows 30 to 46, well inside the data area,
    // so none is clamped and no two share a pixel.
    for (int i = 0; i < kMouseTraceCapacity; ++i)
        Move(*chart, 60 + i % 300, 30 + i / 300);
    ASSERT_EQ(chart->MouseTraceCount(), kMouseTraceCapacity);
    // A copy, not a reference, so that it would still differ if the extra point overwrote the last
    // record.
    const TMouseTraceRec last = chart->MouseTrace().back();
    Move(*chart, 400, 250); // the 5001st point
    EXPECT_EQ(chart->MouseTraceCount(), kMouseTraceCapacity);
    EXPECT_EQ(chart->MouseTrace().back().X, last.X);
    EXPECT_EQ(chart->MouseTrace().back().Y, last.Y);

    chart->ClearMouseTrace();
    // The full trace had to be cleared first, or there would be no room for this point. It starts
    // with flags 0, so the flag found at the end can come only from the click.
    ASSERT_TRUE(chart->AddMouseTrace({1, 2, 0, vcl::clWhite}));
    Press(*chart, 200, 200);
    Release(*chart, 200, 200); // no move: the previous point ends a stroke
    EXPECT_EQ(chart->MouseTraceCount(), 1);
    EXPECT_EQ(chart->MouseTrace().back().Flags, kTraceNoLineToNext);
}

} // namespace
