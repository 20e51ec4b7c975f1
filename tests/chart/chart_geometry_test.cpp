// Geometry of the chart: the data area, the layers' world/pixel mapping, the range
// rules and the placement of the internal scales.

#include "components/chart/KVT_rchart.h"
#include "platform/rtl_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace kvt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A chart with its window (so it paints) at the given size and margins.
std::unique_ptr<TCustomRChart> MakeChart(int width, int height, int ml, int mr, int mt, int mb,
                                         int shadow) {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetMarginLeft(ml);
    chart->SetMarginRight(mr);
    chart->SetMarginTop(mt);
    chart->SetMarginBottom(mb);
    chart->SetShadowWidth(shadow);
    chart->SetBounds(0, 0, width, height);
    return chart;
}

TEST(ChartGeometryTest, DataAreaOfTheDemoSizeAndItsCorners) {
    auto chart = MakeChart(582, 386, 40, 16, 25, 28, 1);
    // One world unit per pixel: x 0..525 over columns 40..565, y 0..332 over rows 357..25.
    chart->SetLayerRange(1, 0, 0, 525, 332);
    EXPECT_EQ(chart->DataWidth(), 526);
    EXPECT_EQ(chart->DataHeight(), 333);
    chart->Paint();
    EXPECT_EQ(chart->DataBitmap()->Width(), 526);
    EXPECT_EQ(chart->DataBitmap()->Height(), 333);
    struct Case {
        double x, y;
        int px, py;
    } const cases[] = {
        {0, 332, 40, 25},         // low x at the left column, high y at the top row
        {525, 0, 565, 357},       // high x at the right column, low y at the bottom row
        {262.5, 166.5, 302, 190}, // 302.5 and 190.5: halves to even
        {261.5, 165.5, 302, 192}, // 301.5 and 191.5
    };
    for (const Case& c : cases) {
        int px = 0, py = 0;
        chart->WorldToPixel(1, c.x, c.y, px, py);
        EXPECT_EQ(px, c.px) << c.x;
        EXPECT_EQ(py, c.py) << c.y;
    }
}

TEST(ChartGeometryTest, PixelToWorldInvertsTheMapOnEveryLayerAndBothForms) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, -2, -1, 2, 1);
    chart->SetLayerRange(5, 100, 0, 0, 10); // reversed x
    chart->SetLayerRange(3, 1, 1, 1000, 10);
    chart->ScalePropsX(3)->SetLogarithmic(true);
    for (int layer : {1, 3, 5}) {
        for (int px : {50, 123, 380}) {
            double x = 0, y = 0;
            chart->PixelToWorld(layer, px, 77, x, y);
            int qx = 0, qy = 0;
            chart->WorldToPixel(layer, x, y, qx, qy);
            EXPECT_EQ(qx, px) << "layer " << layer;
            EXPECT_EQ(qy, 77) << "layer " << layer;
        }
    }
    int px = 0, py = 0;
    chart->WorldToPixel(5, 100, 0, px, py);
    EXPECT_EQ(px, 50); // the reversed range starts with 100 on the left
    chart->WorldToPixel(3, 10, 1, px, py);
    EXPECT_EQ(px, 50 + 110); // one decade of three over 330 pixels
}

TEST(ChartGeometryTest, LogarithmicValuesWithoutLogarithmGoToTheControlEdge) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 1, 1, 100, 100);
    chart->ScalePropsX(1)->SetLogarithmic(true);
    chart->ScalePropsY(1)->SetLogarithmic(true);
    struct Case {
        double x, y;
        int px, py;
    } const cases[] = {
        {0, 0, 0, 300}, // the control's edge, not the data area's
        {-5, 1e-101, 0, 300},
        {kNaN, kNaN, 0, 300},
    };
    for (const Case& c : cases) {
        int px = -1, py = -1;
        chart->WorldToPixel(1, c.x, c.y, px, py);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
    chart->SetLayerRange(1, 100, 100, 1, 1); // reversed: the low end is on the other side
    int px = -1, py = -1;
    chart->WorldToPixel(1, 0, 0, px, py);
    EXPECT_EQ(px, 400);
    EXPECT_EQ(py, 0);
}

