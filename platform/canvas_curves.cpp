// TCanvas::Ellipse and TCanvas::Arc: the outline and arc points come from the ellipse
// geometry, the pen and the brush paint them here.

#include "platform/graphics.h"
#include "platform/detail/raster_ellipse.h"
#include "platform/detail/raster_line.h"
#include "platform/detail/raster_surface.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

using raster::EllipseBox;
using raster::PathRuns;
using raster::PixelOf;
using raster::PixelWindow;
using raster::RasterSurface;

EllipseBox OrderedBox(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

// The clip rectangle widened by `margin` on every side: vertices that far outside can
// still colour visible pixels with a wide pen.
PixelWindow WindowAround(const RasterSurface& surface, std::int64_t margin) {
    const TRect clip = surface.Clip();
    return {clip.Left - margin, clip.Top - margin, clip.Right + margin, clip.Bottom + margin};
}

// How far outside the clip a vertex can lie and still touch it with a pen of `width`.
std::int64_t PenReach(int width) {
    return width / 2 + 2;
}

// Strokes the runs of a path with a 1-pixel pen: the dash pattern of each run continues
// from where the run lies on the whole path.
void StrokeCosmetic(RasterSurface& surface, const PathRuns& path, const TPen& pen,
                    const TBrush& brush) {
    const raster::CosmeticPen cosmetic = raster::CosmeticPenOf(pen, brush);
    for (std::size_t r = 0; r < path.runs.size(); ++r) {
        const auto& run = path.runs[r];
        std::int64_t patternPos = path.runStart[r];
        for (std::size_t i = 0; i + 1 < run.size(); ++i)
            raster::DrawCosmeticLine(surface, run[i].x, run[i].y, run[i + 1].x, run[i + 1].y,
                                     cosmetic, patternPos);
    }
}

// The part of the clip rectangle that a pen of `width` can reach when it strokes the
// runs of `path`: a small area for a huge box that only touches the bitmap.
TRect PenArea(const RasterSurface& surface, const PathRuns& path, int width) {
    const TRect clip = surface.Clip();
    std::int64_t left = clip.Right, top = clip.Bottom, right = clip.Left, bottom = clip.Top;
    const std::int64_t reach = PenReach(width);
    for (const auto& run : path.runs)
        for (const raster::PathPoint& p : run) {
            left = std::min(left, p.x - reach);
            top = std::min(top, p.y - reach);
            right = std::max(right, p.x + reach + 1);
            bottom = std::max(bottom, p.y + reach + 1);
        }
    TRect area;
    area.Left = static_cast<int>(std::max<std::int64_t>(clip.Left, left));
    area.Top = static_cast<int>(std::max<std::int64_t>(clip.Top, top));
    area.Right = static_cast<int>(
        std::max<std::int64_t>(area.Left, std::min<std::int64_t>(clip.Right, right)));
    area.Bottom = static_cast<int>(
        std::max<std::int64_t>(area.Top, std::min<std::int64_t>(clip.Bottom, bottom)));
    return area;
}

// The pixels a wide pen covers along the runs of a path, as a mask over `area`. The
// band is the canvas's own wide polyline (round joins at every vertex), drawn into a
// scratch bitmap of the area's size.
class WideOutline {
public:
    WideOutline(const TRect& area, const PathRuns& path, int width)
        : clip_(area), scratch_(clip_.Width(), clip_.Height()) {
        TCanvas* canvas = scratch_.Canvas();
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetWidth(width);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetMode(pmCopy);
        std::vector<TPoint> points;
        for (const auto& run : path.runs) {
            points.clear();
            for (const raster::PathPoint& p : run)
                points.push_back(
                    {static_cast<int>(p.x - clip_.Left), static_cast<int>(p.y - clip_.Top)});
            if (points.size() == 1) points.push_back(points.front());
            canvas->Polyline(points);
        }
    }

    bool Covers(std::int64_t x, std::int64_t y) const {
        if (x < clip_.Left || y < clip_.Top || x >= clip_.Right || y >= clip_.Bottom) return false;
        const std::uint32_t* row = scratch_.ScanLine(static_cast<int>(y - clip_.Top));
        return (row[x - clip_.Left] & 0x00FFFFFFu) == 0;
    }

    void Paint(RasterSurface& surface, std::uint32_t pixel, TPenMode mode) const {
        for (std::int64_t y = clip_.Top; y < clip_.Bottom; ++y)
            for (std::int64_t x = clip_.Left; x < clip_.Right; ++x)
                if (Covers(x, y)) surface.Plot(x, y, pixel, mode);
    }

private:
    TRect clip_;
    TBitmap scratch_;
};

} // namespace

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    EllipseBox box = OrderedBox(left, top, right, bottom);
    if (box.Width() == 0 || box.Height() == 0) return;
    const int penWidth = std::max(1, pen_.Width());
    const bool hasPen = pen_.Style() != psClear;
    if (hasPen && pen_.Style() == psInsideFrame && penWidth > 1) {
        // Shrink the box so that the whole band of the pen stays inside it.
        box.left += penWidth / 2;
        box.top += penWidth / 2;
        box.right -= (penWidth - 1) / 2;
        box.bottom -= (penWidth - 1) / 2;
    }
    // Boxes two pixels wide or high (or less) have no room for a curve: they come out as
    // rectangles, outline and interior alike.
    if (box.Width() <= 2 || box.Height() <= 2) {
        Rectangle(left, top, right, bottom);
        return;
    }
    RasterSurface surface(target_);
    if (surface.Clip().Width() <= 0 || surface.Clip().Height() <= 0) return;
    const bool fill = brush_.Style() == bsSolid;
    const std::uint32_t brushPixel = PixelOf(brush_.Color());

    if (!hasPen || penWidth <= 1) {
        // The interior (outline pixels included) first, then the outline over it: a pen
        // mode such as XOR combines both on the outline.
        if (fill)
            for (const raster::RowSpan& s : raster::EllipseInterior(box, WindowAround(surface, 0)))
                surface.HSpan(s.x0, s.x1, s.y, brushPixel, pen_.Mode());
        if (hasPen)
            StrokeCosmetic(surface, raster::EllipseOutline(box, WindowAround(surface, 1)), pen_,
                           brush_);
        return;
    }
    // A wide pen: the interior only where the band does not cover it, then the band, so
    // that every pixel goes through the pen mode once.
    const PathRuns path = raster::EllipseOutline(box, WindowAround(surface, PenReach(penWidth)));
    const WideOutline band(PenArea(surface, path, penWidth), path, penWidth);
    if (fill)
        for (const raster::RowSpan& s : raster::EllipseInterior(box, WindowAround(surface, 0)))
            for (std::int64_t x = s.x0; x < s.x1; ++x)
                if (!band.Covers(x, s.y)) surface.Plot(x, s.y, brushPixel, pen_.Mode());
    band.Paint(surface, PixelOf(pen_.Color()), pen_.Mode());
}

void TCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
    if (pen_.Style() == psClear) return;
    EllipseBox box = OrderedBox(left, top, right, bottom);
    if (box.Width() == 0 || box.Height() == 0) return;
    const int penWidth = std::max(1, pen_.Width());
    if (pen_.Style() == psInsideFrame && penWidth > 1) {
        box.left += penWidth / 2;
        box.top += penWidth / 2;
        box.right -= (penWidth - 1) / 2;
        box.bottom -= (penWidth - 1) / 2;
        if (box.Width() <= 0 || box.Height() <= 0) return;
    }
    RasterSurface surface(target_);
    if (surface.Clip().Width() <= 0 || surface.Clip().Height() <= 0) return;
    if (penWidth <= 1) {
        StrokeCosmetic(surface, raster::EllipseArc(box, x3, y3, x4, y4, WindowAround(surface, 1)),
                       pen_, brush_);
        return;
    }
    const PathRuns path =
        raster::EllipseArc(box, x3, y3, x4, y4, WindowAround(surface, PenReach(penWidth)));
    const WideOutline band(PenArea(surface, path, penWidth), path, penWidth);
    band.Paint(surface, PixelOf(pen_.Color()), pen_.Mode());
}

} // namespace vcl
