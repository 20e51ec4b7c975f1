// Full repaints of the demo's contour plot: 582 x 386, margins 40, 16, 25, 28, shadow
// 1, x -5.2 .. 20, y -5.2 .. 5.2, iso -10 .. 10 every 0.5, the continuous rainbow map
// of 1000 colours and the "Sin/Cos Pattern" computed in double. One iteration is a
// repaint with the data dirty: estimation, surface, scales, presentation. Grids: the
// demo's 13 x 9 (PivotResolution 60), PivotResolution 2000 (401 x 254) and 1000 x 1000
// pivots, in every plot mode, also with z read from a table instead of computed (the
// plot's own share of the repaint); one pan step at PivotResolution 2000; and the
// callback alone over a million pivots, the part of the largest case that is not the
// plot's.

#include "bench/chart/demo_contour_plot.h"
#include "components/chart/KVT_contourplot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace kvt;
using bench::DemoContourPlot;

// Grid argument: 0 the demo's PivotResolution 60, 1 PivotResolution 2000, 2 1000 x 1000.
void SetGrid(TContourPlot& plot, int grid) {
    if (grid == 0) plot.SetPivotResolution(60);
    if (grid == 1) plot.SetPivotResolution(2000);
    if (grid == 2) {
        plot.SetNumPivotsX(1000);
        plot.SetNumPivotsY(1000);
    }
}

void Report(benchmark::State& state, const TContourPlot& plot) {
    const double pivots = static_cast<double>(plot.NumPivotsX()) * plot.NumPivotsY();
    state.counters["pivots"] = pivots;
    state.counters["pivots/s"] =
        benchmark::Counter(pivots, benchmark::Counter::kIsIterationInvariantRate);
}

void FullRepaint(benchmark::State& state) {
    auto plot = DemoContourPlot(static_cast<TContourPlotMode>(state.range(0)));
    SetGrid(*plot, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        plot->Recalculate();
        benchmark::ClobberMemory();
    }
    Report(state, *plot);
}

// The plot's own share of a repaint: the same grid and the same z values, but the
// callback reads them from a table filled beforehand instead of computing sin and cos.
void FullRepaintTabulated(benchmark::State& state) {
    auto plot = DemoContourPlot(static_cast<TContourPlotMode>(state.range(0)));
    SetGrid(*plot, static_cast<int>(state.range(1)));
    const int ny = plot->NumPivotsY();
    std::vector<double> zs(static_cast<std::size_t>(plot->NumPivotsX()) * ny);
    const TEstimateZValEvent compute = plot->OnEstimateZVal();
    plot->SetOnEstimateZVal(
        [&](vcl::TObject* sender, double x, double y, int i, int j, double& z, std::uint8_t& mask) {
            compute(sender, x, y, i, j, z, mask);
            zs[static_cast<std::size_t>(i - 1) * ny + j - 1] = z;
        });
    plot->Recalculate();
    plot->SetOnEstimateZVal(
        [&](vcl::TObject*, double, double, int i, int j, double& z, std::uint8_t&) {
            z = zs[static_cast<std::size_t>(i - 1) * ny + j - 1];
        });
    for (auto _ : state) {
        plot->Recalculate();
        benchmark::ClobberMemory();
    }
    Report(state, *plot);
}

// A pan step as the user makes it: a mouse move with the left button held in maPan
// (through the chart's mouse-move message, as the host delivers it) shifts the layer
// range; the plot, told of the move, estimates and renders its grid anew.
void PanStep(benchmark::State& state) {
    auto plot = DemoContourPlot(static_cast<TContourPlotMode>(state.range(0)));
    SetGrid(*plot, 1);
    plot->SetMouseAction(maPan);
    const vcl::TShiftState left{vcl::ssLeft};
    plot->MouseMoveMessage(left, 300, 200); // anchors the drag
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so every move is a real step and the ranges stay bounded.
        plot->MouseMoveMessage(left, 300 + (step & 1 ? 7 : -7), 200 + (step & 1 ? 5 : -5));
        ++step;
        benchmark::ClobberMemory();
    }
    Report(state, *plot);
}

