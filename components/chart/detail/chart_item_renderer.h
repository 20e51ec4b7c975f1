#pragma once
// The element renderer of a chart: draws one element of the chart's element lists onto
// a canvas, keeping between the elements of one data rendering the canvas properties it
// last set (changed only when an element needs another value), the pen position, the
// pending polyline and the marker-thinning map.
//
// The renderer knows the chart only through ElementSpace (size, margins and the
// world/pixel mapping of each layer) and ElementTarget (canvas, origin, text font,
// text event and the printer's font rule), so it can be driven without a chart.

#include "components/base/KVT_kvtbase.h"
#include "components/chart/chart_elements.h"
#include "platform/graphics.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvt::detail {

// What an element needs of its chart.
class ElementSpace {
public:
    virtual ~ElementSpace() = default;
    // Control size and margins; the data area is (ML, MT) .. (W - MR - SW, H - MB - SW).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int MarginLeft() const = 0;
    virtual int MarginRight() const = 0;
    virtual int MarginTop() const = 0;
    virtual int MarginBottom() const = 0;
    // World point of a layer to control pixels (rounded; NaN gives 0, results limited to
    // +-AxisMap::kWorldPixelLimit).
    virtual void WorldToPixel(int layer, double x, double y, int& px, int& py) const = 0;
    // The range ends of a layer's axes, in the order they are stored.
    virtual void LayerRangeX(int layer, double& low, double& high) const = 0;
    virtual void LayerRangeY(int layer, double& low, double& high) const = 0;
};

// Where and how one data rendering draws.
struct ElementTarget {
    vcl::TCanvas* canvas = nullptr;
    // Canvas position of the data area's top-left pixel.
    int left = 0;
    int top = 0;
    // Black pens and texts, silver fills, white text backgrounds.
    bool monochrome = false;
    // Name and style of element texts.
    const vcl::TFont* textFont = nullptr;
    // OnBeforeRenderText of the chart (may be empty): the text, the element's index and
    // whether it is an annotation.
    std::function<void(std::string& text, int index, bool isAnnotation)> beforeText;
    // Applies a point size to the canvas font when the canvas is the printer's (and
    // does nothing otherwise): KeepPointSizeOnPrinter for a chart.
    std::function<void(vcl::TCanvas* canvas, int points)> printerPointSize;
};

class ChartItemRenderer {
public:
    // A pending polyline is drawn when it holds this many points.
    static constexpr int kPolylineChunk = 200;
    // Pixel positions computed from element coordinates stay within +-this.
    static constexpr int kCoordClamp = 30000;

    // --- drawing state (reset at the start of each data rendering) --------------------
    TColor penColor = vcl::clBlack;
    TColor brushColor = vcl::clWhite;
    TColor fontColor = vcl::clBlack;
    vcl::TPenStyle penStyle = vcl::psSolid;
    int penWidth = 1;
    vcl::TPoint penPos{};
    std::vector<vcl::TPoint> polyline;

    // --- marker thinning ----------------------------------------------------------------
    // Prepares the map for a control of width x height with the given radius: every
    // cell -1. Cell (x + R, y + R) belongs to canvas pixel (x, y).
    void PrepareThinning(int width, int height, int radius);
    // No thinning in the next rendering.
    void ClearThinning();
    bool ThinningOn() const { return thinRadius_ >= 0; }

    // --- operations ---------------------------------------------------------------------
    // Draws one element (already filtered and passed through OnBeforeRenderChartItem).
    // texts is the text table of the element's list.
    void Render(const ElementTarget& target, const ElementSpace& space, const TrcChartItem& item,
                int index, bool isAnnotation, const TLongTextArray& texts);
    // Draws the pending polyline, moves the pen to its last point and empties it.
    void FlushPolyline(vcl::TCanvas* canvas);

private:
    struct Context;

    void AddPolylinePoint(vcl::TCanvas* canvas, vcl::TPoint p);
    // Thinning: false when a marker of this kind was drawn within the radius of p;
    // otherwise marks the square around p and returns true.
    bool ClaimMarkerSpot(vcl::TPoint p, int markerKind);

    // Canvas property changes through the cache.
    void UsePen(vcl::TCanvas* canvas, TColor color, vcl::TPenStyle style);
    void UseBrushColor(vcl::TCanvas* canvas, TColor color);
    void UseShapeBrush(vcl::TCanvas* canvas, TColor color, bool hollow);

    // The marker kind of the element; a character marker's font gets its point size on
    // the printer.
    static std::uint8_t CharacterMarkerFont(const Context& c);
    void DrawMarkerItem(const Context& c);
    void DrawPolylinePoint(const Context& c, vcl::TPoint p);
    void DrawLine(const Context& c, vcl::TPoint a, vcl::TPoint b);
    // Sets the pen and the shape's brush; false when the two corners coincide, which
    // draws the single pixel in the pen colour instead.
    bool BeginShape(const Context& c, TColor pen, vcl::TPoint a, vcl::TPoint b);
    // Rectangle or ellipse with corners a and b.
    void DrawBox(const Context& c, vcl::TPoint a, vcl::TPoint b, bool ellipse);
    void DrawFrame3D(const Context& c, vcl::TPoint a, vcl::TPoint b);
    void DrawBar3D(const Context& c, vcl::TPoint a, vcl::TPoint b);
    void DrawArrow(const Context& c, vcl::TPoint a, vcl::TPoint b, bool bothEnds);
    void DrawErrorBars(const Context& c);
    void DrawArc(const Context& c);
    void DrawSegment(const Context& c);
    void DrawText(const Context& c, vcl::TPoint p);

    std::vector<int> thinMap_;
    int thinWidth_ = 0;
    int thinHeight_ = 0;
    int thinRadius_ = -1; // -1: off
};

} // namespace kvt::detail
