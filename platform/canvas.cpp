#include "platform/graphics.h"
#include "platform/raster_fill.h"
#include "platform/raster_line.h"
#include "platform/raster_surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vcl {

namespace {

using raster::CosmeticPen;
using raster::Coverage;
using raster::FixedPoint;
using raster::RasterSurface;

// Sub-pixel precision of the corners of wide-pen bands.
constexpr int kBandShift = 8;

std::uint32_t PixelOf(TColor color) {
    return ColorToPixel(ColorToRGB(color));
}

// The screen's aspect figures: square pixels, reported as 36 by 36 like a display.
constexpr int kScreenAspect = 36;

struct Vertex {
    std::int64_t x;
    std::int64_t y;
};

// The band a wide pen covers along one segment: the segment widened by half the pen
// width to each side (the round ends come from the dots at the vertices).
void AddBand(Coverage& coverage, Vertex a, Vertex b, int width) {
    const double dx = static_cast<double>(b.x - a.x);
    const double dy = static_cast<double>(b.y - a.y);
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    const double scale = static_cast<double>(1 << kBandShift);
    const double nx = -dy / length * width / 2.0;
    const double ny = dx / length * width / 2.0;
    auto fixed = [&](std::int64_t x, std::int64_t y, double ox, double oy) {
        return FixedPoint{static_cast<std::int64_t>(x) * (1 << kBandShift) +
                              static_cast<std::int64_t>(std::llround(ox * scale)),
                          static_cast<std::int64_t>(y) * (1 << kBandShift) +
                              static_cast<std::int64_t>(std::llround(oy * scale))};
    };
    const FixedPoint quad[4] = {fixed(a.x, a.y, nx, ny), fixed(b.x, b.y, nx, ny),
                                fixed(b.x, b.y, -nx, -ny), fixed(a.x, a.y, -nx, -ny)};
    coverage.AddPolygon(quad, kBandShift);
}

} // namespace

// Strokes an open or closed path with the current pen: a 1-pixel pen walks the segments
// with one running dash pattern, a wide pen paints the union of the segment bands and
// round dots at every vertex in one pass, so a raster operation touches each pixel once.
static void StrokePath(TBitmap* target, const TPen& pen, const TBrush& brush,
                       std::span<const Vertex> path, bool closed) {
    if (pen.Style() == psClear || path.size() < 2) return;
    RasterSurface surface(target);
    const std::uint32_t pixel = PixelOf(pen.Color());
    const std::size_t segments = closed ? path.size() : path.size() - 1;
    if (pen.Width() <= 1) {
        CosmeticPen cosmetic;
        cosmetic.pixel = pixel;
        cosmetic.style = pen.Style();
        cosmetic.mode = pen.Mode();
        cosmetic.opaqueGaps = brush.Style() == bsSolid;
        cosmetic.gapPixel = PixelOf(brush.Color());
        std::int64_t patternPos = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            const Vertex a = path[i];
            const Vertex b = path[(i + 1) % path.size()];
            raster::DrawCosmeticLine(surface, a.x, a.y, b.x, b.y, cosmetic, patternPos);
        }
        return;
    }
    Coverage coverage(surface);
    for (std::size_t i = 0; i < segments; ++i)
        AddBand(coverage, path[i], path[(i + 1) % path.size()], pen.Width());
    for (const Vertex& v : path)
        coverage.AddDot(v.x, v.y, pen.Width());
    coverage.Paint(surface, pixel, pen.Mode());
}

