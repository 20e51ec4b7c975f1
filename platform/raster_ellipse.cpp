#include "platform/raster_ellipse.h"

#include <algorithm>

namespace vcl::raster {

namespace {

using i128 = __int128;

// One quadrant of the outline in box coordinates (0 .. width-1, 0 .. height-1), from
// the middle of the right edge (width-1, height/2) to the middle of the bottom edge,
// x falling and y rising. The stepping is an integer midpoint walk with the error of
// the next diagonal move: an x step when 2 err >= dx, a y step when 2 err <= dy, both
// when both hold. The other quadrants are mirror images of this one, so the outline is
// symmetric in both axes.
std::vector<PathPoint> TraceQuadrant(std::int64_t width, std::int64_t height) {
    const i128 a = width - 1;
    const i128 b = height - 1;
    const i128 asq = 8 * a * a;
    const i128 bsq = 8 * b * b;
    i128 dx = 4 * b * b * (1 - a);
    i128 dy = 4 * a * a * (1 + b % 2);
    i128 err = dx + dy + a * a * (b % 2);
    std::int64_t x = width - 1;
    std::int64_t y = height / 2;
    std::vector<PathPoint> points;
    while (x >= width / 2) {
        points.push_back({x, y});
        const i128 e2 = 2 * err;
        if (e2 >= dx) {
            --x;
            dx += bsq;
            err += dx;
        }
        if (e2 <= dy) {
            ++y;
            dy += asq;
            err += dy;
        }
    }
    return points;
}

// Position of quadrant point i (0 .. 4 * count - 1) on the screen when the outline runs
// counter-clockwise on screen from the middle of the right edge: quadrant 0 is the
// upper right one (traced as is), 1 the upper left (traced backwards), 2 the lower left
// and 3 the lower right (backwards).
PathPoint QuadrantPoint(const EllipseBox& box, const std::vector<PathPoint>& q, std::int64_t i) {
    const auto count = static_cast<std::int64_t>(q.size());
    const std::int64_t j = i % count;
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    const PathPoint p = q[static_cast<std::size_t>(((i / count) % 2) ? count - 1 - j : j)];
    const std::int64_t cx = p.x - w / 2;
    const std::int64_t cy = p.y - h / 2;
    switch ((i / count) % 4) {
    case 0:
        return {box.left + w / 2 + cx, box.bottom - 1 - h / 2 - cy};
    case 1:
        return {box.right - 1 - w / 2 - cx, box.bottom - 1 - h / 2 - cy};
    case 2:
        return {box.right - 1 - w / 2 - cx, box.top + h / 2 + cy};
    default:
        return {box.left + w / 2 + cx, box.top + h / 2 + cy};
    }
}

// The index (0 .. 4 * count) in the counter-clockwise point order where the radial
// through (x, y) (relative to the centre, y pointing up) meets the outline: the first
// point whose angle is not less than the radial's, with the axis directions decided in
// favour of the quadrant that starts there.
std::int64_t RadialIndex(const std::vector<PathPoint>& q, std::int64_t w, std::int64_t h, i128 x,
                         i128 y) {
    const auto count = static_cast<std::int64_t>(q.size());
    auto cx = [&](std::int64_t i) { return i128{q[static_cast<std::size_t>(i)].x - w / 2}; };
    auto cy = [&](std::int64_t i) { return i128{q[static_cast<std::size_t>(i)].y - h / 2}; };
    std::int64_t i = 0;
    if (y >= 0) {
        if (x >= 0) {
            while (i < count && cx(i) * y > cy(i) * x)
                ++i;
            return i;
        }
        while (i < count && cx(i) * y >= cy(i) * -x)
            ++i;
        return 2 * count - i;
    }
    if (x >= 0) {
        while (i < count && cx(i) * -y > cy(i) * x)
            ++i;
        return 4 * count - i;
    }
    while (i < count && cx(i) * -y >= cy(i) * -x)
        ++i;
    return 2 * count + i;
}

// Cuts a path into the runs that lie in a window while its vertices arrive in order.
class RunCollector {
public:
    RunCollector(const PixelWindow& window, PathRuns& out) : window_(window), out_(out) {}

