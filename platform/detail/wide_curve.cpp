#include "platform/detail/wide_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace vcl::raster {

namespace {

using Real = long double;

constexpr Real kPi = std::numbers::pi_v<Real>;

// ===================================================================================
// Which pieces of the outline matter
// ===================================================================================

// Bounds of the geometry, in pixels. A traced outline point lies within kTraceSlack of
// the ideal curve it follows. What one outline point paints (its round dot and the bands
// to its neighbours) lies within half the pen width plus kElementReach of it, and its
// dot covers every pixel within half the pen width less kDotInset. The direction of an
// outline point from the centre, which decides whether an arc holds it, is known to
// within kDirectionSlack pixels across the radial (the point's slack plus the half pixel
// by which the arc's centre can differ from the curve's).
constexpr Real kTraceSlack = 4;
constexpr Real kElementReach = 3;
constexpr Real kDotInset = 2;
constexpr Real kDirectionSlack = kTraceSlack + 2;
// Pieces of the curve no longer than this (in both directions) are traced, not split;
// traced pieces that follow each other are merged into windows of up to kMergedSide.
// Planning a piece costs far more than tracing a point (trigonometry in extended
// precision against a few additions), so pieces are about as large as the windows.
constexpr Real kPieceSide = 1024;
constexpr Real kMergedSide = 1024;
// The curve is first cut into coarse pieces no longer than this, and a coarse piece is
// planned in detail only when it can still change an uncovered pixel, so that a curve
// whose first traced pieces cover the area (a circle centred on it) costs no planning
// of the rest.
constexpr Real kCoarseSide = 65536;
// Up to about this many outline points within reach, the whole curve is planned in
// detail at once: that costs little next to tracing, and one nearest-first order over
// all its windows starts from many sides of the area (see NearestFirst), where coarse
// pieces taken one after the other would trace one side first.
constexpr std::int64_t kEagerPlanPoints = std::int64_t{1} << 20;
// Below this parameter length a piece is traced whatever its size, so that rounding
// cannot split it for ever.
constexpr Real kMinPieceAngle = 1e-15L;

struct Point2 {
    Real x, y;
};

// An axis-parallel rectangle of points (inclusive).
struct Box2 {
    Real x0, y0, x1, y1;
    Real Side() const { return std::max(x1 - x0, y1 - y0); }
};

Box2 Span(Point2 a, Point2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box2 Join(const Box2& a, const Box2& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Real Distance(const Box2& a, const Box2& b) {
    const Real dx = std::max<Real>({0, a.x0 - b.x1, b.x0 - a.x1});
    const Real dy = std::max<Real>({0, a.y0 - b.y1, b.y0 - a.y1});
    return std::hypot(dx, dy);
}

// The largest distance between a point of `a` and a point of `b`.
Real FarthestDistance(const Box2& a, const Box2& b) {
    const Real dx = std::max(std::fabs(a.x1 - b.x0), std::fabs(b.x1 - a.x0));
    const Real dy = std::max(std::fabs(a.y1 - b.y0), std::fabs(b.y1 - a.y0));
    return std::hypot(dx, dy);
}

// The directions from the centre that an arc holds: `extent` radians counter-
// clockwise (y pointing up) from `start`, or all of them.
struct Sector {
    bool whole = true;
    Real start = 0;
    Real extent = 0;
};

Real Angle(Real x, Real y) {
    if (x == 0 && y == 0) return 0; // a radial through the centre points along +x
    return std::atan2(y, x);
}

Real Wrap(Real a) {
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

// A piece of the ideal curve between two parameter values within one quadrant, where
// the curve is monotone in x and y, so the piece lies in the box spanned by its ends.
struct Piece {
    Real t0, t1;
    Point2 p0, p1; // the curve at t0 and t1
    Real a0, a1;   // their directions from the arc's centre (for arcs only)
};

enum PieceKind {
    pkSkip,
    pkCover,
    pkTrace,
    pkSplit
};

// Splits the ideal curve of a stroke into pieces and sorts out those that cannot change
// a pixel of the clip (too far, or outside the arc) and those where one outline point
// covers the whole clip; the rest is handed out as windows to trace.
class CurvePlanner {
public:
    CurvePlanner(const CurveStroke& stroke, const TRect& clip)
        : rx_(static_cast<Real>(stroke.box.Width() - 1) / 2),
          ry_(static_cast<Real>(stroke.box.Height() - 1) / 2),
          x0_(static_cast<Real>(stroke.box.left) + rx_),
          y0_(static_cast<Real>(stroke.box.top) + ry_),
          cx_(static_cast<Real>(stroke.box.left + stroke.box.Width() / 2)),
          cy_(static_cast<Real>(stroke.box.top + stroke.box.Height() / 2)),
          clip_{static_cast<Real>(clip.Left), static_cast<Real>(clip.Top),
                static_cast<Real>(clip.Right - 1), static_cast<Real>(clip.Bottom - 1)},
          half_(static_cast<Real>(stroke.width) / 2) {
        if (stroke.arc &&
            !ArcIsWholeOutline(stroke.box, stroke.x3, stroke.y3, stroke.x4, stroke.y4)) {
            sector_.whole = false;
            const Real sx = static_cast<Real>(stroke.x3) - cx_;
            const Real sy = cy_ - static_cast<Real>(stroke.y3);
            const Real ex = static_cast<Real>(stroke.x4) - cx_;
            const Real ey = cy_ - static_cast<Real>(stroke.y4);
            sector_.start = Angle(sx, sy);
            sector_.extent = Wrap(Angle(ex, ey) - sector_.start);
        }
    }

    // The four quadrants of the curve, where every plan starts.
    std::vector<Piece> Quadrants() const {
        std::vector<Piece> quadrants;
        for (int q = 0; q < 4; ++q)
            quadrants.push_back(
                MakePiece(q * kPi / 2, At(q * kPi / 2), (q + 1) * kPi / 2, At((q + 1) * kPi / 2)));
        return quadrants;
    }

    // Windows over the pieces of `roots` (in the order of the outline) to trace, each
    // piece at most `side` long. With a `probe`, a piece whose every point covers the
    // clip is handed to it as a window around one of its points instead; planning ends
    // when the probe says the clip is covered. Without one such pieces are traced like
    // the others. With `traced`, the pieces to trace are handed out there, each with
    // its own window, instead of being merged. Returns false when a probe ended it.
    bool Plan(const std::function<bool(const PixelWindow&)>& probe, std::span<const Piece> roots,
              Real side, std::vector<PixelWindow>& windows, std::vector<Piece>* traced = nullptr) {
        const bool useCover = static_cast<bool>(probe);
        std::vector<Piece> stack(roots.rbegin(), roots.rend());
        bool open = false; // the last window may still grow
        Box2 merged{};
        Real mergedEnd = 0;
        auto flush = [&] {
            if (open) windows.push_back(Window(merged));
            open = false;
        };
        while (!stack.empty()) {
            const Piece piece = stack.back();
            stack.pop_back();
            const Box2 box = Span(piece.p0, piece.p1);
            const PieceKind kind = Classify(piece, box, useCover, side);
            if (kind == pkSplit) {
                const Real mid = (piece.t0 + piece.t1) / 2;
                const Point2 p = At(mid);
                stack.push_back(MakePiece(mid, p, piece.t1, piece.p1));
                stack.push_back(MakePiece(piece.t0, piece.p0, mid, p));
                continue;
            }
            if (kind == pkCover) {
                const Point2 p = At((piece.t0 + piece.t1) / 2);
                if (probe(Window({p.x, p.y, p.x, p.y}))) return false;
            }
            if (kind != pkTrace) {
                flush();
                continue;
            }
            if (traced != nullptr) {
                traced->push_back(piece);
                windows.push_back(Window(box));
                continue;
            }
            if (open && mergedEnd == piece.t0 && Join(merged, box).Side() <= kMergedSide) {
                merged = Join(merged, box);
            } else {
                flush();
                merged = box;
                open = true;
            }
            mergedEnd = piece.t1;
        }
        flush();
        return true;
    }

private:
    Point2 At(Real t) const { return {x0_ + rx_ * std::cos(t), y0_ - ry_ * std::sin(t)}; }

    Real Direction(Point2 p) const { return Angle(p.x - cx_, cy_ - p.y); }

    Piece MakePiece(Real t0, Point2 p0, Real t1, Point2 p1) const {
        if (sector_.whole) return {t0, t1, p0, p1, 0, 0};
        return {t0, t1, p0, p1, Direction(p0), Direction(p1)};
    }

    PieceKind Classify(const Piece& piece, const Box2& box, bool useCover, Real pieceSide) const {
        if (Distance(box, clip_) > half_ + kElementReach + kTraceSlack) return pkSkip;
        const int side = SideOfArc(piece, box);
        if (side < 0) return pkSkip;
        if (useCover && side > 0 && FarthestDistance(box, clip_) <= half_ - kDotInset - kTraceSlack)
            return pkCover;
        if (box.Side() <= pieceSide || piece.t1 - piece.t0 < kMinPieceAngle) return pkTrace;
        return pkSplit;
    }

    // 1 when every outline point near the piece lies in the arc, -1 when none does, 0
    // when that is not certain.
    int SideOfArc(const Piece& piece, const Box2& box) const {
        if (sector_.whole) return 1;
        const Real reach = Distance(box, {cx_, cy_, cx_, cy_}) - kDirectionSlack;
        if (reach <= 0) return 0;
        const Real margin = kDirectionSlack / reach;
        const Real from = Wrap(piece.a0 - sector_.start);
        const Real span = Wrap(piece.a1 - piece.a0);
        if (span + 2 * margin >= kPi) return 0;
        if (from >= margin && from + span + margin <= sector_.extent) return 1;
        if (from >= sector_.extent + margin && from + span + margin <= 2 * kPi) return -1;
        return 0;
    }

    // The pixel window over a box of the curve with room for the traced points' slack.
    static PixelWindow Window(const Box2& box) {
        const Real margin = kTraceSlack + 1;
        return {static_cast<std::int64_t>(std::floor(box.x0 - margin)),
                static_cast<std::int64_t>(std::floor(box.y0 - margin)),
                static_cast<std::int64_t>(std::ceil(box.x1 + margin)) + 1,
                static_cast<std::int64_t>(std::ceil(box.y1 + margin)) + 1};
    }

    Real rx_, ry_; // the ideal curve: centre (x0_, y0_) and radii
    Real x0_, y0_;
    Real cx_, cy_; // the centre the arc's radials start from
    Box2 clip_;    // the pixels that matter
    Real half_;    // half the pen width
    Sector sector_;
};

// ===================================================================================
// Tracing and painting
// ===================================================================================

// How far outside the clip an outline point can lie and still touch it with a pen of
// `width`.
std::int64_t PenReach(int width) {
    return width / 2 + 2;
}

// The windows are traced in batches of about this many outline points, which bounds
// the memory of the traced points and keeps the batches nearest the area ahead of the
// farther ones; a batch's runs are painted in polylines of at most kChunkVertices
// vertices (each chunk starts at the vertex where the one before ended, so no segment
// is lost), which bounds the memory of the pen's coverage.
constexpr std::int64_t kBatchPoints = std::int64_t{1} << 10;
constexpr std::size_t kChunkVertices = 64;

std::int64_t PointsIn(const PixelWindow& w) {
    return (w.right - w.left) + (w.bottom - w.top);
}

// Chunks are checked against the pixels still uncovered only on masks up to this many
// pixels, where finding those pixels again after a painted chunk costs less than the
// chunk itself.
constexpr std::int64_t kMaxCheckedMask = std::int64_t{1} << 16;

// The distance between a pixel window and a rectangle (both right and bottom exclusive),
// in pixels along the nearer axis gaps.
Real WindowDistance(const PixelWindow& w, const TRect& r) {
    const std::int64_t dx =
        std::max<std::int64_t>({0, w.left - (r.Right - 1), r.Left - (w.right - 1)});
    const std::int64_t dy =
        std::max<std::int64_t>({0, w.top - (r.Bottom - 1), r.Top - (w.bottom - 1)});
    return std::hypot(static_cast<Real>(dx), static_cast<Real>(dy));
}

std::uint64_t BitReversed(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int bit = 0; bit < 64; ++bit, v >>= 1)
        r = (r << 1) | (v & 1);
    return r;
}

// The pixel window (right and bottom exclusive) around points [start, end) of a run.
PixelWindow BoxOf(const std::vector<PathPoint>& run, std::size_t start, std::size_t end) {
    PixelWindow box{run[start].x, run[start].y, run[start].x + 1, run[start].y + 1};
    for (std::size_t i = start + 1; i < end; ++i) {
        box.left = std::min(box.left, run[i].x);
        box.top = std::min(box.top, run[i].y);
        box.right = std::max(box.right, run[i].x + 1);
        box.bottom = std::max(box.bottom, run[i].y + 1);
    }
    return box;
}

} // namespace

WideCurveBand::WideCurveBand(const RasterSurface& surface, const CurveStroke& stroke,
                             TBandTracing tracing)
    : stroke_(stroke) {
    const TRect clip = surface.Clip();
    const std::int64_t reach = PenReach(stroke.width);
    if (tracing == btWholeReach) {
        const PixelWindow window{clip.Left - reach, clip.Top - reach, clip.Right + reach,
                                 clip.Bottom + reach};
        const PathRuns path = Trace(std::span<const PixelWindow>(&window, 1));
        // The part of the clip the pen can reach from the traced points.
        std::int64_t left = clip.Right, top = clip.Bottom, right = clip.Left, bottom = clip.Top;
        for (const auto& run : path.runs)
            for (const PathPoint& p : run) {
                left = std::min(left, p.x - reach);
                top = std::min(top, p.y - reach);
                right = std::max(right, p.x + reach + 1);
                bottom = std::max(bottom, p.y + reach + 1);
            }
        area_.Left = static_cast<int>(std::max<std::int64_t>(clip.Left, left));
        area_.Top = static_cast<int>(std::max<std::int64_t>(clip.Top, top));
        area_.Right = static_cast<int>(
            std::max<std::int64_t>(area_.Left, std::min<std::int64_t>(clip.Right, right)));
        area_.Bottom = static_cast<int>(
            std::max<std::int64_t>(area_.Top, std::min<std::int64_t>(clip.Bottom, bottom)));
        mask_.SetSize(area_.Width(), area_.Height());
        Add(path, false);
        return;
    }
    // Every painted pixel lies within the pen's reach of the box.
    const EllipseBox& box = stroke.box;
    area_.Left = static_cast<int>(std::max<std::int64_t>(clip.Left, box.left - reach));
    area_.Top = static_cast<int>(std::max<std::int64_t>(clip.Top, box.top - reach));
    area_.Right = static_cast<int>(
        std::max<std::int64_t>(area_.Left, std::min<std::int64_t>(clip.Right, box.right + reach)));
    area_.Bottom = static_cast<int>(
        std::max<std::int64_t>(area_.Top, std::min<std::int64_t>(clip.Bottom, box.bottom + reach)));
    if (area_.Width() <= 0 || area_.Height() <= 0) return;
    mask_.SetSize(area_.Width(), area_.Height());
    TraceBounded();
}

namespace {

// Windows nearest the area first: what they paint covers most of it, so that more of
// the farther ones find nothing left to change (see CanChange). Windows at about the
// same distance are taken spread over the outline (in the bit-reversed order of their
// places), so that a few of them already reach the area from many sides, as around a
// circle centred on it. Returns the order as indices into `windows`.
std::vector<std::size_t> NearestFirst(const std::vector<PixelWindow>& windows, const TRect& area,
                                      Real side) {
    struct Ordered {
        std::int64_t band;
        std::uint64_t spread;
        std::size_t index;
    };
    std::vector<Ordered> ordered;
    ordered.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i)
        ordered.push_back({static_cast<std::int64_t>(WindowDistance(windows[i], area) / side),
                           BitReversed(i), i});
    std::sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
        return a.band != b.band ? a.band < b.band : a.spread < b.spread;
    });
    std::vector<std::size_t> order;
    order.reserve(ordered.size());
    for (const Ordered& o : ordered)
        order.push_back(o.index);
    return order;
}

} // namespace

