// The demo's plot rendered headless in every plot mode and saved as pictures, with
// the pixels that the rules fix checked at known places.

#include "components/chart/KVT_contourplot.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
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

// The colour the rules give a z value: entry 1 up to IsoLow, else entry
// round(min(S, (z - IsoLow) / (IsoHigh - IsoLow) * S)).
TColor ColourOf(const TContourPlot& plot, double z) {
    const int s = plot.ColorArray()->Size();
    if (z <= plot.IsoLow()) return plot.ColorArray()->Color(1);
    const double t =
        std::min<double>(s, (z - plot.IsoLow()) / (plot.IsoHigh() - plot.IsoLow()) * s);
    return plot.ColorArray()->Color(static_cast<int>(std::nearbyint(t)));
}

TEST(ContourPicture, EveryPlotModeOfTheDemoScene) {
    for (TContourPlotMode mode :
         {cpmDots, cpmMonoDots, cpmColorSurface, cpmColorSurfNoIp, cpmColorSurfNoIpTransp}) {
        auto plot = DemoPlot();
        plot->SetPlotMode(mode);
        plot->Paint();
        EXPECT_FALSE(plot->DataDirty());
        const vcl::TBitmap& picture = *plot->Surface();
        picture.SaveToFile(std::string(KVT_TEST_OUTPUT) + "/contour_mode_" + std::to_string(mode) +
                           ".png");
        EXPECT_EQ(picture.ScanLine(25)[100], Px(vcl::clBlack)); // frame
        const int nx = plot->NumPivotsX(), ny = plot->NumPivotsY();
        ASSERT_EQ(nx, 13);
        ASSERT_EQ(ny, 9);
        if (mode == cpmColorSurface || mode == cpmColorSurfNoIp || mode == cpmColorSurfNoIpTransp) {
            // At an inner pivot the last write is the pivot's own cell (its first part)
            // or its own rectangle: the pivot's colour.
            for (int i = 2; i < nx; ++i)
                for (int j = 2; j < ny; ++j) {
                    // The renderer places pivot i at XLow + (i - 1) * DX.
                    const double x = -5.2 + (i - 1) * ((20 - -5.2) / (nx - 1));
                    const double y = -5.2 + (j - 1) * ((5.2 - -5.2) / (ny - 1));
                    int px = 0, py = 0;
                    plot->WorldToPixel(1, x, y, px, py);
                    const double z = plot->ZMatrix()->Elem(i, j);
                    ASSERT_EQ(picture.ScanLine(py)[px], Px(ColourOf(*plot, z)))
                        << "mode " << int{mode} << ", pivot " << i << ", " << j;
                }
        } else {
            // Dots only, in the colours of the levels (cpmDots) or in entry 1; the rest
            // of the data area inside the frame is the background.
            std::set<std::uint32_t> allowed = {Px(vcl::clWhite)};
            for (int k = 1; k <= 40; ++k) {
                const double level = -10 + (k - 1) * 0.5;
                const int c = static_cast<int>(std::nearbyint((level + 10) * 1000 / 20));
                allowed.insert(
                    Px(plot->ColorArray()->Color(mode == cpmMonoDots ? 1 : std::max(1, c))));
            }
            int dots = 0;
            for (int py = 26; py < 25 + plot->DataHeight() - 1; ++py)
                for (int px = 41; px < 40 + plot->DataWidth() - 1; ++px) {
                    const std::uint32_t pixel = picture.ScanLine(py)[px];
                    ASSERT_TRUE(allowed.count(pixel))
                        << "mode " << int{mode} << " at " << px << ", " << py;
                    if (pixel != Px(vcl::clWhite)) ++dots;
                }
            EXPECT_GT(dots, 5000) << "mode " << int{mode};
        }
    }
}

} // namespace