TEST(ChartGeometryTest, NonFiniteAndHugeWorldValuesGiveLimitedPixels) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 0, 0, 1, 1);
    struct Case {
        double x;
        int px;
    } const cases[] = {
        {kNaN, 0},
        {kInf, 2147483647},
        {-kInf, -2147483647},
        {1e300, 2147483647},
        {-1e300, -2147483647},
        {2.2e9, 2147483647}, // beyond the int range, clamped before rounding
        {5e6, 1650000050},   // within it: no narrower limit applies
    };
    for (const Case& c : cases) {
        int px = 1, py = 1;
        chart->WorldToPixel(1, c.x, c.x, px, py);
        EXPECT_EQ(px, c.px) << c.x;
    }
}

TEST(ChartGeometryTest, FarWorldPointsOnTheDemoGeometryClampToTheIntRange) {
    auto chart = MakeChart(582, 386, 40, 16, 25, 28, 1);
    chart->SetLayerRange(1, -2, -2, 2, 2);
    int px = 0, py = 0;
    chart->WorldToPixel(1, 1e300, 1e300, px, py);
    EXPECT_EQ(px, 2147483647);
    EXPECT_EQ(py, -2147483647);
    chart->WorldToPixel(1, -1e300, -1e300, px, py);
    EXPECT_EQ(px, -2147483647);
    EXPECT_EQ(py, 2147483647);
}

TEST(ChartGeometryTest, LayerNumbersOutsideTheRangeMapThroughTheNearestLayer) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 0, 0, 10, 10);
    chart->SetLayerRange(16, 0, 0, 100, 100);
    int px = 0, py = 0, qx = 0, qy = 0;
    chart->WorldToPixel(-3, 10, 10, px, py);
    chart->WorldToPixel(1, 10, 10, qx, qy);
    EXPECT_EQ(px, qx);
    chart->WorldToPixel(99, 100, 100, px, py);
    chart->WorldToPixel(16, 100, 100, qx, qy);
    EXPECT_EQ(px, qx);
    EXPECT_EQ(chart->ScalePropsX(0), chart->ScalePropsX(1));
    EXPECT_EQ(chart->ScalePropsX(17), chart->ScalePropsX(1));
    EXPECT_EQ(chart->ScalePropsY(17), chart->ScalePropsY(1));
}

TEST(ChartGeometryTest, RangeRulesOfSetLayerRange) {
    struct Case {
        const char* name;
        long double xl, yl, xh, yh;
        double expXl, expXh, expYl, expYh;
    } const cases[] = {
        {"empty ranges widened by MinRange", 3, 3, 3, 3, 3 - 5e-11, 3 + 5e-11, 3 - 5e-11,
         3 + 5e-11},
        {"x narrower than 0.99 MinRange kept", 0, 0, 1e-12, 1, -1, 1, 0, 1},
        {"reversed stored as given", 5, 2, -5, -2, 5, -5, 2, -2},
        {"NaN end leaves that axis", kNaN, 0, 4, 8, -1, 1, 0, 8},
        {"infinite end leaves that axis", 0, -kInf, 4, 8, 0, 4, -1, 1},
        {"end beyond double leaves that axis", 0, 0, 1e4000L, 8, -1, 1, 0, 8},
    };
    for (const Case& c : cases) {
        auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
        chart->SetLayerRange(1, -1, -1, 1, 1);
        chart->SetLayerRange(1, c.xl, c.yl, c.xh, c.yh);
        EXPECT_DOUBLE_EQ(chart->ScaleX()->RangeLow(), c.expXl) << c.name;
        EXPECT_DOUBLE_EQ(chart->ScaleX()->RangeHigh(), c.expXh) << c.name;
        EXPECT_DOUBLE_EQ(chart->ScaleY()->RangeLow(), c.expYl) << c.name;
        EXPECT_DOUBLE_EQ(chart->ScaleY()->RangeHigh(), c.expYh) << c.name;
    }
}