void WideCurveBand::TraceBounded() {
    CurvePlanner planner(stroke_, area_);
    // One outline point of a covering piece paints the whole area, so the first probe
    // normally ends the work.
    bool probed = false;
    auto probe = [&](const PixelWindow& window) {
        probed = true;
        return !Add(Trace(std::span<const PixelWindow>(&window, 1)), true);
    };
    // Plans `roots` in pieces of up to `side`; false once a probe has covered the area.
    // After a probe that did not, the roots are planned again without one, so that the
    // covering pieces are traced like the others.
    auto plan = [&](std::span<const Piece> roots, Real side, std::vector<PixelWindow>& windows,
                    std::vector<Piece>* traced) {
        probed = false;
        if (!planner.Plan(probe, roots, side, windows, traced)) return false;
        if (probed) {
            windows.clear();
            if (traced != nullptr) traced->clear();
            planner.Plan(nullptr, roots, side, windows, traced);
        }
        return true;
    };
    // Traces the windows nearest first, in batches; a window whose every point is out of
    // reach of the pixels still uncovered is not traced: its points, and the bands that
    // join them to the points of other windows, would change nothing. False once the
    // area is covered.
    std::vector<PixelWindow> batch;
    auto trace = [&](const std::vector<PixelWindow>& windows) {
        const std::vector<std::size_t> order = NearestFirst(windows, area_, kPieceSide);
        std::size_t next = 0;
        while (next < order.size()) {
            batch.clear();
            std::int64_t points = 0;
            while (next < order.size() && (batch.empty() || points < kBatchPoints)) {
                const PixelWindow& window = windows[order[next++]];
                if (!CanChange(window)) continue;
                batch.push_back(window);
                points += PointsIn(window);
            }
            if (!batch.empty() && !Add(Trace(batch), true)) return false;
        }
        return true;
    };
    std::vector<PixelWindow> coarseWindows;
    std::vector<Piece> coarse;
    if (!plan(planner.Quadrants(), kCoarseSide, coarseWindows, &coarse)) return;
    std::int64_t reachable = 0;
    for (const PixelWindow& window : coarseWindows)
        reachable += PointsIn(window);
    std::vector<PixelWindow> windows;
    if (reachable <= kEagerPlanPoints) {
        if (plan(coarse, kPieceSide, windows, nullptr)) trace(windows);
        return;
    }
    // A coarse piece whose every point is out of reach of the pixels still uncovered is
    // not planned further, for the same reason.
    for (const std::size_t c : NearestFirst(coarseWindows, area_, kCoarseSide)) {
        if (!CanChange(coarseWindows[c])) continue;
        windows.clear();
        if (!plan(std::span<const Piece>(&coarse[c], 1), kPieceSide, windows, nullptr) ||
            !trace(windows))
            return;
    }
}

