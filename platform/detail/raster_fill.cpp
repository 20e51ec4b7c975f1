#include "platform/detail/raster_fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace vcl::raster {

namespace {

using i128 = __int128;

// ceil(v / 2^shift), exact for every int64 v: the arithmetic shift rounds down, and a
// remainder moves the result up by one.
std::int64_t CeilShift(std::int64_t v, int shift) {
    const std::int64_t mask = (std::int64_t{1} << shift) - 1;
    return (v >> shift) + ((v & mask) != 0 ? 1 : 0);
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

// Rows either side of those in reach whose sampled insets are kept for the next dot.
constexpr std::int64_t kSampledDotSlack = 64;

int CircleInset(int width, std::int64_t row) {
    const double r = width / 2.0;
    const double dy = static_cast<double>(std::min<std::int64_t>(row, width - 1 - row)) + 0.5 - r;
    const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
    return std::max(0, static_cast<int>(std::ceil(r - half - 0.5)));
}

// floor(num / den) for den > 0.
template <typename Int>
Int FloorDivPositive(Int num, Int den) {
    const Int q = num / den;
    return q - (num % den < 0 ? 1 : 0);
}

// One polygon edge on the rows it crosses. Its crossing with row r is the exact
// x(r) = xTop + (r * unit - yTop) * (xBottom - xTop) / (yBottom - yTop), in fixed point,
// and the pixel column is ceil(x(r) / unit) = ceil(N(r) / den) with den = dy * unit. The
// walk keeps that column c and the excess c * den - N(r), which lies in [0, den), and
// adds N(r + 1) - N(r) = stepQ * den + stepRem (0 <= stepRem < den): the column moves by
// stepQ, and by one more when the excess would drop below zero. So each row costs a few
// additions instead of a division and gives exactly the column the division would.
//
// The fields have no initialisers, so that a stack buffer of edges costs nothing to set
// up; the scan assigns every field of an edge it keeps.
template <typename Int>
struct ScanEdge {
    std::int64_t firstRow;
    std::int64_t endRow; // exclusive
    Int column;          // counted from the scan's first column
    Int excess;
    Int den;
    Int stepQ;
    Int stepRem;

    void Step() {
        // Branch-free: the borrow is as likely as not on a slanted edge.
        excess -= stepRem;
        const bool borrow = excess < 0;
        column += stepQ + Int{borrow};
        excess += borrow ? den : Int{0};
    }
};

// A buffer of n elements that lives on the stack when n is at most N, as it is for the
// usual small polygons and bitmaps, and on the heap otherwise. The elements start
// uninitialised when they are of a trivial type.
template <typename T, std::size_t N>
class SmallBuffer {
public:
    explicit SmallBuffer(std::size_t n) {
        if (n > N) heap_.resize(n);
        data_ = n > N ? heap_.data() : local_.data();
    }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    T& operator[](std::size_t i) { return data_[i]; }
    T* data() { return data_; }

private:
    std::array<T, N> local_;
    std::vector<T> heap_;
    T* data_;
};

// The row masks of a band of rows are kept within this many 64-bit words, so that they
// stay in the cache however large the polygon.
constexpr std::size_t kBandWords = 4096;

// Walks the rows [firstRow, endRow) of a polygon under the even-odd rule over the columns
// [left, right), and hands each row in turn to paintRow(row, left, right, flips).
//
// The crossings are not sorted: each edge in turn walks its rows and flips the bit of
// its column in a mask of the row (bit b for column left + b), so that two crossings on
// one column cancel, and the set bits of a row, read in order, are where it enters and
// leaves the interior. That gives the spans [c0, c1), [c2, c3), ... of the sorted
// crossings c0 <= c1 <= ..., with touching spans joined. A crossing left of `left` flips
// the first column, as it changes every column inside; one at or right of `right` lands
// on a spare bit past the last column, where it can only end a run at `right`. paintRow
// leaves the row's mask cleared for the next band. Tall polygons are walked in bands of
// rows, each edge resuming where it stopped. Without kClamp the caller vouches that every
// crossing lies in [left, right], as it does when the columns are not clipped.
template <typename Int, bool kClamp, typename PaintRow>
void ScanPolygon(std::span<const FixedPoint> points, int shift, std::int64_t firstRow,
                 std::int64_t endRow, std::int64_t left, std::int64_t right, PaintRow paintRow) {
    const Int unit = Int{1} << shift;
    SmallBuffer<ScanEdge<Int>, 16> edgeStore(points.size());
    std::size_t edgeCount = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        FixedPoint top = points[i];
        FixedPoint bottom = points[(i + 1) % points.size()];
        if (top.y == bottom.y) continue;
        if (top.y > bottom.y) std::swap(top, bottom);
        // Rows whose sample point r * unit lies in [top.y, bottom.y).
        ScanEdge<Int> e;
        e.firstRow = std::max(CeilShift(top.y, shift), firstRow);
        e.endRow = std::min(CeilShift(bottom.y, shift), endRow);
        if (e.firstRow >= e.endRow) continue;
        const Int dy = Int{bottom.y} - top.y;
        const Int dx = Int{bottom.x} - top.x;
        e.den = dy * unit;
        // N(firstRow) = q * den + rem. An edge that starts on a sample row, as every edge
        // between integer vertices does unless clipped, has N = xTop * dy, whose quotient
        // is xTop / unit: no division needed.
        const Int offset = Int{e.firstRow} * unit - top.y;
        Int q = Int{top.x >> shift};
        Int rem = Int{top.x & ((std::int64_t{1} << shift) - 1)} * dy;
        if (offset != 0) {
            const Int n = Int{top.x} * dy + offset * dx;
            q = FloorDivPositive(n, e.den);
            rem = n - q * e.den;
        }
        e.column = q + (rem != 0 ? 1 : 0) - left;
        e.excess = rem != 0 ? e.den - rem : Int{0};
        // The unit cancels from dx * unit / den.
        e.stepQ = FloorDivPositive(dx, dy);
        e.stepRem = (dx - e.stepQ * dy) * unit;
        edgeStore[edgeCount++] = e;
    }
    const std::span<ScanEdge<Int>> edges(edgeStore.data(), edgeCount);

    // Bit b of a row's mask is column left + b; bit `width` is the spare one.
    const auto width = static_cast<std::size_t>(right - left);
    const std::size_t words = width / 64 + 1;
    const auto bandRows = static_cast<std::int64_t>(
        std::min<std::uint64_t>(std::max<std::size_t>(kBandWords / words, 1),
                                static_cast<std::uint64_t>(endRow - firstRow)));
    const std::size_t maskWords = static_cast<std::size_t>(bandRows) * words;
    SmallBuffer<std::uint64_t, 256> masks(maskWords);
    std::fill_n(masks.data(), maskWords, std::uint64_t{0});
    for (std::int64_t bandTop = firstRow; bandTop < endRow; bandTop += bandRows) {
        const std::int64_t bandEnd = std::min(bandTop + bandRows, endRow);
        for (ScanEdge<Int>& edge : edges) {
            if (edge.firstRow >= bandEnd || edge.endRow <= bandTop) continue;
            // The walk runs on a copy, which the compiler keeps in registers.
            ScanEdge<Int> e = edge;
            std::uint64_t* mask =
                masks.data() + static_cast<std::size_t>(e.firstRow - bandTop) * words;
            const std::int64_t stop = std::min(e.endRow, bandEnd);
            for (std::int64_t row = e.firstRow; row < stop; ++row, mask += words) {
                const auto bit = static_cast<std::size_t>(
                    kClamp ? std::clamp<Int>(e.column, Int{0}, static_cast<Int>(width)) : e.column);
                mask[bit / 64] ^= std::uint64_t{1} << (bit % 64);
                e.Step();
            }
            e.firstRow = stop;
            edge = e;
        }
        std::uint64_t* mask = masks.data();
        for (std::int64_t row = bandTop; row < bandEnd; ++row, mask += words)
            paintRow(row, left, right, std::span<std::uint64_t>(mask, words));
    }
}

// Hands the covered runs of one row's flip mask (see ScanPolygon) over the columns
// [left, right) to addSpan(row, xa, xb) in column order, clearing the mask.
template <typename AddSpan>
void ForEachRun(std::int64_t row, std::int64_t left, std::int64_t right,
                std::span<std::uint64_t> flips, AddSpan addSpan) {
    bool inside = false;
    std::int64_t runStart = 0;
    for (std::size_t w = 0; w < flips.size(); ++w) {
        std::uint64_t bits = flips[w];
        flips[w] = 0;
        for (; bits != 0; bits &= bits - 1) {
            const std::int64_t column =
                left + static_cast<std::int64_t>(w * 64) + std::countr_zero(bits);
            if (inside) addSpan(row, runStart, column);
            runStart = column;
            inside = !inside;
        }
    }
    if (inside) addSpan(row, runStart, right);
}

// Four pixels, stored and selected in one vector register.
using PixelBlock = std::uint32_t __attribute__((vector_size(16)));

// The select masks of four pixels, indexed by their four coverage bits.
struct LaneSelects {
    alignas(16) std::uint32_t lanes[16][4];
};
constexpr LaneSelects kLaneSelects = [] {
    LaneSelects selects{};
    for (std::uint32_t bits = 0; bits < 16; ++bits)
        for (int lane = 0; lane < 4; ++lane)
            selects.lanes[bits][lane] = (bits >> lane) & 1 ? ~0u : 0u;
    return selects;
}();

// Stores `fill` into the pixels dst[0..4) whose bits of `lanes` are set.
inline void StoreLanes(std::uint32_t* dst, std::uint64_t lanes, PixelBlock fill) {
    PixelBlock select;
    std::memcpy(&select, kLaneSelects.lanes[lanes & 15], sizeof select);
    PixelBlock d;
    std::memcpy(&d, dst, sizeof d);
    d = (d & ~select) | (fill & select);
    std::memcpy(dst, &d, sizeof d);
}

// Stores `value` into the pixels dst[0..n) that one row's flip mask covers, clearing the
// mask. A word of the mask becomes the coverage of its 64 pixels by a running XOR of its
// bits, and the covered pixels are stored four at a time through a select, so that a
// row of many short runs costs no branch per run.
void StoreCovered(std::uint32_t* dst, std::size_t n, std::span<std::uint64_t> flips,
                  std::uint32_t value) {
    const PixelBlock fill = {value, value, value, value};
    std::uint64_t carry = 0; // all ones when the row is inside at the start of the word
    for (std::size_t w = 0; w < flips.size(); ++w) {
        // The last word may start right at the end of the row: no pointer goes past it.
        std::uint32_t* const out = dst + 64 * w;
        std::uint64_t cover = flips[w];
        flips[w] = 0;
        cover ^= cover << 1;
        cover ^= cover << 2;
        cover ^= cover << 4;
        cover ^= cover << 8;
        cover ^= cover << 16;
        cover ^= cover << 32;
        cover ^= carry;
        carry = std::uint64_t{0} - (cover >> 63);
        const std::size_t count = std::min<std::size_t>(64, n - 64 * w);
        if (cover == 0) continue;
        if (cover == ~std::uint64_t{0}) {
            FillPixels(out, count, value);
            continue;
        }
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4)
            StoreLanes(out + i, cover >> i, fill);
        // The last pixels one by one, each stored whether covered or not, so that the
        // store does not wait on a branch. (Four more that overlap the last four would
        // read back pixels just stored, which the processor cannot forward.)
        for (; i < count; ++i)
            out[i] = (cover >> i) & 1 ? value : out[i];
    }
}

