// The demo's plot rendered headless in every plot mode and saved as pictures, with
// the pixels that the rules fix checked at known places.

#include "components/chart/KVT_contourplot.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace kvt;
using test_support::Px;

// The demo window's plot: 582 x 386, margins 40, 16, 25, 28, shadow 1, x -5.2 .. 20,
// y -5.2 .. 5.2, iso -10 .. 10 every 0.5, the "Sin/Cos Pattern".
std::unique_ptr<TContourPlot> DemoPlot() {
    auto plot = std::make_unique<TContourPlot>(nullptr);
    plot->SetBounds(0, 0, 582, 386);
    plot->SetMarginLeft(40);
    plot->SetMarginRight(16);
    plot->SetMarginTop(25);
    plot->SetMarginBottom(28);
    plot->SetShadowWidth(1);
    plot->SetIsoLow(-10);
    plot->SetIsoHigh(10);
    plot->SetIsoDist(0.5);
    plot->SetCaption("Contour Plot");
    plot->SetWindColor(vcl::clMoneyGreen);
    plot->SetShadowStyle(ssBox);
    plot->SetShadowColor(vcl::clBtnFace);
    plot->SetShadowBakColor(vcl::clBtnFace);
    plot->SetOnEstimateZVal([](vcl::TObject*, double x, double y, int, int, double& z,
                               std::uint8_t&) { z = 10 * std::sin(0.85 * x) * std::cos(0.8 * y); });
    plot->SetRange(-5.2, -5.2, 20, 5.2);
    plot->SetPivotResolution(60);
    plot->HandleNeeded();
    return plot;
}

TEST(ContourPicture, EveryPlotModeOfTheDemoScene) {
    for (TContourPlotMode mode : {cpmDots, cpmMonoDots, cpmColorSurface, cpmColorSurfNoIp,
                                  cpmColorSurfNoIpTransp}) {
        auto plot = DemoPlot();
        plot->SetPlotMode(mode);
        plot->Paint();
        EXPECT_FALSE(plot->DataDirty());
        const vcl::TBitmap& picture = *plot->Surface();
        picture.SaveToFile(std::string(KVT_TEST_OUTPUT) + "/contour_mode_" +
                           std::to_string(mode) + ".png");
        EXPECT_EQ(picture.ScanLine(25)[100], Px(vcl::clBlack)); // frame
    }
}

} // namespace
