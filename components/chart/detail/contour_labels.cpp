// Placement of contour labels and the breaking of lines under them.

#include "components/chart/detail/contour_labels.h"

#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>

namespace kvt::detail {

namespace {

// Where, in shares of a label's part of the line, the placement looks when the middle
// does not fit.
constexpr double kPlacementTries[] = {0.0, 0.2, -0.2, 0.35, -0.35};

// Lengths along a polyline: lengths[n] is the distance from the first point to point n.
std::vector<double> ArcLengths(const PixelLine& line) {
    std::vector<double> lengths(line.size(), 0.0);
    for (std::size_t n = 1; n < line.size(); ++n) {
        // Pixel steps: their squares fit a double exactly, so the plain root serves.
        const double dx = static_cast<double>(line[n].X) - line[n - 1].X;
        const double dy = static_cast<double>(line[n].Y) - line[n - 1].Y;
        lengths[n] = lengths[n - 1] + std::sqrt(dx * dx + dy * dy);
    }
    return lengths;
}

// The rounded point at distance s along the line (0 <= s <= total length).
vcl::TPoint PointAt(const PixelLine& line, const std::vector<double>& lengths, double s) {
    const auto it = std::lower_bound(lengths.begin(), lengths.end(), s);
    if (it == lengths.begin()) return line.front();
    if (it == lengths.end()) return line.back();
    const std::size_t n = static_cast<std::size_t>(it - lengths.begin());
    const double span = lengths[n] - lengths[n - 1];
    const double t = span > 0 ? (s - lengths[n - 1]) / span : 0.0;
    const vcl::TPoint a = line[n - 1], b = line[n];
    return {static_cast<int>(vcl::Round(a.X + t * (b.X - a.X))),
            static_cast<int>(vcl::Round(a.Y + t * (b.Y - a.Y)))};
}

bool Inside(const vcl::TRect& box, const vcl::TRect& area) {
    return box.Left > area.Left && box.Top > area.Top && box.Right < area.Right - 1 &&
           box.Bottom < area.Bottom - 1;
}

// Whether two boxes overlap or touch.
bool Touch(const vcl::TRect& a, const vcl::TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// The share of the segment a + t (b - a), 0 <= t <= 1, inside the closed box, as the
// interval [t0, t1]; false when the segment misses it.
bool ClipToBox(double ax, double ay, double bx, double by, const vcl::TRect& box, double& t0,
               double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double d[2] = {bx - ax, by - ay};
    const double a[2] = {ax, ay};
    const double lo[2] = {static_cast<double>(box.Left), static_cast<double>(box.Top)};
    const double hi[2] = {static_cast<double>(box.Right), static_cast<double>(box.Bottom)};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        double enter = (lo[axis] - a[axis]) / d[axis];
        double leave = (hi[axis] - a[axis]) / d[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
    }
    return true;
}

vcl::TPoint Along(vcl::TPoint a, vcl::TPoint b, double t) {
    return {static_cast<int>(vcl::Round(a.X + t * (b.X - a.X))),
            static_cast<int>(vcl::Round(a.Y + t * (b.Y - a.Y)))};
}

} // namespace

std::vector<ContourLabelBox> PlaceContourLabels(const std::vector<std::vector<PixelLine>>& lines,
                                                std::span<const vcl::TSize> textSizes,
                                                const vcl::TRect& area) {
    std::vector<ContourLabelBox> placed;
    for (std::size_t level = 0; level < lines.size() && level < textSizes.size(); ++level) {
        const vcl::TSize text = textSizes[level];
        if (text.cx <= 0 || text.cy <= 0) continue;
        const int boxW = text.cx + 2 * kLabelGap, boxH = text.cy;
        for (std::size_t n = 0; n < lines[level].size(); ++n) {
            const PixelLine& line = lines[level][n];
            if (line.size() < 2) continue;
            const std::vector<double> lengths = ArcLengths(line);
            const double total = lengths.back();
            if (total < kLabelledLineBoxes * boxW) continue;
            const int count = std::max(1, static_cast<int>(total / kLabelSpacing));
            const double share = total / count;
            for (int m = 0; m < count; ++m) {
                for (double shift : kPlacementTries) {
                    const vcl::TPoint c = PointAt(line, lengths, (m + 0.5 + shift) * share);
                    const vcl::TRect box = {c.X - boxW / 2, c.Y - boxH / 2, c.X - boxW / 2 + boxW,
                                            c.Y - boxH / 2 + boxH};
                    if (!Inside(box, area)) continue;
                    if (std::any_of(placed.begin(), placed.end(),
                                    [&](const ContourLabelBox& p) { return Touch(p.box, box); }))
                        continue;
                    placed.push_back({level, n, box});
                    break;
                }
            }
        }
    }
    return placed;
}

std::vector<PixelLine> BreakPolyline(std::span<const vcl::TPoint> line,
                                     std::span<const vcl::TRect> boxes) {
    std::vector<PixelLine> pieces;
    PixelLine piece;
    auto finish = [&] {
        if (piece.size() >= 2) pieces.push_back(std::move(piece));
        piece.clear();
    };
    if (!line.empty()) piece.push_back(line.front());
    std::vector<std::pair<double, double>> cuts; // parts of a segment inside boxes
    for (std::size_t n = 1; n < line.size(); ++n) {
        const vcl::TPoint a = line[n - 1], b = line[n];
        cuts.clear();
        for (const vcl::TRect& box : boxes) {
            // Most segments lie clear of every box: their bounding boxes do not meet.
            if (std::max(a.X, b.X) < box.Left || std::min(a.X, b.X) > box.Right ||
                std::max(a.Y, b.Y) < box.Top || std::min(a.Y, b.Y) > box.Bottom)
                continue;
            double t0, t1;
            if (ClipToBox(a.X, a.Y, b.X, b.Y, box, t0, t1)) cuts.emplace_back(t0, t1);
        }
        if (cuts.empty()) {
            if (piece.empty()) piece.push_back(a);
            piece.push_back(b);
            continue;
        }
        std::sort(cuts.begin(), cuts.end());
        double t = 0.0; // the segment is drawn from t on
        for (const auto& [t0, t1] : cuts) {
            if (t1 <= t) continue;
            if (t0 > t) {
                if (piece.empty()) piece.push_back(Along(a, b, t));
                piece.push_back(Along(a, b, t0));
            }
            finish();
            t = t1;
        }
        if (t < 1.0) {
            if (piece.empty()) piece.push_back(Along(a, b, t));
            piece.push_back(b);
        } else {
            finish();
        }
    }
    finish();
    return pieces;
}

} // namespace kvt::detail
