// The element renderer: one element of a chart's element lists onto a canvas, kind by
// kind, with the cached canvas properties, the pending polyline and marker thinning.

#include "components/chart/detail/chart_item_renderer.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kvt::detail {

namespace {

using vcl::TPoint;

// Fills in monochrome renderings.
constexpr TColor kMonoFill = 0xC0C0C0;
// Arrowhead arms lie this far off the line's direction.
constexpr double kArrowArmAngle = 20.0 * std::numbers::pi / 180.0;
// Arc angles are stored in units of 1e-8 radians; the direction points of the
// platform's arc lie this far from the centre.
constexpr double kArcAngleUnit = 1e8;
// The tick that ends an error bar reaches this far before and (end pixel excluded)
// after the bar.
constexpr int kErrorTickBefore = 3;
constexpr int kErrorTickAfter = 4;
// Thinning maps larger than this many cells are not built (such a control has no
// bitmap to paint into either).
constexpr std::int64_t kMaxThinCells = vcl::TBitmap::MaxPixels;
// Marker kinds from this one on are characters.
constexpr int kFirstCharacterMarker = 52;

// A sum of pixel coordinates and offsets, limited like every mapped pixel.
int PixelSum(std::int64_t a, std::int64_t b) {
    // The parameters are 64-bit, so two int coordinates are added without overflow before the
    // limit is applied.
    return vcl::PixelCoordClamped(a + b);
}

int ClampCoord(std::int64_t v) {
    // The value is limited while still 64-bit; narrowing first could wrap a far-off point round to
    // the opposite side.
    return static_cast<int>(std::clamp<std::int64_t>(v, -ChartItemRenderer::kCoordClamp,
                                                     ChartItemRenderer::kCoordClamp));
}

bool Between(double v, double a, double b) {
    // Both ends count as inside, and a and b may come in either order, as on a reversed axis. A
    // NaN value fails both comparisons and gives false.
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// Whether the interval lo .. hi reaches into the range a .. b (either order).
bool Overlaps(double lo, double hi, double a, double b) {
    // Touching at an end counts as overlap: 3..5 meets 10..5. A NaN in lo or hi makes a comparison
    // false, and so the result.
    return lo <= std::max(a, b) && hi >= std::min(a, b);
}

// Whether one axis (x or y) of point 1 (first) or point 2 is read in world coordinates.
bool IsWorld(std::uint8_t mode, bool first, bool xAxis) {
    // The mixed modes split in two ways: by point (icmWorldPixel reads point 1 in world units and
    // point 2 in pixels) or by axis (icmXPixelYWorld reads both points' x in pixels and y in world
    // units).
    switch (mode) {
    case icmPixel:
        return false;
    case icmWorldPixel:
        return first;
    case icmPixelWorld:
        return !first;
    case icmXPixelYWorld:
        return !xAxis;
    case icmXWorldYPixel:
        return xAxis;
    default:
        return true; // icmWorld and values without a meaning
    }
}

bool XIsWorld(std::uint8_t mode, bool first) {
    return IsWorld(mode, first, true);
}

bool YIsWorld(std::uint8_t mode, bool first) {
    return IsWorld(mode, first, false);
}

vcl::TRect Corners(TPoint a, TPoint b) {
    // Puts two opposite corners into left, top, right, bottom order, as a mapped box may arrive
    // with its corners swapped. The right and bottom pixels are still inclusive here; callers add
    // 1 where they draw.
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

} // namespace

// Everything one element's drawing reads.
struct ChartItemRenderer::Context {
    // These references are not owned and have to outlive the Context, which Render builds on its
    // stack for one element.
    const ElementTarget& target;
    const ElementSpace& space;
    const TrcChartItem& item;
    int index;
    bool isAnnotation;
    const TLongTextArray& texts;
    // Black in monochrome, otherwise the element's PenColor. It also colours text and single-pixel
    // shapes.
    TColor pen;       // PC
    // Text background and shape fill both come from FillColor and differ in monochrome alone:
    // white behind text, grey inside shapes.
    TColor textBack;  // TB
    TColor shapeFill; // SF

    vcl::TCanvas* Canvas() const { return target.canvas; }

    // A point of the element in canvas pixels, or none when a coordinate is NaN.
    std::optional<TPoint> Point(double x, double y, bool xWorld, bool yWorld) const {
        // This check comes before the mapping and rounding, so neither has to deal with a NaN.
        // Callers treat an empty result as nothing to draw.
        if (std::isnan(x) || std::isnan(y)) return std::nullopt;
        int px = 0, py = 0;
        // WorldToPixel maps both axes at once. Where just one is in world units, the other is
        // given 1.0 and its result is ignored.
        if (xWorld || yWorld)
            space.WorldToPixel(item.Layer, xWorld ? x : 1.0, yWorld ? y : 1.0, px, py);
        // Mapped pixels count from the control's edge, so the margin comes off; pixel coordinates
        // already count from the data area. With margin 40 and target.left 10, a mapped px of 140
        // and a pixel x of 100 both end at 110.
        const std::int64_t cx = xWorld ? std::int64_t{px} - space.MarginLeft() + target.left
                                       : std::int64_t{vcl::RoundToIntClamped(x)} + target.left;
        const std::int64_t cy = yWorld ? std::int64_t{py} - space.MarginTop() + target.top
                                       : std::int64_t{vcl::RoundToIntClamped(y)} + target.top;
        return TPoint{ClampCoord(cx), ClampCoord(cy)};
    }
    std::optional<TPoint> World(double x, double y) const { return Point(x, y, true, true); }
    // Point 1 and point 2 as CoordMode reads them.
    std::optional<TPoint> First() const {
        // CoordMode is read per point and per axis, so x and y of the same point may be in
        // different units.
        return Point(item.X1, item.Y1, XIsWorld(item.CoordMode, true),
                     YIsWorld(item.CoordMode, true));
    }
    std::optional<TPoint> Second() const {
        return Point(item.X2, item.Y2, XIsWorld(item.CoordMode, false),
                     YIsWorld(item.CoordMode, false));
    }
};

// ===================================================================================
// Marker thinning
// ===================================================================================

void ChartItemRenderer::PrepareThinning(int width, int height, int radius) {
    // Negative sizes count as zero, so the cell counts below cannot become negative.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A square wider than the control covers every marker spot of the control already,
    // so a larger radius gives the same decisions for every marker on the control.
    radius = std::clamp(radius, 0, std::max(width, height));
    // The map has a border of radius cells on all sides, so a marker just off the control still
    // claims the part of its square that reaches in. Width 100, height 50 and radius 3 give 106 by
    // 56 cells.
    const std::int64_t w = std::int64_t{width} + 2 * std::int64_t{radius};
    const std::int64_t h = std::int64_t{height} + 2 * std::int64_t{radius};
    if (w * h > kMaxThinCells) {
        // Clearing also drops a map from an earlier call; without that, markers would be tested
        // against old sizes and claims.
        ClearThinning();
        return;
    }
    thinRadius_ = radius;
    thinWidth_ = static_cast<int>(w);
    thinHeight_ = static_cast<int>(h);
    // -1 marks a free cell. Marker kinds come from a byte, so none of them equals it.
    thinMap_.assign(static_cast<std::size_t>(w * h), -1);
}

void ChartItemRenderer::ClearThinning() {
    // A negative radius is the off state that ClaimMarkerSpot tests; from here on it accepts every
    // marker.
    thinRadius_ = -1;
    thinWidth_ = thinHeight_ = 0;
    thinMap_.clear();
}

// Returns whether the marker is to be drawn and, if so, claims a square of side 2 * radius + 1
// around it. With radius 3 a marker at x 10 claims 7..13: on the same row, another of its kind at
// 13 is dropped, one at 14 is drawn.
bool ChartItemRenderer::ClaimMarkerSpot(TPoint p, int markerKind) {
    if (thinRadius_ < 0) return true;
    // Shifts canvas coordinates past the border: with radius 3, x -3 falls in column 0.
    const std::int64_t cx = std::int64_t{p.X} + thinRadius_;
    const std::int64_t cy = std::int64_t{p.Y} + thinRadius_;
    // Spots beyond the map are drawn and not remembered.
    if (cx < 0 || cy < 0 || cx >= thinWidth_ || cy >= thinHeight_) return true;
    int* row = thinMap_.data() + cy * thinWidth_;
    // A dropped marker claims nothing, so a dense row is thinned at intervals and not down to its
    // first marker. A marker of another kind is drawn and takes over the cells.
    if (row[cx] == markerKind) return false;
    // The square is cut at the map's edges. x1 and y1 are inclusive, hence the + 1 at the end of
    // the fill.
    const int x0 = static_cast<int>(std::max<std::int64_t>(cx - thinRadius_, 0));
    const int x1 = static_cast<int>(std::min<std::int64_t>(cx + thinRadius_, thinWidth_ - 1));
    const int y0 = static_cast<int>(std::max<std::int64_t>(cy - thinRadius_, 0));
    const int y1 = static_cast<int>(std::min<std::int64_t>(cy + thinRadius_, thinHeight_ - 1));
    for (int y = y0; y <= y1; ++y)
        std::fill(thinMap_.begin() + std::int64_t{y} * thinWidth_ + x0,
                  thinMap_.begin() + std::int64_t{y} * thinWidth_ + x1 + 1, markerKind);
    return true;
}

// ===================================================================================
// Cached canvas properties and the polyline
// ===================================================================================

void ChartItemRenderer::UsePen(vcl::TCanvas* canvas, TColor color, vcl::TPenStyle style) {
    // The members mirror what the canvas pen holds, to save repeated property calls. Code that
    // sets the pen directly has to update them too, or a later element with the remembered colour
    // would be drawn in the wrong one. Width is handled in Render.
    if (color != penColor) {
        penColor = color;
        canvas->Pen()->SetColor(color);
    }
    if (style != penStyle) {
        penStyle = style;
        canvas->Pen()->SetStyle(style);
    }
}

void ChartItemRenderer::UseBrushColor(vcl::TCanvas* canvas, TColor color) {
    // Just the brush colour is cached. The style is not, so code that depends on it has to set it
    // itself.
    if (color == brushColor) return;
    brushColor = color;
    canvas->Brush()->SetColor(color);
}

void ChartItemRenderer::UseShapeBrush(vcl::TCanvas* canvas, TColor color, bool hollow) {
    UseBrushColor(canvas, color);
    // Set on each call because text drawing also changes the brush style and no member records it.
    canvas->Brush()->SetStyle(hollow ? vcl::bsClear : vcl::bsSolid);
}

// The points are drawn with whatever pen the canvas holds now, so this has to run before a pen
// property changes. Afterwards penPos and the canvas pen position both stand at the last point,
// from which the next line continues.
void ChartItemRenderer::FlushPolyline(vcl::TCanvas* canvas) {
    if (polyline.empty()) return;
    canvas->Polyline(polyline);
    penPos = polyline.back();
    canvas->MoveTo(penPos.X, penPos.Y);
    polyline.clear();
}

void ChartItemRenderer::AddPolylinePoint(vcl::TCanvas* canvas, TPoint p) {
    // A new polyline begins at the pen position: with penPos (5,5) and p (9,7) the list becomes
    // (5,5), (9,7). It therefore holds at least two points whenever it is not empty.
    if (polyline.empty()) polyline.push_back(penPos);
    polyline.push_back(p);
    // The next chunk starts at p, the pen position the flush leaves.
    if (static_cast<int>(polyline.size()) >= kPolylineChunk) FlushPolyline(canvas);
}

// ===================================================================================
// One element
// ===================================================================================

void ChartItemRenderer::Render(const ElementTarget& target, const ElementSpace& space,
                               const TrcChartItem& item, int index, bool isAnnotation,
                               const TLongTextArray& texts) {
    vcl::TCanvas* canvas = target.canvas;
    const bool mono = target.monochrome;
    // Colours are settled here once, so the drawing methods need not know about monochrome, except
    // where they read the item's own colours.
    const Context c{target,
                    space,
                    item,
                    index,
                    isAnnotation,
                    texts,
                    mono ? vcl::clBlack : item.PenColor,
                    mono ? vcl::clWhite : item.FillColor,
                    mono ? kMonoFill : item.FillColor};
    const int kind = item.Kind;
    // Text kinds keep a text number in PenWidth, which must not reach the pen. For the others,
    // pending points are flushed first because they belong to the old width.
    if (item.PenWidth != penWidth && !IsTextItemKind(kind)) {
        FlushPolyline(canvas);
        penWidth = item.PenWidth;
        canvas->Pen()->SetWidth(item.PenWidth);
    }
    // Only the polyline kinds extend the pending polyline; the relative move reads the
    // canvas pen position before its flush.
    if (kind != cikPolylinePoint && kind != cikLineRel && kind != cikSegment && kind != cikMoveRel)
        FlushPolyline(canvas);

    switch (kind) {
    case cikMarker:
        DrawMarkerItem(c);
        break;
    case cikLine:
        // If either point has a NaN coordinate, the whole line is left out. The other two-point
        // kinds follow the same pattern.
        if (auto a = c.First(), b = c.Second(); a && b) DrawLine(c, *a, *b);
        break;
    case cikPolylinePoint:
        if (auto p = c.First()) DrawPolylinePoint(c, *p);
        break;
    case cikRectangle:
        if (auto a = c.First(), b = c.Second(); a && b) DrawBox(c, *a, *b, false);
        break;
    case cikFrame3D:
        if (auto a = c.First(), b = c.Second(); a && b) DrawFrame3D(c, *a, *b);
        break;
    case cikBar3D:
        // Both corners are read in world units whatever CoordMode says.
        if (auto a = c.World(item.X1, item.Y1), b = c.World(item.X2, item.Y2); a && b)
            DrawBar3D(c, *a, *b);
        break;
    case cikText:
        if (auto p = c.First()) DrawText(c, *p);
        break;
    case cikMoveTo:
        if (auto p = c.First()) {
            // Both positions have to move: polylines start from penPos, while relative elements
            // read the canvas's own pen position.
            penPos = *p;
            canvas->MoveTo(p->X, p->Y);
        }
        break;
    case cikEllipse:
        // X2 and Y2 are half axes in world units around X1, Y1: X1 10 with X2 3 spans 7..13. A
        // circle on screen thus depends on the axis scales.
        if (auto a = c.World(item.X1 - item.X2, item.Y1 + item.Y2),
            b = c.World(item.X1 + item.X2, item.Y1 - item.Y2);
            a && b)
            DrawBox(c, *a, *b, true);
        break;
    case cikMoveRel:
    case cikLineRel: {
        if (std::isnan(item.X1) || std::isnan(item.Y1)) {
            // A relative move without a usable offset moves nothing but still ends the pending
            // polyline, as a valid one does.
            if (kind == cikMoveRel) FlushPolyline(canvas);
            break;
        }
        // The offsets are in pixels, and a positive Y1 goes down. From x 100, an X1 of 2.6 leads
        // to 103.
        const TPoint from = canvas->PenPos();
        const TPoint to{PixelSum(from.X, vcl::RoundToIntClamped(item.X1)),
                        PixelSum(from.Y, vcl::RoundToIntClamped(item.Y1))};
        if (kind == cikLineRel) {
            DrawPolylinePoint(c, to);
        } else {
            FlushPolyline(canvas);
            penPos = to;
            canvas->MoveTo(to.X, to.Y);
        }
        break;
    }
    case cikArrow:
    case cikDoubleArrow:
        if (auto a = c.First(), b = c.Second(); a && b)
            DrawArrow(c, *a, *b, kind == cikDoubleArrow);
        break;
    case cikTextOffset:
        // WorldToPixel is called directly here, without the NaN check in Point, so all four values
        // are tested first.
        if (!std::isnan(item.X1) && !std::isnan(item.Y1) && !std::isnan(item.X2) &&
            !std::isnan(item.Y2)) {
            int px = 0, py = 0;
            space.WorldToPixel(item.Layer, item.X1, item.Y1, px, py);
            // X2 and Y2 shift the text in pixels from a world position. The sum is rounded and
            // limited before the margins are taken off in 64-bit arithmetic.
            const std::int64_t x = vcl::RoundToIntClamped(px + static_cast<long double>(item.X2));
            const std::int64_t y = vcl::RoundToIntClamped(py + static_cast<long double>(item.Y2));
            DrawText(c, {ClampCoord(x - space.MarginLeft() + target.left),
                         ClampCoord(y - space.MarginTop() + target.top)});
        }
        break;
    case cikBox:
        // Param1 and Param2 are half sizes in pixels, so the box keeps its size when the scale
        // changes. Param1 5 reaches from -5 to +5, 11 pixels with both edges.
        if (auto m = c.World(item.X1, item.Y1))
            DrawBox(c,
                    {PixelSum(m->X, -std::int64_t{item.Param1}),
                     PixelSum(m->Y, -std::int64_t{item.Param2})},
                    {PixelSum(m->X, item.Param1), PixelSum(m->Y, item.Param2)}, false);
        break;
    case cikErrorBars:
        DrawErrorBars(c);
        break;
    case cikShiftedLine:
        // The shift is added after mapping and so stays the same number of pixels at every scale.
        if (auto a = c.World(item.X1, item.Y1), b = c.World(item.X2, item.Y2); a && b)
            DrawLine(c, {PixelSum(a->X, item.Param1), PixelSum(a->Y, item.Param2)},
                     {PixelSum(b->X, item.Param1), PixelSum(b->Y, item.Param2)});
        break;
    case cikArc:
        DrawArc(c);
        break;
    case cikSegment:
        DrawSegment(c);
        break;
    case cikVerticalLine:
    case cikHorizontalLine: {
        const bool vertical = kind == cikVerticalLine;
        // Only the coordinate across the line is read.
        auto p = vertical ? c.Point(item.X1, 1.0, XIsWorld(item.CoordMode, true), false)
                          : c.Point(1.0, item.Y1, false, YIsWorld(item.CoordMode, true));
        if (!p) break;
        // These pen and brush settings bypass the Use methods, so the three cache members are
        // written as well.
        vcl::TPen* pen = canvas->Pen();
        pen->SetColor(c.pen);
        pen->SetStyle(item.PenStyle);
        canvas->Brush()->SetColor(item.FillColor);
        penColor = c.pen;
        penStyle = item.PenStyle;
        brushColor = item.FillColor;
        if (vertical) {
            canvas->MoveTo(p->X, target.top);
            // The line spans the data area: height 300 with margins 20 and 30 gives 250 rows, the
            // last at target.top + 249 because LineTo omits its end pixel.
            canvas->LineTo(p->X,
                           PixelSum(target.top, std::int64_t{space.Height()} -
                                                    space.MarginBottom() - space.MarginTop()));
        } else {
            canvas->MoveTo(target.left, p->Y);
            canvas->LineTo(PixelSum(target.left, std::int64_t{space.Width()} - space.MarginLeft() -
                                                     space.MarginRight()),
                           p->Y);
        }
        break;
    }
    default: // 0, 10, 11 and kinds above 23 draw nothing
        break;
    }
}

// ===================================================================================
// The kinds
// ===================================================================================

void ChartItemRenderer::DrawMarkerItem(const Context& c) {
    const TrcChartItem& item = c.item;
    bool inside;
    // Every nonzero mode is treated as pixels on both axes, here and in the mapping below. Width
    // 400 with margins 50 and 20 accepts X1 from 0 to 330, both ends included.
    if (item.CoordMode != 0) {
        inside = item.X1 >= 0 &&
                 item.X1 <=
                     std::int64_t{c.space.Width()} - c.space.MarginRight() - c.space.MarginLeft() &&
                 item.Y1 >= 0 &&
                 item.Y1 <=
                     std::int64_t{c.space.Height()} - c.space.MarginBottom() - c.space.MarginTop();
    } else {
        double xLow, xHigh, yLow, yHigh;
        // World markers are tested against their own layer's range, before mapping, so one outside
        // is not pulled to an edge by the coordinate limits.
        c.space.LayerRangeX(item.Layer, xLow, xHigh);
        c.space.LayerRangeY(item.Layer, yLow, yHigh);
        inside = Between(item.X1, xLow, xHigh) && Between(item.Y1, yLow, yHigh);
    }
    if (!inside) return; // NaN is never inside
    const auto p =
        item.CoordMode != 0 ? c.Point(item.X1, item.Y1, false, false) : c.World(item.X1, item.Y1);
    if (!p) return;
    vcl::TCanvas* canvas = c.Canvas();
    UsePen(canvas, c.pen, item.PenStyle);
    const std::uint8_t markerKind = CharacterMarkerFont(c);
    // The spot is claimed after the range test, so a marker outside the range cannot suppress a
    // visible one.
    if (!ClaimMarkerSpot(*p, markerKind)) return;
    DrawMarker(canvas, markerKind, p->X, p->Y);
}

std::uint8_t ChartItemRenderer::CharacterMarkerFont(const Context& c) {
    // The low eight bits of Param3 select the kind: 308 gives 52. Character kinds are drawn with
    // the font, so its size is set through the callback, if there is one, before the marker is
    // drawn.
    const auto markerKind = static_cast<std::uint8_t>(c.item.Param3);
    if (markerKind >= kFirstCharacterMarker && c.target.printerPointSize)
        c.target.printerPointSize(c.Canvas(), c.item.Param1);
    return markerKind;
}

void ChartItemRenderer::DrawPolylinePoint(const Context& c, TPoint p) {
    vcl::TCanvas* canvas = c.Canvas();
    // A polyline is drawn in one go with one pen, so a change of property ends the pending part
    // first. The flush leaves penPos at its last point, and the new part joins on without a gap.
    if (c.pen != penColor || c.item.PenStyle != penStyle || c.item.FillColor != brushColor) {
        FlushPolyline(canvas);
        UsePen(canvas, c.pen, c.item.PenStyle);
        UseBrushColor(canvas, c.item.FillColor);
    }
    AddPolylinePoint(canvas, p);
}

void ChartItemRenderer::DrawSegment(const Context& c) {
    const TrcChartItem& item = c.item;
    // X2 and Y2 are a pixel offset from the mapped start and do not pass through Point, so their
    // NaN check is made here.
    if (std::isnan(item.X2) || std::isnan(item.Y2)) return;
    const auto start = c.World(item.X1, item.Y1);
    if (!start) return;
    const TPoint end{ClampCoord(std::int64_t{start->X} + vcl::RoundToIntClamped(item.X2)),
                     ClampCoord(std::int64_t{start->Y} + vcl::RoundToIntClamped(item.Y2))};
    vcl::TCanvas* canvas = c.Canvas();
    // A pending polyline of another pen is drawn in its own pen, and one that ends
    // elsewhere is drawn first so that the segment starts at its own point.
    if (c.pen != penColor || item.PenStyle != penStyle || item.FillColor != brushColor) {
        FlushPolyline(canvas);
        UsePen(canvas, c.pen, item.PenStyle);
        UseBrushColor(canvas, item.FillColor);
    }
    // A segment that starts where the pending polyline ends just extends it, which lets a chain of
    // segments go out in one call. Otherwise the pending points are drawn and a new polyline
    // begins.
    if (!polyline.empty() && polyline.back() != *start) FlushPolyline(canvas);
    // Taken as the first point if the polyline is empty; otherwise its last point already equals
    // the start.
    penPos = *start;
    AddPolylinePoint(canvas, end);
}

void ChartItemRenderer::DrawLine(const Context& c, TPoint a, TPoint b) {
    vcl::TCanvas* canvas = c.Canvas();
    UsePen(canvas, c.pen, c.item.PenStyle);
    UseBrushColor(canvas, c.item.FillColor);
    // A line to its own start would paint nothing, as LineTo omits the end pixel, so a single
    // pixel is set instead.
    if (a == b) {
        canvas->SetPixel(a.X, a.Y, c.pen);
        return;
    }
    canvas->MoveTo(a.X, a.Y);
    canvas->LineTo(b.X, b.Y);
}

// Sets pen and brush for a shape and returns whether there is still something to draw. When both
// points coincide, the pixel is set here and the caller has to stop. That pixel takes c.pen even
// if the outline was asked for in another colour.
bool ChartItemRenderer::BeginShape(const Context& c, TColor pen, TPoint a, TPoint b) {
    vcl::TCanvas* canvas = c.Canvas();
    UsePen(canvas, pen, c.item.PenStyle);
    UseShapeBrush(canvas, c.shapeFill, c.item.Hollow);
    if (a != b) return true;
    canvas->SetPixel(a.X, a.Y, c.pen);
    return false;
}

// With corners at x 10 and 14, the right edge is passed as 15, as the platform excludes it, and
// the shape is 5 pixels wide.
void ChartItemRenderer::DrawBox(const Context& c, TPoint a, TPoint b, bool ellipse) {
    if (!BeginShape(c, c.pen, a, b)) return;
    // Both corner pixels belong to the shape.
    const vcl::TRect r = Corners(a, b);
    if (ellipse)
        c.Canvas()->Ellipse(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    else
        c.Canvas()->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
}

void ChartItemRenderer::DrawFrame3D(const Context& c, TPoint a, TPoint b) {
    vcl::TCanvas* canvas = c.Canvas();
    const TrcChartItem& item = c.item;
    // The fill colour is also used for the outline, so the rectangle is a plain face on which the
    // light and dark edges are drawn.
    if (!BeginShape(c, c.shapeFill, a, b)) return;
    // x1 left, y1 bottom; x2 right, y2 top.
    const int x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
    const int y1 = std::max(a.Y, b.Y), y2 = std::min(a.Y, b.Y);
    canvas->Rectangle(x1, y2, x2 + 1, y1 + 1);
    // Assigned for the lowered and embossed styles; raised and engraved swap the two and fall
    // through to the same drawing code.
    TColor first = item.FrameDark, second = item.FrameLight;
    vcl::TPen* pen = canvas->Pen();
    // A path begins at the current canvas position, so a second one can go on from the first one's
    // end. penColor follows each change to keep the cache true.
    auto path = [&](TColor color, std::initializer_list<TPoint> points) {
        pen->SetColor(color);
        penColor = color;
        for (const TPoint& p : points)
            canvas->LineTo(p.X, p.Y);
    };
    switch (item.FrameStyle) {
    case fsRaised:
        std::swap(first, second);
        [[fallthrough]];
    case fsLowered:
        // From the bottom left corner, the first colour goes up the left side and along the top;
        // the second goes on down the right side and back along the bottom.
        canvas->MoveTo(x1, y1);
        path(first, {{x1, y2}, {x2, y2}});
        path(second, {{x2, y1}, {x1, y1}});
        break;
    case fsEngraved:
        std::swap(first, second);
        [[fallthrough]];
    case fsEmbossed:
        // Two outlines, one pixel apart diagonally, form the ridge. The first lies to the lower
        // right; the second, to the upper left, is drawn over it where they cross.
        canvas->MoveTo(x1 + 1, y1);
        path(first, {{x1 + 1, y2 + 1}, {x2, y2 + 1}, {x2, y1}, {x1 + 1, y1}});
        canvas->MoveTo(x1, y1 - 1);
        path(second, {{x1, y2}, {x2 - 1, y2}, {x2 - 1, y1 - 1}, {x1, y1 - 1}});
        break;
    default:
        break;
    }
}

void ChartItemRenderer::DrawBar3D(const Context& c, TPoint a, TPoint b) {
    vcl::TCanvas* canvas = c.Canvas();
    const TrcChartItem& item = c.item;
    if (!BeginShape(c, c.pen, a, b)) return;
    int x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
    const int y1 = std::min(a.Y, b.Y), y2 = std::max(a.Y, b.Y);
    // Param1 is the depth's angle in degrees and Param2 its length in pixels. 30 degrees and 20
    // pixels give dx 17 and dy -10, negative because rows count downwards.
    const double angle = item.Param1 * std::numbers::pi / 180.0;
    const int dx = vcl::RoundToIntClamped(std::cos(angle) * item.Param2);
    const int dy = -vcl::RoundToIntClamped(std::sin(angle) * item.Param2);
    // Turned past the vertical, the depth goes to the left: the side face is at x1.
    if (item.Param1 > 90) std::swap(x1, x2);
    const int tx1 = PixelSum(x1, dx), tx2 = PixelSum(x2, dx), ty = PixelSum(y1, dy);
    const std::array<TPoint, 4> top = {{{x1, y1}, {tx1, ty}, {tx2, ty}, {x2, y1}}};
    const std::array<TPoint, 4> side = {{{tx2, ty}, {x2, y1}, {x2, y2}, {tx2, PixelSum(y2, dy)}}};
    // The front face is drawn last, over the edges it shares with the top and side. It needs min
    // and max because x1 may now be the right edge.
    canvas->Polygon(top);
    canvas->Polygon(side);
    canvas->Rectangle(std::min(x1, x2), y1, std::max(x1, x2) + 1, y2 + 1);
}

void ChartItemRenderer::DrawArrow(const Context& c, TPoint a, TPoint b, bool bothEnds) {
    vcl::TCanvas* canvas = c.Canvas();
    const TrcChartItem& item = c.item;
    if (!BeginShape(c, c.pen, a, b)) return;
    canvas->MoveTo(a.X, a.Y);
    canvas->LineTo(b.X, b.Y);
    const int length = item.Param1;
    // Param1 is the length of the head's arms; below 1 the shaft stands alone.
    if (length < 1) return;
    const double pi = std::numbers::pi;
    // The angle runs clockwise from straight up: right is pi / 2, down pi, left 3 * pi / 2. A
    // vertical shaft is handled apart because the slope would divide by zero.
    double direction;
    if (a.X == b.X)
        direction = b.Y - a.Y < 1 ? 2 * pi : pi;
    else
        direction = std::atan(static_cast<double>(b.Y - a.Y) / (b.X - a.X)) +
                    (b.X < a.X ? 3 * pi / 2 : pi / 2);
    // sign +1: the head at the end point (arms back towards the start); -1: at the start.
    auto head = [&](TPoint tip, int sign) {
        TPoint arms[2];
        for (int k = 0; k < 2; ++k) {
            const double angle = direction + (k == 0 ? kArrowArmAngle : -kArrowArmAngle);
            // For an arrow to the right with length 10, the first arm is at 110 degrees: sin gives
            // 9 and cos -3, so it ends 9 pixels left of the tip and 3 above. The second ends 3
            // below.
            arms[k] = {PixelSum(tip.X, -std::int64_t{sign} *
                                           vcl::RoundToIntClamped(std::sin(angle) * length)),
                       PixelSum(tip.Y, std::int64_t{sign} *
                                           vcl::RoundToIntClamped(std::cos(angle) * length))};
        }
        // A hollow head is two open strokes; otherwise the triangle is filled with the brush that
        // BeginShape set.
        if (item.Hollow) {
            for (const TPoint& arm : arms) {
                canvas->MoveTo(tip.X, tip.Y);
                canvas->LineTo(arm.X, arm.Y);
            }
        } else {
            const std::array<TPoint, 3> triangle = {{tip, arms[0], arms[1]}};
            canvas->Polygon(triangle);
        }
    };
    if (bothEnds) head(a, -1);
    head(b, +1);
}

void ChartItemRenderer::DrawErrorBars(const Context& c) {
    const TrcChartItem& item = c.item;
    // X2 is the extent below the value and Y2 the one above, for both orientations. Their signs
    // are ignored.
    const double low = std::abs(item.X2), high = std::abs(item.Y2);
    double xLow, xHigh, yLow, yHigh;
    c.space.LayerRangeX(item.Layer, xLow, xHigh);
    c.space.LayerRangeY(item.Layer, yLow, yHigh);
    // Bars whose centre lies outside the range still count if they reach in: on x, X1 12 with X2 4
    // starts at 8 and meets a range of 0..10.
    if (!Overlaps(item.X1 - low, item.X1 + high, xLow, xHigh) ||
        !Overlaps(item.Y1 - low, item.Y1 + high, yLow, yHigh))
        return; // NaN never overlaps
    const auto centre = c.World(item.X1, item.Y1);
    if (!centre) return;
    vcl::TCanvas* canvas = c.Canvas();
    UsePen(canvas, c.pen, item.PenStyle);
    UseBrushColor(canvas, item.FillColor);
    const std::uint8_t markerKind = CharacterMarkerFont(c);
    const bool horizontal = item.Param1 != 0;
    // Each half is drawn from the centre outwards, so one end that cannot be mapped does not
    // remove the other. The coordinate across the bar comes from the centre, which keeps the bar
    // straight.
    for (const double v : {-low, high}) {
        if (horizontal) {
            const auto end = c.World(item.X1 + v, item.Y1);
            if (!end) continue;
            canvas->MoveTo(centre->X, centre->Y);
            canvas->LineTo(end->X, centre->Y);
            // With the centre at row 50, the tick covers rows 47 to 53, three on either side.
            canvas->MoveTo(end->X, centre->Y - kErrorTickBefore);
            canvas->LineTo(end->X, centre->Y + kErrorTickAfter);
        } else {
            const auto end = c.World(item.X1, item.Y1 + v);
            if (!end) continue;
            canvas->MoveTo(centre->X, centre->Y);
            canvas->LineTo(centre->X, end->Y);
            canvas->MoveTo(centre->X - kErrorTickBefore, end->Y);
            canvas->LineTo(centre->X + kErrorTickAfter, end->Y);
        }
    }
    // The marker goes on top of the bars. It does not ask ClaimMarkerSpot, so thinning neither
    // drops it nor counts it.
    DrawMarker(canvas, markerKind, centre->X, centre->Y);
}

void ChartItemRenderer::DrawArc(const Context& c) {
    const TrcChartItem& item = c.item;
    const auto centre = c.World(item.X1, item.Y1);
    // X2 and Y2 are half axes in world units; the mapped corners may come out in either order,
    // which Corners settles.
    const auto a = c.World(item.X1 - item.X2, item.Y1 - item.Y2);
    const auto b = c.World(item.X1 + item.X2, item.Y1 + item.Y2);
    if (!centre || !a || !b) return;
    vcl::TCanvas* canvas = c.Canvas();
    if (c.pen != penColor) {
        penColor = c.pen;
        canvas->Pen()->SetColor(c.pen);
    }
    if (*a == *b) {
        canvas->SetPixel(a->X, a->Y, c.pen);
        return;
    }
    const vcl::TRect r = Corners(*a, *b);
    auto direction = [&](int param) {
        // A Param of 157079633 is about pi / 2 and points straight up. The sine is subtracted
        // because rows grow downwards, so angles increase counter-clockwise.
        const double angle = param / kArcAngleUnit;
        return TPoint{PixelSum(centre->X, vcl::RoundToIntClamped(std::cos(angle) * kArcAngleUnit)),
                      PixelSum(centre->Y, -std::int64_t{vcl::RoundToIntClamped(std::sin(angle) *
                                                                               kArcAngleUnit)})};
    };
    const TPoint start = direction(item.Param1), end = direction(item.Param2);
    canvas->Arc(r.Left, r.Top, r.Right + 1, r.Bottom + 1, start.X, start.Y, end.X, end.Y);
}

void ChartItemRenderer::DrawText(const Context& c, TPoint p) {
    vcl::TCanvas* canvas = c.Canvas();
    const TrcChartItem& item = c.item;
    vcl::TFont* font = canvas->Font();
    // The font colour is cached like the pen's. Name, style and size are set for each text because
    // no member records them.
    if (c.pen != fontColor) {
        fontColor = c.pen;
        font->SetColor(c.pen);
    }
    if (c.target.textFont != nullptr) {
        font->SetName(c.target.textFont->Name());
        font->SetStyle(c.target.textFont->Style());
    }
    font->SetSize(item.Param1);
    // The callback comes after SetSize, so that its setting stands, and before the text is
    // measured, so that widths and heights fit the font drawn.
    if (c.target.printerPointSize) c.target.printerPointSize(canvas, item.Param1);
    UseBrushColor(canvas, c.textBack);
    // The low byte of Param2 decides alone: 1 fills the background, 256 leaves it clear.
    const bool opaque = (item.Param2 & 0xFF) != 0;
    canvas->Brush()->SetStyle(opaque ? vcl::bsSolid : vcl::bsClear);

    std::string text;
    // PenWidth below 1 means the element's own text, cut at its first null character if it has
    // one. 1..kLongTexts picks an entry of texts, with 1 for entry 0. A larger number leaves the
    // text empty.
    if (item.PenWidth < 1)
        text.assign(item.Text.data(), std::find(item.Text.begin(), item.Text.end(), '\0'));
    else if (item.PenWidth <= kLongTexts)
        text = c.texts[static_cast<std::size_t>(item.PenWidth - 1)];
    // The hook runs before splitting and measuring, so the layout follows the text as it stands
    // afterwards.
    if (c.target.beforeText) c.target.beforeText(text, c.index, c.isAnnotation);

    std::vector<std::string> lines;
    // Empty lines are kept: "A\n\nB" gives three lines, and a final line feed adds an empty one.
    // Empty text gives one empty line, so the list has at least one entry.
    for (std::size_t start = 0;;) {
        const std::size_t lf = text.find('\n', start);
        lines.push_back(text.substr(start, lf == std::string::npos ? lf : lf - start));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    // One pixel is added as spacing between lines.
    const int lineHeight = canvas->TextHeight(text) + 1;
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(canvas->TextWidth(line));
        widest = std::max(widest, widths.back());
    }
    if (widest == 0) widest = canvas->TextWidth(text);
    int x = p.X;
    // Raises the text by half a line, so p.Y meets the middle of the first line; further lines
    // extend downwards.
    const int y = PixelSum(p.Y, -std::int64_t{lineHeight / 2});
    // Param3 1 puts the right edge at p and 2 the centre; other values start there. With p.X 100
    // and a widest line of 40, x becomes 60, 80 or 100.
    if (item.Param3 == 1)
        x = PixelSum(x, -std::int64_t{widest});
    else if (item.Param3 == 2)
        x = PixelSum(x, -std::int64_t{widest / 2});
    if (lines.size() == 1) {
        canvas->TextOut(x, y, text);
        return;
    }
    const auto n = static_cast<std::int64_t>(lines.size());
    // One rectangle backs the whole block, since lines of unequal width would leave a ragged
    // background. The pen takes the same colour to hide the border. Three lines of height 15 fill
    // y - 2 up to, but not including, y + 47.
    if (opaque) {
        penColor = c.textBack;
        canvas->Pen()->SetColor(c.textBack);
        canvas->Rectangle(PixelSum(x, -4), PixelSum(y, -2), PixelSum(x, std::int64_t{widest} + 4),
                          PixelSum(y, n * lineHeight + 2));
    }
    // Aligns each line within the block: where the widest is 40, a line of 30 moves right by 10
    // when right-aligned and by 5 when centred.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        int d = 0;
        if (item.Param3 == 1)
            d = widest - widths[k];
        else if (item.Param3 == 2)
            d = (widest - widths[k]) / 2;
        canvas->TextOut(PixelSum(x, d), PixelSum(y, static_cast<std::int64_t>(k) * lineHeight),
                        lines[k]);
    }
}

} // namespace kvt::detail
