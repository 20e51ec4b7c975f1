// Marching squares over the pivot grid and the joining of the segments into polylines.
//
// Every pivot gets a band: the number of (sorted) levels at or below its z, so level k
// (0-based) lies above the pivot exactly when band <= k. A cell whose corners have bands
// lo..hi is crossed by the levels lo..hi - 1 and by no other; the cells that no level
// crosses are recognised from their bands alone.
//
// A segment runs from one cell edge to another with the higher z on its left. Walking
// a cell's edges counter-clockwise, an edge that leads from a high corner to a low one
// is where a segment enters, an edge from low to high where one leaves. The cell on the
// other side of an edge walks it the other way round, so each crossed edge is entered by
// at most one segment and left by at most one: the polylines follow from matching the
// exit edge of one segment with the entry edge of the next.

#include "components/chart/detail/contour_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kvt::detail {

namespace {

// Band of a pivot that holds no line: NaN or hidden by its mask.
constexpr std::int32_t kNoBand = -1;

using EdgeId = std::uint64_t;

// The cell edges: the horizontal edge from pivot (i, j) to (i + 1, j) and the vertical
// edge from (i, j) to (i, j + 1), numbered after their first pivot.
EdgeId HorizontalEdge(const ContourGrid& g, int i, int j) {
    return static_cast<EdgeId>(g.Index(i, j)) * 2;
}
EdgeId VerticalEdge(const ContourGrid& g, int i, int j) {
    return static_cast<EdgeId>(g.Index(i, j)) * 2 + 1;
}

using Segment = ContourSegment;
using CrossedCell = ContourCrossedCell;

// Levels in ascending order, each with the places it was asked for in.
struct SortedLevels {
    std::vector<double> values;
    std::vector<std::vector<std::size_t>> requests;
};

SortedLevels SortLevels(std::span<const double> levels) {
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < levels.size(); ++k)
        if (std::isfinite(levels[k])) order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return levels[a] < levels[b]; });
    SortedLevels sorted;
    for (std::size_t k : order) {
        if (sorted.values.empty() || sorted.values.back() != levels[k]) {
            sorted.values.push_back(levels[k]);
            sorted.requests.emplace_back();
        }
        sorted.requests.back().push_back(k);
    }
    return sorted;
}

// The number of levels at or below z, found from the band of a neighbouring pivot:
// neighbours mostly share a band or lie one apart, and a far jump falls back to a
// binary search, so no pivot costs more than a logarithm of the level count.
std::int32_t BandOf(const std::vector<double>& levels, double z, std::int32_t guess) {
    const auto n = static_cast<std::int32_t>(levels.size());
    std::int32_t b = std::clamp<std::int32_t>(guess, 0, n);
    const bool aboveGuessLow = b == 0 || levels[b - 1] <= z;
    const bool belowGuessHigh = b == n || z < levels[b];
    if (aboveGuessLow && belowGuessHigh) return b;
    if (aboveGuessLow && (b + 1 == n || z < levels[b + 1])) return b + 1;
    if (belowGuessHigh && (b == 1 || levels[b - 2] <= z)) return b - 1;
    return static_cast<std::int32_t>(std::upper_bound(levels.begin(), levels.end(), z) -
                                     levels.begin());
}

void PivotBands(const ContourGrid& g, const std::vector<double>& levels,
                std::vector<std::int32_t>& bands) {
    bands.resize(static_cast<std::size_t>(g.nx) * g.ny);
    std::int32_t guess = 0;
    for (int i = 1; i <= g.nx; ++i) {
        for (int j = 1; j <= g.ny; ++j) {
            const std::size_t p = g.Index(i, j);
            const double z = g.z[p];
            if (std::isnan(z) || MaskHidesPivot(g.mask[p])) {
                bands[p] = kNoBand;
                continue;
            }
            guess = BandOf(levels, z, guess);
            bands[p] = guess;
        }
    }
}

// The cells with a level crossing, and the crossed cells of each of the sorted levels
// that fit under the segment limit (each crossed cell holds at most two segments of a
// level); the levels above them are not traced.
void CrossedCells(const ContourGrid& g, const std::vector<std::int32_t>& bands,
                  std::size_t levelCount, std::vector<CrossedCell>& cells,
                  std::vector<std::size_t>& admitted) {
    cells.clear();
    std::vector<std::size_t> crossingsFrom(levelCount + 1, 0);
    for (int i = 1; i < g.nx; ++i) {
        const std::int32_t* left = bands.data() + g.Index(i, 1);
        const std::int32_t* right = bands.data() + g.Index(i + 1, 1);
        for (int j = 0; j + 1 < g.ny; ++j) {
            const std::int32_t b00 = left[j], b01 = left[j + 1];
            const std::int32_t b10 = right[j], b11 = right[j + 1];
            // Most cells lie between two levels: four equal bands, no crossing.
            if (b00 == b01 && b00 == b10 && b00 == b11) continue;
            const std::int32_t lo = std::min(std::min(b00, b01), std::min(b10, b11));
            const std::int32_t hi = std::max(std::max(b00, b01), std::max(b10, b11));
            if (lo == hi || lo == kNoBand) continue;
            cells.push_back({i, j + 1, lo, hi});
            ++crossingsFrom[static_cast<std::size_t>(lo)];
            --crossingsFrom[static_cast<std::size_t>(hi)];
        }
    }
    // crossingsFrom holds differences (wrapping arithmetic is exact for the sums).
    std::size_t perLevel = 0, total = 0;
    admitted.clear();
    for (std::size_t k = 0; k < levelCount; ++k) {
        perLevel += crossingsFrom[k];
        if (total + 2 * perLevel > kMaxContourSegments) break;
        total += 2 * perLevel;
        admitted.push_back(perLevel);
    }
}

