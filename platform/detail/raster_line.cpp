#include "platform/detail/raster_line.h"

#include <algorithm>

namespace vcl::raster {

CosmeticPen CosmeticPenOf(const TPen& pen, const TBrush& brush) {
    CosmeticPen cosmetic;
    cosmetic.pixel = PixelOf(pen.Color());
    cosmetic.style = pen.Style();
    cosmetic.mode = pen.Mode();
    cosmetic.opaqueGaps = brush.Style() == bsSolid;
    cosmetic.gapPixel = PixelOf(brush.Color());
    return cosmetic;
}

namespace {

using i128 = __int128;

// Runs of the broken styles, starting with an "on" run; every pattern is 24 pixels long
// except the dot pattern.
struct Pattern {
    int period;
    std::uint32_t onMask; // bit i set: position i is on
};

constexpr std::uint32_t Runs(std::initializer_list<int> runs) {
    std::uint32_t mask = 0;
    int pos = 0;
    bool on = true;
    for (int run : runs) {
        for (int i = 0; i < run; ++i, ++pos)
            if (on) mask |= 1u << pos;
        on = !on;
    }
    return mask;
}

Pattern PatternOf(TPenStyle style) {
    switch (style) {
    case psDash:
        return {24, Runs({18, 6})};
    case psDot:
        return {6, Runs({3, 3})};
    case psDashDot:
        return {24, Runs({9, 6, 3, 6})};
    case psDashDotDot:
        return {24, Runs({9, 3, 3, 3, 3, 3})};
    default:
        return {1, 1u};
    }
}

// ceil(num / den) for den > 0.
i128 CeilDiv(i128 num, i128 den) {
    i128 q = num / den;
    if (num % den != 0 && num > 0) ++q;
    return q;
}

// The minor-axis offset of pixel k of a line with major length n (> 0) and signed minor
// delta d: the exact value k*d/n rounded to nearest, halves down.
std::int64_t MinorOffset(std::int64_t k, std::int64_t d, std::int64_t n) {
    return static_cast<std::int64_t>(CeilDiv(i128{2} * k * d - n, i128{2} * n));
}

} // namespace

bool PatternOn(TPenStyle style, std::int64_t n) {
    const Pattern p = PatternOf(style);
    const auto pos = static_cast<int>(((n % p.period) + p.period) % p.period);
    return (p.onMask >> pos) & 1u;
}

void DrawCosmeticLine(RasterSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1, const CosmeticPen& pen, std::int64_t& patternPos) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t n = xMajor ? adx : ady;
    const std::int64_t start = patternPos;
    patternPos += n;
    if (n == 0) return;

    // Work in (major, minor) coordinates so one walk serves all eight octants.
    const TRect clip = surface.Clip();
    const std::int64_t m0 = xMajor ? x0 : y0;
    const std::int64_t s0 = xMajor ? y0 : x0;
    const std::int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t majorLo = xMajor ? clip.Left : clip.Top;
    const std::int64_t majorHi = xMajor ? clip.Right : clip.Bottom; // exclusive
    const std::int64_t minorLo = xMajor ? clip.Top : clip.Left;
    const std::int64_t minorHi = xMajor ? clip.Bottom : clip.Right;
    if (majorLo >= majorHi || minorLo >= minorHi) return;

    const bool solid = pen.style == psSolid || pen.style == psInsideFrame;
    auto plot = [&](std::int64_t k, std::int64_t m, std::int64_t s) {
        const std::int64_t x = xMajor ? m : s;
        const std::int64_t y = xMajor ? s : m;
        if (solid || PatternOn(pen.style, start + k))
            surface.Plot(x, y, pen.pixel, pen.mode);
        else if (pen.opaqueGaps)
            surface.Plot(x, y, pen.gapPixel, pen.mode);
    };

    const std::int64_t mEnd = m0 + (n - 1) * step;
    // A solid horizontal or vertical line is a run of pixels, clipped as a whole, such as
    // the sides of rectangles.
    if (solid && minorDelta == 0) {
        if (xMajor)
            surface.HSpan(std::min(m0, mEnd), std::max(m0, mEnd) + 1, s0, pen.pixel, pen.mode);
        else
            surface.VSpan(s0, std::min(m0, mEnd), std::max(m0, mEnd) + 1, pen.pixel, pen.mode);
        return;
    }