PathRuns WideCurveBand::Trace(std::span<const PixelWindow> windows) const {
    const CurveStroke& s = stroke_;
    return s.arc ? EllipseArc(s.box, s.x3, s.y3, s.x4, s.y4, windows)
                 : EllipseOutline(s.box, windows);
}

bool WideCurveBand::Add(const PathRuns& path, bool chunked) {
    TCanvas* canvas = mask_.Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(stroke_.width);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    const std::size_t chunk = chunked ? kChunkVertices : SIZE_MAX;
    std::vector<TPoint> points;
    for (const auto& run : path.runs) {
        for (std::size_t start = 0; start == 0 || start + 1 < run.size(); start += chunk - 1) {
            const std::size_t end = std::min(run.size(), start + std::min(chunk, run.size()));
            points.clear();
            for (std::size_t i = start; i < end; ++i)
                points.push_back({static_cast<int>(run[i].x - area_.Left),
                                  static_cast<int>(run[i].y - area_.Top)});
            if (points.size() == 1) points.push_back(points.front());
            // Painting only ever adds covered pixels, so a chunk that cannot reach an
            // uncovered one changes nothing.
            if (chunked && !CanChange(BoxOf(run, start, end))) {
                if (end == run.size()) break;
                continue;
            }
            canvas->Polyline(points);
            uncoveredStale_ = true;
            if (chunked && Full()) return false;
            if (end == run.size()) break;
        }
    }
    return true;
}

