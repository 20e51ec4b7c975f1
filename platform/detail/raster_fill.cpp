#include "platform/detail/raster_fill.h"

#include <algorithm>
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

// The column insets of the rows of a wide pen's round dot of the given width, top row
// first. The dot is the ellipse inscribed in a (w+1) x (w+1) cell, less its right
// column and bottom row, traced with an integer midpoint walk (Zingl's ellipse
// algorithm); this is the shape the platform gives wide pens at their ends and joints.
std::vector<int> DotInsets(int width) {
    const int size = width; // the cell loses one column and one row of its w + 1
    std::vector<int> insets(static_cast<std::size_t>(size), 0);
    if (size < 2) return insets;
    const std::int64_t a = size - 1;
    const std::int64_t b = size - 1;
    const std::int64_t asq = 8 * a * a;
    const std::int64_t bsq = 8 * b * b;
    std::int64_t dx = 4 * b * b * (1 - a);
    std::int64_t dy = 4 * a * a * (1 + (b % 2));
    std::int64_t err = dx + dy + a * a * (b % 2);
    std::int64_t x = 0;
    std::int64_t y = size / 2;
    // Row y of the lower half gets inset x; the walk goes from the middle row down.
    std::vector<int> lower(static_cast<std::size_t>(size) + 2, 0);
    while (x <= size / 2) {
        const std::int64_t e2 = 2 * err;
        if (e2 >= dx) {
            ++x;
            dx += bsq;
            err += dx;
        }
        if (e2 <= dy) {
            ++y;
            dy += asq;
            err += dy;
            if (y < static_cast<std::int64_t>(lower.size()))
                lower[static_cast<std::size_t>(y)] = static_cast<int>(x);
        }
    }
    for (int i = 0; i < size; ++i) {
        const int source = i < size / 2 ? static_cast<int>(b) - i : i;
        insets[static_cast<std::size_t>(i)] = lower[static_cast<std::size_t>(source)];
    }
    return insets;
}

// Above this width the traced dot would cost memory and time in proportion to the
// width, whatever part of it is visible; such dots are sampled row by row from the
// circle instead (within a pixel of the traced shape).
constexpr int kMaxTracedDot = 4096;

int CircleInset(int width, std::int64_t row) {
    const double r = width / 2.0;
    const double dy = static_cast<double>(std::min<std::int64_t>(row, width - 1 - row)) + 0.5 - r;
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
}

void Coverage::AddSpan(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    if (y < top_ || y >= bottom_) return;
    x0 = std::max(x0, left_);
    x1 = std::min(x1, right_);
    if (x0 >= x1) return;
    if (!spans_.empty() && !(spans_.back() < Span{y, x0, x1})) normalized_ = false;
    spans_.push_back({y, x0, x1});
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
    if (first >= last) return;
    if (width > kMaxTracedDot) {
        for (std::int64_t row = first; row < last; ++row) {
            const int inset = CircleInset(width, row - top);
            AddSpan(row, left + inset, left + width - inset);
        }
        return;
    }
    if (dotWidth_ != width) {
        dotInsets_ = DotInsets(width);
        dotWidth_ = width;
    }
    for (std::int64_t row = first; row < last; ++row) {
        const int inset = dotInsets_[static_cast<std::size_t>(row - top)];
        AddSpan(row, left + inset, left + width - inset);
    }
}

void Coverage::AddPolygon(std::span<const FixedPoint> points, int shift) {
    if (points.size() < 3 || top_ >= bottom_ || left_ >= right_) return;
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
    // Coordinates below 2^29 keep every product of the crossing formula below 2^60, so
    // the usual shapes avoid 128-bit division.
    constexpr std::int64_t kSmall = std::int64_t{1} << 29;
    bool small = shift == 0;
    for (const FixedPoint& p : points)
        small = small && p.x > -kSmall && p.x < kSmall && p.y > -kSmall && p.y < kSmall;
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
            i128 x;
            if (small) {
                std::int64_t dy = b.y - a.y;
                std::int64_t num = a.x * dy + (row - a.y) * (b.x - a.x);
                if (dy < 0) {
                    num = -num;
                    dy = -dy;
                }
                x = num / dy + ((num % dy != 0 && num > 0) ? 1 : 0);
            } else {
                const i128 dy = i128{b.y} - a.y;
                const i128 num = i128{a.x} * dy + (sy - a.y) * (i128{b.x} - a.x);
                x = CeilDiv(num, dy * unit);
            }
            // Clamp to just outside the clip so that the value fits and spans still pair.
            const i128 clamped = std::clamp<i128>(x, i128{left_} - 1, i128{right_} + 1);
            xs.push_back(static_cast<std::int64_t>(clamped));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            AddSpan(row, xs[i], xs[i + 1]);
    }
}

void Coverage::Normalize() {
    // Spans added in order need no sorting, but may still overlap within a row.
    if (!normalized_) {
        std::sort(spans_.begin(), spans_.end());
        normalized_ = true;
    }
    if (spans_.empty()) return;
    std::size_t out = 0;
    for (std::size_t k = 1; k < spans_.size(); ++k) {
        Span& last = spans_[out];
        if (spans_[k].y == last.y && spans_[k].x0 <= last.x1)
            last.x1 = std::max(last.x1, spans_[k].x1);
        else
            spans_[++out] = spans_[k];
    }
    spans_.resize(out + 1);
}

void Coverage::Subtract(Coverage& other) {
    Normalize();
    other.Normalize();
    std::vector<Span> kept;
    kept.reserve(spans_.size());
    std::size_t h = 0; // first hole not entirely before the current span
    for (Span span : spans_) {
        while (h < other.spans_.size() &&
               (other.spans_[h].y < span.y ||
                (other.spans_[h].y == span.y && other.spans_[h].x1 <= span.x0)))
            ++h;
        for (std::size_t k = h; k < other.spans_.size() && other.spans_[k].y == span.y; ++k) {
            const Span& hole = other.spans_[k];
            if (hole.x0 >= span.x1) break;
            if (hole.x0 > span.x0) kept.push_back({span.y, span.x0, hole.x0});
            span.x0 = std::max(span.x0, hole.x1);
            if (span.x0 >= span.x1) break;
        }
        if (span.x0 < span.x1) kept.push_back(span);
    }
    spans_ = std::move(kept);
}

void Coverage::Paint(RasterSurface& surface, std::uint32_t pixel, TPenMode mode) {
    Normalize();
    for (const Span& span : spans_)
        surface.HSpan(span.x0, span.x1, span.y, pixel, mode);
}

} // namespace vcl::raster
