// One pan step of a chart: a mouse move with the left button held in maPan, which
// shifts layer 1's ranges, re-synchronises its scales and transforms and repaints the
// whole chart (surround, scales, data background, frame) onto the control. The chart
// has the size and margins of the demo window's plot and no contour plot behind it.

#include "components/chart/KVT_rchart.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvt;

void PanStep(benchmark::State& state) {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetMarginLeft(40);
    chart->SetMarginRight(16);
    chart->SetMarginTop(25);
    chart->SetMarginBottom(28);
    chart->SetShadowWidth(1);
    chart->SetBounds(0, 0, 582, 386);
    chart->SetLayerRange(1, -5.2, -5.2, 5.2, 5.2);
    chart->SetMouseAction(maPan);
    const vcl::TShiftState left{vcl::ssLeft};
    chart->MouseMoveMessage(left, 300, 200); // anchors the drag
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so every move is a real step and the ranges stay bounded.
        chart->MouseMoveMessage(left, 300 + (step & 1 ? 7 : -7), 200 + (step & 1 ? 5 : -5));
        ++step;
        benchmark::ClobberMemory();
    }
    state.counters["xLow"] = chart->ScaleX()->RangeLow();
}
BENCHMARK(PanStep)->Unit(benchmark::kMicrosecond);

} // namespace
