#pragma once
// Contour lines of a contour plot: the iso-lines of its pivot grid as polylines in world
// coordinates of layer 1, and how the plot colours them.
//
// A line is traced by marching squares over the grid: every cell edge whose ends lie on
// different sides of the level holds one vertex, placed by linear interpolation between
// the two pivots. A z value at or above the level counts as above it, so a level that
// equals a pivot's z passes through that pivot. A saddle cell (the two diagonals on
// opposite sides) joins the corners on the side of the mean of its four corners. A cell
// with a NaN corner or a corner whose mask hides it (1..254) holds no line, so the line
// breaks there; an infinite z lies beyond every level.
//
// Lines run with the higher z on their left; an open line begins and ends at the edge
// of the grid or of a hidden region, a closed line repeats its first vertex at its end.
// The lines of one level come in a stable order: open lines before closed ones, each
// kind by the cell of its first segment, column after column and bottom to top.

#include <cstdint>
#include <vector>

namespace kvt {

// A vertex in world coordinates of layer 1.
struct TContourPoint {
    double X = 0.0;
    double Y = 0.0;
    friend bool operator==(const TContourPoint&, const TContourPoint&) = default;
};

// One connected piece of an iso-line.
struct TContourPolyline {
    std::vector<TContourPoint> Points; // a closed line ends on its first point again
    bool Closed = false;
};

// The lines of one level.
struct TContourLevelLines {
    double Level = 0.0;
    std::vector<TContourPolyline> Lines;
};

// Where the drawn lines take their colour.
enum TContourLineColorMode : std::uint8_t {
    clcPen,        // the colour of ContourLinePen, for every level (the default)
    clcLevelColor, // the colour array's entry of the level, as the dots of cpmDots take it
};

} // namespace kvt
