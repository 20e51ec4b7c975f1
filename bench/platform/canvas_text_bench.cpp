// Text drawing and measuring as a scale uses them: a thousand numeric tick labels.

#include "platform/graphics.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

// Values run from -100.0 to 149.75 in steps of 0.25. std::to_string writes six decimals and the
// cut keeps six characters, so i = 1 gives "-99.75" and i = 400 gives "0.0000"; every label has
// the same length.
std::vector<std::string> TickLabels() {
    std::vector<std::string> labels;
    for (int i = 0; i < 1000; ++i)
        labels.push_back(std::to_string(i * 0.25 - 100.0).substr(0, 6));
    return labels;
}

void SetUpCanvas(TCanvas* c, int orientation) {
    c->Font()->SetName("MS Sans Serif");
    c->Font()->SetHeight(-11);
    c->Font()->SetColor(clBlack);
    c->Font()->SetOrientation(orientation);
    c->Brush()->SetStyle(bsClear);
    // With centred alignment the x passed to TextOut is the middle of the label, not its left
    // edge.
    c->SetTextAlign(TA_CENTER | TA_TOP);
}

void BM_ThousandTickLabels(benchmark::State& state) {
    const int orientation = static_cast<int>(state.range(0));
    TBitmap bitmap(1000, 400);
    TCanvas* c = bitmap.Canvas();
    SetUpCanvas(c, orientation);
    const auto labels = TickLabels();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // A scale measures each label before it places it.
            const int w = c->TextWidth(labels[i]);
            // Twenty rows, 10 pixels apart, start at y = 100: i = 25 lands on 150 plus w % 3.
            // Using w here makes each draw depend on its measurement.
            c->TextOut(i, 100 + (i % 20) * 10 + w % 3, labels[i]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandTickLabels)->Arg(0)->Arg(900)->Arg(450)->Unit(benchmark::kMicrosecond);

void BM_ThousandTextWidths(benchmark::State& state) {
    // One pixel is enough because this benchmark only measures and draws nothing.
    TBitmap bitmap(1, 1);
    TCanvas* c = bitmap.Canvas();
    SetUpCanvas(c, 0);
    const auto labels = TickLabels();
    for (auto _ : state) {
        int sum = 0;
        for (const auto& label : labels)
            sum += c->TextWidth(label);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandTextWidths)->Unit(benchmark::kMicrosecond);

// A font change between labels, as when a chart alternates caption and tick fonts.
void BM_AlternatingFonts(benchmark::State& state) {
    TBitmap bitmap(1000, 400);
    TCanvas* c = bitmap.Canvas();
    SetUpCanvas(c, 0);
    const auto labels = TickLabels();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Even labels get -13 and odd ones -11, so every TextOut follows a real height change,
            // also from label 999 to label 0 of the next pass.
            c->Font()->SetHeight(i % 2 ? -11 : -13);
            c->TextOut(i, 200, labels[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AlternatingFonts)->Unit(benchmark::kMicrosecond);

} // namespace