TEST(ChartGeometryTest, LayerZeroSetsEveryLayerAndOtherNumbersNone) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(0, 1, 2, 3, 4);
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        EXPECT_EQ(chart->ScalePropsX(layer)->RangeLow(), 1);
        EXPECT_EQ(chart->ScalePropsY(layer)->RangeHigh(), 4);
    }
    chart->SetLayerRange(17, 5, 6, 7, 8);
    chart->SetLayerRange(-1, 5, 6, 7, 8);
    EXPECT_EQ(chart->ScalePropsX(1)->RangeLow(), 1);
    EXPECT_EQ(chart->ScalePropsX(16)->RangeLow(), 1);
}

TEST(ChartGeometryTest, LogarithmicRangesWidenByAFactorAndKeepEndsWithoutLogarithm) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 1, 0, 2, 1);
    chart->ScaleX()->SetLogarithmic(true);
    chart->SetLayerRange(1, 10, 0, 10, 1);
    EXPECT_DOUBLE_EQ(chart->ScaleX()->RangeLow(), 10 / 1.1);
    EXPECT_DOUBLE_EQ(chart->ScaleX()->RangeHigh(), 11);
    chart->SetLayerRange(1, -4, 0, 50, 1); // the low end has no logarithm: kept
    EXPECT_DOUBLE_EQ(chart->ScaleX()->RangeLow(), 10 / 1.1);
    EXPECT_DOUBLE_EQ(chart->ScaleX()->RangeHigh(), 50);
}

// The end without a logarithm is kept; when the other new end equals it (or lies
// closer than the minimum range) the axis keeps its whole range instead of 1 ... 1.
TEST(ChartGeometryTest, LogarithmicKeptEndNeverMeetsTheNewOtherEnd) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 1, 1, 10, 10);
    chart->ScaleY()->SetLogarithmic(true);
    ASSERT_TRUE(chart->ScaleY()->Logarithmic());
    chart->SetLayerRange(1, 2, 1e-101, 20, 1);
    EXPECT_EQ(chart->ScaleY()->RangeLow(), 1);
    EXPECT_EQ(chart->ScaleY()->RangeHigh(), 10);
    EXPECT_EQ(chart->ScaleX()->RangeLow(), 2); // the other axis takes its range
    chart->SetLayerRange(1, 2, 1e-101, 20, 1 + 5e-11);
    EXPECT_EQ(chart->ScaleY()->RangeHigh(), 10);
    chart->SetLayerRange(1, 2, 1e-101, 20, 3); // far enough: stored with the kept end
    EXPECT_EQ(chart->ScaleY()->RangeLow(), 1);
    EXPECT_EQ(chart->ScaleY()->RangeHigh(), 3);
}

TEST(ChartGeometryTest, LogarithmicAxisWithNonPositiveEndRaisesTheChartError) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 0, 0, 1, 1);
    // A chart made in code keeps its axes' loading flag, so the switch is accepted
    // and the transforms meet the end 0.
    try {
        chart->ScaleX()->SetLogarithmic(true);
        FAIL() << "no error";
    } catch (const EKVTRChartError& e) {
        EXPECT_STREQ(e.what(), "Logarithmic axis must not be negative.");
    }
}

