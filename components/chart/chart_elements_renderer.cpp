// The element renderer: one element of a chart's element lists onto a canvas, kind by
// kind (lines, polylines, shapes, arrows, arcs here; markers and texts in files of their
// own), with the cached canvas properties and the pending polyline.

#include "components/chart/detail/chart_item_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kvt::detail {

using namespace items;
using vcl::TPoint;

namespace {

// Fills in monochrome renderings.
constexpr TColor kMonoFill = 0xC0C0C0;
// Arrowhead arms lie this far off the line's direction.
constexpr double kArrowArmAngle = 20.0 * std::numbers::pi / 180.0;
// Arc angles are stored in units of 1e-8 radians; the direction points of the
// platform's arc lie this far from the centre.
constexpr double kArcAngleUnit = 1e8;

} // namespace

// ===================================================================================
// Cached canvas properties and the polyline
// ===================================================================================

void ChartItemRenderer::UsePen(vcl::TCanvas* canvas, TColor color, vcl::TPenStyle style) {
    // penColor and penStyle mirror the canvas pen, so equal values cost no canvas call. Code that
    // sets the pen directly has to update them too. Nothing is flushed here: a pending polyline
    // would be drawn in the new pen, so callers flush first.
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
    if (color == brushColor) return;
    brushColor = color;
    canvas->Brush()->SetColor(color);
}

void ChartItemRenderer::UseShapeBrush(vcl::TCanvas* canvas, TColor color, bool hollow) {
    UseBrushColor(canvas, color);
    // The style has no cached copy and is set each time; otherwise a filled shape after a hollow
    // one of the same colour would stay clear.
    canvas->Brush()->SetStyle(hollow ? vcl::bsClear : vcl::bsSolid);
}

void ChartItemRenderer::FlushPolyline(vcl::TCanvas* canvas) {
    if (polyline.empty()) return;
    canvas->Polyline(polyline);
    // Polyline does not move the pen on Windows, so cache and canvas are both moved to the last
    // point: the next polyline joins there, and the relative kinds read the canvas position.
    penPos = polyline.back();
    canvas->MoveTo(penPos.X, penPos.Y);
    polyline.clear();
}

