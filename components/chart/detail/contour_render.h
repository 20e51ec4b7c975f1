#pragma once
// The rendering stages of the contour plot: the cell pass (surface, dots or pivot
// rectangles) and the mask pass, each as a straightforward reference that follows the
// rules step by step and as the fast path the plot uses. Both write the same pixels; the
// tests compare them on seeded random grids.
//
// The stages know nothing about the control: they get the grid, the axes, the colours
// and the bitmap, and report progress through a callback that may stop them (the plot
// stops a pass when foreign code has changed the grid or the bitmap under it).
//
// Internal to the chart library.

#include "components/chart/contour_plot_mode.h"
#include "components/chart/detail/contour_rules.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {
class TBitmap;
}

namespace kvt::detail {

// The pivot grid as the renderer reads it: nx x ny pivots (each >= 2), z and mask bytes
// column after column (pivot (i, j) at [(i - 1) * ny + j - 1]), pivot (i, j) at world
// (x(i), y(j)) = (xLow + (i - 1) * dx, yLow + (j - 1) * dy).
struct ContourGrid {
    int nx = 0;
    int ny = 0;
    const double* z = nullptr;
    const std::uint8_t* mask = nullptr;
    double xLow = 0.0;
    double yLow = 0.0;
    double dx = 0.0;
    double dy = 0.0;

    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(ny) +
               static_cast<std::size_t>(j - 1);
    }
    double Z(int i, int j) const { return SurfaceZ(z[Index(i, j)]); }
    std::uint8_t Mask(int i, int j) const { return mask[Index(i, j)]; }
    double X(int i) const { return xLow + (i - 1) * dx; }
    double Y(int j) const { return yLow + (j - 1) * dy; }
    // Whether the grid can be drawn at all: a spacing that is not finite (a range wider
    // than the double range) places no pixel.
    bool Drawable() const {
        return nx >= 2 && ny >= 2 && z != nullptr && mask != nullptr && std::isfinite(dx) &&
               std::isfinite(dy) && std::isfinite(xLow) && std::isfinite(yLow);
    }
};

// What the stages draw with.
struct ContourScene {
    ContourGrid grid;
    ContourAxis xAxis;
    ContourAxis yAxis;
    ContourColors colors;
    TContourPlotMode mode = cpmColorSurface;
    double isoDist = 0.1;
    // Colours of mask values 2..254 (index m - 1 holds MaskColors[m]), 255 entries.
    std::vector<TColor> maskColors;
    // The threads the fast surface and pivot-rectangle passes may share their pixels
    // out to (the same pixels with any number).
    int threads = 1;
};

// Receives the progress percentages in their order; returning false stops the stage at
// once (it then returns false too).
using ContourProgress = std::function<bool(int percent)>;

// Whether bytes of the mask call for the mask pass (any byte of 2 or more).
bool HasMaskRectangles(const ContourGrid& grid);

// ---- cell pass --------------------------------------------------------------------
// Every cell (or pivot) of the scene into the target, progress 70 + round(i * 15 / NX)
// for every column i with i mod step = 0. False when progress stopped the pass.
bool RenderCellsReference(const ContourScene& scene, const SurfaceTarget& target,
                          const ContourProgress& progress);

// The fast cell pass: the same pixels and the same progress values. `strategy` selects
// the surface method for tests (automatic in the plot).
enum class SurfaceStrategy {
    Automatic,
    Painter,
    LastWriter
};
bool RenderCellsFast(const ContourScene& scene, const SurfaceTarget& target,
                     const ContourProgress& progress,
                     SurfaceStrategy strategy = SurfaceStrategy::Automatic);

// Whether the floating-point environment is the one the fast passes rely on: rounding
// to nearest, and a long double in the x87 extended format computed with its full
// 64-bit significand (their exact shortcuts round by adding and removing a power of
// two). In any other environment the
// fast passes run the reference passes instead, so the pixels stay the same.
bool FastPassUsable();

// ---- mask pass --------------------------------------------------------------------
// The mask rectangles combined onto the bitmap (whose pixel (0, 0) is control pixel
// (-shiftX, -shiftY)), progress 85 + round(i * 15 / NX). The reference draws three
// layer bitmaps with the canvas and combines them with AND, OR and XOR; the fast path
// computes the same combination directly, and only when some mask byte is 2 or more.
bool RenderMasksReference(const ContourScene& scene, vcl::TBitmap& bitmap, long long shiftX,
                          long long shiftY, const ContourProgress& progress);
bool RenderMasksFast(const ContourScene& scene, vcl::TBitmap& bitmap, long long shiftX,
                     long long shiftY, const ContourProgress& progress);

// The progress steps of a pass over n columns: every max(1, NX div 100)-th column.
inline int ProgressStep(int nx) {
    return std::max(1, nx / 100);
}
// 70 + round(i * 15 / NX) and 85 + round(...): the percent of column i of NX.
int ProgressPercent(int base, int i, int nx);

} // namespace kvt::detail
