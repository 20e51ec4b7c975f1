// The tick engine without drawing: walk, map every tick to its pixel, record it and make
// the label text of every main tick, as a scale does on each paint.

#include "components/scale/scale_map.h"
#include "components/scale/tick_labels.h"
#include "components/scale/tick_walk.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kvt;

void LayOutAxis(benchmark::State& state, double low, double high, int minTicks) {
    const ScaleAxis axis{.rangeLow = low,
                         .rangeHigh = high,
                         .logarithmic = false,
                         .scaleType = sctXB,
                         .width = 582,
                         .height = 40,
                         .marginLeft = 20,
                         .marginRight = 20,
                         .marginTop = 5,
                         .marginBottom = 5};
    ScaleMap map;
    map.UpdateTransform(axis);
    const TickWalkParams params{.rangeLow = low,
                                .rangeHigh = high,
                                .minTicks = minTicks,
                                .shortTicks = true,
                                .logarithmic = false,
                                .scaleType = sctXB};
    const int decimals = LinearDecPlaces(-2, high, low);
    TickList list;
    long ticks = 0;
    for (auto _ : state) {
        list.Clear();
        std::size_t textBytes = 0;
        WalkTicks(params, [&](const TickVisit& v) {
            const int pixel = map.ValueToPixel(static_cast<double>(v.value));
            benchmark::DoNotOptimize(pixel);
            if (v.record) list.Append(static_cast<double>(v.value));
            ++ticks;
            if (!v.isMain) return;
            const TickLabel label = LinearTickLabel(v.value, low, high, decimals, -2);
            const std::string text = DecorateTickLabel(label.text, ftNum, "", v.mainNumber, "");
            const vcl::TPoint at =
                TickLabelTopLeft(sctXB, {.tickPixel = pixel,
                                         .baseLine = 34,
                                         .textWidth = 6 * static_cast<int>(text.size()),
                                         .textHeight = 13,
                                         .centreHeight = 13,
                                         .controlWidth = axis.width});
            benchmark::DoNotOptimize(at);
            textBytes += text.size();
        });
        benchmark::DoNotOptimize(textBytes);
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["ticks/axis"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}

void BM_DemoXAxis(benchmark::State& state) {
    LayOutAxis(state, -5.2, 20.0, 3);
}
void BM_ThousandUnitTicks(benchmark::State& state) {
    LayOutAxis(state, 0.0, 1000.0, 0);
}

BENCHMARK(BM_DemoXAxis);
BENCHMARK(BM_ThousandUnitTicks);

} // namespace