    // The common case, a line that lies inside the clip, needs neither clipping nor
    // 128-bit arithmetic: 2*k*d stays far below 2^63.
    const std::int64_t sEnd = s0 + minorDelta;
    if (std::min(m0, mEnd) >= majorLo && std::max(m0, mEnd) < majorHi &&
        std::min(s0, sEnd) >= minorLo && std::max(s0, sEnd) < minorHi) {
        // offset(k) = ceil((2*k*d - n) / 2n), kept as q with q*2n - (2*k*d - n) = r in
        // [0, 2n); each step moves the numerator by 2d, which |d| <= n bounds by one
        // adjustment of q.
        const std::int64_t den = 2 * n;
        const std::int64_t inc = 2 * minorDelta;
        if (solid) {
            // The same walk over pixel addresses: one store per pixel, the raster
            // operation chosen once per line.
            const std::ptrdiff_t width = surface.Width();
            const std::ptrdiff_t majorStride = xMajor ? step : step * width;
            const std::ptrdiff_t minorStride = xMajor ? width : 1;
            // A rising minor coordinate steps when r drops below 0, a falling one when r
            // reaches den; the step is taken with masks instead of a branch, as it comes
            // as irregularly as the slope makes it.
            auto walk = [&](auto put) {
                std::uint32_t* p = surface.At(x0, y0);
                std::int64_t r = n;
                if (inc >= 0) {
                    for (std::int64_t k = 0;;) {
                        put(*p);
                        if (++k == n) return;
                        r -= inc;
                        const std::int64_t under = r >> 63; // all ones when r < 0
                        r += den & under;
                        p += majorStride + (minorStride & under);
                    }
                }
                for (std::int64_t k = 0;;) {
                    put(*p);
                    if (++k == n) return;
                    r -= inc;
                    const std::int64_t over = ~((r - den) >> 63); // all ones when r >= den
                    r -= den & over;
                    p += majorStride - (minorStride & over);
                }
            };
            if (pen.mode == pmCopy) {
                const std::uint32_t value = ApplyRop2(pmCopy, pen.pixel, 0);
                walk([value](std::uint32_t& d) { d = value; });
            } else {
                walk([&pen](std::uint32_t& d) { d = ApplyRop2(pen.mode, pen.pixel, d); });
            }
            return;
        }
        std::int64_t q = 0; // ceil(-n / 2n) = 0
        std::int64_t r = n;
        for (std::int64_t k = 0; k < n; ++k) {
            plot(k, m0 + k * step, s0 + q);
            r -= inc;
            if (r < 0) {
                ++q;
                r += den;
            } else if (r >= den) {
                --q;
                r -= den;
            }
        }
        return;
    }

    // Steps k whose major coordinate m0 + k*step lies inside the clip.
    std::int64_t kLo = 0;
    std::int64_t kHi = n - 1;
    if (step > 0) {
        kLo = std::max(kLo, majorLo - m0);
        kHi = std::min(kHi, majorHi - 1 - m0);
    } else {
        kLo = std::max(kLo, m0 - (majorHi - 1));
        kHi = std::min(kHi, m0 - majorLo);
    }
    if (kLo > kHi) return;

    // The minor coordinate is monotonic in k: find the sub-range inside the clip by
    // bisection instead of walking possibly billions of outside pixels.
    auto minorAt = [&](std::int64_t k) { return s0 + MinorOffset(k, minorDelta, n); };
    auto inside = [&](std::int64_t k) {
        const std::int64_t s = minorAt(k);
        return s >= minorLo && s < minorHi;
    };
    // "Before" the clip band means below it for a rising minor coordinate and above it
    // for a falling one; such steps all come first.
    auto before = [&](std::int64_t k) {
        const std::int64_t s = minorAt(k);
        return minorDelta >= 0 ? s < minorLo : s >= minorHi;
    };
    {
        std::int64_t lo = kLo, hi = kHi + 1; // first k in [kLo, kHi] that is not before
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (before(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        kLo = lo;
    }
    if (kLo > kHi || !inside(kLo)) return;
    {
        std::int64_t lo = kLo, hi = kHi; // last k in [kLo, kHi] that is inside
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo + 1) / 2;
            if (inside(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        kHi = lo;
    }

    for (std::int64_t k = kLo; k <= kHi; ++k)
        plot(k, m0 + k * step, minorAt(k));
}

} // namespace vcl::raster
