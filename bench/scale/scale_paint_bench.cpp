// Painting a scale: the demo's x axis and a dense axis of 1001 ticks, each painted
// opaquely by a standalone scale (background, ticks, labels, frame through a bitmap)
// and transparently by an embedded scale onto an external bitmap, as a chart does.

#include "components/scale/KVT_Scale.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvt;

struct AxisSetup {
    double low, high;
    int minTicks;
};

constexpr AxisSetup kDemoAxis{-5.2, 20.0, 3};
constexpr AxisSetup kDenseAxis{0.0, 1000.0, 0};
constexpr int kAxisWidth = 582;
constexpr int kAxisHeight = 40;

std::unique_ptr<TScale> StandaloneScale(const AxisSetup& axis) {
    auto scale = std::make_unique<TScale>(nullptr);
    scale->SetBounds(0, 0, kAxisWidth, kAxisHeight);
    scale->SetScaleType(sctXT);
    scale->SetMarginLeft(10);
    scale->SetMarginRight(10);
    scale->SetMarginTop(5);
    scale->SetMinTicks(axis.minTicks);
    scale->SetRangeLowHigh(axis.low, axis.high);
    scale->HandleNeeded();
    return scale;
}

void PaintStandalone(benchmark::State& state, AxisSetup axis) {
    auto scale = StandaloneScale(axis);
    for (auto _ : state) {
        scale->Paint();
        benchmark::ClobberMemory();
    }
    state.counters["ticks"] = scale->NumTicks();
}

void PaintEmbedded(benchmark::State& state, AxisSetup axis) {
    vcl::TBitmap chart(kAxisWidth + 100, 400);
    TScale scale(nullptr);
    scale.SetBounds(0, 0, kAxisWidth + 100, 400);
    scale.SetEmbedded(true);
    scale.SetTransparent(true);
    scale.SetScaleType(sctXT);
    scale.SetMarginLeft(50);
    scale.SetMarginRight(50);
    scale.SetMarginTop(360);
    scale.SetMinTicks(axis.minTicks);
    scale.SetRangeLowHigh(axis.low, axis.high);
    scale.SetDrawTarget(chart.Canvas(), 0, 0);
    for (auto _ : state) {
        scale.PaintNow();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(PaintStandalone, DemoAxis, kDemoAxis)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintStandalone, Ticks1001, kDenseAxis)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintEmbedded, DemoAxis, kDemoAxis)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintEmbedded, Ticks1001, kDenseAxis)->Unit(benchmark::kMicrosecond);

} // namespace
