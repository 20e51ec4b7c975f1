#include "platform/detail/raster_surface.h"

#include <algorithm>

namespace vcl::raster {

std::uint32_t ApplyRop2(TPenMode mode, std::uint32_t p, std::uint32_t d) {
    // The pen colour has a zero top byte; the operation then runs over all 32 bits, as
    // the platform does on 32-bit bitmaps (XOR keeps the unused top byte, NOT and
    // NOT-XOR invert it, copy clears it).
    p &= 0x00FFFFFF;
    std::uint32_t r = d;
    switch (mode) {
    case pmBlack:
        r = 0;
        break;
    case pmWhite:
        r = 0xFFFFFFFF;
        break;
    case pmNop:
        r = d;
        break;
    case pmNot:
        r = ~d;
        break;
    case pmCopy:
        r = p;
        break;
    case pmNotCopy:
        r = ~p;
        break;
    case pmMergePenNot:
        r = p | ~d;
        break;
    case pmMaskPenNot:
        r = p & ~d;
        break;
    case pmMergeNotPen:
        r = ~p | d;
        break;
    case pmMaskNotPen:
        r = ~p & d;
        break;
    case pmMerge:
        r = p | d;
        break;
    case pmNotMerge:
        r = ~(p | d);
        break;
    case pmMask:
        r = p & d;
        break;
    case pmNotMask:
        r = ~(p & d);
        break;
    case pmXor:
        r = p ^ d;
        break;
    case pmNotXor:
        r = ~(p ^ d);
        break;
    }
    return r;
}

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

RasterSurface::RasterSurface(TBitmap* bitmap) : bitmap_(bitmap) {
    if (bitmap_ && !bitmap_->Empty()) {
        width_ = bitmap_->Width();
        height_ = bitmap_->Height();
        pixels_ = bitmap_->ScanLine(0);
    }
    clip_ = {0, 0, width_, height_};
}

void RasterSurface::IntersectClip(const TRect& r) {
    clip_.Left = std::max(clip_.Left, r.Left);
    clip_.Top = std::max(clip_.Top, r.Top);
    clip_.Right = std::max(clip_.Left, std::min(clip_.Right, r.Right));
    clip_.Bottom = std::max(clip_.Top, std::min(clip_.Bottom, r.Bottom));
}

std::uint32_t RasterSurface::Get(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[y * width_ + x];
}

void RasterSurface::HSpan(std::int64_t x0, std::int64_t x1, std::int64_t y, std::uint32_t pixel,
                          TPenMode mode) {
    if (y < clip_.Top || y >= clip_.Bottom) return;
    x0 = std::max<std::int64_t>(x0, clip_.Left);
    x1 = std::min<std::int64_t>(x1, clip_.Right);
    if (x0 >= x1) return;
    std::uint32_t* row = pixels_ + y * width_;
    if (mode == pmCopy) {
        std::fill(row + x0, row + x1, pixel & 0x00FFFFFFu);
        return;
    }
    for (std::int64_t x = x0; x < x1; ++x)
        row[x] = ApplyRop2(mode, pixel, row[x]);
}

void RasterSurface::FillRect(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom, std::uint32_t pixel, TPenMode mode) {
    top = std::max<std::int64_t>(top, clip_.Top);
    bottom = std::min<std::int64_t>(bottom, clip_.Bottom);
    for (std::int64_t y = top; y < bottom; ++y)
        HSpan(left, right, y, pixel, mode);
}

} // namespace vcl::raster
