#include "platform/raster_fill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vcl::raster {

namespace {

using i128 = __int128;

i128 CeilDiv(i128 num, i128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    if (num % den != 0 && num > 0) ++q;
    return q;
}

// Column insets of the rows of a wide pen's dot, from the top row down to the middle,
// as the platform draws them for widths 2 to 16 (the lower half mirrors the upper one
// and every row is symmetric). They are not quite a sampled circle, so they are kept
// as measured; wider pens use the sampled circle.
constexpr std::array<std::array<std::uint8_t, 8>, 15> kDotInsets = {{
    {0},
    {1, 0},
    {1, 0},
    {1, 0, 0},
    {2, 1, 0},
    {2, 1, 0, 0},
    {2, 1, 0, 0},
    {3, 1, 1, 0, 0},
    {3, 2, 1, 0, 0},
    {3, 2, 1, 0, 0, 0},
    {4, 2, 1, 1, 0, 0},
    {4, 3, 2, 1, 0, 0, 0},
    {5, 3, 2, 1, 1, 0, 0},
    {5, 3, 2, 1, 1, 0, 0, 0},
    {5, 4, 2, 2, 1, 0, 0, 0},
}};

int DotInset(int width, int row) {
    const int fromEdge = std::min(row, width - 1 - row);
    if (width >= 2 && width <= 16)
        return kDotInsets[static_cast<std::size_t>(width - 2)][static_cast<std::size_t>(fromEdge)];
    // Pixel centres within the circle of diameter `width` around the cell centre.
    const double r = width / 2.0;
    const double dy = fromEdge + 0.5 - r;
    const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
    return std::max(0, static_cast<int>(std::ceil(r - half - 0.5)));
}

} // namespace

Coverage::Coverage(const RasterSurface& surface) {
    const TRect clip = surface.Clip();
    top_ = clip.Top;
    bottom_ = std::max(clip.Top, clip.Bottom);
    left_ = clip.Left;
    right_ = std::max(clip.Left, clip.Right);
    rows_.resize(static_cast<std::size_t>(bottom_ - top_));
}

void Coverage::AddSpan(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    if (y < top_ || y >= bottom_) return;
    x0 = std::max(x0, left_);
    x1 = std::min(x1, right_);
    if (x0 >= x1) return;
    rows_[static_cast<std::size_t>(y - top_)].emplace_back(x0, x1);
}

void Coverage::AddRect(std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom) {
    top = std::max(top, top_);
    bottom = std::min(bottom, bottom_);
    for (std::int64_t y = top; y < bottom; ++y)
        AddSpan(y, left, right);
}

void Coverage::AddDot(std::int64_t x, std::int64_t y, int width) {
    const std::int64_t left = x - width / 2;
    const std::int64_t top = y - width / 2;
    const std::int64_t first = std::max(top, top_);
    const std::int64_t last = std::min(top + width, bottom_);
    for (std::int64_t row = first; row < last; ++row) {
        const int inset = DotInset(width, static_cast<int>(row - top));
        AddSpan(row, left + inset, left + width - inset);
    }
}

void Coverage::AddPolygon(std::span<const FixedPoint> points, int shift) {
    if (points.size() < 3 || rows_.empty()) return;
    const i128 unit = i128{1} << shift;
    std::int64_t minY = points[0].y;
    std::int64_t maxY = points[0].y;
    for (const FixedPoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Rows whose sample point y * unit lies in [minY, maxY).
    const auto firstRow = static_cast<std::int64_t>(std::max<i128>(CeilDiv(minY, unit), top_));
    const auto endRow = static_cast<std::int64_t>(std::min<i128>(CeilDiv(maxY, unit), bottom_));
    std::vector<std::int64_t> xs;
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const i128 sy = i128{row} * unit;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const FixedPoint& a = points[i];
            const FixedPoint& b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;
            const std::int64_t y0 = std::min(a.y, b.y);
            const std::int64_t y1 = std::max(a.y, b.y);
            if (sy < y0 || sy >= y1) continue;
            // x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), in pixels: ceil(x / unit).
            const i128 dy = i128{b.y} - a.y;
            const i128 num = i128{a.x} * dy + (sy - a.y) * (i128{b.x} - a.x);
            const i128 x = CeilDiv(num, dy * unit);
            // Clamp to just outside the clip so that the value fits and spans still pair.
            const i128 clamped = std::clamp<i128>(x, i128{left_} - 1, i128{right_} + 1);
            xs.push_back(static_cast<std::int64_t>(clamped));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            AddSpan(row, xs[i], xs[i + 1]);
    }
}

void Coverage::Paint(RasterSurface& surface, std::uint32_t pixel, TPenMode mode) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto& spans = rows_[i];
        if (spans.empty()) continue;
        std::sort(spans.begin(), spans.end());
        const std::int64_t y = top_ + static_cast<std::int64_t>(i);
        std::int64_t x0 = spans[0].first;
        std::int64_t x1 = spans[0].second;
        for (std::size_t k = 1; k < spans.size(); ++k) {
            if (spans[k].first <= x1) {
                x1 = std::max(x1, spans[k].second);
                continue;
            }
            surface.HSpan(x0, x1, y, pixel, mode);
            x0 = spans[k].first;
            x1 = spans[k].second;
        }
        surface.HSpan(x0, x1, y, pixel, mode);
    }
}

void FillPolygon(RasterSurface& surface, std::span<const TPoint> points, std::uint32_t pixel,
                 TPenMode mode) {
    std::vector<FixedPoint> fixed;
    fixed.reserve(points.size());
    for (const TPoint& p : points)
        fixed.push_back({p.X, p.Y});
    Coverage coverage(surface);
    coverage.AddPolygon(fixed, 0);
    coverage.Paint(surface, pixel, mode);
}

} // namespace vcl::raster
