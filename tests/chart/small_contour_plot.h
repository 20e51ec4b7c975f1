#pragma once
// The small contour plot of the plot and estimation tests: 100 x 100 with margins 10
// and no shadow over world 0 .. 8 on both axes, so the data area is 81 x 81 pixels, one
// world unit is 10 pixels and world (x, y) is bitmap pixel (10 x, 80 - 10 y).

#include "components/chart/KVT_contourplot.h"

namespace test_support {

inline void SetSmallPlotGeometry(kvt::TContourPlot& plot) {
    plot.SetMarginLeft(10);
    plot.SetMarginRight(10);
    plot.SetMarginTop(10);
    plot.SetMarginBottom(10);
    plot.SetShadowWidth(0);
    plot.SetBounds(0, 0, 100, 100);
    plot.SetRange(0, 0, 8, 8);
}

} // namespace test_support