// The setter that raises leaves the chart as it was: the axis stays linear, its scale
// too, the transforms are those of before, and painting is not left suppressed.
TEST(ChartGeometryTest, RaisingLogarithmicSetterLeavesTheChartAsBeforeAndPaintingOn) {
    for (const bool xAxis : {true, false}) {
        auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
        chart->SetLayerRange(1, -5, -5, 5, 5);
        int paints = 0;
        chart->SetOnDataRendered([&](TObject*, vcl::TCanvas*, int, int) { ++paints; });
        int px = 0, py = 0;
        chart->WorldToPixel(1, 2, 2, px, py);
        TScaleProps& axis = xAxis ? static_cast<TScaleProps&>(*chart->ScaleX())
                                  : static_cast<TScaleProps&>(*chart->ScaleY());
        EXPECT_THROW(axis.SetLogarithmic(true), EKVTRChartError) << xAxis;
        EXPECT_FALSE(axis.Logarithmic()) << xAxis;
        EXPECT_FALSE(chart->InternalScaleX(1)->Logarithmic()) << xAxis;
        EXPECT_FALSE(chart->InternalScaleY(1)->Logarithmic()) << xAxis;
        EXPECT_FALSE(chart->PaintSuppressed()) << xAxis;
        int qx = 0, qy = 0;
        chart->WorldToPixel(1, 2, 2, qx, qy);
        EXPECT_EQ(qx, px) << xAxis;
        EXPECT_EQ(qy, py) << xAxis;
        paints = 0;
        chart->SuppressPaint(true);
        EXPECT_NO_THROW(chart->SuppressPaint(false)) << xAxis;
        EXPECT_EQ(paints, 1) << xAxis;
        // The chart goes on working: a logarithmic axis over a positive range.
        chart->SetLayerRange(1, 1, 1, 100, 100);
        EXPECT_NO_THROW(axis.SetLogarithmic(true)) << xAxis;
        EXPECT_TRUE(axis.Logarithmic()) << xAxis;
    }
}

// A logarithmic axis over non-positive values reached without a setter (a copy of axis
// properties) makes painting draw with the last valid mapping instead of raising.
TEST(ChartGeometryTest, PaintNeverRaisesForALogarithmicAxisOverNonPositiveValues) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, -5, -5, 5, 5);
    TScalePropsHoriz broken;
    broken.Assign(chart->ScaleX());
    broken.SetLogarithmic(true); // its own loading flag is set: accepted without checks
    ASSERT_TRUE(broken.Logarithmic());
    chart->ScaleX()->Assign(&broken);
    int paints = 0;
    chart->SetOnDataRendered([&](TObject*, vcl::TCanvas*, int, int) { ++paints; });
    EXPECT_NO_THROW(chart->Paint());
    chart->SuppressPaint(true);
    EXPECT_NO_THROW(chart->SuppressPaint(false));
    EXPECT_EQ(paints, 2);
    EXPECT_FALSE(chart->PaintSuppressed());
}

// The range is applied with painting suppressed, and lifting the suppression paints;
// RepaintOnChange adds the setter's own paint. A suppressed chart does not paint.
TEST(ChartGeometryTest, SetLayerRangePaintsOnLiftingTheSuppressionAndOnceMoreWithRepaintOnChange) {
    struct Case {
        bool repaintOnChange, suppressed;
        int paints;
    } const cases[] = {{false, false, 1}, {true, false, 2}, {true, true, 0}, {false, true, 0}};
    for (const Case& c : cases) {
        auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
        chart->SetRepaintOnChange(c.repaintOnChange);
        if (c.suppressed) chart->SuppressPaint(true);
        int paints = 0;
        chart->SetOnDataRendered([&](TObject*, vcl::TCanvas*, int, int) { ++paints; });
        chart->SetLayerRange(1, 0, 0, 7, 7);
        EXPECT_EQ(paints, c.paints) << c.repaintOnChange << c.suppressed;
        EXPECT_EQ(chart->ScaleX()->RangeHigh(), 7);
        EXPECT_EQ(chart->PaintSuppressed(), c.suppressed);
    }
}

// Far from zero the isometric half height is lost in rounding against the middle: the
// y range still keeps MinRange between its ends.
TEST(ChartGeometryTest, IsometricYRangeFarFromZeroKeepsAtLeastMinRange) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 1e-3, 1, 1e6, 1e300);
    ASSERT_EQ(chart->ScaleY()->RangeHigh(), 1e300);
    chart->SetIsometric(true);
    const double low = chart->ScaleY()->RangeLow();
    const double high = chart->ScaleY()->RangeHigh();
    EXPECT_NEAR(low, 5e299, 1e285);
    EXPECT_GE(high - low, chart->ScaleY()->MinRange());
    EXPECT_NO_THROW(chart->Paint());
}

