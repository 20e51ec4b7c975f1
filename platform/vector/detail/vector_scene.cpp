#include "platform/vector/detail/vector_scene.h"

#include "platform/detail/raster_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace vcl::vector {

bool IsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

Image ImageOf(const TBitmap& bitmap, const TRect& rect) {
    Image image;
    image.rect = IntersectRect(rect, {0, 0, bitmap.Width(), bitmap.Height()});
    auto pixels = std::make_shared<std::vector<std::uint32_t>>();
    if (!IsEmpty(image.rect)) {
        const int w = image.rect.Width();
        pixels->resize(static_cast<std::size_t>(w) * image.rect.Height());
        for (int y = image.rect.Top; y < image.rect.Bottom; ++y)
            std::copy_n(bitmap.Row(y) + image.rect.Left, w,
                        pixels->data() + static_cast<std::size_t>(y - image.rect.Top) * w);
    }
    image.pixels = std::move(pixels);
    return image;
}

// ===================================================================================
// Shapes of the vector calls
// ===================================================================================

namespace {

struct PointF {
    double x, y;
};

void MoveTo(Shape& s, double x, double y) {
    s.path.push_back({PathSegment::Move, x, y});
}
void LineTo(Shape& s, double x, double y) {
    s.path.push_back({PathSegment::Line, x, y});
}
void Close(Shape& s) {
    s.path.push_back({PathSegment::Close});
}

void AddRect(Shape& s, double l, double t, double r, double b) {
    MoveTo(s, l, t);
    LineTo(s, r, t);
    LineTo(s, r, b);
    LineTo(s, l, b);
    Close(s);
}

Shape FilledRect(double l, double t, double r, double b, TColor color) {
    Shape s;
    s.fill = true;
    s.fillColor = color;
    s.crisp = true;
    AddRect(s, l, t, r, b);
    return s;
}

bool AxisParallel(std::span<const TPoint> points, bool closed) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        const TPoint a = points[i], b = points[(i + 1) % n];
        if (a.X != b.X && a.Y != b.Y) return false;
    }
    return true;
}

// One pixel step along a segment: the major axis advances by one.
PointF StepOf(TPoint a, TPoint b) {
    const double n = std::max(std::abs(double(b.X) - a.X), std::abs(double(b.Y) - a.Y));
    return {(double(b.X) - a.X) / n, (double(b.Y) - a.Y) / n};
}

// A 1-pixel pen along a path: its pixels are the vertices' and those between them,
// less the end point of an open path. Through the pixel centres, with butt ends pushed
// half a step outwards at the start and pulled half a step back at the end, the stroke
// covers exactly those pixels where the path is axis-parallel.
void CosmeticOutline(Shape& s, std::span<const TPoint> pts, bool closed) {
    std::vector<TPoint> v;
    for (const TPoint& p : pts)
        if (v.empty() || !(p == v.back())) v.push_back(p);
    if (closed && v.size() > 1 && v.front() == v.back()) v.pop_back();
    if (v.size() < 2) return;
    if (closed) {
        MoveTo(s, v[0].X + 0.5, v[0].Y + 0.5);
        for (std::size_t i = 1; i < v.size(); ++i)
            LineTo(s, v[i].X + 0.5, v[i].Y + 0.5);
        Close(s);
        return;
    }
    const PointF first = StepOf(v[0], v[1]);
    const PointF last = StepOf(v[v.size() - 2], v.back());
    MoveTo(s, v[0].X + 0.5 - first.x / 2, v[0].Y + 0.5 - first.y / 2);
    for (std::size_t i = 1; i + 1 < v.size(); ++i)
        LineTo(s, v[i].X + 0.5, v[i].Y + 0.5);
    LineTo(s, v.back().X + 0.5 - last.x / 2, v.back().Y + 0.5 - last.y / 2);
}

