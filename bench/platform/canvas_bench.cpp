// Canvas throughput at the size of the demo's data area (582 x 386): a full fill,
// filled rectangles and polygons, short lines, tick-label text, full-size blits, pixel
// writes through the row pointers and wide-pen ellipses; curves drawn with pens millions
// of pixels wide on a small bitmap.

#include "platform/graphics.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

using namespace vcl;

constexpr int kWidth = 582;
constexpr int kHeight = 386;

// A fixed pseudo-random sequence, so that every run draws the same shapes.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : seed_(seed) {}
    int Next(int n) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t seed_;
};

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

// 1 000 rectangles of random size (up to a quarter of the bitmap each way) with a solid
// brush, with a 1-pixel outline or none.
void BM_FilledRectangles(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetStyle(static_cast<TPenStyle>(state.range(0)));
    canvas->Brush()->SetColor(clYellow);
    Lcg random(2024);
    std::vector<TRect> rects(1000);
    for (TRect& r : rects) {
        r.Left = random.Next(kWidth);
        r.Top = random.Next(kHeight);
        r.Right = r.Left + 1 + random.Next(kWidth / 4);
        r.Bottom = r.Top + 1 + random.Next(kHeight / 4);
    }
    for (auto _ : state) {
        for (const TRect& r : rects)
            canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rects.size()));
}
BENCHMARK(BM_FilledRectangles)->Arg(psSolid)->Arg(psClear);

// 100 polygons of 50 random vertices each within an 80 x 60 box at a random place, so
// that their edges cross many times, with a solid brush and a 1-pixel outline or none.
void BM_FilledPolygons(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetStyle(static_cast<TPenStyle>(state.range(0)));
    canvas->Brush()->SetColor(clLime);
    Lcg random(77);
    std::vector<std::vector<TPoint>> polygons(100);
    for (std::vector<TPoint>& polygon : polygons) {
        const int left = random.Next(kWidth - 80);
        const int top = random.Next(kHeight - 60);
        for (int i = 0; i < 50; ++i)
            polygon.push_back({left + random.Next(80), top + random.Next(60)});
    }
    for (auto _ : state) {
        for (const std::vector<TPoint>& polygon : polygons)
            canvas->Polygon(polygon);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(polygons.size()));
}
BENCHMARK(BM_FilledPolygons)->Arg(psSolid)->Arg(psClear);

// 10 000 single-pixel writes at random places, each fetching its row first, as code
// that plots data points straight into a bitmap does.
std::vector<TPoint> RandomPixels() {
    Lcg random(99);
    std::vector<TPoint> points(10000);
    for (TPoint& p : points)
        p = {random.Next(kWidth), random.Next(kHeight)};
    return points;
}

void BM_PixelWritesScanLine(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    const std::vector<TPoint> points = RandomPixels();
    std::uint32_t value = 0;
    for (auto _ : state) {
        for (const TPoint& p : points)
            bitmap.ScanLine(p.Y)[p.X] = ++value;
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_PixelWritesScanLine);

void BM_PixelWritesRow(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    const std::vector<TPoint> points = RandomPixels();
    std::uint32_t value = 0;
    for (auto _ : state) {
        for (const TPoint& p : points)
            bitmap.Row(p.Y)[p.X] = ++value;
        benchmark::DoNotOptimize(bitmap.Row(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_PixelWritesRow);

// 10 000 lines of up to 12 pixels spread over the bitmap, in all directions.
void BM_ShortLines(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetStyle(static_cast<TPenStyle>(state.range(0)));
    Lcg random(12345);
    auto next = [&random](int n) { return random.Next(n); };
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
            const int x = (i * 6) % (kWidth - 80);
            const int y = ((i * 6) / (kWidth - 80) * 5) % (kHeight - 60);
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

// Ellipses with wide pens over the data area: rings of width 3 and 40.
void BM_WideEllipses(benchmark::State& state) {
    TBitmap bitmap(kWidth, kHeight);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetWidth(static_cast<int>(state.range(0)));
    canvas->Brush()->SetColor(clRed);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            canvas->Ellipse(10 + i * 7, 5 + i * 3, 570 - i * 9, 380 - i * 5);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_WideEllipses)->Arg(3)->Arg(40);

// Pens millions of pixels wide on a 45 x 19 bitmap, the outline within their reach for
// millions of pixels: 0 a circle a million pixels away (pen 3 000 000), 1 a circle around
// the bitmap beyond the pen's reach, 2 the lower half of a box 30 pixels high across the
// int range (pen 10 000 000), 3 the sliver of that box around its far end, 4 an arc from
// the left radial at INT_MIN.
void BM_HugePenCurves(benchmark::State& state) {
    TBitmap bitmap(45, 19);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clRed);
    const int which = static_cast<int>(state.range(0));
    canvas->Pen()->SetWidth(which <= 1 ? 3000000 : 10000000);
    for (auto _ : state) {
        switch (which) {
        case 0:
            canvas->Ellipse(-1000000, -1000000, 1000000, 1000000);
            break;
        case 1:
            canvas->Ellipse(-1999978, -1999991, 2000023, 2000010);
            break;
        case 2:
            canvas->Arc(INT_MIN, -5, INT_MAX, 25, INT_MIN, 10, INT_MAX, 10);
            break;
        case 3:
            canvas->Arc(INT_MIN, -5, INT_MAX, 25, INT_MIN, 9, INT_MIN, 11);
            break;
        default:
            canvas->Arc(INT_MIN, -3000000, 3000000, 3000000, INT_MIN, 0, 0, 0);
            break;
        }
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}
BENCHMARK(BM_HugePenCurves)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The shape whose work grows with the outline: a circle 100 000 pixels across centred on
// a 45 x 19 bitmap, drawn with a pen as wide as the circle, so that the band's inner edge
// runs through the bitmap all the way round.
void BM_PenEdgeAroundTheBitmap(benchmark::State& state) {
    TBitmap bitmap(45, 19);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clRed);
    canvas->Pen()->SetWidth(100000);
    for (auto _ : state) {
        canvas->Ellipse(-49978, -49991, 50023, 50010);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}
BENCHMARK(BM_PenEdgeAroundTheBitmap)->Unit(benchmark::kMillisecond);

// A pen 1 111 649 469 pixels wide on a 36 x 48 bitmap, round a circle whose near side
// passes 10 pixels beyond the pen's reach of the bitmap, its centre 10^8 pixels away:
// the outline runs along the edge of the reach for millions of pixels.
void BM_PenReachAlongTheBitmap(benchmark::State& state) {
    TBitmap bitmap(36, 48);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetWidth(1111649469);
    const std::int64_t distance = 100000000;
    const std::int64_t radius = 555824734 + distance + 10;
    const auto cx = 18 + distance;
    for (auto _ : state) {
        canvas->Arc(static_cast<int>(cx - radius), static_cast<int>(24 - radius),
                    static_cast<int>(cx + radius), static_cast<int>(24 + radius), 0, 0, 0, 0);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}
BENCHMARK(BM_PenReachAlongTheBitmap)->Unit(benchmark::kMillisecond);

} // namespace