TEST(ChartGeometryTest, IsometricYRangeFollowsTheXRangeAboutItsMiddle) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    // Data area 331 x 241; the screen's aspect is 1:1.
    chart->SetIsometric(true);
    chart->SetLayerRange(1, 0, 10, 331, 20);
    EXPECT_DOUBLE_EQ(chart->ScaleY()->RangeLow(), 15 - 120.5);
    EXPECT_DOUBLE_EQ(chart->ScaleY()->RangeHigh(), 15 + 120.5);
}

TEST(ChartGeometryTest, SetBoundsKeepsRoomForTheDataArea) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 1);
    chart->SetBounds(0, 0, 10, 10);
    EXPECT_EQ(chart->Width(), 151);
    EXPECT_EQ(chart->Height(), 81);
    EXPECT_EQ(chart->InternalScaleX(7)->Width(), 151);
    EXPECT_EQ(chart->InternalScaleY(16)->Height(), 81);
}

TEST(ChartGeometryTest, JointLayerFollowsItsControllerAndIgnoresItsOwnChanges) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    chart->SetLayerRange(1, 0, 0, 10, 10);
    chart->SetLayerRange(2, 5, 5, 6, 6);
    chart->JointLayers()->SetXControlledBy(2, 1);
    EXPECT_EQ(chart->ScalePropsX(2)->RangeLow(), 0);
    EXPECT_EQ(chart->ScalePropsX(2)->RangeHigh(), 10);
    EXPECT_EQ(chart->ScalePropsY(2)->RangeLow(), 5); // y keeps its own range
    chart->SetLayerRange(1, -3, 0, 3, 10);
    EXPECT_EQ(chart->ScalePropsX(2)->RangeLow(), -3);
    EXPECT_EQ(chart->ScalePropsX(2)->RangeHigh(), 3);
    chart->SetLayerRange(2, 100, 100, 200, 200); // its own x range is ignored, y moves
    EXPECT_EQ(chart->ScalePropsX(2)->RangeLow(), -3);
    EXPECT_EQ(chart->ScalePropsY(2)->RangeLow(), 100);
}

