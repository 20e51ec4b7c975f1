// One paint of the colour scale legend, as on every progress report of the contour plot:
// the demo's legend (148 x 256, vertical, rainbow colours, crosshair, scale with its
// labels) and a new legend (300 x 75, horizontal).

#include "components/colors/KVT_ColorScale.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvt;

// The demo window's legend after its start-up: stored values, then turned vertical.
std::unique_ptr<TColorScale> DemoLegend() {
    auto legend = std::make_unique<TColorScale>(nullptr);
    legend->SetBounds(1, 65, 148, 256);
    legend->Font()->SetName("MS Sans Serif");
    legend->Font()->SetHeight(-13);
    legend->SetFrameStyle(fsNone);
    legend->SetExtendColors(true);
    legend->SetMarginTop(220);
    legend->SetMarginBottom(32);
    legend->SetMarginLeft(8);
    legend->SetMarginRight(8);
    legend->SetOrientation(csoVertical);
    legend->SetMarginBottom(16);
    legend->SetMarginTop(16);
    legend->SetMarginRight(105);
    legend->SetMarginLeft(16);
    return legend;
}

void PaintDemoLegend(benchmark::State& state) {
    auto legend = DemoLegend();
    for (auto _ : state) {
        legend->Paint();
        benchmark::ClobberMemory();
    }
}

void PaintNewLegend(benchmark::State& state) {
    TColorScale legend(nullptr);
    for (auto _ : state) {
        legend.Paint();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(PaintDemoLegend)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintNewLegend)->Unit(benchmark::kMicrosecond);

} // namespace
