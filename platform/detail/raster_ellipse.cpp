#include "platform/detail/raster_ellipse.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vcl::raster {

namespace {

using i128 = __int128;

// ===================================================================================
// The traced quadrant
// ===================================================================================

// One quadrant of the outline in box coordinates (0 .. width-1, 0 .. height-1), from
// the middle of the right edge (a, height/2) with a = width-1 to the middle of the
// bottom edge, x falling and y rising ("q-order"). The stepping is an integer midpoint
// walk with the error of the next diagonal move: an x step when 2 err >= dx, a y step
// when 2 err <= dy, both when both hold. The other three quadrants are mirror images of
// this one, so the outline is symmetric in both axes.
//
// The walk's state at a point depends only on the point (on the number of x and y steps
// taken, not on their order), so the tracer can also be placed on any point and walk on
// from there; far-away parts of a huge outline are reached that way.
class QuadrantTracer {
public:
    QuadrantTracer(std::int64_t width, std::int64_t height)
        : width_(width), height_(height), a_(width - 1), b_(height - 1), asq_(8 * a_ * a_),
          bsq_(8 * b_ * b_), dx0_(4 * b_ * b_ * (1 - a_)), dy0_(4 * a_ * a_ * (1 + b_ % 2)),
          err0_(dx0_ + dy0_ + a_ * a_ * (b_ % 2)) {
        MoveTo(width - 1, height / 2);
    }

    std::int64_t X() const { return x_; }
    std::int64_t Y() const { return y_; }
    PathPoint Point() const { return {x_, y_}; }
    bool Done() const { return x_ < width_ / 2; }
    bool AtStart() const { return x_ == width_ - 1 && y_ == height_ / 2; }
    // Past the last point, for targets that lie beyond the quadrant.
    void Finish() { x_ = width_ / 2 - 1; }

    void Step() {
        const i128 e2 = 2 * err_;
        const bool yStep = e2 <= dy_;
        // On the traced path one of the two steps always applies; a walk placed off the
        // path still moves on, so it cannot stall.
        if (e2 >= dx_ || !yStep) {
            --x_;
            dx_ += bsq_;
            err_ += dx_;
        }
        if (yStep) {
            ++y_;
            dy_ += asq_;
            err_ += dy_;
        }
    }

    // The state at (x, y) after a_ - x x steps and y - height/2 y steps. The two sums
    // nearly cancel near the outline; each stays below 2^126 for boxes of up to 2^32
    // pixels, and points far from the outline (where the total would not fit) are never
    // asked for.
    void MoveTo(std::int64_t x, std::int64_t y) {
        x_ = x;
        y_ = y;
        const i128 k = a_ - x;
        const i128 m = y - height_ / 2;
        dx_ = dx0_ + k * bsq_;
        dy_ = dy0_ + m * asq_;
        const i128 sum = b_ * b_ * (k * (k + 2 - a_)) + a_ * a_ * (m * (m + 2 + b_ % 2));
        err_ = err0_ + 4 * sum;
    }

private:
    std::int64_t width_;
    std::int64_t height_;
    i128 a_;
    i128 b_;
    i128 asq_;
    i128 bsq_;
    i128 dx0_;
    i128 dy0_;
    i128 err0_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    i128 dx_ = 0;
    i128 dy_ = 0;
    i128 err_ = 0;
};

// Whether p comes before q on the traced quadrant (x never rises, y never falls).
bool Before(PathPoint p, PathPoint q) {
    return p.y < q.y || (p.y == q.y && p.x > q.x);
}

// ===================================================================================
// Seeking on huge quadrants
// ===================================================================================

// The ideal curve that the walk follows, for placing the tracer near a far-away point:
// centre and radii ((width-1)/2, (height-1)/2) in box coordinates.
class QuadrantCurve {
public:
    QuadrantCurve(std::int64_t width, std::int64_t height)
        : width_(width), height_(height), rx_(static_cast<long double>(width - 1) / 2),
          ry_(static_cast<long double>(height - 1) / 2) {}

