#pragma once
// The drawing stage of contour lines: world polylines to pixel polylines through the
// plot's axes, drawn with Polyline calls on the canvas (so that they follow the canvas's
// line rules and a recording canvas sees them as paths), broken under their labels,
// the label texts on top.
//
// Internal to the chart library.

#include "components/chart/contour_lines.h"
#include "components/chart/detail/contour_labels.h"
#include "components/chart/detail/contour_rules.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvt::detail {

// How the lines of every level are drawn.
struct ContourLineStyle {
    const vcl::TPen* pen = nullptr;   // width, style and mode of every line
    std::vector<TColor> levelColors;  // per level: the colour of its lines and labels
    std::vector<std::string> labels;  // per level: its label text; empty: no labels
    const vcl::TFont* font = nullptr; // of the labels
    vcl::TRect labelArea;             // bitmap pixels the labels stay inside of
};

// The pixel of world values on one axis, as ContourAxis::Pixel gives it, computed in
// double arithmetic wherever that gives the same pixel: on a linear axis, in the
// floating-point environment of the fast passes, for a pixel that the error bound of
// the double computation keeps off the halfway point between two pixels. Every other
// value goes through ContourAxis::Pixel.
class LinePixelRounder {
public:
    explicit LinePixelRounder(const ContourAxis& axis);
    int operator()(double value) const;

private:
    const ContourAxis& axis_;
    bool fast_;
    double scale_;
    double offset_;
};

// The pixels of a world polyline in the bitmap: each vertex through the axes and the
// shift from control to bitmap pixels. A vertex on the pixel of the one before is left
// out: the segment between them adds no pixel to the line.
PixelLine PixelPolyline(const TContourPolyline& line, const LinePixelRounder& x,
                        const LinePixelRounder& y, std::int64_t shiftX, std::int64_t shiftY);
// The same into a buffer that the caller keeps between lines.
void PixelPolylineInto(const TContourPolyline& line, const LinePixelRounder& x,
                       const LinePixelRounder& y, std::int64_t shiftX, std::int64_t shiftY,
                       PixelLine& pixels);

// Draws the lines of every level onto the canvas with the style (a level without a
// colour takes the pen's). The canvas's pen, brush, font and text alignment are as
// before afterwards.
void DrawContourLines(vcl::TCanvas& canvas, std::span<const TContourLevelLines> levels,
                      const ContourAxis& xAxis, const ContourAxis& yAxis, std::int64_t shiftX,
                      std::int64_t shiftY, const ContourLineStyle& style);

} // namespace kvt::detail
