#include "platform/canvas_recorder.h"
#include "platform/detail/raster_fill.h"
#include "platform/detail/raster_line.h"
#include "platform/detail/raster_surface.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vcl {

namespace {

using raster::CosmeticPen;
using raster::Coverage;
using raster::FixedPoint;
using raster::PixelOf;
using raster::RasterSurface;

// The screen's aspect figures: square pixels, reported as 36 by 36 like a display.
constexpr int kScreenAspect = 36;

// A vertex in pixels: a fixed-point vertex without fraction bits, so that a path can be
// handed to the area fills as it is.
using Vertex = FixedPoint;

// Nearest integer, halves up, as the platform rounds the corners of a pen band.
std::int64_t RoundHalfUp(double v) {
    return static_cast<std::int64_t>(std::floor(v + 0.5));
}

// The band a wide pen covers along one segment; the round ends come from the dots at
// the vertices. Axis-parallel segments give a rectangle w pixels across, leaning up or
// left for even widths. Slanted ones give a quadrilateral whose corners are the end
// points moved by the rounded half-width across the segment; the side facing up (or
// left) gets the half-width rounded from w/2 + 1/2, the other from w/2, which is how the
// platform splits an odd pixel.
void AddBand(Coverage& coverage, Vertex a, Vertex b, int width) {
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    if (dx == 0 && dy == 0) return;
    if (dy == 0) {
        coverage.AddRect(std::min(a.x, b.x), a.y - width / 2, std::max(a.x, b.x),
                         a.y - width / 2 + width);
        return;
    }
    if (dx == 0) {
        coverage.AddRect(a.x - width / 2, std::min(a.y, b.y), a.x - width / 2 + width,
                         std::max(a.y, b.y));
        return;
    }
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    const double widthX = width * std::fabs(static_cast<double>(dy)) / length;
    const double widthY = width * std::fabs(static_cast<double>(dx)) / length;
    Vertex narrow{RoundHalfUp(widthX / 2), RoundHalfUp(widthY / 2)};
    Vertex wide{RoundHalfUp((widthX + 1) / 2), RoundHalfUp((widthY + 1) / 2)};
    if (dx < 0) {
        wide.y = -wide.y;
        narrow.y = -narrow.y;
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        narrow.x = -narrow.x;
        wide.x = -wide.x;
    }
    const FixedPoint quad[4] = {{a.x - narrow.x, a.y + narrow.y},
                                {a.x + wide.x, a.y - wide.y},
                                {b.x + wide.x, b.y - wide.y},
                                {b.x - narrow.x, b.y + narrow.y}};
    coverage.AddPolygon(quad, 0);
}

// The band a wide pen paints along a path: the segment bands and a round dot at every
// vertex, as one area so that a raster operation touches each pixel once.
void AddWidePath(Coverage& coverage, std::span<const Vertex> path, bool closed, int width) {
    const std::size_t segments = closed ? path.size() : path.size() - 1;
    for (std::size_t i = 0; i < segments; ++i)
        AddBand(coverage, path[i], path[(i + 1) % path.size()], width);
    for (const Vertex& v : path)
        coverage.AddDot(v.x, v.y, width);
}

// Strokes an open or closed path with the current pen: a 1-pixel pen walks the segments
// with one running dash pattern, a wide pen paints its band (a single dot where the
// path has no length).
void StrokePath(TBitmap* target, const TPen& pen, const TBrush& brush, std::span<const Vertex> path,
                bool closed) {
    if (pen.Style() == psClear || path.size() < 2) return;
    RasterSurface surface(target);
    const std::uint32_t pixel = PixelOf(pen.Color());
    if (pen.Width() <= 1) {
        CosmeticPen cosmetic = raster::CosmeticPenOf(pen, brush);
        std::int64_t patternPos = 0;
        const std::size_t segments = closed ? path.size() : path.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const Vertex a = path[i];
            const Vertex b = path[(i + 1) % path.size()];
            raster::DrawCosmeticLine(surface, a.x, a.y, b.x, b.y, cosmetic, patternPos);
        }
        return;
    }
    Coverage coverage(surface);
    AddWidePath(coverage, path, closed, pen.Width());
    coverage.Paint(surface, pixel, pen.Mode());
}

} // namespace

