#pragma once
// TContourPlot: a chart that samples z = f(x, y) on a regular grid of pivots spanning
// layer 1's x and y ranges, asks the application for every value through
// OnEstimateZVal, and renders the grid into the data area as a colour surface, as dots
// along iso levels or as one rectangle per pivot.
//
// The plot has a header of its own, apart from KVT_rchart.h: the chart base is long
// already and is complete without it, and the plot brings a pipeline of its own (the
// estimation pass and the rendering stages in detail/contour_*), so a reader of either
// finds one concept per header.
//
// Contents
//   1. Event types
//   2. TContourPlot: construction, properties, events, operations, overrides
//
// The implementation, by stage:
//   contour_plot.cpp          construction, properties, Assign, legend sync
//   contour_estimate.cpp      the estimation pass (per pivot or per column, on one or
//                             several threads) and its re-entrancy policy
//   contour_paint.cpp         Paint and RenderData: the pipeline around the stages
//   contour_line_stage.cpp    the contour lines: their settings, API and drawing stage
//   detail/contour_rules.h    the pixel rules (positions, colour of a z value, levels)
//   detail/contour_reference.cpp   the cell pass and the mask pass as the rules say
//   detail/contour_fast*.cpp  the fast passes, one file per algorithm
//   detail/contour_cell_geometry.*  the cells' pixel spans, per axis
//   detail/contour_workers.*  the worker threads of the parallel passes
//   detail/contour_lines.*    the tracing of contour lines (marching squares)
//   detail/contour_line_drawing.*, detail/contour_labels.*  their pixels and labels
//
// Pivot grid. Pivot (i, j), 1 <= i <= NumPivotsX, 1 <= j <= NumPivotsY, lies at
// x(i) = XLow + (XHigh - XLow) * (i - 1) / (NumPivotsX - 1) and likewise for y, so the
// first and last pivots lie on the edges of the data area.
//
// Re-entrancy. The estimation pass lets the application process its messages after
// each progress report, so a handler may change the plot in the middle of a pass. While
// a pass runs, changes of the grid (pivot counts, resolution, Assign) are kept and
// applied when it ends; range and size changes take effect on the next pass (the
// running one works on the ranges it started with); a Paint asked for meanwhile runs
// once the pass is done. Nothing a handler does can make the pass touch a freed matrix
// or bitmap.

#include "components/base/KVT_dstruct.h"
#include "components/base/KVT_matrix.h"
#include "components/chart/KVT_rchart.h"
#include "components/chart/contour_lines.h"
#include "components/chart/contour_plot_mode.h"
#include "components/colors/KVT_ColorScale.h"
#include "components/palette/KVT_kvtcolors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kvt {

namespace detail {
struct ContourGrid;
struct ContourLineScratch;
struct ContourScene;
} // namespace detail

// ===================================================================================
// 1. Event types
// ===================================================================================

// Supplies z for the pivot at world (x, y), column pivx (1..NumPivotsX) and row pivy
// (1..NumPivotsY). z comes in as 0.0; mask comes in as the pivot's mask byte and may be
// changed: 0 rendered, 1 left out, 2..254 left out and covered in MaskColors[mask],
// 255 rendered and inverted. NaN leaves the pivot's cells unrendered; infinities take
// the end colours.
using TEstimateZValEvent = std::function<void(TObject* sender, double x, double y, int pivx,
                                              int pivy, double& z, std::uint8_t& mask)>;

// Supplies z for a whole column of pivots: world x and column pivx (1..NumPivotsX), the
// world y of its rows in ys[0..rows - 1] (row pivy at ys[pivy - 1]), and z[0..rows - 1]
// and mask[0..rows - 1] to fill, coming in as OnEstimateZVal's z and mask come in
// (0.0 and the pivots' mask bytes) and meaning what they mean there. A handler can
// compute what depends on x alone once per column.
using TEstimateZColumnEvent =
    std::function<void(TObject* sender, double x, int pivx, const double* ys, int rows, double* z,
                       std::uint8_t* mask)>;

// ===================================================================================
// 2. TContourPlot
// ===================================================================================

class TContourPlot : public TCustomRChart {
public:
    // Pivot counts are limited to this range by their setters.
    static constexpr int kMinPivots = 2;
    static constexpr int kMaxPivots = 1000;
    // PivotResolution is limited to this range.
    static constexpr int kMinResolution = 10;
    static constexpr int kMaxResolution = 5000;
    // EstimationThreads is limited to this range (0 standing for every core).
    static constexpr int kMaxEstimationThreads = 256;

