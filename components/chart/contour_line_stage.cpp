// The contour lines of TContourPlot: their settings, the lines handed to the program, and
// the drawing stage that puts them over the data content.

#include "components/chart/KVT_contourplot.h"

#include "components/chart/detail/contour_line_drawing.h"
#include "components/chart/detail/contour_lines.h"
#include "components/scale/tick_labels.h"

#include <algorithm>
#include <cmath>

namespace kvt {

namespace {

// The most levels the drawing stage takes from a list of its own, as many as the dot
// modes may have.
constexpr std::size_t kMaxLineLevels = detail::kMaxIsoLevels;
constexpr int kMinLabelDecPlaces = -2;
constexpr int kMaxLabelDecPlaces = 12;

} // namespace

// ===================================================================================
// Settings
// ===================================================================================

void TContourPlot::ContourLinesChanged() {
    // Settings of lines not shown change no pixel.
    if (!showContourLines_) return;
    MarkDataDirty();
    Paint();
}

void TContourPlot::SetShowContourLines(bool value) {
    if (value == showContourLines_) return;
    showContourLines_ = value;
    MarkDataDirty();
    Paint();
}

void TContourPlot::SetContourLinePen(const vcl::TPen* value) {
    if (value == nullptr || value == contourLinePen_.get()) return;
    contourLinePen_->Assign(value); // its change handler repaints
}

void TContourPlot::SetContourLineColorMode(TContourLineColorMode value) {
    if (value == contourLineColorMode_) return;
    contourLineColorMode_ = value;
    ContourLinesChanged();
}

void TContourPlot::SetContourLineLevels(std::vector<double> value) {
    if (value.size() > kMaxLineLevels) value.resize(kMaxLineLevels);
    // NaN entries compare unequal to themselves; such a list is stored again.
    if (value == contourLineLevels_) return;
    contourLineLevels_ = std::move(value);
    ContourLinesChanged();
}

void TContourPlot::SetContourLabels(bool value) {
    if (value == contourLabels_) return;
    contourLabels_ = value;
    ContourLinesChanged();
}

void TContourPlot::SetContourLabelDecPlaces(int value) {
    value = std::clamp(value, kMinLabelDecPlaces, kMaxLabelDecPlaces);
    if (value == contourLabelDecPlaces_) return;
    contourLabelDecPlaces_ = value;
    ContourLinesChanged();
}

// ===================================================================================
// Lines
// ===================================================================================

std::vector<double> TContourPlot::ContourLevels() const {
    if (!contourLineLevels_.empty()) return contourLineLevels_;
    const detail::IsoLevels iso(isoLow_, isoHigh_, isoDist_);
    std::vector<double> levels(static_cast<std::size_t>(iso.count));
    for (int k = 1; k <= iso.count; ++k)
        levels[k - 1] = iso.Level(k);
    return levels;
}

std::vector<TContourPolyline> TContourPlot::ContourLines(double level) const {
    std::vector<TContourLevelLines> lines = detail::TraceContourLines(
        GridAt(gridXLow_, gridXHigh_, gridYLow_, gridYHigh_), std::span<const double>(&level, 1));
    return std::move(lines.front().Lines);
}

std::vector<TContourLevelLines> TContourPlot::AllContourLines() const {
    return detail::TraceContourLines(GridAt(gridXLow_, gridXHigh_, gridYLow_, gridYHigh_),
                                     ContourLevels());
}

// ===================================================================================
// Drawing stage
// ===================================================================================

void TContourPlot::DrawContourLineStage(const detail::ContourScene& scene, vcl::TBitmap& bitmap,
                                        int left, int top) {
    if (!showContourLines_) return;
    const std::vector<double> levels = ContourLevels();
    if (!lineScratch_) lineScratch_ = std::make_unique<detail::ContourLineScratch>();
    const std::vector<TContourLevelLines> lines =
        detail::TraceContourLines(scene.grid, levels, lineScratch_.get());

    detail::ContourLineStyle style;
    style.pen = contourLinePen_.get();
    if (contourLineColorMode_ == clcLevelColor) {
        style.levelColors.reserve(levels.size());
        for (double level : levels)
            style.levelColors.push_back(
                scene.colors.Color(detail::DotColorIndex(scene.colors, level)));
    }
    if (contourLabels_) {
        const int decimals = LinearDecPlaces(contourLabelDecPlaces_, isoHigh_, isoLow_);
        style.labels.reserve(levels.size());
        for (double level : levels)
            style.labels.push_back(
                std::isfinite(level)
                    ? LinearTickLabel(level, isoLow_, isoHigh_, decimals, contourLabelDecPlaces_)
                          .text
                    : std::string());
        style.font = Font();
    }
    style.labelArea = {left, top, left + DataWidth(), top + DataHeight()};
    detail::DrawContourLines(*bitmap.Canvas(), lines, scene.xAxis, scene.yAxis, left - MarginLeft(),
                             top - MarginTop(), style);
}

} // namespace kvt