void WideCurveBand::FindUncovered() {
    uncovered_.assign(static_cast<std::size_t>(mask_.Height()), RowGap{1, 0});
    for (int y = 0; y < mask_.Height(); ++y) {
        const std::uint32_t* row = mask_.ScanLine(y);
        RowGap& gap = uncovered_[static_cast<std::size_t>(y)];
        for (int x = 0; x < mask_.Width(); ++x)
            if ((row[x] & 0x00FFFFFFu) != 0) {
                if (gap.first > gap.last) gap.first = x;
                gap.last = x;
            }
    }
    uncoveredStale_ = false;
}

bool WideCurveBand::CanChange(const PixelWindow& box) {
    if (std::int64_t{mask_.Width()} * mask_.Height() > kMaxCheckedMask) return true;
    if (uncoveredStale_) FindUncovered();
    // What a point paints lies within half the pen width plus kElementReach of it.
    const Real reach = static_cast<Real>(stroke_.width) / 2 + kElementReach;
    for (int y = 0; y < mask_.Height(); ++y) {
        const RowGap& gap = uncovered_[static_cast<std::size_t>(y)];
        if (gap.first > gap.last) continue;
        const std::int64_t row = area_.Top + y;
        const std::int64_t dy = std::max<std::int64_t>({0, box.top - row, row - (box.bottom - 1)});
        const std::int64_t dx = std::max<std::int64_t>(
            {0, box.left - (area_.Left + gap.last), (area_.Left + gap.first) - (box.right - 1)});
        if (std::hypot(static_cast<Real>(dx), static_cast<Real>(dy)) <= reach) return true;
    }
    return false;
}

