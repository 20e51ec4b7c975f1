// Canvas throughput at the size of the demo's data area (582 x 386): a full fill,
// short lines, tick-label text and full-size blits.

#include "platform/graphics.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace vcl;

constexpr int kWidth = 582;
constexpr int kHeight = 386;

void BM_FillRect(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    for (auto _ : state) {
        canvas->FillRect({0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillRect);

// 10 000 lines of up to 12 pixels spread over the bitmap, in all directions.
void BM_ShortLines(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetStyle(static_cast<TPenStyle>(state.range(0)));
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    struct Segment {
        int x0, y0, x1, y1;
    };
    std::vector<Segment> segments(10000);
    for (Segment& s : segments) {
        s.x0 = next(kWidth);
        s.y0 = next(kHeight);
        s.x1 = s.x0 + next(25) - 12;
        s.y1 = s.y0 + next(25) - 12;
    }
    for (auto _ : state) {
        for (const Segment& s : segments) {
            canvas->MoveTo(s.x0, s.y0);
            canvas->LineTo(s.x1, s.y1);
        }
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_ShortLines)->Arg(psSolid)->Arg(psDot);

void BM_WideLines(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetWidth(3);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            canvas->MoveTo(i % kWidth, (i * 7) % kHeight);
            canvas->LineTo(i % kWidth + 9, (i * 7) % kHeight + 5);
        }
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WideLines);

// Small filled quadrilaterals, as a cell-by-cell surface rendering draws them.
void BM_SmallPolygons(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetStyle(static_cast<TPenStyle>(state.range(0)));
    canvas->Brush()->SetColor(clRed);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const int x = (i * 6) % (kWidth - 6);
            const int y = ((i * 6) / (kWidth - 6) * 5) % (kHeight - 6);
            const TPoint cell[] = {{x, y}, {x + 6, y + 1}, {x + 5, y + 5}, {x, y + 4}};
            canvas->Polygon(cell);
        }
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SmallPolygons)->Arg(psSolid)->Arg(psClear);

void BM_TickLabelText(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetStyle(bsClear);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            canvas->TextOut((i * 37) % 540, (i * 13) % 370, "-5.2");
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TickLabelText);

void BM_FullBlit(benchmark::State& state) {
    TBitmap source(kWidth, kHeight);
    TBitmap dest(kWidth, kHeight);
    source.Canvas()->Brush()->SetColor(0x336699);
    source.Canvas()->FillRect({0, 0, kWidth, kHeight});
    dest.Canvas()->SetCopyMode(static_cast<TCopyMode>(state.range(0)));
    for (auto _ : state) {
        dest.Canvas()->Draw(0, 0, source);
        benchmark::DoNotOptimize(dest.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FullBlit)->Arg(cmSrcCopy)->Arg(cmSrcAnd)->Arg(cmSrcPaint)->Arg(cmSrcInvert);

} // namespace
