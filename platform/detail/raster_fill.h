#pragma once
// Area fills of the canvas: polygon interiors and the bands of wide pens. Internal to
// the platform layer.

#include "platform/detail/raster_surface.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace vcl::raster {

// A vertex in fixed point: the pixel coordinate times 2^shift (shift 0 for integer
// vertices).
struct FixedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Collects the pixels of several shapes row by row and paints their union once, so
// that a raster operation such as XOR touches every covered pixel exactly once. Only
// the rows inside the clip are kept, so far-away shapes cost nothing.
class Coverage {
public:
    explicit Coverage(const RasterSurface& surface);

    // The interior of a closed polygon under the even-odd rule: pixel (x, y) is covered
    // when the point (x, y) lies inside, with an edge counting on the rows
    // ymin <= y < ymax and a crossing pair [xa, xb) covering ceil(xa) <= x < ceil(xb).
    // That puts left and top boundaries inside and right and bottom ones outside.
    void AddPolygon(std::span<const FixedPoint> points, int shift);
    // The round dot a wide pen of width w (> 1) leaves at point (x, y): a w x w cell from
    // (x - w/2, y - w/2) with its corners rounded off.
    void AddDot(std::int64_t x, std::int64_t y, int width);
    // The rows [top, bottom) of columns [left, right).
    void AddRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    // Removes the pixels that `other` covers.
    void Subtract(Coverage& other);

    // Paints the union through the pen mode, each covered pixel once (modes that ignore
    // the destination may write a pixel more than once, with the same result).
    void Paint(RasterSurface& surface, std::uint32_t pixel, TPenMode mode);

private:
    // Sorts the spans by row and column and merges overlapping ones.
    void Normalize();

    // Inline: polygon scans add a span per crossing pair of every row.
    void AddSpan(std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (y < top_ || y >= bottom_) return;
        x0 = std::max(x0, left_);
        x1 = std::min(x1, right_);
        if (x0 >= x1) return;
        if (!spans_.empty() && !(spans_.back() < Span{y, x0, x1})) normalized_ = false;
        spans_.push_back({y, x0, x1});
    }

    std::int64_t top_ = 0;
    std::int64_t bottom_ = 0;
    std::int64_t left_ = 0;
    std::int64_t right_ = 0;
    // Pixels [x0, x1) of row y. One flat list, sorted and merged by Normalize: a small
    // shape costs a few entries, whatever the size of the bitmap.
    struct Span {
        std::int64_t y, x0, x1;
        friend bool operator<(const Span& a, const Span& b) {
            return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
        }
    };
    std::vector<Span> spans_;
    bool normalized_ = true;
    int dotWidth_ = 0; // the width dotInsets_ was made for
    std::vector<int> dotInsets_;
    // The insets of the rows [wideDotFirst_, wideDotFirst_ + size) of a sampled dot of
    // width wideDotWidth_.
    int wideDotWidth_ = 0;
    std::int64_t wideDotFirst_ = 0;
    std::vector<int> wideDotInsets_;
};

// Paints the interior of one polygon, by the rule of Coverage::AddPolygon, straight onto
// the surface. The spans of a single polygon never overlap, so a raster operation still
// touches each covered pixel once without collecting them first.
void FillPolygon(RasterSurface& surface, std::span<const FixedPoint> points, int shift,
                 std::uint32_t pixel, TPenMode mode);

} // namespace vcl::raster
