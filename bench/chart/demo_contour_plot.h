#pragma once
// The demo's contour plot as the contour benchmarks repaint it: 582 x 386, margins 40,
// 16, 25, 28, shadow 1, x -5.2 .. 20, y -5.2 .. 5.2, iso -10 .. 10 every 0.5, the
// continuous rainbow map of 1000 colours (the start value) and the "Sin/Cos Pattern"
// computed in double for every pivot. Its window exists, so a paint estimates and renders.

#include "components/chart/KVT_contourplot.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace bench {

inline std::unique_ptr<kvt::TContourPlot> DemoContourPlot(kvt::TContourPlotMode mode) {
    auto plot = std::make_unique<kvt::TContourPlot>(nullptr);
    plot->SetBounds(0, 0, 582, 386);
    plot->SetMarginLeft(40);
    plot->SetMarginRight(16);
    plot->SetMarginTop(25);
    plot->SetMarginBottom(28);
    plot->SetShadowWidth(1);
    plot->SetCaption("Contour Plot");
    plot->SetIsoLow(-10);
    plot->SetIsoHigh(10);
    plot->SetIsoDist(0.5);
    plot->SetPlotMode(mode);
    plot->SetOnEstimateZVal([](vcl::TObject*, double x, double y, int, int, double& z,
                               std::uint8_t&) { z = 10 * std::sin(0.85 * x) * std::cos(0.8 * y); });
    plot->SetRange(-5.2, -5.2, 20, 5.2);
    plot->HandleNeeded();
    return plot;
}

} // namespace bench