    // x of the curve on row y; rows above the centre give the rightmost x.
    long double XAt(long double y) const {
        if (ry_ <= 0) return y <= ry_ ? 2 * rx_ : rx_;
        const long double t = std::clamp<long double>((y - ry_) / ry_, 0, 1);
        return rx_ + rx_ * std::sqrt(1 - t * t);
    }
    // y of the curve on column x; columns right of the ellipse give the centre row.
    long double YAt(long double x) const {
        if (rx_ <= 0) return x >= rx_ ? ry_ : 2 * ry_;
        const long double t = std::clamp<long double>((x - rx_) / rx_, 0, 1);
        return ry_ + ry_ * std::sqrt(1 - t * t);
    }
    // The pixel at (x, y), moved into the columns and rows the quadrant can reach.
    PathPoint Clamp(long double x, long double y) const {
        const long double maxX = static_cast<long double>(width_ - 1);
        const long double minY = static_cast<long double>(height_ / 2);
        x = std::clamp<long double>(x, 0, maxX);
        y = std::clamp<long double>(y, minY, static_cast<long double>(height_));
        return {static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
    }

private:
    std::int64_t width_;
    std::int64_t height_;
    long double rx_;
    long double ry_;
};

// How far before a sought point the tracer is placed: kSeedLead rows (or columns) back
// along the curve and kSeedOffset pixels outside it, enough for the walk to settle on
// its path before it gets there.
constexpr int kSeedLead = 8;
constexpr int kSeedOffset = 3;

// Seeking on a huge quadrant places the tracer on a point near the ideal curve, a few
// pixels before the sought one, and walks on from there. The curve tells reliably in
// which column it crosses a row where it is steep, and in which row it crosses a column
// where it is flat; the other way round a fraction of a pixel in one direction means
// many pixels in the other. So a row is sought from the curve only where rows are short,
// and otherwise found by a binary search over columns, and the other way round.

bool ShortRows(const QuadrantCurve& curve, long double y) {
    const auto back = static_cast<long double>(curve.Clamp(0, y - kSeedLead).y);
    return curve.XAt(back - 0.5L) - curve.XAt(y - 0.5L) <= 2 * kSeedLead;
}

bool ShortColumns(const QuadrantCurve& curve, long double x) {
    const auto back = static_cast<long double>(curve.Clamp(x + kSeedLead, 0).x);
    return curve.YAt(x + 0.5L) - curve.YAt(back + 0.5L) <= 2 * kSeedLead;
}

// A point a few rows before where the curve reaches `row` (rows short there).
PathPoint RowSeed(const QuadrantCurve& curve, std::int64_t row) {
    const auto back =
        static_cast<long double>(curve.Clamp(0, static_cast<long double>(row) - kSeedLead).y);
    return curve.Clamp(std::ceil(curve.XAt(back - 0.5L)) + kSeedOffset, back);
}

// A point a few columns before where the curve reaches `column` (columns short there).
PathPoint ColumnSeed(const QuadrantCurve& curve, std::int64_t column) {
    const auto back =
        static_cast<long double>(curve.Clamp(static_cast<long double>(column) + kSeedLead, 0).x);
    return curve.Clamp(back, std::floor(curve.YAt(back + 0.5L)) - kSeedOffset);
}

void WalkToRow(QuadrantTracer& tracer, std::int64_t row) {
    while (!tracer.Done() && tracer.Y() < row)
        tracer.Step();
}

void WalkToColumn(QuadrantTracer& tracer, std::int64_t column) {
    while (!tracer.Done() && tracer.X() > column)
        tracer.Step();
}

// Moves the tracer to `seed` when that lies ahead of it.
void Advance(QuadrantTracer& tracer, PathPoint seed) {
    if (Before(tracer.Point(), seed)) tracer.MoveTo(seed.x, seed.y);
}

// The first point at or left of `column` (or at or below `row`), from a fresh tracer
// placed by the curve alone.
QuadrantTracer ColumnFromCurve(std::int64_t width, std::int64_t height, const QuadrantCurve& curve,
                               std::int64_t column) {
    QuadrantTracer t(width, height);
    const PathPoint seed = ColumnSeed(curve, column);
    if (seed.x > column) Advance(t, seed);
    WalkToColumn(t, column);
    return t;
}

QuadrantTracer RowFromCurve(std::int64_t width, std::int64_t height, const QuadrantCurve& curve,
                            std::int64_t row) {
    QuadrantTracer t(width, height);
    const PathPoint seed = RowSeed(curve, row);
    if (seed.y < row) Advance(t, seed);
    WalkToRow(t, row);
    return t;
}

// Puts the tracer on the first point of the quadrant at or below row `row`, or past the
// end. Walks from the start when `walk` is set, otherwise seeks.
void SeekRow(QuadrantTracer& tracer, const QuadrantCurve& curve, std::int64_t row,
             std::int64_t width, std::int64_t height, bool walk) {
    if (row > height - 1) {
        tracer.Finish(); // the quadrant ends on the last row at the latest
        return;
    }
    if (!walk && tracer.Y() < row) {
        if (ShortRows(curve, static_cast<long double>(row))) {
            const PathPoint seed = RowSeed(curve, row);
            if (seed.y < row) Advance(tracer, seed);
        } else {
            // The leftmost column whose first point lies above the row: the row starts
            // in it or right after it.
            std::int64_t lo = width / 2;
            std::int64_t hi = width - 1;
            while (lo < hi) {
                const std::int64_t mid = lo + (hi - lo) / 2;
                const QuadrantTracer t = ColumnFromCurve(width, height, curve, mid);
                if (!t.Done() && t.Y() < row)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            const QuadrantTracer t = ColumnFromCurve(width, height, curve, lo);
            if (!t.Done() && Before(tracer.Point(), t.Point())) tracer = t;
        }
    }
    WalkToRow(tracer, row);
}

// Puts the tracer on the first point of the quadrant at or left of column `column`.
void SeekColumn(QuadrantTracer& tracer, const QuadrantCurve& curve, std::int64_t column,
                std::int64_t width, std::int64_t height, bool walk) {
    if (column < width / 2) {
        tracer.Finish(); // the quadrant ends on the middle column
        return;
    }
    if (!walk && tracer.X() > column) {
        if (ShortColumns(curve, static_cast<long double>(column))) {
            const PathPoint seed = ColumnSeed(curve, column);
            if (seed.x > column) Advance(tracer, seed);
        } else {
            // The lowest row whose first point lies right of the column.
            std::int64_t lo = height / 2;
            std::int64_t hi = height - 1;
            while (lo < hi) {
                const std::int64_t mid = lo + (hi - lo + 1) / 2;
                const QuadrantTracer t = RowFromCurve(width, height, curve, mid);
                if (!t.Done() && t.Y() == mid && t.X() > column)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            const QuadrantTracer t = RowFromCurve(width, height, curve, lo);
            if (!t.Done() && Before(tracer.Point(), t.Point())) tracer = t;
        }
    }
    WalkToColumn(tracer, column);
}

// ===================================================================================
// Quadrants on the screen
// ===================================================================================

// The outline runs counter-clockwise on screen from the middle of the right edge:
// screen quadrant 0 is the upper right one (the traced quadrant as it is), 1 the upper
// left (traced backwards), 2 the lower left and 3 the lower right (backwards).
PathPoint ToScreen(const EllipseBox& box, int quadrant, PathPoint p) {
    const std::int64_t x = (quadrant == 0 || quadrant == 3) ? box.left + p.x : box.right - 1 - p.x;
    const std::int64_t y = quadrant <= 1 ? box.bottom - 1 - p.y : box.top + p.y;
    return {x, y};
}

// The screen window seen in the box coordinates of a quadrant (inclusive bounds).
struct LocalWindow {
    std::int64_t xlo, xhi, ylo, yhi;
};

LocalWindow ToLocal(const EllipseBox& box, int quadrant, const PixelWindow& w) {
    LocalWindow local;
    if (quadrant == 0 || quadrant == 3) {
        local.xlo = w.left - box.left;
        local.xhi = w.right - 1 - box.left;
    } else {
        local.xlo = box.right - w.right;
        local.xhi = box.right - 1 - w.left;
    }
    if (quadrant <= 1) {
        local.ylo = box.bottom - w.bottom;
        local.yhi = box.bottom - 1 - w.top;
    } else {
        local.ylo = w.top - box.top;
        local.yhi = w.bottom - 1 - box.top;
    }
    return local;
}

// The points of the traced quadrant inside a local window: one stretch, because a
// path on which x never rises and y never falls crosses a rectangle only once.
struct Stretch {
    std::vector<PathPoint> points; // q-order
    std::int64_t firstIndex = -1;  // q-index of points[0] when it is known
    bool fromStart = false;        // points[0] is the first point of the quadrant
    bool toEnd = false;            // the last point is the last point of the quadrant
    PathPoint after;               // the point that follows the last one, unless toEnd
};

bool Inside(const LocalWindow& window, PathPoint p) {
    return p.x >= window.xlo && p.x <= window.xhi && p.y >= window.ylo && p.y <= window.yhi;
}

bool Empty(const LocalWindow& window) {
    return window.xlo > window.xhi || window.ylo > window.yhi;
}

Stretch TraceStretch(std::int64_t width, std::int64_t height, const LocalWindow& window) {
    Stretch stretch;
    if (Empty(window)) return stretch;
    const QuadrantCurve curve(width, height);
    // The first point in the window is the later of the first point at or below its top
    // row and the first point at or left of its right column.
    QuadrantTracer tracer(width, height);
    QuadrantTracer byColumn(width, height);
    SeekRow(tracer, curve, window.ylo, width, height, false);
    SeekColumn(byColumn, curve, window.xhi, width, height, false);
    if (byColumn.Done() || (!tracer.Done() && Before(tracer.Point(), byColumn.Point())))
        tracer = byColumn;
    if (tracer.Done()) return stretch;
    stretch.fromStart = tracer.AtStart();
    while (!tracer.Done() && tracer.Y() <= window.yhi && tracer.X() >= window.xlo) {
        stretch.points.push_back(tracer.Point());
        tracer.Step();
    }
    stretch.toEnd = tracer.Done();
    stretch.after = tracer.Point();
    return stretch;
}

// The points of the traced quadrant inside any of several local windows, in q-order:
// `linked` tells whether a point directly follows the one before it on the quadrant.
struct QuadrantPoint {
    PathPoint p;
    std::int64_t index = -1; // q-index, when the quadrant is walked
    bool linked = false;
};

struct QuadrantPoints {
    std::vector<QuadrantPoint> points;
    bool fromStart = false; // points[0] is the first point of the quadrant
    bool toEnd = false;     // the last point is the last point of the quadrant
};

// Walks the quadrant from its start until it has passed every window. The walk only
// moves down (y rising) and left (x falling), so a sweep over the windows sorted by
// their top row keeps just those that span the current row and lie not yet behind it.
QuadrantPoints WalkQuadrant(std::int64_t width, std::int64_t height,
                            std::vector<LocalWindow> windows) {
    QuadrantPoints out;
    std::sort(windows.begin(), windows.end(),
              [](const LocalWindow& a, const LocalWindow& b) { return a.ylo < b.ylo; });
    std::vector<LocalWindow> active;
    std::size_t pending = 0;
    QuadrantTracer tracer(width, height);
    bool kept = false;
    for (std::int64_t index = 0; !tracer.Done(); tracer.Step(), ++index) {
        const PathPoint p = tracer.Point();
        while (pending < windows.size() && windows[pending].ylo <= p.y)
            active.push_back(windows[pending++]);
        std::erase_if(active, [&](const LocalWindow& w) { return w.yhi < p.y || w.xlo > p.x; });
        if (active.empty() && pending == windows.size()) break; // past every window
        bool inside = false;
        for (const LocalWindow& w : active)
            if (Inside(w, p)) {
                inside = true;
                break;
            }
        if (inside) {
            if (index == 0) out.fromStart = true;
            out.points.push_back({p, index, kept});
        }
        kept = inside;
    }
    out.toEnd = tracer.Done() && kept;
    return out;
}

// Seeks the stretch of each window and merges them in q-order: stretches of windows
// that overlap share points, which are kept once.
QuadrantPoints SeekQuadrant(std::int64_t width, std::int64_t height,
                            const std::vector<LocalWindow>& windows) {
    std::vector<Stretch> stretches;
    for (const LocalWindow& w : windows) {
        Stretch s = TraceStretch(width, height, w);
        if (!s.points.empty()) stretches.push_back(std::move(s));
    }
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) {
        return Before(a.points.front(), b.points.front());
    });
    QuadrantPoints out;
    PathPoint next;         // the point after the last merged one,
    bool nextKnown = false; // when it is known
    for (const Stretch& s : stretches) {
        if (s.fromStart) out.fromStart = true;
        for (const PathPoint& p : s.points) {
            if (!out.points.empty() && !Before(out.points.back().p, p)) continue;
            // A stretch is consecutive in itself; where it continues one merged before,
            // its first new point is either that one's successor or after a gap.
            const bool linked = !out.points.empty() && nextKnown && next == p;
            out.points.push_back({p, -1, linked});
            // Within the stretch the following point is the next one on the quadrant.
            const auto i = static_cast<std::size_t>(&p - s.points.data());
            nextKnown = i + 1 < s.points.size() || !s.toEnd;
            next = i + 1 < s.points.size() ? s.points[i + 1] : s.after;
        }
        if (s.toEnd && !out.points.empty() && out.points.back().p == s.points.back())
            out.toEnd = true;
    }
    return out;
}

// The number of points of the traced quadrant (a walk over all of it).
std::int64_t QuadrantCount(std::int64_t width, std::int64_t height) {
    QuadrantTracer tracer(width, height);
    std::int64_t count = 0;
    for (; !tracer.Done(); tracer.Step())
        ++count;
    return count;
}

// ===================================================================================
// Paths
// ===================================================================================

// One vertex of a path: `t` is its place in the path (consecutive vertices have
// consecutive t), `pos` the dash pattern position there.
struct Vertex {
    PathPoint p;
    std::int64_t t = 0;
    std::int64_t pos = 0;
};

// Whether p lies in one of the windows. Consecutive points of a path mostly lie in the
// same window, so the one that held the last point found inside is tried first.
bool InAny(std::span<const PixelWindow> windows, PathPoint p, std::size_t& hint) {
    if (hint < windows.size() && windows[hint].Contains(p.x, p.y)) return true;
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].Contains(p.x, p.y)) {
            hint = i;
            return true;
        }
    return false;
}