// The dashes of a broken 1-pixel pen: the pattern runs on over the vertices and counts
// pixels, as the canvas counts them, so each "on" run becomes a piece from the start of
// its first pixel to the end of its last.
void CosmeticDashes(Shape& s, std::span<const TPoint> pts, bool closed, TPenStyle style) {
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    std::int64_t position = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        const TPoint a = pts[i], b = pts[(i + 1) % n];
        const std::int64_t steps =
            std::max(std::llabs(std::int64_t{b.X} - a.X), std::llabs(std::int64_t{b.Y} - a.Y));
        if (steps == 0) continue;
        const PointF step = StepOf(a, b);
        auto at = [&](double k) { return PointF{a.X + 0.5 + step.x * k, a.Y + 0.5 + step.y * k}; };
        std::int64_t k = 0;
        while (k < steps) {
            if (!raster::PatternOn(style, position + k)) {
                ++k;
                continue;
            }
            const std::int64_t start = k;
            while (k < steps && raster::PatternOn(style, position + k))
                ++k;
            const PointF p0 = at(start - 0.5), p1 = at(k - 0.5);
            MoveTo(s, p0.x, p0.y);
            LineTo(s, p1.x, p1.y);
        }
        position += steps;
    }
}

// The stroke of a path with the call's pen, as the canvas draws it.
void StrokePath(std::vector<Shape>& out, std::span<const TPoint> pts, bool closed,
                const TCanvasOp& op) {
    const TPenState& pen = op.pen;
    if (pen.style == psClear || pts.size() < 2) return;
    const bool crisp = AxisParallel(pts, closed);
    if (pen.width > 1) {
        // A wide pen is solid with round ends; its band is centred on the vertices for
        // odd widths and leans up and left by half a pixel for even ones.
        Shape s;
        s.stroke = true;
        s.strokeColor = pen.color;
        s.strokeWidth = pen.width;
        s.roundEnds = true;
        const double c = pen.width % 2 ? 0.5 : 0;
        MoveTo(s, pts[0].X + c, pts[0].Y + c);
        for (std::size_t i = 1; i < pts.size(); ++i)
            LineTo(s, pts[i].X + c, pts[i].Y + c);
        if (closed) Close(s);
        out.push_back(std::move(s));
        return;
    }
    const bool broken = pen.style != psSolid && pen.style != psInsideFrame;
    Shape line;
    line.stroke = true;
    line.crisp = crisp;
    if (!broken || op.brush.style == bsSolid) {
        // The solid line, or the opaque gaps of a broken one under its dashes.
        line.strokeColor = broken ? op.brush.color : pen.color;
        CosmeticOutline(line, pts, closed);
        out.push_back(line);
    }
    if (broken) {
        Shape dashes = line;
        dashes.path.clear();
        dashes.strokeColor = pen.color;
        CosmeticDashes(dashes, pts, closed, pen.style);
        out.push_back(std::move(dashes));
    }
}

void RectangleShapes(std::vector<Shape>& out, const TCanvasOp& op) {
    std::int64_t l = std::min(op.rect.Left, op.rect.Right),
                 r = std::max(op.rect.Left, op.rect.Right);
    std::int64_t t = std::min(op.rect.Top, op.rect.Bottom),
                 b = std::max(op.rect.Top, op.rect.Bottom);
    if (l == r || t == b) return;
    const bool fill = op.brush.style == bsSolid;
    if (op.pen.style == psClear) {
        if (fill && r - 1 > l && b - 1 > t)
            out.push_back(
                FilledRect(double(l), double(t), double(r - 1), double(b - 1), op.brush.color));
        return;
    }
    const int width = std::max(1, op.pen.width);
    if (op.pen.style == psInsideFrame && width > 1) {
        l += width / 2;
        t += width / 2;
        r -= (width - 1) / 2;
        b -= (width - 1) / 2;
    }
    if (fill) {
        const std::int64_t inner = (std::int64_t{width} + 1) / 2, outer = width / 2;
        if (r - 1 - outer > l + inner && b - 1 - outer > t + inner)
            out.push_back(FilledRect(double(l + inner), double(t + inner), double(r - 1 - outer),
                                     double(b - 1 - outer), op.brush.color));
    }
    const int L = static_cast<int>(l), T = static_cast<int>(t), R = static_cast<int>(r),
              B = static_cast<int>(b);
    const TPoint path[4] = {{R - 1, T}, {L, T}, {L, B - 1}, {R - 1, B - 1}};
    StrokePath(out, path, true, op);
}