bool WideCurveBand::Full() const {
    for (int y = 0; y < mask_.Height(); ++y) {
        const std::uint32_t* row = mask_.ScanLine(y);
        for (int x = 0; x < mask_.Width(); ++x)
            if ((row[x] & 0x00FFFFFFu) != 0) return false;
    }
    return true;
}

bool WideCurveBand::Covers(std::int64_t x, std::int64_t y) const {
    if (x < area_.Left || y < area_.Top || x >= area_.Right || y >= area_.Bottom) return false;
    const std::uint32_t* row = mask_.ScanLine(static_cast<int>(y - area_.Top));
    return (row[x - area_.Left] & 0x00FFFFFFu) == 0;
}

void WideCurveBand::Paint(RasterSurface& surface, std::uint32_t pixel, TPenMode mode) const {
    for (int y = 0; y < mask_.Height(); ++y) {
        const std::uint32_t* row = mask_.ScanLine(y);
        for (int x = 0; x < mask_.Width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == 0)
                surface.Plot(area_.Left + x, area_.Top + y, pixel, mode);
    }
}

void WideCurveBand::PaintUncovered(RasterSurface& surface, const RowSpan& span, std::uint32_t pixel,
                                   TPenMode mode) const {
    if (span.y < area_.Top || span.y >= area_.Bottom) {
        surface.HSpan(span.x0, span.x1, span.y, pixel, mode);
        return;
    }
    const std::uint32_t* row = mask_.ScanLine(static_cast<int>(span.y - area_.Top));
    // Left and right of the area nothing is covered; inside it, runs of uncovered pixels.
    const std::int64_t inside0 = std::clamp<std::int64_t>(span.x0, area_.Left, area_.Right);
    const std::int64_t inside1 = std::clamp<std::int64_t>(span.x1, inside0, area_.Right);
    surface.HSpan(span.x0, inside0, span.y, pixel, mode);
    std::int64_t x = inside0;
    while (x < inside1) {
        while (x < inside1 && (row[x - area_.Left] & 0x00FFFFFFu) == 0)
            ++x;
        const std::int64_t start = x;
        while (x < inside1 && (row[x - area_.Left] & 0x00FFFFFFu) != 0)
            ++x;
        surface.HSpan(start, x, span.y, pixel, mode);
    }
    surface.HSpan(std::max(inside1, span.x0), span.x1, span.y, pixel, mode);
}

} // namespace vcl::raster