TCanvas::TCanvas(TBitmap* target) : target_(target) {}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    const Vertex path[2] = {{penPos_.X, penPos_.Y}, {x, y}};
    if (path[0].x == path[1].x && path[0].y == path[1].y && pen_.Width() > 1 &&
        pen_.Style() != psClear) {
        // A zero-length wide line still leaves the pen's round dot.
        RasterSurface surface(target_);
        Coverage coverage(surface);
        coverage.AddDot(x, y, pen_.Width());
        coverage.Paint(surface, PixelOf(pen_.Color()), pen_.Mode());
    } else {
        StrokePath(target_, pen_, brush_, path, false);
    }
    penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    std::vector<Vertex> path;
    path.reserve(points.size());
    for (const TPoint& p : points)
        path.push_back({p.X, p.Y});
    StrokePath(target_, pen_, brush_, path, false);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    if (points.size() < 2) return;
    if (brush_.Style() == bsSolid) {
        RasterSurface surface(target_);
        raster::FillPolygon(surface, points, PixelOf(brush_.Color()), pen_.Mode());
    }
    std::vector<Vertex> path;
    path.reserve(points.size());
    for (const TPoint& p : points)
        path.push_back({p.X, p.Y});
    StrokePath(target_, pen_, brush_, path, true);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    std::int64_t l = std::min(left, right);
    std::int64_t r = std::max(left, right);
    std::int64_t t = std::min(top, bottom);
    std::int64_t b = std::max(top, bottom);
    if (l == r || t == b) return;
    RasterSurface surface(target_);
    const bool fill = brush_.Style() == bsSolid;
    const std::uint32_t brushPixel = PixelOf(brush_.Color());
    if (pen_.Style() == psClear) {
        // Without an outline the interior takes the place of the pen's left and top
        // edges, not of the right and bottom ones.
        if (fill) surface.FillRect(l, t, r - 1, b - 1, brushPixel, pen_.Mode());
        return;
    }
    const int width = std::max(1, pen_.Width());
    if (pen_.Style() == psInsideFrame && width > 1) {
        // Shrink the outline so that the whole band stays inside the rectangle.
        l += width / 2;
        t += width / 2;
        r -= (width - 1) / 2;
        b -= (width - 1) / 2;
        if (r <= l) r = l + 1;
        if (b <= t) b = t + 1;
    }
    if (fill) surface.FillRect(l + 1, t + 1, r - 1, b - 1, brushPixel, pen_.Mode());
    // The outline starts at the top-right corner and runs counter-clockwise on screen,
    // which fixes where the dash pattern of a broken pen falls.
    const Vertex path[4] = {{r - 1, t}, {l, t}, {l, b - 1}, {r - 1, b - 1}};
    StrokePath(target_, pen_, brush_, path, true);
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!target_ || x < 0 || y < 0 || x >= target_->Width() || y >= target_->Height())
        return clNone;
    return PixelToColor(target_->ScanLine(y)[x] & 0x00FFFFFFu);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    RasterSurface surface(target_);
    surface.Plot(x, y, PixelOf(color), pen_.Mode());
}

void TCanvas::FillRect(const TRect& r) {
    if (brush_.Style() == bsClear) return;
    RasterSurface surface(target_);
    surface.FillRect(r.Left, r.Top, r.Right, r.Bottom, PixelOf(brush_.Color()), pmCopy);
}

void TCanvas::FrameRect(const TRect& r) {
    if (brush_.Style() == bsClear) return;
    const std::int64_t l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
    if (rr <= l || b <= t) return;
    RasterSurface surface(target_);
    const std::uint32_t pixel = PixelOf(brush_.Color());
    surface.FillRect(l, t, rr, t + 1, pixel, pmCopy);
    surface.FillRect(l, b - 1, rr, b, pixel, pmCopy);
    surface.FillRect(l, t + 1, l + 1, b - 1, pixel, pmCopy);
    surface.FillRect(rr - 1, t + 1, rr, b - 1, pixel, pmCopy);
}