struct Box {
    double cx, cy, rx, ry;
};

// The ellipse through the centres of the outline pixels of a box.
Box OutlineBox(const TRect& rect, const TPenState& pen) {
    double l = std::min(rect.Left, rect.Right), r = std::max(rect.Left, rect.Right);
    double t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
    const int width = std::max(1, pen.width);
    if (pen.style == psInsideFrame && width > 1) {
        l += width / 2;
        t += width / 2;
        r -= (width - 1) / 2;
        b -= (width - 1) / 2;
    }
    return {(l + r) / 2, (t + b) / 2, std::max(0.0, (r - l - 1) / 2),
            std::max(0.0, (b - t - 1) / 2)};
}

void AddEllipseArc(Shape& s, const Box& box, double a0, double a1, bool move) {
    if (move) MoveTo(s, box.cx + box.rx * std::cos(a0), box.cy + box.ry * std::sin(a0));
    PathSegment arc{PathSegment::Arc};
    arc.cx = box.cx;
    arc.cy = box.cy;
    arc.rx = box.rx;
    arc.ry = box.ry;
    arc.a0 = a0;
    arc.a1 = a1;
    arc.x = box.cx + box.rx * std::cos(a1);
    arc.y = box.cy + box.ry * std::sin(a1);
    s.path.push_back(arc);
}

Shape PenStroke(const TPenState& pen) {
    Shape s;
    s.stroke = pen.style != psClear;
    s.strokeColor = pen.color;
    s.strokeWidth = std::max(1, pen.width);
    s.roundEnds = pen.width > 1;
    return s;
}

void EllipseShapes(std::vector<Shape>& out, const TCanvasOp& op) {
    const Box box = OutlineBox(op.rect, op.pen);
    if (op.brush.style == bsSolid) {
        // The interior takes in the outline's pixels.
        Shape fill;
        fill.fill = true;
        fill.fillColor = op.brush.color;
        AddEllipseArc(fill, {box.cx, box.cy, box.rx + 0.5, box.ry + 0.5}, 2 * std::numbers::pi, 0,
                      true);
        Close(fill);
        out.push_back(std::move(fill));
    }
    if (op.pen.style == psClear) return;
    Shape outline = PenStroke(op.pen);
    AddEllipseArc(outline, box, 2 * std::numbers::pi, 0, true);
    Close(outline);
    out.push_back(std::move(outline));
}

// The angle (screen, from +x towards +y) of the point where the radial through (x, y)
// meets the ellipse, as the parameter of the ellipse's curve.
double RadialAngle(const Box& box, TPoint p) {
    const double dx = p.X - box.cx, dy = p.Y - box.cy;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(box.rx > 0 ? dy / std::max(box.ry, 1e-9) : dy, box.rx > 0 ? dx / box.rx : dx);
}

void ArcShapes(std::vector<Shape>& out, const TCanvasOp& op) {
    if (op.pen.style == psClear || op.points.size() < 2) return;
    const Box box = OutlineBox(op.rect, op.pen);
    const double start = RadialAngle(box, op.points[0]);
    double end = RadialAngle(box, op.points[1]);
    // Counter-clockwise on the screen is towards smaller angles; the same radial twice
    // is the whole ellipse.
    while (end >= start)
        end -= 2 * std::numbers::pi;
    if (start - end > 2 * std::numbers::pi) end += 2 * std::numbers::pi;
    Shape arc = PenStroke(op.pen);
    AddEllipseArc(arc, box, start, end, true);
    out.push_back(std::move(arc));
}

} // namespace

