// Markers of the element renderer: marker elements with marker thinning, and error
// bars with their marker.

#include "components/chart/detail/chart_item_context.h"

#include <algorithm>
#include <cstdint>

namespace kvt::detail {

using namespace items;
using vcl::TPoint;

namespace {

// The tick that ends an error bar reaches this far before and (end pixel excluded)
// after the bar.
constexpr int kErrorTickBefore = 3;
constexpr int kErrorTickAfter = 4;
// Thinning maps larger than this many cells are not built (such a control has no
// bitmap to paint into either).
constexpr std::int64_t kMaxThinCells = vcl::TBitmap::MaxPixels;
// Marker kinds from this one on are characters.
constexpr int kFirstCharacterMarker = 52;

} // namespace

// ===================================================================================
// Marker thinning
// ===================================================================================

void ChartItemRenderer::PrepareThinning(int width, int height, int radius) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A square wider than the control covers every marker spot of the control already,
    // so a larger radius gives the same decisions for every marker on the control.
    radius = std::clamp(radius, 0, std::max(width, height));
    const std::int64_t w = std::int64_t{width} + 2 * std::int64_t{radius};
    const std::int64_t h = std::int64_t{height} + 2 * std::int64_t{radius};
    if (w * h > kMaxThinCells) {
        ClearThinning();
        return;
    }
    thinRadius_ = radius;
    thinWidth_ = static_cast<int>(w);
    thinHeight_ = static_cast<int>(h);
    thinMap_.assign(static_cast<std::size_t>(w * h), -1);
}

void ChartItemRenderer::ClearThinning() {
    thinRadius_ = -1;
    thinWidth_ = thinHeight_ = 0;
    thinMap_.clear();
}

bool ChartItemRenderer::ClaimMarkerSpot(TPoint p, int markerKind) {
    if (thinRadius_ < 0) return true;
    const std::int64_t cx = std::int64_t{p.X} + thinRadius_;
    const std::int64_t cy = std::int64_t{p.Y} + thinRadius_;
    // Spots beyond the map are drawn and not remembered.
    if (cx < 0 || cy < 0 || cx >= thinWidth_ || cy >= thinHeight_) return true;
    int* row = thinMap_.data() + cy * thinWidth_;
    if (row[cx] == markerKind) return false;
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
// Markers and error bars
// ===================================================================================

void ChartItemRenderer::DrawMarkerItem(const Context& c) {
    const TrcChartItem& item = c.item;
    bool inside;
    if (item.CoordMode != 0) {
        inside = item.X1 >= 0 &&
                 item.X1 <=
                     std::int64_t{c.space.Width()} - c.space.MarginRight() - c.space.MarginLeft() &&
                 item.Y1 >= 0 &&
                 item.Y1 <=
                     std::int64_t{c.space.Height()} - c.space.MarginBottom() - c.space.MarginTop();
    } else {
        double xLow, xHigh, yLow, yHigh;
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
    if (!ClaimMarkerSpot(*p, markerKind)) return;
    DrawMarker(canvas, markerKind, p->X, p->Y);
}

std::uint8_t ChartItemRenderer::CharacterMarkerFont(const Context& c) {
    const auto markerKind = static_cast<std::uint8_t>(c.item.Param3);
    if (markerKind >= kFirstCharacterMarker && c.target.printerPointSize)
        c.target.printerPointSize(c.Canvas(), c.item.Param1);
    return markerKind;
}

void ChartItemRenderer::DrawErrorBars(const Context& c) {
    const TrcChartItem& item = c.item;
    const double low = std::abs(item.X2), high = std::abs(item.Y2);
    double xLow, xHigh, yLow, yHigh;
    c.space.LayerRangeX(item.Layer, xLow, xHigh);
    c.space.LayerRangeY(item.Layer, yLow, yHigh);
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
    for (const double v : {-low, high}) {
        if (horizontal) {
            const auto end = c.World(item.X1 + v, item.Y1);
            if (!end) continue;
            canvas->MoveTo(centre->X, centre->Y);
            canvas->LineTo(end->X, centre->Y);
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
    DrawMarker(canvas, markerKind, centre->X, centre->Y);
}

} // namespace kvt::detail
