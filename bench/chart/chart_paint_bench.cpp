// A full paint of the demo-sized chart (582 x 386) with both scales of layer 1 visible
// and empty element lists: surround, data background, data frame, copy, presentation.

#include "components/chart/KVT_rchart.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvt;

std::unique_ptr<TCustomRChart> DemoChart() {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetBounds(0, 0, 582, 386);
    chart->SetMarginLeft(40);
    chart->SetMarginRight(16);
    chart->SetMarginTop(25);
    chart->SetMarginBottom(28);
    chart->SetShadowWidth(1);
    chart->SetLayerRange(1, -5.2, -3, 20, 7);
    return chart;
}

void BM_ChartPaintAxesOnly(benchmark::State& state) {
    auto chart = DemoChart();
    for (auto _ : state) {
        chart->Paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartPaintAxesOnly)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Constructing a chart: 16 layers with their axes and scales, the defaults and the
// layout preset.
void BM_ChartConstruction(benchmark::State& state) {
    for (auto _ : state) {
        kvt::TCustomRChart chart(nullptr);
        benchmark::DoNotOptimize(&chart);
    }
}
BENCHMARK(BM_ChartConstruction)->Unit(benchmark::kMillisecond);

} // namespace