    // --- construction ---------------------------------------------------------------
    // A chart with the plot's settings: x and y from -5.2 to 5.2, a pivot every five
    // pixels of the data area, iso range -1 to 1, the continuous rainbow map of 1000
    // colours, no mask. It paints once its window exists.
    explicit TContourPlot(vcl::TComponent* owner);
    ~TContourPlot() override;

    // --- properties -----------------------------------------------------------------
    // cpmColorSurface. If different: store, data dirty, Paint.
    TContourPlotMode PlotMode() const { return plotMode_; }
    void SetPlotMode(TContourPlotMode value);
    // (data width) div 5 and (data height) div 5 at construction, at least 2. The
    // setters limit to 2..1000, re-create the grid (z 0.0, masks 0), set the data
    // dirty and Paint, also when the value is unchanged.
    int NumPivotsX() const { return numPivotsX_; }
    void SetNumPivotsX(int value);
    int NumPivotsY() const { return numPivotsY_; }
    void SetNumPivotsY(int value);
    // Reads 5 * max(NumPivotsX, NumPivotsY). Setting V (limited to 10..5000) gives the
    // longer side of the data area V div 5 + 1 pivots and the shorter one
    // round(V / 5 * short / long) + 1 (halves to even; not limited to 1000, so 5000
    // gives 1001), then re-creates the grid, sets the data dirty and paints.
    int PivotResolution() const;
    void SetPivotResolution(int value);
    // -1 and 1: the z values of the first and the last colour. If different: store; the
    // other end moves to keep IsoLow < IsoHigh (IsoHigh := IsoLow + 1, IsoLow :=
    // IsoHigh - 1); data dirty; SyncColorScale; Paint. NaN and infinities are refused.
    double IsoLow() const { return isoLow_; }
    void SetIsoLow(double value);
    double IsoHigh() const { return isoHigh_; }
    void SetIsoHigh(double value);
    // 0.1: distance of the iso levels of the dot modes. If different: store, data dirty,
    // Paint; not validated (zero, negative and NaN distances draw no dots, more than
    // 65535 levels are cut to the first 65535).
    double IsoDist() const { return isoDist_; }
    void SetIsoDist(double value);
    // True. When false, the pass does not call OnEstimateZVal and every pivot gets
    // z = 0.0. If different: store and Paint (the data stays as it is until the next
    // pass).
    void SetEnabled(bool value) override;
    // None; the legend that follows the colours and the iso range. Plain store; the
    // plot forgets a legend that is destroyed.
    TColorScale* AttachedColorScale() const { return attachedColorScale_; }
    void SetAttachedColorScale(TColorScale* value);
    // The owned grid and colours. ZMatrix and MaskMatrix have NumPivotsX columns and
    // NumPivotsY rows. A change of ColorArray copies it into the legend, sets the data
    // dirty and paints. MaskColors: the colours of mask values 2..254 (255 entries).
    TMatrix* ZMatrix() { return zMatrix_.get(); }
    const TMatrix* ZMatrix() const { return zMatrix_.get(); }
    TByteMatrix* MaskMatrix() { return maskMatrix_.get(); }
    const TByteMatrix* MaskMatrix() const { return maskMatrix_.get(); }
    TColorArray* ColorArray() { return colorArray_.get(); }
    const TColorArray* ColorArray() const { return colorArray_.get(); }
    TColorArray* MaskColors() { return maskColors_.get(); }
    const TColorArray* MaskColors() const { return maskColors_.get(); }

    // Geometry and colours of the chart, as there, but each also sets the data dirty
    // when the value changes (and does nothing when it does not).
    void SetMarginLeft(int value);
    void SetMarginRight(int value);
    void SetMarginTop(int value);
    void SetMarginBottom(int value);
    void SetShadowWidth(int value);
    void SetChartColor(TColor value) override;
    void SetChartFrameColor(TColor value) override;