TEST(ChartGeometryTest, JointSettersReportBrokenJointsAndChangeNothing) {
    auto chart = MakeChart(400, 300, 50, 20, 20, 40, 0);
    TJointLayers& j = *chart->JointLayers();
    j.SetXControlledBy(3, 2);
    j.SetXControlledBy(5, 2);
    struct Case {
        bool x;
        int n, v;
        const char* message;
    } const cases[] = {
        {true, 4, 3, "Destination layer 3 is already joined"},
        {true, 2, 4, "Layer 2 is joined by other layers (3, 5)"},
        {false, 4, 17, "Destination layer 17 is out of range"},
        {false, 4, 0, "Destination layer 0 is out of range"},
    };
    for (const Case& c : cases) {
        try {
            c.x ? j.SetXControlledBy(c.n, c.v) : j.SetYControlledBy(c.n, c.v);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EKVTRChartError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    for (int n = 1; n <= kChartLayers; ++n) {
        EXPECT_EQ(j.XControlledBy(n), n == 3 || n == 5 ? 2 : n);
        EXPECT_EQ(j.YControlledBy(n), n);
    }
}

TEST(ChartGeometryTest, InternalScalesSitAtTheDataAreaEdgesOfTheirLayer) {
    auto chart = MakeChart(582, 386, 40, 16, 25, 28, 1);
    struct Case {
        int layer;
        bool x;
        TScaleType type;
        int baseMargin;          // the margin that places the base line
        int alongLow, alongHigh; // the margins along the data area
    } const cases[] = {
        // x below (sctXT): MarginTop = H - MB - SW; along: ML and MR + SW - 1.
        {1, true, sctXT, 386 - 28 - 1, 40, 16},
        // y left (sctYR): MarginRight = W - ML - 1; along: MT and MB + SW - 1.
        {1, false, sctYR, 582 - 40 - 1, 25, 28},
        // layers 2 to 4 are put below and left by the layout preset, at ScalePos 0
        {2, true, sctXT, 386 - 28 - 1, 40, 16},
        {3, false, sctYR, 582 - 40 - 1, 25, 28},
        // layer 6: x above (sctXB): MarginBottom = H - MT - 1, two steps of 30 out;
        // y right (sctYL): MarginLeft = W - MR - SW, two steps of 50 out.
        {6, true, sctXB, 60 + 386 - 25 - 1, 40, 16},
        {6, false, sctYL, 100 + 582 - 16 - 1, 25, 28},
        // layer 7: below and left, three steps out.
        {7, true, sctXT, 90 + 386 - 28 - 1, 40, 16},
        {7, false, sctYR, 150 + 582 - 40 - 1, 25, 28},
    };
    for (const Case& c : cases) {
        const TScale& s = c.x ? *chart->InternalScaleX(c.layer) : *chart->InternalScaleY(c.layer);
        EXPECT_EQ(s.ScaleType(), c.type) << c.layer;
        int base = 0;
        switch (c.type) {
        case sctXB:
            base = s.MarginBottom();
            break;
        case sctXT:
            base = s.MarginTop();
            break;
        case sctYL:
            base = s.MarginLeft();
            break;
        case sctYR:
            base = s.MarginRight();
            break;
        }
        EXPECT_EQ(base, c.baseMargin) << c.layer << (c.x ? " x" : " y");
        EXPECT_EQ(c.x ? s.MarginLeft() : s.MarginTop(), c.alongLow) << c.layer;
        EXPECT_EQ(c.x ? s.MarginRight() : s.MarginBottom(), c.alongHigh) << c.layer;
    }
}

TEST(ChartGeometryTest, ChartsSmallerThanTheirMarginsPaintWithoutFault) {
    struct Case {
        int ml, mr, mt, mb;
    } const cases[] = {
        {500, 500, 500, 500},
        {-100, -100, -100, -100},
        {2000000000, 2000000000, 2000000000, 2000000000},
        {-2000000000, 5, -2000000000, 5},
    };
    for (const Case& c : cases) {
        auto chart = MakeChart(280, 200, 50, 20, 20, 40, 0);
        chart->SetCaption("caption");
        chart->CrossHair()->SetMode(chBoth);
        chart->SetMarginLeft(c.ml);
        chart->SetMarginRight(c.mr);
        chart->SetMarginTop(c.mt);
        chart->SetMarginBottom(c.mb);
        chart->SetShadowWidth(5);
        chart->Paint();
        double x = 0, y = 0;
        chart->PixelToWorld(1, 10, 10, x, y);
        EXPECT_LE(chart->DataBitmap()->Width(), chart->Width() + 1);
        EXPECT_LE(chart->DataBitmap()->Height(), chart->Height() + 1);
    }
}

} // namespace

namespace {

// The platform's own SetBounds can size a chart below the chart's minimum; such a
// chart, 0 x 0 among them, maps and paints without fault.
TEST(ChartGeometryTest, ZeroSizedChartPaintsWithoutFault) {
    for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {0, 300}, {60, 0}}) {
        auto chart = MakeChart(400, 300, 50, 20, 20, 40, 3);
        chart->SetCaption("zero");
        chart->CrossHair()->SetMode(chCrossBox);
        chart->TextLabels(1)->SetMode(tlBox);
        chart->TextLabels(1)->SetVisible(true);
        chart->vcl::TCustomControl::SetBounds(0, 0, w, h);
        chart->UpdateTransforms();
        chart->Paint();
        EXPECT_EQ(chart->DataBitmap()->Width(), 0);
        int px = 1, py = 1;
        chart->WorldToPixel(1, 0.5, 0.5, px, py);
        // No room across: every value in the middle of the control, and no inverse
        // (the low end). A height of 300 still leaves the y axis its room.
        const bool yRoom = h - 20 - 40 - 3 > 0;
        double x = 0, y = 0;
        chart->PixelToWorld(1, 5, 5, x, y);
        EXPECT_EQ(px, w / 2);
        EXPECT_EQ(x, chart->ScaleX()->RangeLow());
        if (!yRoom) {
            EXPECT_EQ(py, h / 2);
            EXPECT_EQ(y, chart->ScaleY()->RangeLow());
        }
    }
}

} // namespace