    void Add(PathPoint p) {
        if (haveLast_ && p == last_) return;
        const bool inside = window_.Contains(p.x, p.y);
        if (inRun_) {
            out_.runs.back().push_back(p);
            inRun_ = inside;
        } else if (inside) {
            out_.runs.push_back({p});
            out_.runStart.push_back(pos_);
            inRun_ = true;
        }
        last_ = p;
        haveLast_ = true;
        ++pos_;
    }

    // Drops a last run that holds only the closing vertex: it draws nothing.
    void Finish() {
        if (!out_.runs.empty() && out_.runs.back().size() < 2) {
            out_.runs.pop_back();
            out_.runStart.pop_back();
        }
    }

private:
    const PixelWindow& window_;
    PathRuns& out_;
    bool inRun_ = false;
    bool haveLast_ = false;
    PathPoint last_{};
    std::int64_t pos_ = 0;
};

} // namespace

PathRuns EllipseOutline(const EllipseBox& box, const PixelWindow& window) {
    PathRuns result;
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    if (w <= 0 || h <= 0) return result;
    const std::vector<PathPoint> q = TraceQuadrant(w, h);
    const auto count = static_cast<std::int64_t>(q.size());
    if (count == 0) return result;
    RunCollector runs(window, result);
    // Where the mirrored quadrants meet on an axis of odd length, the meeting point lies
    // on the axis and belongs to both: it is taken once.
    const bool oddW = w % 2 != 0;
    const bool oddH = h % 2 != 0;
    for (std::int64_t i = 0; i < 4 * count; ++i) {
        const std::int64_t j = i % count;
        const std::int64_t quadrant = i / count;
        if (j == 0 && oddW && (quadrant == 1 || quadrant == 3)) continue;
        if (j == 0 && oddH && quadrant == 2) continue;
        runs.Add(QuadrantPoint(box, q, i));
    }
    runs.Add(QuadrantPoint(box, q, 0));
    runs.Finish();
    return result;
}

PathRuns EllipseArc(const EllipseBox& box, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                    std::int64_t y4, const PixelWindow& window) {
    PathRuns result;
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    if (w <= 0 || h <= 0) return result;
    const std::vector<PathPoint> q = TraceQuadrant(w, h);
    const auto count = static_cast<std::int64_t>(q.size());
    if (count == 0) return result;
    // Radials relative to the centre with y pointing up, so that counter-clockwise on
    // screen is the order of the quadrant points.
    const i128 cx = box.left + w / 2;
    const i128 cy = box.top + h / 2;
    const std::int64_t start = RadialIndex(q, w, h, x3 - cx, cy - y3);
    std::int64_t end = RadialIndex(q, w, h, x4 - cx, cy - y4);
    if (end <= start) end += 4 * count;
    RunCollector runs(window, result);
    for (std::int64_t i = start; i < end; ++i)
        runs.Add(QuadrantPoint(box, q, i));
    runs.Finish();
    return result;
}

std::vector<RowSpan> EllipseInterior(const EllipseBox& box, const PixelWindow& window) {
    std::vector<RowSpan> rows;
    const std::int64_t w = box.Width();
    const std::int64_t h = box.Height();
    if (w <= 0 || h <= 0) return rows;
    const std::vector<PathPoint> q = TraceQuadrant(w, h);
    // The first point of each quadrant row is its outermost one.
    std::int64_t lastRow = -1;
    auto addRow = [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (y < window.top || y >= window.bottom) return;
        x0 = std::max(x0, window.left);
        x1 = std::min(x1, window.right);
        if (x0 < x1) rows.push_back({y, x0, x1});
    };
    std::vector<RowSpan> lower;
    for (const PathPoint& p : q) {
        if (p.y == lastRow) continue;
        lastRow = p.y;
        const std::int64_t x0 = box.left + (w - 1 - p.x);
        const std::int64_t x1 = box.left + p.x + 1;
        // Row p.y of the traced quadrant is a row of the lower half; its mirror image
        // is the matching row of the upper half (the same row on an odd middle row).
        addRow(box.top + h - 1 - p.y, x0, x1);
        if (h - 1 - p.y != p.y) lower.push_back({box.top + p.y, x0, x1});
    }
    std::reverse(rows.begin(), rows.end());
    for (const RowSpan& r : lower)
        addRow(r.y, r.x0, r.x1);
    return rows;
}

} // namespace vcl::raster
