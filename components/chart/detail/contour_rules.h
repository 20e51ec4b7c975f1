#pragma once
// The pixel rules of the contour plot, in one place: where a world value lands, which
// colour a z value takes, the values inside a subdivided cell, the iso levels of the dot
// modes, and the one rectangle fill of the surface writer. The reference renderer and the
// fast renderer both compute through these helpers, so they can differ only in how often
// and in which order they call them, never in the arithmetic.
//
// Internal to the chart library.

#include "components/scale/axis_map.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace kvt::detail {

using vcl::TColor;

// ===================================================================================
// Values from the callback
// ===================================================================================

// The renderer's bound on z. Infinities and larger magnitudes are brought to it where z
// enters the renderer (SurfaceZ), so that corner differences, the interpolation of
// subdivided cells and the level crossings stay finite: with |z| <= DBL_MAX / 16, every
// difference and every a * difference of the subdivision fits a double. NaN stays NaN
// and leaves its cells unrendered.
inline constexpr double kZLimit = std::numeric_limits<double>::max() / 16;

inline double SurfaceZ(double z) {
    if (z > kZLimit) return kZLimit;
    if (z < -kZLimit) return -kZLimit;
    return z;
}

// ===================================================================================
// World to pixel
// ===================================================================================

// One axis of the plot's layer, the chart's map of it: a value to a control pixel,
// rounded with halves to even and limited to +-vcl::kPixelCoordLimit. Within that limit
// it is the chart's WorldToPixel (AxisMap::WorldPixel, limited to +-2147483647); beyond
// it, the narrower limit keeps the int difference of two pixels (a cell's width) in
// range. So every bitmap whose control pixels lie within the limit, as the data area's
// do, gets the pixels of WorldToPixel; one rendered at an origin farther out gets
// nothing from the values that map there.
struct ContourAxis {
    AxisMap map;
    int Pixel(double value) const { return map.RoundedPixel(value); }
};

// ===================================================================================
// Colour of a z value
// ===================================================================================

// t rounded to the nearest integer with halves to even, for |t| below 2^51 in the
// default rounding mode: adding and removing 2^52 leaves the nearest integer (the fast
// passes run only where that mode holds, FastPassUsable).
inline double NearestEven(double t) {
    constexpr double kTwo52 = 4503599627370496.0;
    return (t + kTwo52) - kTwo52;
}

// The round(i * scale / n) of a progress report, halves to even, for 0 <= i <= n.
inline int ProgressShare(int i, int n, int scale) {
    const long long q = static_cast<long long>(scale) * i;
    long long r = q / n;
    const long long rem = q % n;
    if (2 * rem > n || (2 * rem == n && (r & 1))) ++r;
    return static_cast<int>(r);
}

// Colour index of a z value that has none (NaN): its cell or pivot is not rendered.
inline constexpr int kNoColor = std::numeric_limits<int>::min();

// The colour array and the iso range, as the renderer reads them. Index k of a z value
// is 0 for z <= IsoLow and round(min(S, (z - IsoLow) / (IsoHigh - IsoLow) * S)) above
// it (halves to even); entry k of the array is read with the array's clamped read, so
// k <= 0 gives entry 1.
class ContourColors {
public:
    ContourColors() = default;
    // colors holds the array's entries 1..S (S >= 1).
    ContourColors(std::vector<TColor> colors, double isoLow, double isoHigh)
        : colors_(std::move(colors)), isoLow_(isoLow), isoHigh_(isoHigh),
          size_(static_cast<int>(colors_.size())) {
        pixels_.clear();
        pixels_.reserve(colors_.size());
        for (TColor c : colors_)
            pixels_.push_back(vcl::ColorToPixel(c));
    }

    int Size() const { return size_; }
    double IsoLow() const { return isoLow_; }
    double IsoHigh() const { return isoHigh_; }