void ChartItemRenderer::AddPolylinePoint(vcl::TCanvas* canvas, TPoint p) {
    // An empty polyline starts with the pen position, so even the first point gives a line: after
    // a move to (10, 20), the point (30, 40) leaves both points pending.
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
    // Points already pending belong to the old width and are drawn before it changes. Text kinds
    // are left out because their PenWidth is a text index: entry 7 would otherwise give a pen 7
    // wide.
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
        if (auto a = c.World(item.X1, item.Y1), b = c.World(item.X2, item.Y2); a && b)
            DrawBar3D(c, *a, *b);
        break;
    case cikText:
        if (auto p = c.First()) DrawText(c, *p);
        break;
    case cikMoveTo:
        if (auto p = c.First()) {
            penPos = *p;
            canvas->MoveTo(p->X, p->Y);
        }
        break;
    case cikEllipse:
        if (auto a = c.World(item.X1 - item.X2, item.Y1 + item.Y2),
            b = c.World(item.X1 + item.X2, item.Y1 - item.Y2);
            a && b)
            DrawBox(c, *a, *b, true);
        break;
    case cikMoveRel:
    case cikLineRel: {
        if (std::isnan(item.X1) || std::isnan(item.Y1)) {
            // A relative move skipped the early flush, so it ends the pending polyline here even
            // when its offset is unusable. A relative polyline point is just left out.
            if (kind == cikMoveRel) FlushPolyline(canvas);
            break;
        }
        // Pending points have not moved the canvas pen. With the pen at (100, 100) and nothing
        // pending, two relative points (10, 0) and (0, 5) of one pen become (110, 100) and (100,
        // 105): both count from (100, 100).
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
        if (!std::isnan(item.X1) && !std::isnan(item.Y1) && !std::isnan(item.X2) &&
            !std::isnan(item.Y2)) {
            int px = 0, py = 0;
            space.WorldToPixel(item.Layer, item.X1, item.Y1, px, py);
            // Rounds the sum and not the offset: 101 + 2.5 becomes 104 with halves to even, while
            // the offset rounded alone would give 103. The margins are then taken off, as the
            // pixel counts from the control's edge, and the target's origin is added.
            const std::int64_t x = vcl::RoundToIntClamped(px + static_cast<long double>(item.X2));
            const std::int64_t y = vcl::RoundToIntClamped(py + static_cast<long double>(item.Y2));
            DrawText(c, {ClampCoord(x - space.MarginLeft() + target.left),
                         ClampCoord(y - space.MarginTop() + target.top)});
        }
        break;
    case cikBox:
        // With the centre at (100, 50), Param1 8 and Param2 3 the corners are (92, 47) and (108,
        // 53), 17 by 7 pixels. Widening before the negation keeps the smallest int from
        // overflowing.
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
        vcl::TPen* pen = canvas->Pen();
        pen->SetColor(c.pen);
        pen->SetStyle(item.PenStyle);
        canvas->Brush()->SetColor(item.FillColor);
        penColor = c.pen;
        penStyle = item.PenStyle;
        brushColor = item.FillColor;
        if (vertical) {
            canvas->MoveTo(p->X, target.top);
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
// Lines, polylines, shapes, arrows and arcs
// ===================================================================================

void ChartItemRenderer::DrawPolylinePoint(const Context& c, TPoint p) {
    vcl::TCanvas* canvas = c.Canvas();
    if (c.pen != penColor || c.item.PenStyle != penStyle || c.item.FillColor != brushColor) {
        // Pending points are drawn in their own pen first. The flush leaves penPos at their last
        // point, so a colour change makes no gap: red A, B followed by blue C draws A-B in red and
        // B-C in blue.
        FlushPolyline(canvas);
        UsePen(canvas, c.pen, c.item.PenStyle);
        UseBrushColor(canvas, c.item.FillColor);
    }
    AddPolylinePoint(canvas, p);
}

void ChartItemRenderer::DrawSegment(const Context& c) {
    const TrcChartItem& item = c.item;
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
    if (!polyline.empty() && polyline.back() != *start) FlushPolyline(canvas);
    // Seeds AddPolylinePoint when nothing is pending. When the segment joins, the polyline already
    // ends at this point: (10, 10)-(20, 15) followed by (20, 15)-(30, 10) leaves three points
    // pending.
    penPos = *start;
    AddPolylinePoint(canvas, end);
}

void ChartItemRenderer::DrawLine(const Context& c, TPoint a, TPoint b) {
    vcl::TCanvas* canvas = c.Canvas();
    UsePen(canvas, c.pen, c.item.PenStyle);
    UseBrushColor(canvas, c.item.FillColor);
    // LineTo leaves out the end pixel, so a line of zero length would draw nothing; it is set as
    // one pixel instead.
    if (a == b) {
        canvas->SetPixel(a.X, a.Y, c.pen);
        return;
    }
    canvas->MoveTo(a.X, a.Y);
    canvas->LineTo(b.X, b.Y);
}

// Sets pen and brush for a shape and returns whether it still has to be drawn. When both points
// are equal it sets one pixel and returns false, so callers stop. That pixel takes c.pen, even if
// another outline colour was passed.
bool ChartItemRenderer::BeginShape(const Context& c, TColor pen, TPoint a, TPoint b) {
    vcl::TCanvas* canvas = c.Canvas();
    UsePen(canvas, pen, c.item.PenStyle);
    UseShapeBrush(canvas, c.shapeFill, c.item.Hollow);
    if (a != b) return true;
    canvas->SetPixel(a.X, a.Y, c.pen);
    return false;
}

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
    // The outline gets the fill colour, so it does not show beside the edges that are drawn over
    // it below.
    if (!BeginShape(c, c.shapeFill, a, b)) return;
    // x1 left, y1 bottom; x2 right, y2 top.
    const int x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
    const int y1 = std::max(a.Y, b.Y), y2 = std::min(a.Y, b.Y);
    canvas->Rectangle(x1, y2, x2 + 1, y1 + 1);
    TColor first = item.FrameDark, second = item.FrameLight;
    vcl::TPen* pen = canvas->Pen();
    // Draws on from the current pen position, so the order of the calls matters. It sets the pen
    // directly and therefore records penColor itself.
    auto path = [&](TColor color, std::initializer_list<TPoint> points) {
        pen->SetColor(color);
        penColor = color;
        for (const TPoint& p : points)
            canvas->LineTo(p.X, p.Y);
    };
    switch (item.FrameStyle) {
    case fsRaised:
        // One path serves both styles: lowered has FrameDark at the left and top and FrameLight at
        // the right and bottom, raised the reverse through the swap.
        std::swap(first, second);
        [[fallthrough]];
    case fsLowered:
        canvas->MoveTo(x1, y1);
        path(first, {{x1, y2}, {x2, y2}});
        path(second, {{x2, y1}, {x1, y1}});
        break;
    case fsEngraved:
        std::swap(first, second);
        [[fallthrough]];
    case fsEmbossed:
        // Two outlines, one pixel apart: the first is moved right and down, the second lies at the
        // top left and is drawn last, so its colour wins where they cross.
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
    const double angle = item.Param1 * std::numbers::pi / 180.0;
    const int dx = vcl::RoundToIntClamped(std::cos(angle) * item.Param2);
    // Pixel y grows downwards, hence the minus. Depth 10 at 45 degrees gives dx 7 and dy -7, at
    // 135 degrees dx -7 and dy -7.
    const int dy = -vcl::RoundToIntClamped(std::sin(angle) * item.Param2);
    // Turned past the vertical, the depth goes to the left: the side face is at x1.
    if (item.Param1 > 90) std::swap(x1, x2);
    const int tx1 = PixelSum(x1, dx), tx2 = PixelSum(x2, dx), ty = PixelSum(y1, dy);
    const std::array<TPoint, 4> top = {{{x1, y1}, {tx1, ty}, {tx2, ty}, {x2, y1}}};
    // Joins the back edge to the front's vertical edge x2. For a front from x 100 to 120 at 135
    // degrees and depth 10, the swap makes x2 100 and the face reaches to 93.
    const std::array<TPoint, 4> side = {{{tx2, ty}, {x2, y1}, {x2, y2}, {tx2, PixelSum(y2, dy)}}};
    canvas->Polygon(top);
    canvas->Polygon(side);
    // The front goes last and covers the edges it shares with the two faces; min and max undo the
    // swap.
    canvas->Rectangle(std::min(x1, x2), y1, std::max(x1, x2) + 1, y2 + 1);
}

void ChartItemRenderer::DrawArrow(const Context& c, TPoint a, TPoint b, bool bothEnds) {
    vcl::TCanvas* canvas = c.Canvas();
    const TrcChartItem& item = c.item;
    if (!BeginShape(c, c.pen, a, b)) return;
    canvas->MoveTo(a.X, a.Y);
    canvas->LineTo(b.X, b.Y);
    const int length = item.Param1;
    if (length < 1) return;
    const double pi = std::numbers::pi;
    // Measured clockwise from straight up: right is pi/2, down pi, left 3 pi/2, up 2 pi. The
    // direction vector is thus (sin, -cos). Vertical lines are handled apart because the slope
    // would divide by zero.
    double direction;
    if (a.X == b.X)
        direction = b.Y - a.Y < 1 ? 2 * pi : pi;
    else
        direction = std::atan(static_cast<double>(b.Y - a.Y) / (b.X - a.X)) +
                    (b.X < a.X ? 3 * pi / 2 : pi / 2);
    // sign +1: the head at the end point (arms back towards the start); -1: at the start.
    auto head = [&](TPoint tip, int sign) {
        // For a line to the right ending at (100, 50) and length 10, the angles are 110 and 70
        // degrees, and the arms for sign +1 end at (91, 47) and (91, 53).
        TPoint arms[2];
        for (int k = 0; k < 2; ++k) {
            const double angle = direction + (k == 0 ? kArrowArmAngle : -kArrowArmAngle);
            arms[k] = {PixelSum(tip.X, -std::int64_t{sign} *
                                           vcl::RoundToIntClamped(std::sin(angle) * length)),
                       PixelSum(tip.Y, std::int64_t{sign} *
                                           vcl::RoundToIntClamped(std::cos(angle) * length))};
        }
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

void ChartItemRenderer::DrawArc(const Context& c) {
    const TrcChartItem& item = c.item;
    const auto centre = c.World(item.X1, item.Y1);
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
        const double angle = param / kArcAngleUnit;
        // The constant serves twice: it turns the parameter into radians and puts the point far
        // out, so rounding to whole pixels hardly alters the angle. A parameter of 157079633 is
        // about pi/2 and asks for an offset of 0 across and 1e8 up. The minus on the sine makes
        // positive angles run counter-clockwise on the screen.
        return TPoint{PixelSum(centre->X, vcl::RoundToIntClamped(std::cos(angle) * kArcAngleUnit)),
                      PixelSum(centre->Y, -std::int64_t{vcl::RoundToIntClamped(std::sin(angle) *
                                                                               kArcAngleUnit)})};
    };
    const TPoint start = direction(item.Param1), end = direction(item.Param2);
    // The arc uses start and end only as directions from the centre; right and bottom are excluded
    // by the call, hence the + 1.
    canvas->Arc(r.Left, r.Top, r.Right + 1, r.Bottom + 1, start.X, start.Y, end.X, end.Y);
}

} // namespace kvt::detail