    // --- contour lines ----------------------------------------------------------------
    // The iso-lines of the grid (contour_lines.h), drawn over the data content (surface,
    // rectangles or dots, and the masks) and under the elements and text labels. They
    // break at pivots that masks hide, so no line runs into a mask rectangle. Each
    // setter below: if different, store and, while the lines are shown, set the data
    // dirty and Paint.
    // False: whether the lines are drawn.
    bool ShowContourLines() const { return showContourLines_; }
    void SetShowContourLines(bool value);
    // Solid, 1 pixel, black: the pen of the lines (width, style, mode and, in clcPen,
    // colour). Owned; a change of it sets the data dirty and paints. The setter copies.
    vcl::TPen* ContourLinePen() { return contourLinePen_.get(); }
    const vcl::TPen* ContourLinePen() const { return contourLinePen_.get(); }
    void SetContourLinePen(const vcl::TPen* value);
    // clcPen: one colour for all lines, or each level's colour from the colour array.
    TContourLineColorMode ContourLineColorMode() const { return contourLineColorMode_; }
    void SetContourLineColorMode(TContourLineColorMode value);
    // Empty: the levels of the lines are the iso levels of the dot modes, IsoLow +
    // (k - 1) * IsoDist for k = 1 .. round((IsoHigh - IsoLow) / IsoDist). A list of its
    // own replaces them; NaN and infinite entries have no lines.
    const std::vector<double>& ContourLineLevels() const { return contourLineLevels_; }
    void SetContourLineLevels(std::vector<double> value);
    // False: whether each level's value is written along its longer lines, upright,
    // inside the data area, apart from each other, with the line broken under it.
    bool ContourLabels() const { return contourLabels_; }
    void SetContourLabels(bool value);
    // -2: the decimals of the labels as a scale's DecPlaces gives them (0..12 fixed, -1
    // exponential, -2 chosen from the iso range). Limited to -2..12.
    int ContourLabelDecPlaces() const { return contourLabelDecPlaces_; }
    void SetContourLabelDecPlaces(int value);

    // 1: the threads the estimation pass runs the column event on (0: every core).
    // Plain store, limited to 0..kMaxEstimationThreads; it takes effect at the next pass. With more
    // than one thread OnEstimateZColumn is called from worker threads, several columns at once, and
    // must be safe to call so; this thread alone processes messages, reports progress (in column
    // order, with the values of one thread) and applies changes made meanwhile, and the pixels are
    // those of one thread. OnEstimateZVal always runs on this thread.
    int EstimationThreads() const { return estimationThreads_; }
    void SetEstimationThreads(int value);

    // --- events ---------------------------------------------------------------------
    const TEstimateZValEvent& OnEstimateZVal() const { return onEstimateZVal_; }
    void SetOnEstimateZVal(TEstimateZValEvent h) { onEstimateZVal_ = std::move(h); }
    // None. When assigned, the pass calls it once per column instead of OnEstimateZVal
    // once per pivot (with Enabled false neither is called).
    const TEstimateZColumnEvent& OnEstimateZColumn() const { return onEstimateZColumn_; }
    void SetOnEstimateZColumn(TEstimateZColumnEvent h) { onEstimateZColumn_ = std::move(h); }
    // Progress of a pass: 0..100 while estimating (with message processing), then
    // 70..85 while drawing the cells and 85..100 while drawing the masks.
    const TOnPercentDoneEvent& OnProgress() const { return onProgress_; }
    void SetOnProgress(TOnPercentDoneEvent h) { onProgress_ = std::move(h); }

    // --- operations -----------------------------------------------------------------
    // Marks the data dirty and paints: the grid is estimated again.
    void Recalculate();
    // Data dirty, then the chart's SetLayerRange(1, ...), which repaints.
    void SetRange(long double xLow, long double yLow, long double xHigh, long double yHigh);
    // Copies the colours into the attached legend and gives it the iso range.
    void SyncColorScale();
    // Whether an estimation and rendering pass is running (re-entrant calls see true).
    bool PassRunning() const { return passDepth_ > 0; }
    // The levels the lines are drawn for: ContourLineLevels, or the iso levels.
    std::vector<double> ContourLevels() const;
    // The lines of one level, or of every level of ContourLevels, in world coordinates
    // of layer 1, traced over the grid of the last estimation pass (placed at the ranges
    // that pass sampled). They do not call OnEstimateZVal.
    std::vector<TContourPolyline> ContourLines(double level) const;
    std::vector<TContourLevelLines> AllContourLines() const;

    // --- overrides ------------------------------------------------------------------
    // From another TContourPlot: the plot mode, the contents of the matrices and the
    // colour array, the pivot counts, the iso settings, the data-dirty state, the
    // events, EstimationThreads and the mask colours; then the chart's settings; then Paint.
    // Enabled and the legend stay. Any other source goes to the chart.
    void Assign(const vcl::TPersistent* source) override;
    // Lifting the suppression also sets the data dirty before it paints.
    void SuppressPaint(bool value) override;
    // The chart's pipeline (the data area estimated and rendered anew when the data is
    // dirty, otherwise kept), then the deferred work of the pass. An exception of the
    // application's handlers goes to the application's exception handler and leaves
    // the data dirty.
    void Paint() override;
    // Paint with the data area rendered anew. A grid that is not dirty is rendered again
    // from the values it holds, without asking OnEstimateZVal, so that the picture is the
    // one the last paint showed; a dirty one is estimated as by Paint.
    void PaintAfresh() override;
    // When the data is dirty: OnBeforeRenderData, the estimation pass, the surface, the
    // chart's elements and text labels; then OnDataRendered, the data is clean, the
    // frame. Nothing at all without a z matrix.
    void RenderData(vcl::TBitmap* bitmap, int left, int top, bool monochrome,
                    int skipGrid) override;

protected:
    // The data area is kept while the data is clean.
    bool KeepsDataArea() const override { return !DataDirty(); }
    // RenderData alone (no mouse trace).
    void RenderDataContent(vcl::TBitmap* bitmap) override;
    void AssignTo(vcl::TPersistent* dest) const override;
    // The chart's defaults, then the plot's own.
    void SetDefaults() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    // The handler of the plot's OnZoomPan and OnResize (a type of its own, so that a
    // copy made by the chart's Assign can be recognised and bound to the copy).
    struct DirtyMarker {
        TContourPlot* plot;
        void operator()(TObject*) const { plot->MarkDataDirty(); }
    };