// Scans a polygon over the rows [top, bottom) and the columns [left, right), in 64-bit
// arithmetic where that is exact.
template <typename PaintRow>
void ScanPolygonIn(std::span<const FixedPoint> points, int shift, std::int64_t top,
                   std::int64_t bottom, std::int64_t left, std::int64_t right, PaintRow paintRow) {
    if (points.size() < 3 || top >= bottom || left >= right) return;
    FixedPoint min = points[0];
    FixedPoint max = points[0];
    for (const FixedPoint& p : points) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Rows whose sample point y * unit lies in [min.y, max.y), and the columns the
    // crossings can reach: each lies between the x of its edge's ends.
    const std::int64_t firstRow = std::max(CeilShift(min.y, shift), top);
    const std::int64_t endRow = std::min(CeilShift(max.y, shift), bottom);
    const std::int64_t firstColumn = std::max(CeilShift(min.x, shift), left);
    const std::int64_t endColumn = std::min(CeilShift(max.x, shift), right);
    if (firstRow >= endRow || firstColumn >= endColumn) return;
    // Coordinates below 2^29 with at most 8 fraction bits keep every product of the
    // crossing formula below 2^62, so the usual shapes need no 128-bit arithmetic.
    constexpr std::int64_t kSmall = std::int64_t{1} << 29;
    const bool small =
        shift <= 8 && min.x > -kSmall && max.x < kSmall && min.y > -kSmall && max.y < kSmall;
    // Unless the clip cuts the columns, the crossings need no clamping.
    const bool clamp =
        firstColumn != CeilShift(min.x, shift) || endColumn != CeilShift(max.x, shift);
    if (small && !clamp)
        ScanPolygon<std::int64_t, false>(points, shift, firstRow, endRow, firstColumn, endColumn,
                                         paintRow);
    else if (small)
        ScanPolygon<std::int64_t, true>(points, shift, firstRow, endRow, firstColumn, endColumn,
                                        paintRow);
    else
        ScanPolygon<i128, true>(points, shift, firstRow, endRow, firstColumn, endColumn, paintRow);
}

} // namespace

