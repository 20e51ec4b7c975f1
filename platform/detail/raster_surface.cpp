/*
 * Writes pen pixels into a bitmap's 32-bit buffer through raster operations, in runs and
 * rectangles, and computes the operations of blits. The constructor caches the buffer address, the
 * size and a clip covering the whole bitmap; IntersectClip can then only shrink that clip.
 * FillRect cuts its rectangle to the clip and hands the rows to FillPixels or CombinePixels, which
 * do no bounds checks of their own.
 */
#include "platform/detail/raster_surface.h"

#include <algorithm>

namespace vcl::raster {

namespace {

// Mode is a template argument, so the switch in ApplyRop2 sees a constant and can fold away inside
// the loop.
template <TPenMode Mode>
void CombineWith(std::uint32_t* dst, std::size_t n, std::ptrdiff_t stride, std::uint32_t pixel) {
    for (std::size_t i = 0; i < n; ++i, dst += stride)
        *dst = ApplyRop2(Mode, pixel, *dst);
}

} // namespace

void CombinePixels(std::uint32_t* dst, std::size_t n, std::ptrdiff_t stride, std::uint32_t pixel,
                   TPenMode mode) {
    switch (mode) {
    case pmBlack:
    case pmWhite:
    case pmCopy:
    case pmNotCopy:
        // The result does not depend on the destination.
        if (stride == 1) return FillPixels(dst, n, ApplyRop2(mode, pixel, 0));
        // Columns come here: VSpan passes the bitmap width as stride, so the pixels are not
        // adjacent and FillPixels cannot store them.
        for (std::size_t i = 0; i < n; ++i, dst += stride)
            *dst = ApplyRop2(mode, pixel, 0);
        return;
    case pmNop:
        return;
    case pmNot:
        return CombineWith<pmNot>(dst, n, stride, pixel);
    case pmMergePenNot:
        return CombineWith<pmMergePenNot>(dst, n, stride, pixel);
    case pmMaskPenNot:
        return CombineWith<pmMaskPenNot>(dst, n, stride, pixel);
    case pmMergeNotPen:
        return CombineWith<pmMergeNotPen>(dst, n, stride, pixel);
    case pmMaskNotPen:
        return CombineWith<pmMaskNotPen>(dst, n, stride, pixel);
    case pmMerge:
        return CombineWith<pmMerge>(dst, n, stride, pixel);
    case pmNotMerge:
        return CombineWith<pmNotMerge>(dst, n, stride, pixel);
    case pmMask:
        return CombineWith<pmMask>(dst, n, stride, pixel);
    case pmNotMask:
        return CombineWith<pmNotMask>(dst, n, stride, pixel);
    case pmXor:
        return CombineWith<pmXor>(dst, n, stride, pixel);
    case pmNotXor:
        return CombineWith<pmNotXor>(dst, n, stride, pixel);
    }
}

// Unlike ApplyRop2, this does not mask the source: cmNotSrcCopy turns 0x00FFFFFF into 0xFF000000.
std::uint32_t ApplyRop3(TCopyMode mode, std::uint32_t s, std::uint32_t d) {
    // Blits combine whole 32-bit pixels, the unused top byte included.
    switch (mode) {
    case cmSrcCopy:
        return s;
    case cmSrcAnd:
        return s & d;
    case cmSrcPaint:
        return s | d;
    case cmSrcInvert:
        return s ^ d;
    case cmNotSrcCopy:
        return ~s;
    case cmBlackness:
        return 0;
    case cmWhiteness:
        return 0xFFFFFFFF;
    case cmDstInvert:
        return ~d;
    default:
        return d;
    }
}

// With a null or empty bitmap the size stays 0 and the clip empty, so the clipped writers return
// before they use the null pixels_.
RasterSurface::RasterSurface(TBitmap* bitmap) : bitmap_(bitmap) {
    if (bitmap_ && !bitmap_->Empty()) {
        width_ = bitmap_->Width();
        height_ = bitmap_->Height();
        pixels_ = bitmap_->ScanLine(0);
    }
    clip_ = {0, 0, width_, height_};
}

// Left and Top must be updated first, as Right and Bottom are held at or above them. A disjoint r
// thus gives an empty clip, not a negative one: columns 0 to 100 cut with 150 to 200 become 150 to
// 150.
void RasterSurface::IntersectClip(const TRect& r) {
    clip_.Left = std::max(clip_.Left, r.Left);
    clip_.Top = std::max(clip_.Top, r.Top);
    clip_.Right = std::max(clip_.Left, std::min(clip_.Right, r.Right));
    clip_.Bottom = std::max(clip_.Top, std::min(clip_.Bottom, r.Bottom));
}

// Tests the bitmap's bounds, not the clip, so pixels outside a narrowed clip can still be read.
std::uint32_t RasterSurface::Get(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[y * width_ + x];
}

void RasterSurface::FillRect(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom, std::uint32_t pixel, TPenMode mode) {
    top = std::max<std::int64_t>(top, clip_.Top);
    bottom = std::min<std::int64_t>(bottom, clip_.Bottom);
    left = std::max<std::int64_t>(left, clip_.Left);
    right = std::min<std::int64_t>(right, clip_.Right);
    // Also keeps the differences below positive, as they are converted to an unsigned count.
    if (top >= bottom || left >= right) return;
    // In a bitmap 100 pixels wide, rows 10 to 19 become one run of 1000 pixels from index 1000.
    if (left == 0 && right == width_) {
        // Whole rows follow each other without gaps: one run covers them all.
        CombinePixels(pixels_ + top * width_, static_cast<std::size_t>((bottom - top) * width_), 1,
                      pixel, mode);
        return;
    }
    const auto n = static_cast<std::size_t>(right - left);
    std::uint32_t* row = pixels_ + top * width_ + left;
    if (IgnoresDestination(mode)) {
        // One value for every row, stored without choosing the operation row by row.
        const std::uint32_t value = ApplyRop2(mode, pixel, 0);
        for (std::int64_t y = top; y < bottom; ++y, row += width_)
            FillPixels(row, n, value);
        return;
    }
    // These modes read each destination pixel, so the rows go through CombinePixels, which picks
    // the operation once per row.
    for (std::int64_t y = top; y < bottom; ++y, row += width_)
        CombinePixels(row, n, 1, pixel, mode);
}

} // namespace vcl::raster