    // kNoColor for NaN. An empty iso range (IsoHigh = IsoLow) puts every z above IsoLow
    // at the last entry; a reversed one (possible after Assign) gives k < 0 above
    // IsoLow, which reads entry 1 but is not the transparent k = 0.
    int Index(double z) const {
        if (z <= isoLow_) return 0;
        if (std::isnan(z)) return kNoColor;
        const double t = (z - isoLow_) / (isoHigh_ - isoLow_) * size_;
        // Not below S: the last entry; an overflowing quotient (inf / inf) counts as such.
        if (!(t < size_)) return size_;
        if (t < 0) return t >= -0.5 ? 0 : -1;
        // Round half to even for 0 <= t < 2^24.
        return static_cast<int>(NearestEven(t));
    }
    // The entry read for index k (clamped to 1..S), as a colour and as a bitmap pixel.
    TColor Color(int k) const { return colors_[Clamp(k)]; }
    std::uint32_t Pixel(int k) const { return pixels_[Clamp(k)]; }

private:
    std::size_t Clamp(int k) const { return static_cast<std::size_t>(std::clamp(k, 1, size_) - 1); }

    std::vector<TColor> colors_{vcl::clBlack};
    std::vector<std::uint32_t> pixels_{0};
    double isoLow_ = 0.0;
    double isoHigh_ = 1.0;
    int size_ = 1;
};

// ===================================================================================
// Subdivided cells
// ===================================================================================

// A cell is subdivided into at most this many parts each way.
inline constexpr int kCellSubdivisions = 5;

// World position of subdivision line `part` of `parts` from a cell's low edge.
inline double SubdivisionEdge(double low, double span, int part, int parts) {
    return low + part * span / parts;
}

// Parts of a cell whose edges lie `pixels` apart: at most kCellSubdivisions, at least 1.
inline int SubdivisionParts(int pixels) {
    return std::max(1, std::min(kCellSubdivisions, pixels));
}

// The bilinear value at the low corner of part (a, b) of a cell with corners z00 (low x,
// low y), z10, z01, z11, in na x nb parts.
inline double SubdivisionZ(double z00, double z10, double z01, double z11, int a, int na, int b,
                           int nb) {
    const double zA = z00 + a * (z10 - z00) / na;
    const double zB = z01 + a * (z11 - z01) / na;
    return zA + b * (zB - zA) / nb;
}

// ===================================================================================
// Iso levels of the dot modes
// ===================================================================================

// The most levels the dot modes draw: the level count is held in 16 bits.
inline constexpr int kMaxIsoLevels = 65535;

// Levels IsoLow + (k - 1) * IsoDist, k = 1..Count, Count = round((IsoHigh - IsoLow) /
// IsoDist). A distance that is zero, negative or NaN gives no levels; a count beyond
// kMaxIsoLevels is limited to it (the first 65535 levels are drawn), so that a tiny
// distance cannot make the work unbounded.
struct IsoLevels {
    IsoLevels(double isoLow, double isoHigh, double isoDist) : low(isoLow), dist(isoDist) {
        if (!(isoDist > 0)) return;
        const double n = (isoHigh - isoLow) / isoDist;
        if (!(n > 0.5)) return; // negative, NaN, or rounding to 0
        if (!(n < kMaxIsoLevels)) {
            count = kMaxIsoLevels;
            return;
        }
        count = static_cast<int>(NearestEven(n));
    }
    // Level k, 1-based.
    double Level(int k) const { return low + (k - 1) * dist; }

    double low;
    double dist;
    int count = 0;
};

// Colour index of the dots of a level in cpmDots: round((level - IsoLow) * S /
// (IsoHigh - IsoLow)) limited to 1..S.
inline int DotColorIndex(const ContourColors& colors, double level) {
    const double t =
        (level - colors.IsoLow()) * colors.Size() / (colors.IsoHigh() - colors.IsoLow());
    if (!(t < colors.Size())) return colors.Size();
    if (!(t > 1)) return 1;
    return static_cast<int>(NearestEven(t));
}

// ===================================================================================
// The surface writer
// ===================================================================================