namespace {

// Copies the source rectangle of `pixels` (width sw) onto dest through the copy mode,
// scaling by dropping or repeating rows and columns. A reversed destination or source
// rectangle mirrors the picture. Source pixels outside the source bitmap are skipped.
void StretchBlit(TBitmap* target, const TRect& dest, const std::vector<std::uint32_t>& pixels,
                 int sw, int sh, const TRect& src, TCopyMode mode) {
    RasterSurface surface(target);
    const std::int64_t dw = std::int64_t{dest.Right} - dest.Left;
    const std::int64_t dh = std::int64_t{dest.Bottom} - dest.Top;
    const std::int64_t srcW = std::int64_t{src.Right} - src.Left;
    const std::int64_t srcH = std::int64_t{src.Bottom} - src.Top;
    if (dw == 0 || dh == 0 || srcW == 0 || srcH == 0) return;
    const std::int64_t adw = dw < 0 ? -dw : dw;
    const std::int64_t adh = dh < 0 ? -dh : dh;
    const bool flipX = (dw < 0) != (srcW < 0);
    const bool flipY = (dh < 0) != (srcH < 0);
    const std::int64_t asw = srcW < 0 ? -srcW : srcW;
    const std::int64_t ash = srcH < 0 ? -srcH : srcH;
    const std::int64_t dLeft = std::min<std::int64_t>(dest.Left, dest.Right);
    const std::int64_t dTop = std::min<std::int64_t>(dest.Top, dest.Bottom);
    const std::int64_t sLeft = std::min<std::int64_t>(src.Left, src.Right);
    const std::int64_t sTop = std::min<std::int64_t>(src.Top, src.Bottom);
    const TRect clip = surface.Clip();
    const std::int64_t x0 = std::max<std::int64_t>(dLeft, clip.Left);
    const std::int64_t x1 = std::min<std::int64_t>(dLeft + adw, clip.Right);
    const std::int64_t y0 = std::max<std::int64_t>(dTop, clip.Top);
    const std::int64_t y1 = std::min<std::int64_t>(dTop + adh, clip.Bottom);
    for (std::int64_t y = y0; y < y1; ++y) {
        std::int64_t j = y - dTop;
        if (flipY) j = adh - 1 - j;
        // Sample the source at the centre of each destination pixel.
        const std::int64_t sy =
            sTop + static_cast<std::int64_t>((static_cast<__int128>(2 * j + 1) * ash) / (2 * adh));
        if (sy < 0 || sy >= sh) continue;
        std::uint32_t* row = target->ScanLine(static_cast<int>(y));
        const std::uint32_t* srcRow = pixels.data() + static_cast<std::size_t>(sy) * sw;
        for (std::int64_t x = x0; x < x1; ++x) {
            std::int64_t i = x - dLeft;
            if (flipX) i = adw - 1 - i;
            const std::int64_t sx =
                sLeft +
                static_cast<std::int64_t>((static_cast<__int128>(2 * i + 1) * asw) / (2 * adw));
            if (sx < 0 || sx >= sw) continue;
            row[x] = raster::ApplyRop3(mode, srcRow[sx], row[x]);
        }
    }
}

std::vector<std::uint32_t> PixelsOf(const TBitmap& bitmap) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* row = bitmap.ScanLine(y);
        pixels.insert(pixels.end(), row, row + bitmap.Width());
    }
    return pixels;
}

} // namespace

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (!target_ || bitmap.Empty()) return;
    const TRect dest{
        x, y, static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + bitmap.Width(), INT32_MAX)),
        static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + bitmap.Height(), INT32_MAX))};
    StretchBlit(target_, dest, PixelsOf(bitmap), bitmap.Width(), bitmap.Height(),
                {0, 0, dest.Right - x, dest.Bottom - y}, copyMode_);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    if (!target_ || bitmap.Empty()) return;
    StretchBlit(target_, dest, PixelsOf(bitmap), bitmap.Width(), bitmap.Height(),
                {0, 0, bitmap.Width(), bitmap.Height()}, copyMode_);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    const TBitmap* from = source.Target();
    if (!target_ || !from || from->Empty()) return;
    // A copy of the source pixels makes overlapping copies within one bitmap safe.
    StretchBlit(target_, dest, PixelsOf(*from), from->Width(), from->Height(), sourceRect,
                copyMode_);
}

int TCanvas::DeviceCaps(TDeviceCap index) const {
    switch (index) {
    case ASPECTX:
        return kScreenAspect;
    case ASPECTY:
        return kScreenAspect;
    case LOGPIXELSY:
        return pixelsPerInch_;
    }
    return 0;
}

void TCanvas::SetPixelsPerInch(int value) {
    if (value > 0) pixelsPerInch_ = value;
}

} // namespace vcl