std::vector<Shape> ShapesOf(const TCanvasOp& op) {
    std::vector<Shape> out;
    switch (op.kind) {
    case cokLine:
    case cokPolyline:
        StrokePath(out, op.points, false, op);
        break;
    case cokPolygon: {
        if (op.points.size() < 2) break;
        if (op.brush.style == bsSolid) {
            Shape fill;
            fill.fill = true;
            fill.fillColor = op.brush.color;
            fill.evenOdd = true;
            fill.crisp = AxisParallel(op.points, true);
            MoveTo(fill, op.points[0].X + 0.5, op.points[0].Y + 0.5);
            for (std::size_t i = 1; i < op.points.size(); ++i)
                LineTo(fill, op.points[i].X + 0.5, op.points[i].Y + 0.5);
            Close(fill);
            out.push_back(std::move(fill));
        }
        StrokePath(out, op.points, true, op);
        break;
    }
    case cokRectangle:
        RectangleShapes(out, op);
        break;
    case cokEllipse:
        EllipseShapes(out, op);
        break;
    case cokArc:
        ArcShapes(out, op);
        break;
    case cokPixel:
        if (!op.points.empty())
            out.push_back(FilledRect(op.points[0].X, op.points[0].Y, op.points[0].X + 1.0,
                                     op.points[0].Y + 1.0, op.color));
        break;
    case cokFillRect:
        if (op.brush.style == bsSolid && !IsEmpty(op.rect))
            out.push_back(FilledRect(op.rect.Left, op.rect.Top, op.rect.Right, op.rect.Bottom,
                                     op.brush.color));
        break;
    case cokFrameRect: {
        const TRect& r = op.rect;
        if (op.brush.style != bsSolid || IsEmpty(r)) break;
        Shape s = FilledRect(r.Left, r.Top, r.Right, r.Top + 1.0, op.brush.color);
        AddRect(s, r.Left, r.Bottom - 1.0, r.Right, r.Bottom);
        AddRect(s, r.Left, r.Top + 1.0, r.Left + 1.0, r.Bottom - 1.0);
        AddRect(s, r.Right - 1.0, r.Top + 1.0, r.Right, r.Bottom - 1.0);
        out.push_back(std::move(s));
        break;
    }
    default:
        break;
    }
    return out;
}

// ===================================================================================
// SceneRecorder
// ===================================================================================