// A closed pixel interval lo..hi of one axis in control pixels; empty when hi < lo.
struct PixelSpan {
    int lo = 0;
    int hi = -1;
    bool Contains(int p) const { return lo <= p && p <= hi; }
};

// Bitmap pixels 0 .. extent - 1 of one axis in control pixels (bitmap pixel = control
// pixel + shift), limited to the int range of control pixels.
inline PixelSpan ControlPixels(long long shift, int extent) {
    constexpr long long kLow = std::numeric_limits<int>::min();
    constexpr long long kHigh = std::numeric_limits<int>::max();
    return {static_cast<int>(std::clamp(-shift, kLow, kHigh)),
            static_cast<int>(std::clamp(-shift + extent - 1, kLow, kHigh))};
}

// Direct access to the data bitmap's pixel rows, and the shift from control pixels to
// bitmap pixels: control pixel (px, py) is bitmap pixel (px + shiftX, py + shiftY).
// The shift is held in 64 bits (a margin may lie anywhere in the int range), and so is
// every sum of a pixel and the shift. A bitmap narrower than 1 or lower than 2 rows is
// not written at all.
struct SurfaceTarget {
    std::uint32_t* row0 = nullptr;
    std::ptrdiff_t stride = 0; // pixels from one row to the next
    int width = 0;
    int height = 0;
    long long shiftX = 0;
    long long shiftY = 0;

    bool Writable() const { return row0 != nullptr; }
    // The bitmap's columns and rows in control pixels, as far as control pixels reach.
    PixelSpan Columns() const { return ControlPixels(shiftX, width); }
    PixelSpan Rows() const { return ControlPixels(shiftY, height); }
    std::uint32_t* Row(int y) const { return row0 + stride * y; }
    // A pixel at control coordinates; positions outside the bitmap are skipped.
    void Put(int px, int py, std::uint32_t pixel) const {
        const long long x = static_cast<long long>(px) + shiftX;
        const long long y = static_cast<long long>(py) + shiftY;
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        Row(static_cast<int>(y))[x] = pixel;
    }
};

// The target for a bitmap: rows are found through ScanLine, so a bitmap stored bottom-up
// would give a negative stride and still be addressed from its top row.
inline SurfaceTarget TargetOf(vcl::TBitmap& bitmap, long long shiftX, long long shiftY) {
    SurfaceTarget t;
    if (bitmap.Width() < 1 || bitmap.Height() < 2) return t;
    t.row0 = bitmap.ScanLine(0);
    t.stride = bitmap.ScanLine(1) - bitmap.ScanLine(0);
    t.width = bitmap.Width();
    t.height = bitmap.Height();
    t.shiftX = shiftX;
    t.shiftY = shiftY;
    return t;
}

// The rectangle of one fill: columns x0..x1 and rows y1..y0 of control pixels (y0 being
// the pixel of the lower world edge, hence the larger row), nothing when x1 < x0 or
// y0 < y1. When both corners are the same pixel this is that one pixel.
inline PixelSpan ColumnsOf(int x0, int x1) {
    return {x0, x1};
}
inline PixelSpan RowsOf(int y0, int y1) {
    return {y1, y0};
}

// Fills the columns and rows given in control pixels, clipped to the bitmap.
inline void FillSpans(const SurfaceTarget& t, PixelSpan columns, PixelSpan rows,
                      std::uint32_t pixel) {
    const long long x0 = std::max<long long>(0, static_cast<long long>(columns.lo) + t.shiftX);
    const long long x1 =
        std::min<long long>(t.width - 1, static_cast<long long>(columns.hi) + t.shiftX);
    const long long y0 = std::max<long long>(0, static_cast<long long>(rows.lo) + t.shiftY);
    const long long y1 =
        std::min<long long>(t.height - 1, static_cast<long long>(rows.hi) + t.shiftY);
    if (x1 < x0 || y1 < y0) return;
    for (long long y = y0; y <= y1; ++y)
        std::fill(t.Row(static_cast<int>(y)) + x0, t.Row(static_cast<int>(y)) + x1 + 1, pixel);
}

} // namespace kvt::detail
