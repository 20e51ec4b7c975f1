// The fast paths of the rasterizer against straightforward versions kept here as
// references: the polygon scan with its active edge list against a scan that intersects
// every edge with every row afresh and sorts the crossings; the span and rectangle fills
// with their wide stores and per-mode loops against one ApplyRop2 per pixel; and the
// 1-pixel line with its runs and address walk against the pixel rule evaluated for each
// pixel. Random shapes (seeded) cover crossing edges, far-away and huge coordinates,
// sub-pixel vertices, narrowed clips and every pen mode.

#include "platform/detail/raster_fill.h"
#include "platform/detail/raster_line.h"
#include "platform/detail/raster_surface.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace vcl;
using raster::FixedPoint;
using raster::RasterSurface;
using i128 = __int128;

constexpr TPenMode kAllModes[] = {pmBlack,       pmWhite,      pmNop,         pmNot,
                                  pmCopy,        pmNotCopy,    pmMergePenNot, pmMaskPenNot,
                                  pmMergeNotPen, pmMaskNotPen, pmMerge,       pmNotMerge,
                                  pmMask,        pmNotMask,    pmXor,         pmNotXor};

i128 CeilDiv(i128 num, i128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    if (num % den != 0 && num > 0) ++q;
    return q;
}

// The straightforward pixel writer: one raster operation per pixel.
void ReferenceSpan(RasterSurface& surface, std::int64_t y, std::int64_t x0, std::int64_t x1,
                   std::uint32_t pixel, TPenMode mode) {
    const TRect clip = surface.Clip();
    if (y < clip.Top || y >= clip.Bottom) return;
    x0 = std::max<std::int64_t>(x0, clip.Left);
    x1 = std::min<std::int64_t>(x1, clip.Right);
    for (std::int64_t x = x0; x < x1; ++x) {
        std::uint32_t& d = *surface.At(x, y);
        d = raster::ApplyRop2(mode, pixel, d);
    }
}