// Cuts a path (vertices in order of t) into the runs that lie in the windows.
PathRuns CollectRuns(const std::vector<Vertex>& path, std::span<const PixelWindow> windows) {
    PathRuns out;
    bool inRun = false;
    const Vertex* last = nullptr;
    bool onePixel = !path.empty();
    std::size_t hint = 0;
    for (const Vertex& v : path) {
        const bool next = last && v.t == last->t + 1;
        if (last && !(v.p == last->p)) onePixel = false;
        if (next && v.p == last->p) {
            last = &v; // a repeated point draws nothing, the path goes on
            continue;
        }
        if (!next) inRun = false;
        const bool inside = InAny(windows, v.p, hint);
        if (inRun) {
            out.runs.back().push_back(v.p);
            inRun = inside;
        } else if (inside) {
            out.runs.push_back({v.p});
            out.runStart.push_back(v.pos);
            inRun = true;
        }
        last = &v;
    }
    // A path of several vertices on one pixel keeps two of them, which a wide pen draws
    // as a dot; otherwise a run of one vertex (the closing one) draws nothing.
    if (onePixel && path.size() >= 2 && out.runs.size() == 1) {
        out.runs[0].resize(2, out.runs[0][0]);
        return out;
    }
    for (std::size_t i = out.runs.size(); i-- > 0;) {
        if (out.runs[i].size() >= 2) continue;
        out.runs.erase(out.runs.begin() + static_cast<std::ptrdiff_t>(i));
        out.runStart.erase(out.runStart.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

// The screen points of one lap of the outline that lie in a window widened by one pixel
// (so every point in the window comes with its neighbours on the path), in lap order,
// with their lap index (0 .. 4 * count - 1) when the quadrant was walked.
struct LapPoint {
    PathPoint p;
    int quadrant = 0;
    std::int64_t lapIndex = -1;
    bool gapBefore = false;
};

struct Lap {
    std::vector<LapPoint> points;
    std::int64_t count = -1; // points per quadrant, when walked
    bool closed = false;     // the lap's last point is followed by its first one
};

Lap TraceLap(const EllipseBox& box, std::span<const PixelWindow> windows, bool walk) {
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    Lap lap;
    if (walk) lap.count = QuadrantCount(w, h);
    bool prevToEnd = false;
    bool firstFromStart = false;
    std::vector<LocalWindow> local;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        local.clear();
        for (const PixelWindow& window : windows) {
            const PixelWindow wide{window.left - 1, window.top - 1, window.right + 1,
                                   window.bottom + 1};
            // Only the part within the quadrant's own columns and rows can hold points.
            LocalWindow l = ToLocal(box, quadrant, wide);
            l.xlo = std::max(l.xlo, w / 2);
            l.xhi = std::min(l.xhi, w - 1);
            l.ylo = std::max(l.ylo, h / 2);
            l.yhi = std::min(l.yhi, h - 1);
            if (!Empty(l)) local.push_back(l);
        }
        const QuadrantPoints s = walk ? WalkQuadrant(w, h, local) : SeekQuadrant(w, h, local);
        if (s.points.empty()) {
            prevToEnd = false;
            continue;
        }
        const bool backwards = quadrant % 2 != 0;
        const bool startsQuadrant = backwards ? s.toEnd : s.fromStart;
        if (quadrant == 0) firstFromStart = startsQuadrant;
        const auto n = static_cast<std::int64_t>(s.points.size());
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t k = backwards ? n - 1 - i : i;
            const QuadrantPoint& qp = s.points[static_cast<std::size_t>(k)];
            LapPoint lp;
            lp.p = ToScreen(box, quadrant, qp.p);
            lp.quadrant = quadrant;
            if (walk)
                lp.lapIndex =
                    quadrant * lap.count + (backwards ? lap.count - 1 - qp.index : qp.index);
            // Traced backwards, a point follows the one after it in q-order.
            const bool linked =
                i > 0 && (backwards ? s.points[static_cast<std::size_t>(k + 1)].linked : qp.linked);
            lp.gapBefore = i == 0 ? !(prevToEnd && startsQuadrant) : !linked;
            lap.points.push_back(lp);
        }
        prevToEnd = backwards ? s.fromStart : s.toEnd;
    }
    lap.closed = prevToEnd && firstFromStart && !lap.points.empty() &&
                 lap.points.back().quadrant == 3 && lap.points.front().quadrant == 0;
    return lap;
}

// Positions along the lap where the point repeats the one before: where two mirrored
// quadrants meet on an axis of odd length, the meeting point belongs to both.
std::vector<std::int64_t> RepeatedLapIndices(const EllipseBox& box, std::int64_t count) {
    std::vector<std::int64_t> repeats;
    const bool oddW = box.Width() % 2 != 0;
    const bool oddH = box.Height() % 2 != 0;
    if (oddH) repeats.push_back(0); // the end of quadrant 3 meets the start of quadrant 0
    if (oddW) repeats.push_back(count);
    if (oddH) repeats.push_back(2 * count);
    if (oddW) repeats.push_back(3 * count);
    return repeats;
}

// The dash position of the vertex at place t of a path that starts at lap index
// `start`: t minus the repeated points passed on the way (they draw nothing).
std::int64_t PatternPosition(const std::vector<std::int64_t>& repeats, std::int64_t count,
                             std::int64_t start, std::int64_t t) {
    const std::int64_t lapLength = 4 * count;
    std::int64_t pos = t;
    for (std::int64_t r : repeats) {
        const std::int64_t first = ((r - start) % lapLength + lapLength) % lapLength;
        if (first == 0 || first > t) continue;
        pos -= 1 + (t - first) / lapLength;
    }
    return pos;
}

// Places along a lap whose index is not known (huge boxes): consecutive within a
// stretch, with a jump at every gap.
std::vector<Vertex> NumberLap(const std::vector<LapPoint>& points) {
    std::vector<Vertex> path;
    std::int64_t t = 0;
    for (const LapPoint& lp : points) {
        if (lp.gapBefore && !path.empty()) ++t;
        path.push_back({lp.p, t, t});
        ++t;
    }
    return path;
}

// ===================================================================================
// Radials
// ===================================================================================

// The lap index (0 .. 4 * count) where the radial through (x, y) (relative to the
// centre, y pointing up) meets the outline: the first point, in lap order, that is not
// before the radial's direction, with the axis directions decided in favour of the
// quadrant that starts there. Walks the quadrant.
std::int64_t RadialIndex(std::int64_t w, std::int64_t h, std::int64_t count, i128 x, i128 y) {
    QuadrantTracer tracer(w, h);
    auto cx = [&] { return i128{tracer.X() - w / 2}; };
    auto cy = [&] { return i128{tracer.Y() - h / 2}; };
    std::int64_t i = 0;
    auto advanceWhile = [&](auto before) {
        while (i < count && before()) {
            tracer.Step();
            ++i;
        }
    };
    if (y >= 0) {
        if (x >= 0) {
            advanceWhile([&] { return cx() * y > cy() * x; });
            return i;
        }
        advanceWhile([&] { return cx() * y >= cy() * -x; });
        return 2 * count - i;
    }
    if (x >= 0) {
        advanceWhile([&] { return cx() * -y > cy() * x; });
        return 4 * count - i;
    }
    advanceWhile([&] { return cx() * -y >= cy() * -x; });
    return 2 * count + i;
}

// Order of directions counter-clockwise from a reference direction s: a key that
// compares like the angle from s in [0, 2 pi).
struct AngleFrom {
    i128 sx, sy;
    // 0 for directions in [s, s + pi), 1 for the rest.
    int Half(i128 x, i128 y) const {
        const i128 cross = sx * y - sy * x;
        const i128 dot = sx * x + sy * y;
        return (cross > 0 || (cross == 0 && dot > 0)) ? 0 : 1;
    }
    bool Less(i128 ax, i128 ay, i128 bx, i128 by) const {
        const int ha = Half(ax, ay);
        const int hb = Half(bx, by);
        if (ha != hb) return ha < hb;
        return ax * by - ay * bx > 0;
    }
};

// The arc of a huge outline, whose quadrants are not walked: the outline points whose
// direction from the centre lies counter-clockwise from the start radial and before the
// end radial (the whole outline when both radials point the same way), in arc order.
std::vector<Vertex> SectorArc(const EllipseBox& box, const Lap& lap, i128 sx, i128 sy, i128 ex,
                              i128 ey) {
    std::vector<Vertex> path;
    if (lap.points.empty()) return path;
    const i128 cx = box.left + box.Width() / 2;
    const i128 cy = box.top + box.Height() / 2;
    // A radial through the centre itself points along the positive x axis.
    if (sx == 0 && sy == 0) sx = 1;
    if (ex == 0 && ey == 0) ex = 1;
    const AngleFrom order{sx, sy};
    const bool whole = order.Half(ex, ey) == 0 && sx * ey - sy * ex == 0;
    auto rel = [&](const LapPoint& lp) { return std::pair<i128, i128>{lp.p.x - cx, cy - lp.p.y}; };
    // The lap runs counter-clockwise, so the point nearest after the start radial is
    // where the keys wrap around; the arc begins there.
    std::size_t first = 0;
    for (std::size_t i = 1; i < lap.points.size(); ++i) {
        const auto [ax, ay] = rel(lap.points[i]);
        const auto [bx, by] = rel(lap.points[first]);
        if (order.Less(ax, ay, bx, by)) first = i;
    }
    std::vector<LapPoint> rotated;
    const std::size_t n = lap.points.size();
    for (std::size_t k = 0; k < n; ++k) {
        LapPoint lp = lap.points[(first + k) % n];
        if (k == 0) lp.gapBefore = true;
        if (k > 0 && first + k == n) lp.gapBefore = !lap.closed;
        rotated.push_back(lp);
    }
    std::vector<LapPoint> arc;
    for (const LapPoint& lp : rotated) {
        const auto [ax, ay] = rel(lp);
        if (!whole && !order.Less(ax, ay, ex, ey)) break;
        arc.push_back(lp);
    }
    return NumberLap(arc);
}

bool UsesFullWalk(const EllipseBox& box, std::int64_t fullWalkLimit) {
    return box.Width() + box.Height() <= fullWalkLimit;
}

} // namespace

