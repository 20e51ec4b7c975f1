// TCanvas::Ellipse and TCanvas::Arc: the outline and arc points come from the ellipse
// geometry, the pen and the brush paint them here.

#include "platform/canvas_recorder.h"
#include "platform/detail/raster_ellipse.h"
#include "platform/detail/raster_line.h"
#include "platform/detail/raster_surface.h"
#include "platform/detail/wide_curve.h"
#include "platform/graphics.h"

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
// still colour visible pixels.
PixelWindow WindowAround(const RasterSurface& surface, std::int64_t margin) {
    const TRect clip = surface.Clip();
    return {clip.Left - margin, clip.Top - margin, clip.Right + margin, clip.Bottom + margin};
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
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    if (!hasPen || penWidth <= 1) {
        // The interior (outline pixels included) first, then the outline over it: a pen
        // mode such as XOR combines both on the outline.
        if (fill)
            for (const raster::RowSpan& s : raster::EllipseInterior(box, WindowAround(surface, 0)))
                surface.HSpan(s.x0, s.x1, s.y, brushPixel, pen_.Mode());
        if (hasPen)
            StrokeCosmetic(surface, raster::EllipseOutline(box, WindowAround(surface, 1)), pen_,
                           brush_);
    } else {
        // A wide pen: the interior only where the band does not cover it, then the band,
        // so that every pixel goes through the pen mode once.
        const raster::WideCurveBand band(surface, {.box = box, .width = penWidth});
        if (fill)
            for (const raster::RowSpan& s : raster::EllipseInterior(box, WindowAround(surface, 0)))
                band.PaintUncovered(surface, s, brushPixel, pen_.Mode());
        band.Paint(surface, PixelOf(pen_.Color()), pen_.Mode());
    }
    if (recording) {
        TCanvasOp op;
        op.kind = cokEllipse;
        op.rect = {left, top, right, bottom};
        RecordOp(op);
    }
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
    const bool recording = Recording();
    if (recording) BeforeRecordedOp();
    if (penWidth <= 1) {
        StrokeCosmetic(surface, raster::EllipseArc(box, x3, y3, x4, y4, WindowAround(surface, 1)),
                       pen_, brush_);
    } else {
        const raster::WideCurveBand band(
            surface,
            {.box = box, .arc = true, .x3 = x3, .y3 = y3, .x4 = x4, .y4 = y4, .width = penWidth});
        band.Paint(surface, PixelOf(pen_.Color()), pen_.Mode());
    }
    if (recording) {
        TCanvasOp op;
        op.kind = cokArc;
        op.points = std::vector<TPoint>{{x3, y3}, {x4, y4}};
        op.rect = {left, top, right, bottom};
        RecordOp(op);
    }
}

} // namespace vcl