// The floor under the repaints: the benchmark's callback alone, called through the
// same kind of handler for every pivot of the 1000 x 1000 grid, without the plot.
void SamplingOnly(benchmark::State& state) {
    const int n = 1000;
    const TEstimateZValEvent callback = [](vcl::TObject*, double x, double y, int, int, double& z,
                                           std::uint8_t&) {
        z = 10 * std::sin(0.85 * x) * std::cos(0.8 * y);
    };
    std::vector<double> zs(static_cast<std::size_t>(n) * n);
    for (auto _ : state) {
        for (int i = 1; i <= n; ++i) {
            const double x = 25.2 * (i - 1) / (n - 1) - 5.2;
            for (int j = 1; j <= n; ++j) {
                double z = 0.0;
                std::uint8_t mask = 0;
                callback(nullptr, x, 10.4 * (j - 1) / (n - 1) - 5.2, i, j, z, mask);
                zs[static_cast<std::size_t>(i - 1) * n + j - 1] = z;
            }
        }
        benchmark::DoNotOptimize(zs.data());
        benchmark::ClobberMemory();
    }
    state.counters["pivots/s"] =
        benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SamplingOnly)->Unit(benchmark::kMillisecond);

// Dots over the widest values: z alternating between -1e307 and 1e307 from pivot to
// pivot over a 400 x 300 plot, with an iso range as wide and a distance that gives more
// levels than the count holds, so that every scan line of every cell crosses all 65535
// levels drawn.
void WideRangeDots(benchmark::State& state) {
    auto plot = std::make_unique<TContourPlot>(nullptr);
    plot->SetBounds(0, 0, 400, 300);
    plot->SetPlotMode(static_cast<TContourPlotMode>(state.range(0)));
    plot->SetIsoHigh(1e307);
    plot->SetIsoLow(-1e307);
    plot->SetIsoDist(1e300);
    plot->SetOnEstimateZVal([](vcl::TObject*, double, double, int i, int j, double& z,
                               std::uint8_t&) { z = (i + j) % 2 ? 1e307 : -1e307; });
    plot->HandleNeeded();
    for (auto _ : state) {
        plot->Recalculate();
        benchmark::ClobberMemory();
    }
    Report(state, *plot);
}
BENCHMARK(WideRangeDots)
    ->DenseRange(cpmDots, cpmMonoDots)
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond);

// The same repaints through the column event, as a user would write the Sin/Cos
// callback for it: the factor of x once per column, the values bit for bit those of the
// per-pivot callback. Third argument: EstimationThreads.
void UseColumnEvent(TContourPlot& plot) {
    plot.SetOnEstimateZColumn(
        [](vcl::TObject*, double x, int, const double* ys, int rows, double* z, std::uint8_t*) {
            const double sx = 10 * std::sin(0.85 * x);
            for (int j = 0; j < rows; ++j)
                z[j] = sx * std::cos(0.8 * ys[j]);
        });
}

void FullRepaintColumn(benchmark::State& state) {
    auto plot = DemoContourPlot(static_cast<TContourPlotMode>(state.range(0)));
    SetGrid(*plot, static_cast<int>(state.range(1)));
    UseColumnEvent(*plot);
    plot->SetEstimationThreads(static_cast<int>(state.range(2)));
    for (auto _ : state) {
        plot->Recalculate();
        benchmark::ClobberMemory();
    }
    Report(state, *plot);
}

// z from a table through the column event: one copy per column.
void FullRepaintColumnTabulated(benchmark::State& state) {
    auto plot = DemoContourPlot(static_cast<TContourPlotMode>(state.range(0)));
    SetGrid(*plot, static_cast<int>(state.range(1)));
    plot->SetEstimationThreads(static_cast<int>(state.range(2)));
    plot->Recalculate();
    const int ny = plot->NumPivotsY();
    const std::vector<double> zs(plot->ZMatrix()->CellData(),
                                 plot->ZMatrix()->CellData() +
                                     static_cast<std::size_t>(plot->NumPivotsX()) * ny);
    plot->SetOnEstimateZColumn(
        [&](vcl::TObject*, double, int i, const double*, int rows, double* z, std::uint8_t*) {
            std::copy_n(zs.data() + static_cast<std::size_t>(i - 1) * ny, rows, z);
        });
    for (auto _ : state) {
        plot->Recalculate();
        benchmark::ClobberMemory();
    }
    Report(state, *plot);
}