PathRuns EllipseOutline(const EllipseBox& box, const PixelWindow& window,
                        std::int64_t fullWalkLimit) {
    return EllipseOutline(box, std::span<const PixelWindow>(&window, 1), fullWalkLimit);
}

PathRuns EllipseOutline(const EllipseBox& box, std::span<const PixelWindow> windows,
                        std::int64_t fullWalkLimit) {
    if (box.Width() <= 0 || box.Height() <= 0) return {};
    const bool walk = UsesFullWalk(box, fullWalkLimit);
    const Lap lap = TraceLap(box, windows, walk);
    if (lap.points.empty()) return {};
    std::vector<Vertex> path;
    if (walk) {
        const std::vector<std::int64_t> repeats = RepeatedLapIndices(box, lap.count);
        for (const LapPoint& lp : lap.points)
            path.push_back(
                {lp.p, lp.lapIndex, PatternPosition(repeats, lap.count, 0, lp.lapIndex)});
        // The outline closes on its first point.
        if (lap.points.front().lapIndex == 0) {
            const std::int64_t t = 4 * lap.count;
            path.push_back({lap.points.front().p, t, PatternPosition(repeats, lap.count, 0, t)});
        }
    } else {
        path = NumberLap(lap.points);
        if (lap.closed) path.push_back({path.front().p, path.back().t + 1, path.back().t + 1});
    }
    return CollectRuns(path, windows);
}