namespace {

bool UsesPenMode(TCanvasOpKind kind) {
    return kind == cokLine || kind == cokPolyline || kind == cokPolygon || kind == cokRectangle ||
           kind == cokEllipse || kind == cokArc || kind == cokPixel;
}

TRect Normalized(const TRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

bool Covers(const TRect& r, const TRect& bounds) {
    return r.Left <= bounds.Left && r.Top <= bounds.Top && r.Right >= bounds.Right &&
           r.Bottom >= bounds.Bottom;
}

// What a call may have changed: its geometry widened by the pen, within its clip.
TRect ReachOf(const TCanvasOp& op) {
    TRect r;
    if (!op.points.empty() && op.kind != cokArc) {
        r = {op.points[0].X, op.points[0].Y, op.points[0].X, op.points[0].Y};
        for (const TPoint& p : op.points) {
            r.Left = std::min(r.Left, p.X);
            r.Top = std::min(r.Top, p.Y);
            r.Right = std::max(r.Right, p.X);
            r.Bottom = std::max(r.Bottom, p.Y);
        }
    } else {
        r = Normalized(op.rect);
    }
    const int reach = std::max(1, op.pen.width) + 1;
    const auto widen = [](int v, int d) {
        return static_cast<int>(
            std::clamp<std::int64_t>(std::int64_t{v} + d, INT32_MIN, INT32_MAX));
    };
    return IntersectRect({widen(r.Left, -reach), widen(r.Top, -reach), widen(r.Right, reach),
                          widen(r.Bottom, reach)},
                         op.clip);
}

// Whether the call paints every pixel of its bitmap with paint of its own (no raster
// combination), so that nothing drawn before shows.
bool CoversBitmap(const TCanvasOp& op) {
    const TRect bounds{0, 0, op.target->Width(), op.target->Height()};
    switch (op.kind) {
    case cokFillRect:
        return op.brush.style == bsSolid && Covers(op.rect, bounds);
    case cokRectangle:
        return op.brush.style == bsSolid && op.pen.mode == pmCopy &&
               (op.pen.style == psSolid || op.pen.style == psInsideFrame) &&
               Covers(Normalized(op.rect), bounds);
    case cokBlit:
        return op.copyMode == cmSrcCopy && Covers(Normalized(op.rect), bounds) && op.source &&
               Covers({0, 0, op.source->Width(), op.source->Height()}, Normalized(op.sourceRect));
    case cokPixels:
        return Covers(op.rect, bounds);
    default:
        return false;
    }
}

Item ImageItem(const TBitmap& bitmap, const TRect& rect) {
    Item item;
    item.kind = Item::ikImage;
    item.image = ImageOf(bitmap, rect);
    item.clip = item.image.rect;
    return item;
}

} // namespace

const SceneRecorder::Record* SceneRecorder::Fresh(const TBitmap* bitmap) const {
    const auto it = records_.find(bitmap);
    if (it == records_.end()) return nullptr;
    const Record& r = it->second;
    const std::uint32_t* row0 = bitmap->Empty() ? nullptr : bitmap->Row(0);
    if (r.width != bitmap->Width() || r.height != bitmap->Height() || r.row0 != row0)
        return nullptr;
    return &r;
}

SceneRecorder::Record& SceneRecorder::Begin(const TBitmap* bitmap) {
    if (Fresh(bitmap)) return records_[bitmap];
    Record& r = records_[bitmap];
    r.width = bitmap->Width();
    r.height = bitmap->Height();
    r.row0 = bitmap->Empty() ? nullptr : bitmap->Row(0);
    r.items.clear();
    r.hasBase = !bitmap->Empty();
    r.covered.assign(r.hasBase ? static_cast<std::size_t>(r.width) * r.height : 0, 0);
    r.uncovered = static_cast<std::int64_t>(r.covered.size());
    if (r.hasBase) r.items.push_back(ImageItem(*bitmap, {0, 0, r.width, r.height}));
    return r;
}

void SceneRecorder::Cover(Record& record, const TCanvasOp& op) {
    if (!record.hasBase) return;
    TRect area;
    switch (op.kind) {
    case cokFillRect:
        if (op.brush.style == bsSolid) area = op.rect;
        break;
    case cokRectangle:
        if (op.brush.style != bsSolid || op.pen.mode != pmCopy) break;
        area = Normalized(op.rect);
        if (op.pen.style == psClear)
            area = {area.Left, area.Top, area.Right - 1, area.Bottom - 1};
        else if (op.pen.style != psSolid && op.pen.style != psInsideFrame)
            area = {};
        break;
    case cokBlit:
        if (op.copyMode == cmSrcCopy && op.source &&
            Covers({0, 0, op.source->Width(), op.source->Height()}, Normalized(op.sourceRect)))
            area = Normalized(op.rect);
        break;
    case cokPixels:
        area = op.rect;
        break;
    default:
        break;
    }
    area = IntersectRect(area, op.clip);
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::uint8_t* row = record.covered.data() + static_cast<std::size_t>(y) * record.width;
        for (int x = area.Left; x < area.Right; ++x) {
            record.uncovered -= 1 - row[x];
            row[x] = 1;
        }
    }
    if (record.uncovered == 0) {
        record.items.erase(record.items.begin());
        record.hasBase = false;
        record.covered.clear();
    }
}