    // --- contour_plot.cpp -------------------------------------------------------------
    void MarkDataDirty();
    void ApplyPlotDefaults();
    void BuildMaskColors();
    // The grid for the current counts: z 0.0 and masks 0.
    void RecreateGrid();
    // Applies counts (already limited), or keeps them for the end of a running pass.
    void ChangeGrid(int nx, int ny);
    void InstallHandlers();
    void ColorArrayChanged();

    // --- contour_estimate.cpp ---------------------------------------------------------
    // The pass over the grid with the ranges it was given. It always runs to the end:
    // grid changes made meanwhile wait for the end of the pass.
    void EstimateGrid(double xLow, double xHigh, double yLow, double yHigh);
    // The pass on this thread (either event) and on several (the column event).
    void EstimateSerial(double xLow, double xHigh, const std::vector<double>& rowY);
    void EstimateParallel(double xLow, double xHigh, const std::vector<double>& rowY, int threads);
    // After the outermost pass: deferred grid changes and repaints.
    void FinishPass();

    // --- contour_paint.cpp ------------------------------------------------------------
    // The surface and the masks; false when foreign code changed the grid or the
    // bitmap meanwhile.
    bool RenderSurface(vcl::TBitmap* bitmap, int left, int top, double xLow, double xHigh,
                       double yLow, double yHigh);
    // The grid as the rendering stages and the line tracing read it, placed at the given
    // ranges; an empty grid (no pivots) when foreign code has resized the matrices.
    detail::ContourGrid GridAt(double xLow, double xHigh, double yLow, double yHigh) const;

    // --- contour_line_stage.cpp -------------------------------------------------------
    // The contour lines (and labels) of the scene's grid into the bitmap.
    void DrawContourLineStage(const detail::ContourScene& scene, vcl::TBitmap& bitmap, int left,
                              int top);
    void ContourLinesChanged();

    // The start values of the settings live in one place, ApplyPlotDefaults (run by the
    // construction through SetDefaults). A member it sets is only value-initialised here;
    // an initialiser with a value is the start value of a member it leaves alone.
    TContourPlotMode plotMode_{};
    std::unique_ptr<TColorArray> maskColors_;
    std::unique_ptr<TMatrix> zMatrix_;
    std::unique_ptr<TByteMatrix> maskMatrix_;
    std::unique_ptr<TColorArray> colorArray_;
    int numPivotsX_{};
    int numPivotsY_{};
    double isoLow_{};
    double isoHigh_{};
    double isoDist_{};
    TColorScale* attachedColorScale_{};
    TEstimateZValEvent onEstimateZVal_;
    TEstimateZColumnEvent onEstimateZColumn_;
    TOnPercentDoneEvent onProgress_;
    int estimationThreads_ = 1;

    // Contour lines.
    bool showContourLines_{};
    std::unique_ptr<vcl::TPen> contourLinePen_;
    TContourLineColorMode contourLineColorMode_{};
    std::vector<double> contourLineLevels_;
    bool contourLabels_{};
    int contourLabelDecPlaces_{};
    // The working memory of the line tracing, kept from one paint to the next.
    std::unique_ptr<detail::ContourLineScratch> lineScratch_;
    // The ranges the last pass sampled (the axis ranges of the defaults before the first
    // pass).
    double gridXLow_{};
    double gridXHigh_{};
    double gridYLow_{};
    double gridYHigh_{};

    // Set by PaintAfresh for its pass: render the grid as it is, without estimating.
    bool renderKeptGrid_ = false;
    // Re-entrancy state of the pass.
    int passDepth_ = 0;
    bool repaintPending_ = false;
    bool gridChangePending_ = false;
    int pendingPivotsX_ = 0;
    int pendingPivotsY_ = 0;
};

} // namespace kvt
