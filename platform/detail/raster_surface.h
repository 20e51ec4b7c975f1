#pragma once
// The clipping layer of the canvas: every primitive writes its pixels through a
// RasterSurface, which drops whatever lies outside the bitmap (or outside a narrower
// clip rectangle), so nothing can touch memory outside the pixel buffer. Coordinates
// are 64-bit so that far-away geometry cannot overflow before it is clipped.
// Internal to the platform layer.

#include "platform/graphics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vcl::raster {

// The result of a binary raster operation (pen mode) of pen pixel p on destination d.
// Inline, so that a loop over a span with a fixed mode compiles to that one operation.
constexpr std::uint32_t ApplyRop2(TPenMode mode, std::uint32_t p, std::uint32_t d) {
    // The pen colour has a zero top byte; the operation then runs over all 32 bits, as
    // the platform does on 32-bit bitmaps (XOR keeps the unused top byte, NOT and
    // NOT-XOR invert it, copy clears it).
    p &= 0x00FFFFFF;
    switch (mode) {
    case pmBlack:
        return 0;
    case pmWhite:
        return 0xFFFFFFFF;
    case pmNop:
        return d;
    case pmNot:
        return ~d;
    case pmCopy:
        return p;
    case pmNotCopy:
        return ~p;
    case pmMergePenNot:
        return p | ~d;
    case pmMaskPenNot:
        return p & ~d;
    case pmMergeNotPen:
        return ~p | d;
    case pmMaskNotPen:
        return ~p & d;
    case pmMerge:
        return p | d;
    case pmNotMerge:
        return ~(p | d);
    case pmMask:
        return p & d;
    case pmNotMask:
        return ~(p & d);
    case pmXor:
        return p ^ d;
    case pmNotXor:
        return ~(p ^ d);
    }
    return d;
}

// Whether the raster operation's result ignores the destination (black, white, the pen
// and its inverse), so that a fill stores one value.
constexpr bool IgnoresDestination(TPenMode mode) {
    return mode == pmCopy || mode == pmNotCopy || mode == pmBlack || mode == pmWhite;
}

// Stores `value` into dst[0..n). Written with 16-byte blocks because the optimiser does
// not vectorise a plain loop of unknown length at -O2, and a scalar loop runs at a
// quarter of the memory bandwidth. The blocks of a long run start at a 16-byte boundary,
// so that none straddles two cache lines; its first and last pixels, and short runs,
// are covered by stores that may overlap, rather than a loop whose exit cannot be
// foreseen.
inline void FillPixels(std::uint32_t* dst, std::size_t n, std::uint32_t value) {
    using Block = std::uint32_t __attribute__((vector_size(16)));
    const Block block = {value, value, value, value};
    if (n >= 8) {
        std::uint32_t* const end = dst + n;
        std::memcpy(dst, &block, sizeof block);
        // The first boundary after dst; the pixels before it are stored already.
        auto* p = reinterpret_cast<std::uint32_t*>(
            (reinterpret_cast<std::uintptr_t>(dst) + sizeof block) & ~std::uintptr_t{15});
        for (; end - p >= 8; p += 8) {
            std::memcpy(p, &block, sizeof block);
            std::memcpy(p + 4, &block, sizeof block);
        }
        if (end - p >= 4) std::memcpy(p, &block, sizeof block);
        std::memcpy(end - 4, &block, sizeof block);
        return;
    }
    if (n >= 4) {
        std::memcpy(dst, &block, sizeof block);
        std::memcpy(dst + n - 4, &block, sizeof block);
    } else if (n >= 2) {
        std::memcpy(dst, &block, 2 * sizeof value);
        std::memcpy(dst + n - 2, &block, 2 * sizeof value);
    } else if (n == 1) {
        dst[0] = value;
    }
}

// Combines pen pixel `pixel` into the n pixels dst[0], dst[stride], ... through the
// raster operation: one loop per mode, so that no pixel pays for choosing the operation.
void CombinePixels(std::uint32_t* dst, std::size_t n, std::ptrdiff_t stride, std::uint32_t pixel,
                   TPenMode mode);

// The device pixel of a colour: system colours resolved, then stored as $00RRGGBB.
inline std::uint32_t PixelOf(TColor color) {
    return ColorToPixel(ColorToRGB(color));
}

// The result of a blit raster operation of source pixel s on destination d, for the
// copy modes that only combine source and destination (copy, AND, OR, XOR, NOT-copy,
// blackness, whiteness, destination invert). Other codes leave d as it is.
std::uint32_t ApplyRop3(TCopyMode mode, std::uint32_t s, std::uint32_t d);

class RasterSurface {
public:
    // A surface over the whole bitmap; a null or empty bitmap gives a surface that
    // draws nothing.
    explicit RasterSurface(TBitmap* bitmap);
    // Narrows the clip rectangle to r (intersected with the current clip).
    void IntersectClip(const TRect& r);
    TRect Clip() const { return clip_; }

    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= clip_.Left && x < clip_.Right && y >= clip_.Top && y < clip_.Bottom;
    }
    // Pixel value ($00RRGGBB) at (x, y); 0 outside the bitmap.
    std::uint32_t Get(std::int64_t x, std::int64_t y) const;
    // Writes pixel (x, y) through the raster operation; ignored outside the clip.
    void Plot(std::int64_t x, std::int64_t y, std::uint32_t pixel, TPenMode mode) {
        if (!Contains(x, y)) return;
        std::uint32_t& d = pixels_[y * width_ + x];
        d = mode == pmCopy ? (pixel & 0x00FFFFFFu) : ApplyRop2(mode, pixel, d);
    }
    // Writes pixels x0..x1-1 of row y through the raster operation, clipped. Inline,
    // as area fills call it once per row of every shape.
    void HSpan(std::int64_t x0, std::int64_t x1, std::int64_t y, std::uint32_t pixel,
               TPenMode mode) {
        if (y < clip_.Top || y >= clip_.Bottom) return;
        x0 = std::max<std::int64_t>(x0, clip_.Left);
        x1 = std::min<std::int64_t>(x1, clip_.Right);
        if (x0 >= x1) return;
        std::uint32_t* dst = pixels_ + y * width_ + x0;
        const auto n = static_cast<std::size_t>(x1 - x0);
        if (mode == pmCopy)
            FillPixels(dst, n, pixel & 0x00FFFFFFu);
        else
            CombinePixels(dst, n, 1, pixel, mode);
    }
    // Writes pixels y0..y1-1 of column x through the raster operation, clipped.
    void VSpan(std::int64_t x, std::int64_t y0, std::int64_t y1, std::uint32_t pixel,
               TPenMode mode) {
        if (x < clip_.Left || x >= clip_.Right) return;
        y0 = std::max<std::int64_t>(y0, clip_.Top);
        y1 = std::min<std::int64_t>(y1, clip_.Bottom);
        if (y0 >= y1) return;
        CombinePixels(pixels_ + y0 * width_ + x, static_cast<std::size_t>(y1 - y0), width_, pixel,
                      mode);
    }
    // Fills [left, right) x [top, bottom), clipped.
    void FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                  std::uint32_t pixel, TPenMode mode);

    // The address of pixel (x, y), which the caller has clipped already; the next row
    // is Width() pixels further on.
    std::uint32_t* At(std::int64_t x, std::int64_t y) { return pixels_ + y * width_ + x; }

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    TBitmap* bitmap_;
    std::uint32_t* pixels_ = nullptr; // row 0; the rows follow each other without gaps
    int width_ = 0;
    int height_ = 0;
    TRect clip_;
};

} // namespace vcl::raster
