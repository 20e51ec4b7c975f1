// The contour plot's estimation pass as a whole: changes made while it runs (from a
// message handler, a progress handler or a nested rendering), the mask pass's shift with
// margins at the ends of the int range.

#include "components/chart/KVT_contourplot.h"
#include "platform/host.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

using namespace kvt;
using test_support::Px;

// A 100 x 100 plot with margins 10 and no shadow over world 0 .. 8 both ways (an 81 x 81
// data area, 10 pixels a unit), z = x.
struct Plot {
    Plot(int nx, int ny) {
        plot = std::make_unique<TContourPlot>(nullptr);
        plot->SetMarginLeft(10);
        plot->SetMarginRight(10);
        plot->SetMarginTop(10);
        plot->SetMarginBottom(10);
        plot->SetShadowWidth(0);
        plot->SetBounds(0, 0, 100, 100);
        plot->SetRange(0, 0, 8, 8);
        plot->SetNumPivotsX(nx);
        plot->SetNumPivotsY(ny);
        plot->SetOnEstimateZVal(
            [this](vcl::TObject*, double x, double y, int i, int j, double& z, std::uint8_t& m) {
                z = x;
                if (onPivot) onPivot(x, y, i, j, m);
            });
        plot->HandleNeeded();
    }
    std::unique_ptr<TContourPlot> plot;
    std::function<void(double, double, int, int, std::uint8_t&)> onPivot;
};

// ===================================================================================
// Changes while the pass runs
// ===================================================================================

// A handler that moves the range and renders the plot into a bitmap of its own in the
// middle of a pass (a print or a copy): the nested pass estimates the new range and
// finds the data clean, but the outer pass, which works on the range it started with,
// must not then count its older data as clean.
TEST(ContourPassChanges, RangeChangedByAHandlerIsEstimatedAfterANestedRendering) {
    vcl::TNullHost host;
    vcl::TScopedHost scoped(&host);
    Plot p(200, 10);
    int messages = 0;
    vcl::TBitmap copy(81, 81);
    host.SetOnProcessMessages([&] {
        if (++messages != 5) return;
        p.plot->SetRange(1, 1, 5, 5);
        p.plot->RenderData(&copy, 0, 0, false, 0);
    });
    p.plot->Recalculate();
    EXPECT_EQ(p.plot->ScaleX()->RangeLow(), 1);
    EXPECT_EQ(p.plot->ZMatrix()->Elem(1, 1), 1.0) << "z of the new range";
    EXPECT_EQ(p.plot->ZMatrix()->Elem(200, 1), 5.0);
    EXPECT_FALSE(p.plot->DataDirty());
}

// The same for a handler that marks the data dirty through the chart's own flag.
TEST(ContourPassChanges, DataMarkedDirtyByAHandlerLeadsToAFreshPass) {
    vcl::TNullHost host;
    vcl::TScopedHost scoped(&host);
    Plot p(50, 10);
    int estimates = 0;
    double shift = 0;
    p.plot->SetOnEstimateZVal(
        [&](vcl::TObject*, double x, double, int, int, double& z, std::uint8_t&) {
            ++estimates;
            z = x + shift;
        });
    bool fired = false;
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) {
        if (percent == 75 && !fired) {
            fired = true;
            shift = 100;
            p.plot->SetDataDirty(true);
        }
    });
    p.plot->Recalculate();
    EXPECT_EQ(estimates, 2 * 50 * 10) << "a second pass after the first";
    EXPECT_EQ(p.plot->ZMatrix()->Elem(1, 1), 100.0);
    EXPECT_FALSE(p.plot->DataDirty());
}

// ===================================================================================
// The mask pass's shift
// ===================================================================================

// Margins near INT_MIN set from a message handler during the pass: the shift from
// control to bitmap pixels (left - MarginLeft) and every pixel plus that shift stay in
// 64 bits. The rectangles then lie far outside the bitmap and nothing of them is drawn;
// the margins come back before the next pass, which draws the mask as always.
TEST(ContourPassChanges, MarginsNearIntMinDuringThePassShiftNoMaskOutOfRange) {
    vcl::TNullHost host;
    vcl::TScopedHost scoped(&host);
    Plot p(5, 5);
    p.onPivot = [](double, double, int i, int j, std::uint8_t& m) {
        if (i == 3 && j == 3) m = 3;
        if (i == 4 && j == 2) m = 255;
    };
    int messages = 0;
    host.SetOnProcessMessages([&] {
        if (++messages != 3) return;
        p.plot->SetMarginLeft(INT_MIN + 7);
        p.plot->SetMarginTop(INT_MIN + 3);
    });
    // The mask pass's first report (85 + ..., after the cells' 70 .. 85) comes after
    // its rectangles are placed.
    bool restored = false, cells = false;
    int last = 0;
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) {
        if (percent < last) cells = true;
        if (cells && percent > 85 && !restored) {
            restored = true;
            p.plot->SetMarginLeft(10);
            p.plot->SetMarginTop(10);
        }
        last = percent;
    });
    p.plot->Recalculate();
    EXPECT_TRUE(restored);
    EXPECT_FALSE(p.plot->DataDirty());
    // Pivot (3, 3) at bitmap (40, 40), its rectangle 30 .. 50 in maroon.
    EXPECT_EQ(p.plot->DataBitmap()->ScanLine(40)[40], Px(vcl::clMaroon));
}

} // namespace
