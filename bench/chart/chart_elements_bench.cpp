// Replaying the element lists of a demo-sized chart (582 x 386): 100 000 markers of a
// simple kind scattered over the data area, with and without marker thinning, and one
// polyline of 100 000 points. Each iteration is a data rendering into DataBitmap
// (background, elements, frame), as every paint does.

#include "components/chart/KVT_rchart.h"
#include "components/chart/chart_elements.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

using namespace kvt;

constexpr int kElements = 100'000;

std::unique_ptr<TCustomRChart> DemoChart() {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetBounds(0, 0, 582, 386);
    chart->SetMarginLeft(40);
    chart->SetMarginRight(16);
    chart->SetMarginTop(25);
    chart->SetMarginBottom(28);
    chart->SetShadowWidth(1);
    chart->SetLayerRange(1, 0, 0, 1, 1);
    return chart;
}

void RenderData(TCustomRChart& chart) {
    vcl::TBitmap& data = *chart.DataBitmap();
    chart.DrawDataBackground(data.Canvas(), 0, 0, data.Width(), data.Height());
    chart.RenderData(&data, 0, 0, false, 0);
}

// range(0): the marker kind (0 dot, 8 filled square of 5); range(1): thinning on.
void BM_ChartMarkers(benchmark::State& state) {
    auto chart = DemoChart();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < kElements; ++i) {
        TrcChartItem marker;
        marker.Kind = cikMarker;
        marker.X1 = unit(random);
        marker.Y1 = unit(random);
        marker.Param3 = static_cast<int>(state.range(0));
        marker.PenColor = static_cast<TColor>(0x0000FF * (i % 2));
        chart->AddDataItem(marker);
    }
    chart->SetMarkerThinning(state.range(1) != 0);
    chart->Paint();
    for (auto _ : state) {
        RenderData(*chart);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ChartMarkers)
    ->ArgsProduct({{0, 8}, {0, 1}})
    ->ArgNames({"kind", "thinning"})
    ->Unit(benchmark::kMillisecond);

// One polyline of 100 000 points: a sine wave over the data area's width.
void BM_ChartPolyline(benchmark::State& state) {
    auto chart = DemoChart();
    for (int i = 0; i < kElements; ++i) {
        TrcChartItem point;
        point.Kind = i == 0 ? cikMoveTo : cikPolylinePoint;
        point.X1 = static_cast<double>(i) / (kElements - 1);
        point.Y1 = 0.5 + 0.45 * std::sin(i * 0.01);
        chart->AddDataItem(point);
    }
    chart->Paint();
    for (auto _ : state) {
        RenderData(*chart);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ChartPolyline)->Unit(benchmark::kMillisecond);

} // namespace