void SceneRecorder::BeforeDrawing(const TCanvas& canvas) {
    if (canvas.Target()) Begin(canvas.Target());
}

void SceneRecorder::Drew(const TCanvas& canvas, const TCanvasOp& op) {
    const TBitmap* target = canvas.Target();
    if (!target || target->Empty()) return;
    Record& record = Begin(target);
    if (CoversBitmap(op)) {
        record.items.clear();
        record.hasBase = false;
        record.covered.clear();
    }
    Append(record, op);
    Cover(record, op);
}

void SceneRecorder::Append(Record& record, const TCanvasOp& op) {
    const TBitmap& target = *op.target;
    if (op.kind == cokPixels) {
        record.items.push_back(ImageItem(target, op.rect));
        return;
    }
    if (op.kind == cokBlit) {
        const TRect dest = Normalized(op.rect);
        const TRect visible = IntersectRect(dest, op.clip);
        if (IsEmpty(visible)) return;
        const Record* source = op.source != &target ? Fresh(op.source) : nullptr;
        const bool unscaled = op.rect.Right > op.rect.Left && op.rect.Bottom > op.rect.Top &&
                              op.rect.Width() == op.sourceRect.Width() &&
                              op.rect.Height() == op.sourceRect.Height();
        if (source && unscaled && op.copyMode == cmSrcCopy) {
            const int dx = op.rect.Left - op.sourceRect.Left, dy = op.rect.Top - op.sourceRect.Top;
            // Where the source has no pixels the blit leaves the destination as it was.
            const TRect reach =
                IntersectRect(visible, {dx, dy, dx + op.source->Width(), dy + op.source->Height()});
            for (const Item& from : source->items) {
                Item item = from;
                item.offset = {item.offset.X + dx, item.offset.Y + dy};
                item.clip = IntersectRect({item.clip.Left + dx, item.clip.Top + dy,
                                           item.clip.Right + dx, item.clip.Bottom + dy},
                                          reach);
                if (!IsEmpty(item.clip)) record.items.push_back(std::move(item));
            }
            return;
        }
        // Scaled or combined with the destination: the pixels the blit left.
        record.items.push_back(ImageItem(target, visible));
        return;
    }
    if (UsesPenMode(op.kind) && op.pen.mode != pmCopy) {
        if (op.pen.mode == pmNop) return;
        // A raster combination has no vector form: the pixels it left.
        record.items.push_back(ImageItem(target, ReachOf(op)));
        return;
    }
    if (op.kind == cokText) {
        Item item;
        item.kind = Item::ikText;
        item.clip = op.clip;
        item.text = op.text;
        record.items.push_back(std::move(item));
        return;
    }
    for (Shape& shape : ShapesOf(op)) {
        Item item;
        item.kind = Item::ikShape;
        item.clip = op.clip;
        item.shape = std::move(shape);
        record.items.push_back(std::move(item));
    }
}

void SceneRecorder::AppendBitmap(const TBitmap& bitmap, TPoint offset, const TRect& clip,
                                 Scene& scene) const {
    const TRect page = IntersectRect(
        clip, {offset.X, offset.Y, offset.X + bitmap.Width(), offset.Y + bitmap.Height()});
    if (IsEmpty(page)) return;
    auto place = [&](Item item) {
        item.offset = {item.offset.X + offset.X, item.offset.Y + offset.Y};
        item.clip = IntersectRect({item.clip.Left + offset.X, item.clip.Top + offset.Y,
                                   item.clip.Right + offset.X, item.clip.Bottom + offset.Y},
                                  page);
        if (!IsEmpty(item.clip)) scene.items.push_back(std::move(item));
    };
    if (const Record* record = Fresh(&bitmap)) {
        for (const Item& item : record->items)
            place(item);
        return;
    }
    place(ImageItem(bitmap, {0, 0, bitmap.Width(), bitmap.Height()}));
}

} // namespace vcl::vector
