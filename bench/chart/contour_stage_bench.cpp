// The cell pass of the contour plot on its own, on the grid and bitmap of a repaint of
// the demo's plot at PivotResolution 2000 (401 x 254 pivots on a data area of 526 x 333
// pixels, x -5.2 .. 20, y -5.2 .. 5.2, iso -10 .. 10, 1000 colours, the sin/cos
// pattern): the part of a repaint that neither the callback nor the chart takes.

#include "components/chart/detail/contour_render.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace kvt;
using namespace kvt::detail;

struct StageScene {
    std::vector<double> z;
    std::vector<std::uint8_t> mask;
    ContourScene scene;
    std::vector<std::uint32_t> pixels;
    SurfaceTarget target;
};

constexpr int kWidth = 526, kHeight = 333, kLeft = 40, kTop = 25;

void Prepare(StageScene& s, TContourPlotMode mode) {
    ContourGrid& g = s.scene.grid;
    g.nx = 401;
    g.ny = 254;
    g.xLow = -5.2;
    g.yLow = -5.2;
    g.dx = 25.2 / (g.nx - 1);
    g.dy = 10.4 / (g.ny - 1);
    s.z.resize(static_cast<std::size_t>(g.nx) * g.ny);
    s.mask.assign(s.z.size(), 0);
    for (int i = 1; i <= g.nx; ++i)
        for (int j = 1; j <= g.ny; ++j)
            s.z[g.Index(i, j)] = 10 * std::sin(0.85 * g.X(i)) * std::cos(0.8 * g.Y(j));
    g.z = s.z.data();
    g.mask = s.mask.data();
    s.scene.xAxis.map = *AxisMap::Through(kLeft, kLeft + kWidth - 1, -5.2, 20, false, 0);
    s.scene.yAxis.map = *AxisMap::Through(kTop + kHeight - 1, kTop, -5.2, 5.2, false, 0);
    std::vector<TColor> colors(1000);
    for (int k = 0; k < 1000; ++k)
        colors[k] = static_cast<TColor>(k * 0x10101u + k / 7);
    s.scene.colors = ContourColors(std::move(colors), -10, 10);
    s.scene.mode = mode;
    s.scene.isoDist = 0.5;
    s.scene.maskColors.assign(255, 0);
    s.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    s.target.row0 = s.pixels.data();
    s.target.stride = kWidth;
    s.target.width = kWidth;
    s.target.height = kHeight;
    s.target.shiftX = -kLeft;
    s.target.shiftY = -kTop;
}

void CellPass(benchmark::State& state) {
    StageScene s;
    Prepare(s, static_cast<TContourPlotMode>(state.range(0)));
    const ContourProgress progress = [](int) { return true; };
    for (auto _ : state) {
        RenderCellsFast(s.scene, s.target, progress);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CellPass)
    ->DenseRange(cpmColorSurface, cpmColorSurfNoIpTransp)
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond);

} // namespace