// Where a level crosses the edge between z0 at the start and z1 at the end: the share of
// the way, 0..1. An infinite end lies beyond every level, so the crossing goes to the
// finite end (to the middle between two infinities).
double CrossingShare(double z0, double z1, double level) {
    const bool infinite0 = std::isinf(z0), infinite1 = std::isinf(z1);
    if (infinite0 || infinite1) return infinite0 == infinite1 ? 0.5 : (infinite0 ? 1.0 : 0.0);
    const double t = (level - SurfaceZ(z0)) / (SurfaceZ(z1) - SurfaceZ(z0));
    if (!(t >= 0)) return std::isnan(t) ? 0.5 : 0.0;
    return t > 1 ? 1.0 : t;
}

// The vertex of a level on the horizontal edge from pivot (i, j) to (i + 1, j) or the
// vertical one from (i, j) to (i, j + 1). The two cells beside an edge compute it alike,
// so both give the same point.
TContourPoint EdgePoint(const ContourGrid& g, int i, int j, bool vertical, double level) {
    const double z0 = g.z[g.Index(i, j)];
    if (!vertical) {
        const double t = CrossingShare(z0, g.z[g.Index(i + 1, j)], level);
        return {g.X(i) + t * g.dx, g.Y(j)};
    }
    const double t = CrossingShare(z0, g.z[g.Index(i, j + 1)], level);
    return {g.X(i), g.Y(j) + t * g.dy};
}

// The vertex on an edge given by its id.
TContourPoint EdgePoint(const ContourGrid& g, EdgeId edge, double level) {
    const auto pivot = static_cast<std::size_t>(edge / 2);
    const auto rows = static_cast<std::size_t>(g.ny);
    return EdgePoint(g, static_cast<int>(pivot / rows) + 1, static_cast<int>(pivot % rows) + 1,
                     edge % 2 == 1, level);
}

// The segments of one level in one cell. Corners counter-clockwise from the lower left:
// 0 (i, j), 1 (i + 1, j), 2 (i + 1, j + 1), 3 (i, j + 1); edge e leads from corner e to
// corner e + 1.
void CellSegments(const ContourGrid& g, const CrossedCell& c, const std::int32_t* cornerBands,
                  std::int32_t k, double level, std::vector<Segment>& out) {
    const EdgeId edges[4] = {HorizontalEdge(g, c.i, c.j), VerticalEdge(g, c.i + 1, c.j),
                             HorizontalEdge(g, c.i, c.j + 1), VerticalEdge(g, c.i, c.j)};
    auto point = [&](int e) {
        switch (e) {
        case 0:
            return EdgePoint(g, c.i, c.j, false, level);
        case 1:
            return EdgePoint(g, c.i + 1, c.j, true, level);
        case 2:
            return EdgePoint(g, c.i, c.j + 1, false, level);
        default:
            return EdgePoint(g, c.i, c.j, true, level);
        }
    };
    auto segment = [&](int from, int to) { out.push_back({edges[from], edges[to], point(to)}); };
    bool high[4];
    for (int n = 0; n < 4; ++n)
        high[n] = cornerBands[n] > k;
    int entries[2], exits[2], entryCount = 0, exitCount = 0;
    for (int e = 0; e < 4; ++e) {
        if (high[e] && !high[(e + 1) % 4]) entries[entryCount++] = e;
        if (!high[e] && high[(e + 1) % 4]) exits[exitCount++] = e;
    }
    if (entryCount == 1) {
        segment(entries[0], exits[0]);
        return;
    }
    // A saddle: corners 0 and 2 on one side, 1 and 3 on the other. When the mean of the
    // corners lies above the level the high corners are joined through the middle and
    // each segment cuts off a low corner c (entering on edge c - 1, leaving on edge c);
    // otherwise each cuts off a high corner c (entering on edge c, leaving on edge
    // c - 1).
    const double mean =
        (g.Z(c.i, c.j) + g.Z(c.i + 1, c.j) + g.Z(c.i + 1, c.j + 1) + g.Z(c.i, c.j + 1)) / 4;
    const bool highMiddle = mean >= level;
    for (int corner = 0; corner < 4; ++corner) {
        if (high[corner] == highMiddle) continue;
        const int before = (corner + 3) % 4;
        if (highMiddle)
            segment(before, corner);
        else
            segment(corner, before);
    }
}

