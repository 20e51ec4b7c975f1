// Contour lines on the demo's scene (582 x 386, x -5.2 .. 20, y -5.2 .. 5.2, the
// "Sin/Cos Pattern" with z from -10 to 10, colour surface), with z read from a table so
// that the plot's own work is measured. One iteration is a repaint with the data dirty.
// The lines argument: 0 without lines (the surface alone), 1 with lines, 2 with lines
// and labels; the added time of the lines is the difference to 0. Grids: PivotResolution
// 2000 (401 x 254 pivots) with the 41 levels -10, -9.5, ... 10, and 1000 x 1000 pivots
// with the 21 levels -10, -9, ... 10. Beside them the tracing alone (AllContourLines).

#include "bench/chart/demo_contour_plot.h"
#include "components/chart/KVT_contourplot.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace kvt;

// Grid argument: 1 PivotResolution 2000 with 41 levels, 2 1000 x 1000 with 21 levels.
struct LinesScene {
    explicit LinesScene(int grid) : plot(bench::DemoContourPlot(cpmColorSurface)) {
        if (grid == 1) {
            plot->SetPivotResolution(2000);
        } else {
            plot->SetNumPivotsX(1000);
            plot->SetNumPivotsY(1000);
        }
        const double step = grid == 1 ? 0.5 : 1.0;
        std::vector<double> levels;
        for (double level = -10; level <= 10; level += step)
            levels.push_back(level);
        plot->SetContourLineLevels(levels);
        // z once computed, then read from the table.
        const int ny = plot->NumPivotsY();
        zs.resize(static_cast<std::size_t>(plot->NumPivotsX()) * ny);
        plot->SetOnEstimateZVal(
            [this, ny](vcl::TObject*, double x, double y, int i, int j, double& z, std::uint8_t&) {
                z = 10 * std::sin(0.85 * x) * std::cos(0.8 * y);
                zs[static_cast<std::size_t>(i - 1) * ny + j - 1] = z;
            });
        plot->Recalculate();
        plot->SetOnEstimateZVal(
            [this, ny](vcl::TObject*, double, double, int i, int j, double& z, std::uint8_t&) {
                z = zs[static_cast<std::size_t>(i - 1) * ny + j - 1];
            });
    }
    std::unique_ptr<TContourPlot> plot;
    std::vector<double> zs;
};

void Report(benchmark::State& state, const TContourPlot& plot) {
    std::size_t vertices = 0;
    for (const TContourLevelLines& level : plot.AllContourLines())
        for (const TContourPolyline& line : level.Lines)
            vertices += line.Points.size();
    state.counters["pivots"] = static_cast<double>(plot.NumPivotsX()) * plot.NumPivotsY();
    state.counters["levels"] = static_cast<double>(plot.ContourLevels().size());
    state.counters["vertices"] = static_cast<double>(vertices);
}

void ContourLinesRepaint(benchmark::State& state) {
    LinesScene scene(static_cast<int>(state.range(0)));
    TContourPlot& plot = *scene.plot;
    plot.SetShowContourLines(state.range(1) >= 1);
    plot.SetContourLabels(state.range(1) == 2);
    for (auto _ : state) {
        plot.Recalculate();
        benchmark::ClobberMemory();
    }
    Report(state, plot);
}
BENCHMARK(ContourLinesRepaint)
    ->ArgNames({"grid", "lines"})
    ->ArgsProduct({{1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void ContourLinesTraceOnly(benchmark::State& state) {
    LinesScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.plot->AllContourLines());
    Report(state, *scene.plot);
}
BENCHMARK(ContourLinesTraceOnly)->ArgNames({"grid"})->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