PathRuns EllipseArc(const EllipseBox& box, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                    std::int64_t y4, const PixelWindow& window, std::int64_t fullWalkLimit) {
    return EllipseArc(box, x3, y3, x4, y4, std::span<const PixelWindow>(&window, 1), fullWalkLimit);
}

PathRuns EllipseArc(const EllipseBox& box, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                    std::int64_t y4, std::span<const PixelWindow> windows,
                    std::int64_t fullWalkLimit) {
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    if (w <= 0 || h <= 0) return {};
    // Radials relative to the centre with y pointing up, so that counter-clockwise on
    // screen is the lap order.
    const i128 cx = box.left + w / 2;
    const i128 cy = box.top + h / 2;
    const bool walk = UsesFullWalk(box, fullWalkLimit);
    const Lap lap = TraceLap(box, windows, walk);
    if (!walk) return CollectRuns(SectorArc(box, lap, x3 - cx, cy - y3, x4 - cx, cy - y4), windows);
    const std::int64_t count = lap.count;
    if (count == 0 || lap.points.empty()) return {};
    const std::int64_t start = RadialIndex(w, h, count, x3 - cx, cy - y3);
    std::int64_t end = RadialIndex(w, h, count, x4 - cx, cy - y4);
    if (end <= start) end += 4 * count;
    const std::vector<std::int64_t> repeats = RepeatedLapIndices(box, count);
    std::vector<Vertex> path;
    for (const LapPoint& lp : lap.points) {
        const std::int64_t t = ((lp.lapIndex - start) % (4 * count) + 4 * count) % (4 * count);
        if (t < end - start) path.push_back({lp.p, t, PatternPosition(repeats, count, start, t)});
    }
    std::sort(path.begin(), path.end(), [](const Vertex& a, const Vertex& b) { return a.t < b.t; });
    return CollectRuns(path, windows);
}