constexpr std::uint32_t kNoSegment = std::numeric_limits<std::uint32_t>::max();

// The most segments whose memory the scratch keeps for the next tracing (8 MB); the
// memory of a larger tracing is given back.
constexpr std::size_t kKeptScratchSegments = std::size_t{1} << 18;

// Makes the joining tables of the scratch fit the grid, all entries clear.
void PrepareEdgeTables(const ContourGrid& g, ContourLineScratch& scratch) {
    const std::size_t edges = static_cast<std::size_t>(g.nx) * g.ny * 2;
    if (scratch.tablesClear && scratch.entering.size() == edges) return;
    scratch.entering.assign(edges, kNoSegment);
    scratch.leaving.assign(edges, 0);
    scratch.tablesClear = true;
}

// Joins the segments of one level (in the order the cells gave them) into polylines.
std::vector<TContourPolyline> JoinSegments(const ContourGrid& g,
                                           const std::vector<Segment>& segments, double level,
                                           ContourLineScratch& tables) {
    for (std::size_t s = 0; s < segments.size(); ++s) {
        tables.entering[segments[s].from] = static_cast<std::uint32_t>(s);
        tables.leaving[segments[s].to] = 1;
    }
    std::vector<char>& used = tables.used;
    used.assign(segments.size(), 0);
    std::vector<TContourPolyline> lines;
    // Each line is gathered in the scratch buffer first and then copied once, at its
    // length, into its own vector.
    std::vector<TContourPoint>& points = tables.points;
    auto trace = [&](std::size_t first, bool closed) {
        points.clear();
        points.push_back(EdgePoint(g, segments[first].from, level));
        for (std::uint32_t s = static_cast<std::uint32_t>(first); s != kNoSegment && !used[s];
             s = tables.entering[segments[s].to]) {
            used[s] = 1;
            points.push_back(segments[s].toPoint);
        }
        TContourPolyline& line = lines.emplace_back();
        line.Closed = closed;
        line.Points.assign(points.begin(), points.end());
    };
    // Open lines begin on an edge that no segment leaves through.
    for (std::size_t s = 0; s < segments.size(); ++s)
        if (!tables.leaving[segments[s].from]) trace(s, false);
    // What is left are closed loops; each ends on the edge it began on.
    for (std::size_t s = 0; s < segments.size(); ++s)
        if (!used[s]) trace(s, true);
    for (const Segment& segment : segments) {
        tables.entering[segment.from] = kNoSegment;
        tables.leaving[segment.to] = 0;
    }
    return lines;
}

} // namespace

std::vector<TContourLevelLines> TraceContourLines(const ContourGrid& grid,
                                                  std::span<const double> levels,
                                                  ContourLineScratch* scratch) {
    std::vector<TContourLevelLines> result(levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k)
        result[k].Level = levels[k];
    const SortedLevels sorted = SortLevels(levels);
    if (!grid.Drawable() || sorted.values.empty()) return result;

    ContourLineScratch ownScratch;
    ContourLineScratch& work = scratch != nullptr ? *scratch : ownScratch;
    std::vector<std::int32_t>& bands = work.bands;
    PivotBands(grid, sorted.values, bands);
    std::vector<std::size_t> crossings;
    std::vector<CrossedCell>& cells = work.cells;
    CrossedCells(grid, bands, sorted.values.size(), cells, crossings);
    const std::size_t admitted = crossings.size();

    std::vector<std::vector<Segment>>& segments = work.segments;
    if (segments.size() < admitted) segments.resize(admitted);
    for (std::size_t k = 0; k < admitted; ++k) {
        segments[k].clear();
        segments[k].reserve(crossings[k]); // saddles add the odd second segment
    }
    for (const CrossedCell& c : cells) {
        const std::int32_t corners[4] = {
            bands[grid.Index(c.i, c.j)], bands[grid.Index(c.i + 1, c.j)],
            bands[grid.Index(c.i + 1, c.j + 1)], bands[grid.Index(c.i, c.j + 1)]};
        const std::int32_t end = std::min<std::int32_t>(c.hi, static_cast<std::int32_t>(admitted));
        for (std::int32_t k = c.lo; k < end; ++k)
            CellSegments(grid, c, corners, k, sorted.values[k], segments[k]);
    }
    PrepareEdgeTables(grid, work);
    work.tablesClear = false; // until every level has cleared its entries again
    for (std::size_t k = 0; k < admitted; ++k) {
        std::vector<TContourPolyline> lines =
            JoinSegments(grid, segments[k], sorted.values[k], work);
        const std::vector<std::size_t>& asked = sorted.requests[k];
        for (std::size_t n = 0; n + 1 < asked.size(); ++n)
            result[asked[n]].Lines = lines;
        result[asked.back()].Lines = std::move(lines);
    }
    work.tablesClear = true;
    std::size_t kept = 0;
    for (const std::vector<Segment>& level : segments)
        kept += level.capacity();
    if (kept > kKeptScratchSegments) std::vector<std::vector<Segment>>().swap(segments);
    return result;
}

} // namespace kvt::detail