Coverage::Coverage(const RasterSurface& surface) {
    const TRect clip = surface.Clip();
    top_ = clip.Top;
    bottom_ = std::max(clip.Top, clip.Bottom);
    left_ = clip.Left;
    right_ = std::max(clip.Left, clip.Right);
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
        // The insets of the rows in reach are kept, with some rows either side: the dots
        // of a path move by a pixel or so, so the next dot mostly needs the same rows.
        const std::int64_t from = first - top;
        const std::int64_t to = last - top;
        if (wideDotWidth_ != width || from < wideDotFirst_ ||
            to > wideDotFirst_ + static_cast<std::int64_t>(wideDotInsets_.size())) {
            wideDotWidth_ = width;
            wideDotFirst_ = std::max<std::int64_t>(0, from - kSampledDotSlack);
            const std::int64_t end = std::min<std::int64_t>(width, to + kSampledDotSlack);
            wideDotInsets_.resize(static_cast<std::size_t>(end - wideDotFirst_));
            for (std::int64_t r = wideDotFirst_; r < end; ++r)
                wideDotInsets_[static_cast<std::size_t>(r - wideDotFirst_)] = CircleInset(width, r);
        }
        for (std::int64_t row = first; row < last; ++row) {
            const int inset = wideDotInsets_[static_cast<std::size_t>(row - top - wideDotFirst_)];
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
    ScanPolygonIn(points, shift, top_, bottom_, left_, right_,
                  [this](std::int64_t row, std::int64_t left, std::int64_t right,
                         std::span<std::uint64_t> flips) {
                      ForEachRun(row, left, right, flips,
                                 [this](std::int64_t y, std::int64_t x0, std::int64_t x1) {
                                     AddSpan(y, x0, x1);
                                 });
                  });
}

void FillPolygon(RasterSurface& surface, std::span<const FixedPoint> points, int shift,
                 std::uint32_t pixel, TPenMode mode) {
    const TRect clip = surface.Clip();
    if (IgnoresDestination(mode)) {
        const std::uint32_t value = ApplyRop2(mode, pixel, 0);
        ScanPolygonIn(points, shift, clip.Top, clip.Bottom, clip.Left, clip.Right,
                      [&surface, value](std::int64_t row, std::int64_t left, std::int64_t right,
                                        std::span<std::uint64_t> flips) {
                          StoreCovered(surface.At(left, row),
                                       static_cast<std::size_t>(right - left), flips, value);
                      });
        return;
    }
    ScanPolygonIn(
        points, shift, clip.Top, clip.Bottom, clip.Left, clip.Right,
        [&surface, pixel, mode](std::int64_t row, std::int64_t left, std::int64_t right,
                                std::span<std::uint64_t> flips) {
            ForEachRun(row, left, right, flips,
                       [&surface, pixel, mode](std::int64_t y, std::int64_t x0, std::int64_t x1) {
                           surface.HSpan(x0, x1, y, pixel, mode);
                       });
        });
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
    // A mode that ignores the destination writes the same value however often a pixel is
    // written, so overlapping spans give the pixels of their union without being sorted
    // and merged first.
    if (IgnoresDestination(mode)) {
        for (const Span& span : spans_)
            surface.HSpan(span.x0, span.x1, span.y, pixel, mode);
        return;
    }
    Normalize();
    for (const Span& span : spans_)
        surface.HSpan(span.x0, span.x1, span.y, pixel, mode);
}

} // namespace vcl::raster