bool ArcIsWholeOutline(const EllipseBox& box, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                       std::int64_t y4, std::int64_t fullWalkLimit) {
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    if (w <= 0 || h <= 0) return false;
    const i128 cx = box.left + w / 2;
    const i128 cy = box.top + h / 2;
    i128 sx = x3 - cx, sy = cy - y3, ex = x4 - cx, ey = cy - y4;
    if (UsesFullWalk(box, fullWalkLimit)) {
        const std::int64_t count = QuadrantCount(w, h);
        if (count == 0) return false;
        const std::int64_t start = RadialIndex(w, h, count, sx, sy);
        const std::int64_t end = RadialIndex(w, h, count, ex, ey);
        return (end - start) % (4 * count) == 0;
    }
    if (sx == 0 && sy == 0) sx = 1;
    if (ex == 0 && ey == 0) ex = 1;
    const AngleFrom order{sx, sy};
    return order.Half(ex, ey) == 0 && sx * ey - sy * ex == 0;
}

std::vector<RowSpan> EllipseInterior(const EllipseBox& box, const PixelWindow& window,
                                     std::int64_t fullWalkLimit) {
    std::vector<RowSpan> rows;
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    if (w <= 0 || h <= 0) return rows;
    const bool walk = UsesFullWalk(box, fullWalkLimit);
    const QuadrantCurve curve(w, h);
    const std::int64_t first = std::max(box.top, window.top);
    const std::int64_t last = std::min(box.bottom, window.bottom);
    // Row y of the box is row `local` of the traced quadrant, mirrored in the upper half;
    // the first point of a quadrant row is its outermost one.
    QuadrantTracer tracer(w, h);
    auto spanOfRow = [&](std::int64_t y) {
        const std::int64_t local = std::max(box.bottom - 1 - y, y - box.top);
        if (walk) {
            // Rows are visited in the order of the upper half first (local falling),
            // then the lower half (local rising): restart the walk when going back.
            if (tracer.Y() > local) tracer = QuadrantTracer(w, h);
        } else {
            tracer = QuadrantTracer(w, h);
        }
        SeekRow(tracer, curve, local, w, h, walk);
        if (tracer.Done() || tracer.Y() != local) return;
        const std::int64_t x0 = std::max(box.left + (w - 1 - tracer.X()), window.left);
        const std::int64_t x1 = std::min(box.left + tracer.X() + 1, window.right);
        if (x0 < x1) rows.push_back({y, x0, x1});
    };
    if (walk) {
        // Walk each half in the direction of its quadrant rows, then sort.
        const std::int64_t middle = box.top + h / 2;
        for (std::int64_t y = std::min(last, middle + (h % 2 != 0 ? 1 : 0)) - 1; y >= first; --y)
            spanOfRow(y);
        tracer = QuadrantTracer(w, h);
        for (std::int64_t y = std::max(first, middle + (h % 2 != 0 ? 1 : 0)); y < last; ++y)
            spanOfRow(y);
        std::sort(rows.begin(), rows.end(),
                  [](const RowSpan& a, const RowSpan& b) { return a.y < b.y; });
    } else {
        for (std::int64_t y = first; y < last; ++y)
            spanOfRow(y);
    }
    return rows;
}

} // namespace vcl::raster