TCanvas::TCanvas(TBitmap* target) : target_(target) {}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    const Vertex path[2] = {{penPos_.X, penPos_.Y}, {x, y}};
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    StrokePath(target_, pen_, brush_, path, false);
    if (recording) {
        TCanvasOp op;
        op.kind = cokLine;
        op.points = std::vector<TPoint>{penPos_, {x, y}};
        RecordOp(op);
    }
    penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    std::vector<Vertex> path;
    path.reserve(points.size());
    for (const TPoint& p : points)
        path.push_back({p.X, p.Y});
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    StrokePath(target_, pen_, brush_, path, false);
    if (recording) {
        TCanvasOp op;
        op.kind = cokPolyline;
        op.points.assign(points.begin(), points.end());
        RecordOp(op);
    }
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    if (points.size() < 2) return;
    std::vector<Vertex> path;
    path.reserve(points.size());
    for (const TPoint& p : points)
        path.push_back({p.X, p.Y});
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    if (brush_.Style() == bsSolid) {
        RasterSurface surface(target_);
        const std::uint32_t pixel = PixelOf(brush_.Color());
        // Under a wide pen the brush shows only where the band leaves the interior free;
        // a 1-pixel outline is simply drawn over the interior.
        if (pen_.Style() != psClear && pen_.Width() > 1) {
            Coverage interior(surface);
            interior.AddPolygon(path, 0);
            Coverage band(surface);
            AddWidePath(band, path, true, pen_.Width());
            interior.Subtract(band);
            interior.Paint(surface, pixel, pen_.Mode());
        } else {
            raster::FillPolygon(surface, path, 0, pixel, pen_.Mode());
        }
    }
    StrokePath(target_, pen_, brush_, path, true);
    if (recording) {
        TCanvasOp op;
        op.kind = cokPolygon;
        op.points.assign(points.begin(), points.end());
        RecordOp(op);
    }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    std::int64_t l = std::min(left, right);
    std::int64_t r = std::max(left, right);
    std::int64_t t = std::min(top, bottom);
    std::int64_t b = std::max(top, bottom);
    if (l == r || t == b) return;
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    RasterSurface surface(target_);
    const bool fill = brush_.Style() == bsSolid;
    const std::uint32_t brushPixel = PixelOf(brush_.Color());
    if (pen_.Style() == psClear) {
        // Without an outline the interior takes the place of the pen's left and top
        // edges, not of the right and bottom ones.
        if (fill) surface.FillRect(l, t, r - 1, b - 1, brushPixel, pen_.Mode());
        if (recording) {
            TCanvasOp op;
            op.kind = cokRectangle;
            op.rect = {left, top, right, bottom};
            RecordOp(op);
        }
        return;
    }
    const int width = std::max(1, pen_.Width());
    if (pen_.Style() == psInsideFrame && width > 1) {
        // Shrink the outline so that the whole band stays inside the rectangle. A pen
        // wider than the rectangle makes the sides cross over, as on the platform.
        l += width / 2;
        t += width / 2;
        r -= (width - 1) / 2;
        b -= (width - 1) / 2;
    }
    // The brush fills what lies inside the outline's band: for a 1-pixel pen the
    // rectangle less its outline, for a wide pen less the inner half of the band.
    if (fill) {
        const std::int64_t inner = (std::int64_t{width} + 1) / 2;
        const std::int64_t outer = width / 2;
        surface.FillRect(l + inner, t + inner, r - 1 - outer, b - 1 - outer, brushPixel,
                         pen_.Mode());
    }
    // The outline starts at the top-right corner and runs counter-clockwise on screen,
    // which fixes where the dash pattern of a broken pen falls.
    const Vertex path[4] = {{r - 1, t}, {l, t}, {l, b - 1}, {r - 1, b - 1}};
    StrokePath(target_, pen_, brush_, path, true);
    if (recording) {
        TCanvasOp op;
        op.kind = cokRectangle;
        op.rect = {left, top, right, bottom};
        RecordOp(op);
    }
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!target_ || x < 0 || y < 0 || x >= target_->Width() || y >= target_->Height())
        return clNone;
    return PixelToColor(target_->Row(y)[x] & 0x00FFFFFFu);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    RasterSurface surface(target_);
    surface.Plot(x, y, PixelOf(color), pen_.Mode());
    if (recording) {
        TCanvasOp op;
        op.kind = cokPixel;
        op.points = std::vector<TPoint>{{x, y}};
        op.color = ColorToRGB(color);
        RecordOp(op);
    }
}

void TCanvas::FillRect(const TRect& r) {
    if (brush_.Style() == bsClear) return;
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    RasterSurface surface(target_);
    // A reversed side covers the pixels from the smaller coordinate + 1 up to the larger
    // one, both included: the platform fills a rectangle of negative extent that way.
    std::int64_t l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
    if (l > rr) {
        std::swap(l, rr);
        ++l;
        ++rr;
    }
    if (t > b) {
        std::swap(t, b);
        ++t;
        ++b;
    }
    surface.FillRect(l, t, rr, b, PixelOf(brush_.Color()), pmCopy);
    if (recording) {
        TCanvasOp op;
        op.kind = cokFillRect;
        // The pixels filled, which a reversed side has moved by one.
        auto side = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        op.rect = {side(l), side(t), side(rr), side(b)};
        RecordOp(op);
    }
}

