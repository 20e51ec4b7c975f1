// One paint of each indicator control at the demo's sizes: they repaint on every
// progress report of the contour plot.

#include "components/indicators/KVT_NumLab.h"
#include "components/indicators/KVT_ProgBar.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvt;

// The demo's progress bar: 249 x 29, the value text on, halfway through a pass.
std::unique_ptr<TProgBar> DemoBar(bool gradient) {
    auto bar = std::make_unique<TProgBar>(nullptr);
    bar->SetBounds(0, 0, 249, 29);
    bar->SetShowColorGradient(gradient);
    bar->SetValue(63);
    return bar;
}

void PaintProgBar(benchmark::State& state, bool gradient) {
    auto bar = DemoBar(gradient);
    for (auto _ : state) {
        bar->Paint();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(PaintProgBar, plain_249x29, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintProgBar, gradient_249x29, true)->Unit(benchmark::kMicrosecond);

// The demo's iso labels: 137 x 25, a caption left of the number field.
void PaintNumLab(benchmark::State& state, bool transparent) {
    TNumLab label(nullptr);
    label.SetBounds(0, 0, 137, 25);
    label.SetLeftText("Low");
    label.SetValue(-1.25);
    label.SetTransparent(transparent);
    for (auto _ : state) {
        label.Paint();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(PaintNumLab, opaque_137x25, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintNumLab, transparent_137x25, true)->Unit(benchmark::kMicrosecond);

} // namespace