// The straightforward even-odd scan: for every row inside the clip, the crossing of
// every edge is computed with one division, and the sorted crossings pair up into spans.
void ReferencePolygon(RasterSurface& surface, const std::vector<FixedPoint>& points, int shift,
                      std::uint32_t pixel, TPenMode mode) {
    const TRect clip = surface.Clip();
    if (points.size() < 3 || clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;
    const i128 unit = i128{1} << shift;
    std::int64_t minY = points[0].y;
    std::int64_t maxY = points[0].y;
    for (const FixedPoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const auto firstRow = static_cast<std::int64_t>(std::max<i128>(CeilDiv(minY, unit), clip.Top));
    const auto endRow = static_cast<std::int64_t>(std::min<i128>(CeilDiv(maxY, unit), clip.Bottom));
    std::vector<std::int64_t> xs;
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const i128 sy = i128{row} * unit;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const FixedPoint& a = points[i];
            const FixedPoint& b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;
            if (sy < std::min(a.y, b.y) || sy >= std::max(a.y, b.y)) continue;
            const i128 dy = i128{b.y} - a.y;
            const i128 num = i128{a.x} * dy + (sy - a.y) * (i128{b.x} - a.x);
            const i128 x = CeilDiv(num, dy * unit);
            xs.push_back(static_cast<std::int64_t>(
                std::clamp<i128>(x, i128{clip.Left} - 1, i128{clip.Right} + 1)));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            ReferenceSpan(surface, row, xs[i], xs[i + 1], pixel, mode);
    }
}

// A bitmap of random 32-bit pixels, the unused top byte included, so that every raster
// operation shows what it did.
std::unique_ptr<TBitmap> RandomBitmap(int width, int height, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    auto bitmap = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->ScanLine(y)[x] = static_cast<std::uint32_t>(random());
    return bitmap;
}

// Two bitmaps with the same random pixels, one drawn by the fast path and one by the
// reference, each with a surface clipped to `clip`.
struct TwinSurfaces {
    TwinSurfaces(int width, int height, std::uint64_t seed, const TRect& clip)
        : actual(RandomBitmap(width, height, seed)), expected(RandomBitmap(width, height, seed)),
          fast(actual.get()), reference(expected.get()) {
        fast.IntersectClip(clip);
        reference.IntersectClip(clip);
    }

    // Stops at the first pixel that differs.
    void ExpectSamePixels(int caseNo) const {
        for (int y = 0; y < expected->Height(); ++y)
            for (int x = 0; x < expected->Width(); ++x)
                ASSERT_EQ(actual->ScanLine(y)[x], expected->ScanLine(y)[x])
                    << "case " << caseNo << " at (" << x << ", " << y << ")";
    }

    std::unique_ptr<TBitmap> actual;
    std::unique_ptr<TBitmap> expected;
    RasterSurface fast;
    RasterSurface reference;
};

// Clips to test against: the whole bitmap, an inner rectangle, a sliver and nothing.
TRect RandomClip(int width, int height, std::mt19937_64& random) {
    switch (random() % 4) {
    case 0:
        return {0, 0, width, height};
    case 1:
        return {3, 2, width - 4, height - 5};
    case 2:
        return {static_cast<int>(random() % width), 0, width, 1 + static_cast<int>(random() % 3)};
    default:
        return {5, 5, 5, 9};
    }
}

// Vertex coordinates in one of several ranges: around the bitmap, a few times its size,
// at the int32 limits, and far beyond (up to 2^61 fixed-point units).
std::int64_t RandomCoordinate(int range, int size, std::mt19937_64& random) {
    switch (range) {
    case 0:
        return static_cast<std::int64_t>(random() % (size + 8)) - 4;
    case 1:
        return static_cast<std::int64_t>(random() % (size * 6)) - size * 3;
    case 2:
        return random() % 2 ? INT32_MAX - static_cast<std::int64_t>(random() % 5)
                            : INT32_MIN + static_cast<std::int64_t>(random() % 5);
    default:
        return static_cast<std::int64_t>(random() % (std::uint64_t{1} << 62)) -
               (std::int64_t{1} << 61);
    }
}

// Random polygons on bitmaps of one shape: the number of cases, the bitmap's size and
// the largest number of vertices.
struct PolygonScenario {
    int cases;
    int width;
    int height;
    std::size_t maxVertices;
    std::uint64_t seed;
};

void ExpectRandomPolygonsMatchTheReference(const PolygonScenario& scenario) {
    std::mt19937_64 random(scenario.seed);
    const int width = scenario.width;
    const int height = scenario.height;
    for (int caseNo = 0; caseNo < scenario.cases; ++caseNo) {
        const int shift = caseNo % 3 == 2 ? 8 : 0;
        const int unit = 1 << shift;
        // Mostly shapes on and around the bitmap; some with vertices far away.
        const int range = caseNo % 10 < 6 ? 0 : caseNo % 10 < 8 ? 1 : caseNo % 10 == 8 ? 2 : 3;
        const std::size_t count = 3 + random() % (scenario.maxVertices - 2);
        std::vector<FixedPoint> points;
        for (std::size_t i = 0; i < count; ++i) {
            FixedPoint p;
            if (range == 3 || (range == 2 && random() % 2)) {
                p = {RandomCoordinate(range, width, random),
                     RandomCoordinate(range, height, random)};
            } else {
                p = {RandomCoordinate(range, width, random) * unit,
                     RandomCoordinate(range, height, random) * unit};
                // Sub-pixel vertices land between the sample points.
                if (shift > 0) {
                    p.x += static_cast<std::int64_t>(random() % unit);
                    p.y += static_cast<std::int64_t>(random() % unit);
                }
            }
            // Repeated vertices and horizontal edges now and then.
            if (i > 0 && random() % 8 == 0) p.y = points.back().y;
            if (i > 0 && random() % 16 == 0) p = points.back();
            points.push_back(p);
        }
        const TPenMode mode = kAllModes[random() % 16];
        const auto pixel = static_cast<std::uint32_t>(random());
        TwinSurfaces twins(width, height, caseNo, RandomClip(width, height, random));
        // Both ways the canvas fills: collected as a coverage (to be combined with other
        // shapes) and painted straight away.
        if (caseNo % 2 == 0) {
            raster::Coverage coverage(twins.fast);
            coverage.AddPolygon(points, shift);
            coverage.Paint(twins.fast, pixel, mode);
        } else {
            raster::FillPolygon(twins.fast, points, shift, pixel, mode);
        }
        ReferencePolygon(twins.reference, points, shift, pixel, mode);
        twins.ExpectSamePixels(caseNo);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(PolygonScan, EqualsTheRowByRowReferenceOnRandomPolygons) {
    // A small bitmap, whose rows fit one 64-column mask word; wide rows of several words
    // (crossings on and across the word boundaries, runs that go on from word to word);
    // polygons with many edges; and a bitmap tall enough for the scan to go in several
    // bands of rows.
    constexpr PolygonScenario kScenarios[] = {
        {6000, 37, 23, 16, 20261222},
        {900, 203, 17, 60, 5},
        {800, 64, 19, 24, 6},
        {16, 260, 1000, 40, 7},
    };
    for (const PolygonScenario& scenario : kScenarios) {
        SCOPED_TRACE(testing::Message() << scenario.width << " x " << scenario.height);
        ExpectRandomPolygonsMatchTheReference(scenario);
        if (HasFatalFailure()) return;
    }
}

TEST(SpanFill, RectanglesEqualOneOperationPerPixelInEveryMode) {
    // Widths on both sides of the 8-pixel store blocks, full rows (filled as one run) and
    // rectangles reaching out of the bitmap or the clip.
    std::mt19937_64 random(7);
    constexpr int kWidth = 29;
    constexpr int kHeight = 11;
    for (int caseNo = 0; caseNo < 2000; ++caseNo) {
        std::int64_t left = static_cast<std::int64_t>(random() % (kWidth + 10)) - 5;
        std::int64_t right = left + static_cast<std::int64_t>(random() % 20);
        const std::int64_t top = static_cast<std::int64_t>(random() % (kHeight + 4)) - 2;
        const std::int64_t bottom = top + static_cast<std::int64_t>(random() % 8);
        if (caseNo % 5 == 0) {
            left = -static_cast<std::int64_t>(random() % 3);
            right = kWidth + static_cast<std::int64_t>(random() % 3);
        }
        const TPenMode mode = kAllModes[caseNo % 16];
        const auto pixel = static_cast<std::uint32_t>(random());
        const TRect clip =
            caseNo % 3 == 0 ? RandomClip(kWidth, kHeight, random) : TRect{0, 0, kWidth, kHeight};
        TwinSurfaces twins(kWidth, kHeight, caseNo, clip);
        if (caseNo % 2 == 0)
            twins.fast.FillRect(left, top, right, bottom, pixel, mode);
        else
            twins.fast.HSpan(left, right, top, pixel, mode);
        const std::int64_t last = caseNo % 2 == 0 ? bottom : top + 1;
        for (std::int64_t y = top; y < last; ++y)
            ReferenceSpan(twins.reference, y, left, right, pixel, mode);
        twins.ExpectSamePixels(caseNo);
        if (HasFatalFailure()) return;
    }
}

// Several overlapping shapes collected in one coverage against their union found shape
// by shape (each painted alone with an OR, which any overlap leaves as it is) and then
// written with one raster operation per covered pixel: every mode touches each covered
// pixel once, including those that ignore the destination and so skip the merge of
// overlapping spans.
TEST(CoverageUnion, OverlappingShapesEqualOneOperationPerCoveredPixelInEveryMode) {
    std::mt19937_64 random(20270105);
    constexpr int kWidth = 41;
    constexpr int kHeight = 27;
    for (int caseNo = 0; caseNo < 3000; ++caseNo) {
        const TPenMode mode = kAllModes[caseNo % 16];
        const auto pixel = static_cast<std::uint32_t>(random());
        const TRect clip = RandomClip(kWidth, kHeight, random);
        TwinSurfaces twins(kWidth, kHeight, caseNo, clip);
        TBitmap unionMask(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::fill_n(unionMask.ScanLine(y), kWidth, 0u);
        RasterSurface unionSurface(&unionMask);
        unionSurface.IntersectClip(clip);
        raster::Coverage coverage(twins.fast);
        const int shapes = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < shapes; ++k) {
            raster::Coverage alone(unionSurface);
            const auto x = static_cast<std::int64_t>(random() % (kWidth + 10)) - 5;
            const auto y = static_cast<std::int64_t>(random() % (kHeight + 10)) - 5;
            switch (random() % 5) {
            case 0: {
                // Traced dots, and sampled ones wider than any bitmap (a few widths, so
                // that dots of one width follow each other at nearby and distant rows).
                constexpr int kSampledWidths[] = {5000, 5001, 12345};
                const int width = random() % 3 == 0 ? kSampledWidths[random() % 3]
                                                    : 2 + static_cast<int>(random() % 30);
                // A sampled dot has its leftmost column, top row or bottom row at (x, y),
                // where its outline bends within the bitmap.
                std::int64_t cx = x;
                std::int64_t cy = y;
                if (width > 100) {
                    const int edge = static_cast<int>(random() % 3);
                    if (edge == 0) cx += width / 2;
                    if (edge == 1) cy += width / 2;
                    if (edge == 2) cy += width / 2 - width + 1;
                }
                coverage.AddDot(cx, cy, width);
                alone.AddDot(cx, cy, width);
                break;
            }
            case 1: {
                const auto right = x + static_cast<std::int64_t>(random() % 25);
                const auto bottom = y + static_cast<std::int64_t>(random() % 15);
                coverage.AddRect(x, y, right, bottom);
                alone.AddRect(x, y, right, bottom);
                break;
            }
            case 2: {
                // The dots of a path of a sampled pen, a row up or down at each step, its
                // top or bottom rows bending within the bitmap.
                const int width = 5000 + static_cast<int>(random() % 3);
                const std::int64_t step = random() % 2 ? 1 : -1;
                std::int64_t cx = x;
                std::int64_t cy = y + (step > 0 ? -width / 2 - 150 : width / 2 + 150);
                for (int i = 0; i < 300; ++i, cy += step) {
                    cx += static_cast<std::int64_t>(random() % 3) - 1;
                    coverage.AddDot(cx, cy, width);
                    alone.AddDot(cx, cy, width);
                }
                break;
            }
            default: {
                std::vector<FixedPoint> points;
                const std::size_t count = 3 + random() % 6;
                for (std::size_t i = 0; i < count; ++i)
                    points.push_back({RandomCoordinate(0, kWidth, random),
                                      RandomCoordinate(0, kHeight, random)});
                coverage.AddPolygon(points, 0);
                alone.AddPolygon(points, 0);
                break;
            }
            }
            alone.Paint(unionSurface, 0x00FFFFFFu, pmMerge);
        }
        coverage.Paint(twins.fast, pixel, mode);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (unionMask.ScanLine(y)[x] != 0)
                    ReferenceSpan(twins.reference, y, x, x + 1, pixel, mode);
        twins.ExpectSamePixels(caseNo);
        if (HasFatalFailure()) return;
    }
}

// The line rule pixel by pixel: pixel k of n = max(|dx|, |dy|) steps along the longer
// axis, the other coordinate k * d / n rounded to nearest with halves down, every pixel
// through the clip test of Plot.
void ReferenceLine(RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                   std::int64_t y1, const raster::CosmeticPen& pen, std::int64_t& patternPos) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
    const std::int64_t d = xMajor ? dy : dx;
    const std::int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t start = patternPos;
    patternPos += n;
    for (std::int64_t k = 0; k < n; ++k) {
        const auto minor = static_cast<std::int64_t>(CeilDiv(i128{2} * k * d - n, i128{2} * n));
        const std::int64_t x = xMajor ? x0 + k * step : x0 + minor;
        const std::int64_t y = xMajor ? y0 + minor : y0 + k * step;
        const bool solid = pen.style == psSolid || pen.style == psInsideFrame;
        if (solid || raster::PatternOn(pen.style, start + k))
            surface.Plot(x, y, pen.pixel, pen.mode);
        else if (pen.opaqueGaps)
            surface.Plot(x, y, pen.gapPixel, pen.mode);
    }
}

TEST(CosmeticLine, EqualsThePixelRuleOnRandomLines) {
    // Slanted, horizontal and vertical lines inside the bitmap (the address walk and the
    // runs), crossing its edges and passing outside it (the clipped walk), in every
    // style, mode and direction.
    std::mt19937_64 random(31);
    constexpr int kWidth = 31;
    constexpr int kHeight = 19;
    constexpr TPenStyle kStyles[] = {psSolid, psInsideFrame, psDash,
                                     psDot,   psDashDot,     psDashDotDot};
    for (int caseNo = 0; caseNo < 4000; ++caseNo) {
        const int spread = caseNo % 3 == 0 ? 3 : 1;
        auto coordinate = [&](int size) {
            return static_cast<std::int64_t>(random() % (size * spread)) - (spread - 1) * size / 2;
        };
        const std::int64_t x0 = coordinate(kWidth);
        const std::int64_t y0 = coordinate(kHeight);
        std::int64_t x1 = coordinate(kWidth);
        std::int64_t y1 = coordinate(kHeight);
        if (caseNo % 4 == 1) x1 = x0;
        if (caseNo % 4 == 2) y1 = y0;
        raster::CosmeticPen pen;
        pen.pixel = static_cast<std::uint32_t>(random());
        pen.style = kStyles[random() % 6];
        pen.mode = kAllModes[random() % 16];
        pen.opaqueGaps = random() % 2 == 0;
        pen.gapPixel = static_cast<std::uint32_t>(random());
        const auto startPos = static_cast<std::int64_t>(random() % 50);
        const TRect clip =
            caseNo % 5 == 0 ? RandomClip(kWidth, kHeight, random) : TRect{0, 0, kWidth, kHeight};
        TwinSurfaces twins(kWidth, kHeight, caseNo, clip);
        std::int64_t fastPos = startPos;
        raster::DrawCosmeticLine(twins.fast, x0, y0, x1, y1, pen, fastPos);
        std::int64_t referencePos = startPos;
        ReferenceLine(twins.reference, x0, y0, x1, y1, pen, referencePos);
        ASSERT_EQ(fastPos, referencePos) << "case " << caseNo;
        twins.ExpectSamePixels(caseNo);
        if (HasFatalFailure()) return;
    }
}

} // namespace