void TCanvas::FrameRect(const TRect& r) {
    if (brush_.Style() == bsClear) return;
    const std::int64_t l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
    if (rr <= l || b <= t) return;
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    RasterSurface surface(target_);
    const std::uint32_t pixel = PixelOf(brush_.Color());
    surface.FillRect(l, t, rr, t + 1, pixel, pmCopy);
    surface.FillRect(l, b - 1, rr, b, pixel, pmCopy);
    surface.FillRect(l, t + 1, l + 1, b - 1, pixel, pmCopy);
    surface.FillRect(rr - 1, t + 1, rr, b - 1, pixel, pmCopy);
    if (recording) {
        TCanvasOp op;
        op.kind = cokFrameRect;
        op.rect = r;
        RecordOp(op);
    }
}

namespace {

// Combines a run of source pixels into a run of destination pixels; the switch stays
// outside the loop so that the common modes compile to tight loops.
void CombineRun(TCopyMode mode, const std::uint32_t* src, std::uint32_t* dst, std::int64_t n) {
    switch (mode) {
    case cmSrcCopy:
        std::copy(src, src + n, dst);
        return;
    case cmSrcAnd:
        for (std::int64_t i = 0; i < n; ++i)
            dst[i] &= src[i];
        return;
    case cmSrcPaint:
        for (std::int64_t i = 0; i < n; ++i)
            dst[i] |= src[i];
        return;
    case cmSrcInvert:
        for (std::int64_t i = 0; i < n; ++i)
            dst[i] ^= src[i];
        return;
    default:
        for (std::int64_t i = 0; i < n; ++i)
            dst[i] = raster::ApplyRop3(mode, src[i], dst[i]);
        return;
    }
}

// Copies the source rectangle of a bitmap (rows `source(y)`, size sw x sh) onto dest
// through the copy mode, scaling by dropping or repeating rows and columns. A reversed
// destination or source rectangle mirrors the picture. Source pixels outside the source
// bitmap are skipped.
template <typename RowOf>
void StretchBlit(TBitmap* target, const TRect& dest, RowOf source, int sw, int sh, const TRect& src,
                 TCopyMode mode) {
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
    std::int64_t x0 = std::max<std::int64_t>(dLeft, clip.Left);
    std::int64_t x1 = std::min<std::int64_t>(dLeft + adw, clip.Right);
    const std::int64_t y0 = std::max<std::int64_t>(dTop, clip.Top);
    const std::int64_t y1 = std::min<std::int64_t>(dTop + adh, clip.Bottom);
    const bool unscaled = adw == asw && !flipX;
    if (unscaled) {
        // Keep to the columns that have a source pixel.
        x0 = std::max(x0, dLeft - sLeft);
        x1 = std::min(x1, dLeft - sLeft + sw);
    }
    for (std::int64_t y = y0; y < y1; ++y) {
        std::int64_t j = y - dTop;
        if (flipY) j = adh - 1 - j;
        // Sample the source at the centre of each destination pixel.
        const std::int64_t sy =
            sTop + static_cast<std::int64_t>((static_cast<__int128>(2 * j + 1) * ash) / (2 * adh));
        if (sy < 0 || sy >= sh) continue;
        std::uint32_t* row = target->ScanLine(static_cast<int>(y));
        const std::uint32_t* srcRow = source(static_cast<int>(sy));
        if (unscaled) {
            if (x0 < x1) CombineRun(mode, srcRow + (x0 - dLeft + sLeft), row + x0, x1 - x0);
            continue;
        }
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

// Blits from another bitmap read its rows in place; a blit within one bitmap works
// from a copy so that overlapping areas are not read after being written.
void BlitFrom(TBitmap* target, const TRect& dest, const TBitmap& source, const TRect& src,
              TCopyMode mode) {
    const int sw = source.Width();
    const int sh = source.Height();
    if (&source != target) {
        StretchBlit(
            target, dest, [&source](int y) { return source.ScanLine(y); }, sw, sh, src, mode);
        return;
    }
    const std::vector<std::uint32_t> copy(source.ScanLine(0),
                                          source.ScanLine(0) + static_cast<std::size_t>(sw) * sh);
    StretchBlit(
        target, dest, [&copy, sw](int y) { return copy.data() + static_cast<std::size_t>(y) * sw; },
        sw, sh, src, mode);
}

} // namespace

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (!target_ || bitmap.Empty()) return;
    const int right =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + bitmap.Width(), INT32_MAX));
    const int bottom =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + bitmap.Height(), INT32_MAX));
    Blit({x, y, right, bottom}, bitmap, {0, 0, right - x, bottom - y});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    if (!target_ || bitmap.Empty()) return;
    Blit(dest, bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    const TBitmap* from = source.Target();
    if (!target_ || !from || from->Empty()) return;
    Blit(dest, *from, sourceRect);
}

void TCanvas::Blit(const TRect& dest, const TBitmap& source, const TRect& sourceRect) {
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    BlitFrom(target_, dest, source, sourceRect, copyMode_);
    if (recording) {
        TCanvasOp op;
        op.kind = cokBlit;
        op.rect = dest;
        op.source = &source;
        op.sourceRect = sourceRect;
        RecordOp(op);
    }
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