void ColumnCases(benchmark::internal::Benchmark* b) {
    for (int grid = 0; grid <= 2; ++grid)
        for (int mode : {cpmColorSurface, cpmColorSurfNoIp})
            for (int threads : {1, 8})
                b->Args({mode, grid, threads});
    b->ArgNames({"mode", "grid", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(FullRepaintColumn)->Apply(ColumnCases);
BENCHMARK(FullRepaintColumnTabulated)->Apply(ColumnCases);

// The per-pivot event's own cost: a repaint of 1000 x 1000 pivots with an empty handler
// against the same repaint with the plot disabled (no handler called, z 0.0 stored),
// in cpmMonoDots, whose flat cells draw nothing. The difference over a million pivots
// is what a call costs; the repaint itself bounds the whole pass from above.
void EmptyPivotHandler(benchmark::State& state) {
    auto plot = DemoContourPlot(cpmMonoDots);
    SetGrid(*plot, 2);
    plot->SetOnEstimateZVal([](vcl::TObject*, double, double, int, int, double&, std::uint8_t&) {});
    plot->SetEnabled(state.range(0) != 0);
    for (auto _ : state) {
        plot->Recalculate();
        benchmark::ClobberMemory();
    }
    // Seconds per pivot of the whole repaint.
    state.counters["s/pivot"] = benchmark::Counter(
        1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EmptyPivotHandler)->Arg(1)->Arg(0)->ArgName("enabled")->Unit(benchmark::kMillisecond);

// The floor a reader can judge every figure by: the demo's scene sampled in a loop the
// compiler inlines (the factor of x once per column) and every pixel of the data area
// coloured from column terms (the bilinear value of its cell from the column's two
// interpolated pivot values, a multiplication and a table read per pixel), without the
// plot, the chart or the rules' exact rounding.
void PlainLoopFloor(benchmark::State& state) {
    const int nx = state.range(0) == 0 ? 13 : state.range(0) == 1 ? 401 : 1000;
    const int ny = state.range(0) == 0 ? 9 : state.range(0) == 1 ? 254 : 1000;
    constexpr int kW = 526, kH = 333;
    std::vector<double> zs(static_cast<std::size_t>(nx) * ny);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kW) * kH);
    std::vector<std::uint32_t> colors(1001);
    for (int k = 0; k <= 1000; ++k)
        colors[k] = static_cast<std::uint32_t>(k * 0x10101u);
    // Per pixel column: its cell column and weight; per pixel row likewise.
    std::vector<int> cellX(kW), cellY(kH);
    std::vector<double> fx(kW), fy(kH);
    for (int px = 0; px < kW; ++px) {
        const double u = static_cast<double>(px) * (nx - 1) / (kW - 1);
        cellX[px] = std::min(nx - 2, static_cast<int>(u));
        fx[px] = u - cellX[px];
    }
    for (int py = 0; py < kH; ++py) {
        const double v = static_cast<double>(kH - 1 - py) * (ny - 1) / (kH - 1);
        cellY[py] = std::min(ny - 2, static_cast<int>(v));
        fy[py] = v - cellY[py];
    }
    std::vector<double> column(static_cast<std::size_t>(ny));
    for (auto _ : state) {
        for (int i = 0; i < nx; ++i) {
            const double x = 25.2 * i / (nx - 1) - 5.2;
            const double sx = 10 * std::sin(0.85 * x);
            for (int j = 0; j < ny; ++j)
                zs[static_cast<std::size_t>(i) * ny + j] =
                    sx * std::cos(0.8 * (10.4 * j / (ny - 1) - 5.2));
        }
        for (int px = 0; px < kW; ++px) {
            const double* a = zs.data() + static_cast<std::size_t>(cellX[px]) * ny;
            const double* b = a + ny;
            const double w = fx[px];
            for (int j = 0; j < ny; ++j)
                column[j] = a[j] + w * (b[j] - a[j]);
            for (int py = 0; py < kH; ++py) {
                const int j = cellY[py];
                const double z = column[j] + fy[py] * (column[j + 1] - column[j]);
                const double t = (z + 10) * 50;
                const int k = t <= 0 ? 0 : t >= 1000 ? 1000 : static_cast<int>(t + 0.5);
                pixels[static_cast<std::size_t>(py) * kW + px] = colors[k];
            }
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainLoopFloor)->DenseRange(0, 2)->ArgName("grid")->Unit(benchmark::kMillisecond);

void AllModes(benchmark::internal::Benchmark* b) {
    for (int grid = 0; grid <= 2; ++grid)
        for (int mode = cpmDots; mode <= cpmColorSurfNoIpTransp; ++mode)
            b->Args({mode, grid});
    b->ArgNames({"mode", "grid"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(FullRepaint)->Apply(AllModes);
BENCHMARK(FullRepaintTabulated)->Apply(AllModes);
BENCHMARK(PanStep)
    ->DenseRange(cpmDots, cpmColorSurfNoIpTransp)
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond);

} // namespace
