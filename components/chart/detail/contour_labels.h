#pragma once
// Labels of contour lines: where each level's value goes along its lines, and the pieces
// of a line that stay visible around its labels. Pure pixel geometry: the drawing stage
// measures the texts, places them here and draws what comes back.
//
// A label sits upright, centred on a point of its line, in a box a little wider than its
// text. Lines shorter than a few boxes carry none; longer ones get one label per
// kLabelSpacing pixels of their length, each at the middle of its share of the line or,
// where that box would leave the data area or touch a box already placed, at one of a
// few points beside it. Boxes are placed level after level in the order of the lines,
// so the same lines always get the same labels.
//
// Internal to the chart library.

#include "platform/graphics.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kvt::detail {

using PixelLine = std::vector<vcl::TPoint>;

// Pixels of line length between the labels of one line.
inline constexpr double kLabelSpacing = 240.0;
// Free pixels left and right of the text inside its box.
inline constexpr int kLabelGap = 2;
// A line carries labels only when it is at least this many box widths long.
inline constexpr double kLabelledLineBoxes = 3.0;

struct ContourLabelBox {
    std::size_t level = 0; // index into the levels
    std::size_t line = 0;  // index into the lines of the level
    vcl::TRect box;        // where the line is left out; the text is centred in it
};

// Places the labels of lines[level][line] (pixel polylines) whose texts measure
// textSizes[level] (a width of 0: no label), inside `area` without touching its border
// (where the frame runs) and without two boxes touching each other.
std::vector<ContourLabelBox> PlaceContourLabels(const std::vector<std::vector<PixelLine>>& lines,
                                                std::span<const vcl::TSize> textSizes,
                                                const vcl::TRect& area);

// The pieces of a polyline that lie outside every box (boxes as closed rectangles of
// the continuous plane from Left, Top to Right, Bottom), cut where the line enters and
// leaves a box, at the rounded cut points. Without boxes: the line itself.
std::vector<PixelLine> BreakPolyline(std::span<const vcl::TPoint> line,
                                     std::span<const vcl::TRect> boxes);

} // namespace kvt::detail
