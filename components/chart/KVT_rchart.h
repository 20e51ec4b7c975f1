#pragma once
// The chart base control TCustomRChart: a data area inside margins, 16 coordinate
// layers each with a horizontal and a vertical axis, internal scales, crosshairs, text
// labels, two lists of drawing elements, joint layers and a background image.
//
// Contents
//   1. Limits and enumerations
//   2. Errors and event types
//   3. Element records, lists and text tables
//   4. TTextLabel
//   5. TJointLayers
//   6. TBakGndImg
//   7. TCustomRChart
//
// The implementation is split by concern, one file each:
//   chart_geometry.cpp      data area, layer mapping, ranges, internal scales, SetBounds
//   chart_painting.cpp      Paint, surround (shadow, caption, scales), data background,
//                           base data rendering, grid, mouse trace, presentation
//   chart_crosshairs.cpp    DrawCrossHairs
//   chart_labels.cpp        drawing of the 30 text labels
//   chart_elements*.cpp     element lists, their replay and the element renderer
//   chart_joint_layers.cpp  TJointLayers
//   chart_background.cpp    TBakGndImg and the picture and area of the data background
//   chart_construction.cpp  construction, defaults, layout preset, Loaded, destruction,
//                           Assign
//   chart_mouse.cpp         mouse messages, bands (zoom windows, rubber band, selection
//                           rectangle), cursor
//   chart_mouse_drag.cpp    pans, zoom drag, crosshair and label dragging, mouse trace
//   chart_mouse_wheel.cpp   zoom about a point, by the wheel or by a program
//
// Geometry. W x H is the control's size, ML, MR, MT, MB its margins and SW the shadow
// width. The data area covers the control pixels x = ML .. W - MR - SW and
// y = MT .. H - MB - SW, both ends included; DataBitmap holds it, its pixel (0, 0)
// being control pixel (ML, MT). On layer L a world point (X, Y) lies at control pixel
// (KX * X + OX, KY * Y + OY), with ln X and ln Y on logarithmic axes: RangeLow of an
// axis at the data area's left (bottom) edge, RangeHigh at its right (top) edge.
//
// Repaint rule. Setters marked "repaint" store the value and then call Paint when
// RepaintOnChange is set or the control is being designed. Paint draws at once; nothing
// is invalidated.
//
// The paint pipeline (PaintPipeline), written once for every chart: surround (window
// colour, shadow, caption, scales) into ChartBitmap; data background into DataBitmap;
// the data content (RenderDataContent, the one stage a derived chart replaces: the
// contour plot's grid, or the base chart's grid lines, elements, labels and mouse
// trace), which ends with the one data-area frame (DrawDataFrame); DataBitmap copied
// into ChartBitmap; crosshairs; ChartBitmap onto the control's surface; and last the
// one hand-over of the picture to the host (vcl::TControl::HandOver). Drawing into a
// canvas never presents anything by itself: everything up to the hand-over can be
// aimed at another canvas (a recording one, a printer's) without reaching the screen.

#include "components/base/KVT_kvtbase.h"
#include "components/chart/scale_props.h"
#include "components/scale/KVT_Scale.h"
#include "components/scale/axis_map.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/notifying.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvt {

namespace detail {
struct ChartItemRenderer;
} // namespace detail

// ===================================================================================
// 1. Limits and enumerations
// ===================================================================================

inline constexpr int kChartLayers = 16;     // layers 1..16
inline constexpr int kChartCrossHairs = 4;  // crosshairs 1..4
inline constexpr int kChartTextLabels = 30; // text labels 1..30
inline constexpr int kLongTexts = 50;       // entries 1..50 of each text table
inline constexpr int kMouseTraceCapacity = 5000;
inline constexpr int kItemListChunk = 1000; // element lists grow by this many records

// Horizontal anchor of the chart caption.
enum TCaptionAnchorHoriz : std::uint8_t {
    cahControlLeft,
    cahChartLeft,
    cahChartCenter,
    cahChartRight,
    cahControlRight,
};

// Vertical anchor of the chart caption.
enum TCaptionAnchorVert : std::uint8_t {
    cavControlTop,
    cavChartTop,
    cavChartCenter,
    cavChartBottom,
    cavControlBottom,
};

// Background of element texts (stored and copied; no drawing step reads it).
enum TTextBkg : std::uint8_t {
    tbClear,
    tbSolid,
};

// Which part of the data area the background highlights (TBakGndImg::AreaMode).
enum TBGAreaMode : std::uint8_t {
    bamNone,
    bamLeft,
    bamRight,
    bamTop,
    bamBottom,
    bamVStripe,
    bamHStripe,
    bamRect,
    bamRectInv,
    bamVStripeInv,
    bamHStripeInv,
};

// ===================================================================================
// 2. Errors and event types
// ===================================================================================

// Raised for a logarithmic axis with a range end that is not positive and by the
// joint-layer setters; see there for the messages.
class EKVTRChartError : public EKVTError {
public:
    using EKVTError::EKVTError;
};

struct TrcChartItem;

// Fired for every element that passes the filters, just before it is drawn: a copy of
// the element (the handler may change it for this drawing), its 0-based index in its
// list and whether that list is the annotation list.
using TBeforeRenderCItemEvent =
    std::function<void(TObject* sender, TrcChartItem& chartItem, int index, bool isAnnotation)>;
// Fired by the text kinds with the text about to be drawn; the handler may replace it.
using TBeforeRenderTextEvent =
    std::function<void(TObject* sender, std::string& text, int index, bool isAnnotation)>;
// Mouse events (raised by the mouse handling).
using TBeforeCrossHMoveEvent =
    std::function<void(TObject* sender, int whichCrossHair, int dx, int dy, bool& allowMove)>;
using TCrossHairMoveEvent = std::function<void(TObject* sender, int whichCrossHair)>;
using TTextLabelMoveEvent = std::function<void(TObject* sender, int whichTextLabel)>;
using TMouseMoveInChartEvent = std::function<void(
    TObject* sender, bool inChart, vcl::TShiftState shift, double rMousePosX, double rMousePosY)>;

// ===================================================================================
// 3. Element records, lists and text tables
// ===================================================================================

// One drawing element of a chart's element lists, copied by value. Which fields a kind
// reads, and how, is documented with the element kinds in chart_elements.h.
struct TrcChartItem {
    // The inline text holds at most this many characters.
    static constexpr int kMaxText = 17;

    double X1 = 0.0; // first point (world or pixel, see CoordMode)
    double Y1 = 0.0;
    double X2 = 0.0; // second point, radii, offsets or error sizes, by Kind
    double Y2 = 0.0;
    TColor PenColor = vcl::clBlack;   // line and text colour
    TColor FillColor = vcl::clWhite;  // brush colour
    TColor FrameDark = vcl::clBlack;  // first edge colour of a 3-D frame
    TColor FrameLight = vcl::clWhite; // second edge colour of a 3-D frame
    vcl::TPenStyle PenStyle = vcl::psSolid;
    int PenWidth = 1;           // pixels; the text index (0 = Text, 1..50) for the text kinds
    std::uint8_t ItemClass = 0; // 0..255, for the class filters
    std::uint8_t Kind = 0;      // 0..23
    int Layer = 1;              // 1..16
    bool Hollow = false;
    TFrameStyle FrameStyle = fsNone;
    std::array<char, kMaxText + 1> Text{}; // zero-terminated inline text
    int Param1 = 0;
    int Param2 = 0;
    int Param3 = 0;
    std::uint8_t CoordMode = 0;
};

// An element list.
using TRcItemContainer = std::vector<TrcChartItem>;
// Long texts referenced by the text elements of one list; entry i (1..50) is at [i - 1].
using TLongTextArray = std::array<std::string, kLongTexts>;

// One point of the mouse trace, in world coordinates of the active layer. Flag bit 0
// suppresses the line from this point to the next, bit 1 draws the line to this point
// inverting (XOR).
struct TMouseTraceRec {
    double X = 0.0;
    double Y = 0.0;
    std::uint16_t Flags = 0;
    TColor Color = vcl::clWhite;
};
inline constexpr std::uint16_t kTraceNoLineToNext = 1 << 0;
inline constexpr std::uint16_t kTraceInvertLine = 1 << 1;

// ===================================================================================
// 4. TTextLabel
// ===================================================================================

// A chart text label: the base unit's text label with every property published.
class TTextLabel : public TCustomTextLabel {
public:
    using TCustomTextLabel::TCustomTextLabel;
};

// ===================================================================================
// 5. TJointLayers
// ===================================================================================

class TCustomRChart;

// Couples the axes of a chart's layers: the x (or y) axis of a layer can be controlled
// by the x (or y) axis of another layer, which its range then follows. A layer that
// controls itself is free (the start state). Joints are one level deep: a layer that
// controls another one is itself free, and a controlled layer controls nobody.
class TJointLayers : public vcl::TNotifying<TJointLayers> {
public:
    // --- construction -------------------------------------------------------------------
    // Every layer controls itself. The chart is the one whose ranges a new joint
    // adjusts; it is never changed afterwards.
    explicit TJointLayers(TCustomRChart* owner);

    // --- properties ---------------------------------------------------------------------
    // The layer controlling layer n's x (y) axis; for n outside 1..16, 0.
    int XControlledBy(int n) const;
    int YControlledBy(int n) const;
    // Joins layer n's x (y) axis to layer v's; v = n releases it (no range change, no
    // notification). A new joint copies v's x (y) range into layer n (StoreLayerRange,
    // no joint propagation) and notifies OnChange. Raises EKVTRChartError:
    //   "Destination layer <v> is out of range"       v outside 1..16
    //   "Destination layer <v> is already joined"     v is controlled by another layer
    //   "Layer <n> is joined by other layers (a, b)"  layers a, b, ... follow n
    // and then leaves every controller as it was. n outside 1..16 is ignored.
    void SetXControlledBy(int n, int v);
    void SetYControlledBy(int n, int v);

    // OnChange (TNotifying): raised by a new joint.

protected:
    // Assign from another TJointLayers copies the 32 controllers only; owner and
    // OnChange stay. Any other source raises the assignment error.
    void AssignFrom(const TJointLayers& source) override;

private:
    void SetControlledBy(std::array<int, kChartLayers>& controllers, bool xAxis, int n, int v);

    TCustomRChart* owner_;
    std::array<int, kChartLayers> xControllers_{};
    std::array<int, kChartLayers> yControllers_{};
};

// ===================================================================================
// 6. TBakGndImg
// ===================================================================================

// What lies behind the data: a picture file drawn plain, stretched or tiled, or,
// without a picture, a highlighted part of the data area in world coordinates of the
// chart's active layer. Every setter notifies OnChange.
class TBakGndImg : public vcl::TNotifying<TBakGndImg> {
public:
    // --- properties ---------------------------------------------------------------------
    // File of the picture; empty (the default) for none. Without IncludePath only the
    // file-name part of a new value is stored: the text after the last '/', '\' or
    // ':' (a drive letter's), so "C:\pics\pic.bmp" gives "pic.bmp". A file that
    // cannot be read is dropped by the chart's next paint (Name becomes empty).
    const std::string& Name() const { return name_; }
    void SetName(const std::string& value);
    // Counts the writes of Name (each SetName, and every other change of the stored
    // text): the chart decodes the picture once for each, not on every paint.
    std::uint64_t NameRevision() const { return nameRevision_; }
    // False: keep only the file name of Name (switching to False cuts Name at once).
    bool IncludePath() const { return includePath_; }
    void SetIncludePath(bool value);
    TBkgFill FillMode() const { return fillMode_; } // bfStretch
    void SetFillMode(TBkgFill value);
    TBGAreaMode AreaMode() const { return areaMode_; } // bamNone
    void SetAreaMode(TBGAreaMode value);
    TColor AreaColor() const { return areaColor_; } // $DDDDDD
    void SetAreaColor(TColor value);
    double AreaLeft() const { return areaLeft_; } // -1, world x of the left edge
    void SetAreaLeft(double value);
    double AreaRight() const { return areaRight_; } // 1
    void SetAreaRight(double value);
    double AreaTop() const { return areaTop_; } // 1, world y of the top edge
    void SetAreaTop(double value);
    double AreaBottom() const { return areaBottom_; } // -1
    void SetAreaBottom(double value);

    // OnChange (TNotifying): raised by every setter.

protected:
    // Assign from another TBakGndImg copies the nine values without notifying;
    // OnChange stays. Any other source raises the assignment error.
    void AssignFrom(const TBakGndImg& source) override;

private:
    std::string name_;
    std::uint64_t nameRevision_ = 0;
    bool includePath_ = false;
    TBkgFill fillMode_ = bfStretch;
    TBGAreaMode areaMode_ = bamNone;
    TColor areaColor_ = 0xDDDDDD;
    double areaLeft_ = -1.0;
    double areaRight_ = 1.0;
    double areaTop_ = 1.0;
    double areaBottom_ = -1.0;
};

// ===================================================================================
// 7. TCustomRChart
// ===================================================================================

class TCustomRChart : public vcl::TCustomControl {
public:
    // The chart's painting events: the canvas being painted and the control pixel
    // coordinates (top, left) of its origin, so a handler draws control pixel (x, y) at
    // canvas pixel (x - left, y - top). (A type of the chart; the colour scale legend
    // has an event of the same name with another signature.)
    using TRenderEvent =
        std::function<void(TObject* sender, vcl::TCanvas* canvas, int top, int left)>;

    // --- construction (chart_construction.cpp) ----------------------------------------
    // A new chart is 280 x 200 pixels with margins 50, 20, 20, 40 (left, right, top,
    // bottom), layer 1's scales visible below and left of the data area, and every other
    // start value listed with its property. It does not paint until its window exists.
    explicit TCustomRChart(vcl::TComponent* owner);
    ~TCustomRChart() override;

    // =================================================================================
    // Geometry and layers (chart_geometry.cpp)
    // =================================================================================

    // Margins: distance of the data area from the control's edges. Each setter resizes
    // DataBitmap, re-applies the isometric aspect, re-synchronises the internal scales
    // and the transforms; repaint.
    int MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(int value);
    int MarginRight() const { return marginRight_; }
    void SetMarginRight(int value);
    int MarginTop() const { return marginTop_; }
    void SetMarginTop(int value);
    int MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(int value);
    // 0; limited to 0..32. The shadow takes its width from the data area. Repaint.
    int ShadowWidth() const { return shadowWidth_; }
    void SetShadowWidth(int value);
    // False. Switching on makes every layer's y range follow its x range with equal
    // world units per pixel (corrected by AspectX / AspectY); repaint.
    bool Isometric() const { return isometric_; }
    void SetIsometric(bool value);
    // The screen's aspect values, read at construction.
    int AspectX() const { return aspectX_; }
    int AspectY() const { return aspectY_; }
    // Size of the data area (and of DataBitmap): W - ML - MR - SW + 1 by
    // H - MT - MB - SW + 1, 0 when negative.
    int DataWidth() const;
    int DataHeight() const;

    // Axis properties of a layer; a layer outside 1..16 gives layer 1's. ScaleX and
    // ScaleY are layer 1's; their setters copy the values of the given object (a null
    // one is ignored) and paint only in design mode.
    TScalePropsHoriz* ScalePropsX(int layer);
    const TScalePropsHoriz* ScalePropsX(int layer) const;
    TScalePropsVert* ScalePropsY(int layer);
    const TScalePropsVert* ScalePropsY(int layer) const;
    TScalePropsHoriz* ScaleX() { return ScalePropsX(1); }
    const TScalePropsHoriz* ScaleX() const { return ScalePropsX(1); }
    void SetScaleX(const TScalePropsHoriz* value);
    TScalePropsVert* ScaleY() { return ScalePropsY(1); }
    const TScalePropsVert* ScaleY() const { return ScalePropsY(1); }
    void SetScaleY(const TScalePropsVert* value);
    // The internal scale controls of a layer (layer 1's outside 1..16). They paint into
    // ChartBitmap; their settings come from the axis properties (SyncScale).
    TScale* InternalScaleX(int layer);
    const TScale* InternalScaleX(int layer) const;
    TScale* InternalScaleY(int layer);
    const TScale* InternalScaleY(int layer) const;

    // The transform of a layer's axis (layer 1's outside 1..16): KX and OX are
    // LayerMapX(L).Scale() and .Offset(), KY and OY those of LayerMapY(L).
    const AxisMap& LayerMapX(int layer) const;
    const AxisMap& LayerMapY(int layer) const;
    // Recomputes the transforms of all 16 layers from the ranges and the geometry. An
    // axis without room (data span <= 0) maps everything to the middle of the control.
    // A logarithmic axis with a range end <= 0 raises EKVTRChartError "Logarithmic axis
    // must not be negative." (the layers before it keep their new transforms). Nothing
    // happens while the control is being loaded.
    virtual void UpdateTransforms();
    // World point of a layer (outside 1..16: the nearer of 1 and 16) to control pixels,
    // rounded with halves to even. On a logarithmic axis a value <= 1e-100 goes to the
    // control's edge (x: 0, y: H; on reversed ranges W and 0). NaN gives pixel 0 and
    // results are limited to +-2147483647 before rounding: sums of pixels need 64 bits.
    void WorldToPixel(int layer, double x, double y, int& px, int& py) const;
    // The inverse (layer clamped into 1..16). An axis without room has no inverse; it
    // gives the axis's RangeLow.
    void PixelToWorld(int layer, int px, int py, double& x, double& y) const;

    // Sets the ranges of a layer, or of all 16 when layer = 0 (other values are
    // ignored): an empty range is widened by MinRange (logarithmic: by the factor 1.1
    // each way), Isometric corrects the y range, joint layers are followed, a range
    // narrower than 0.99 * MinRange is ignored for that axis, a logarithmic axis keeps
    // an end below 1e-100 as it was. NaN and infinite ends are ignored for that axis.
    // Repaint (not while loading).
    void SetLayerRange(int layer, long double xLow, long double yLow, long double xHigh,
                       long double yHigh);
    // The joint-following and storing steps of SetLayerRange, without widening or the
    // isometric correction; ends with the repaint of lifting the paint suppression.
    void ApplyLayerRange(int layer, long double xLow, long double yLow, long double xHigh,
                         long double yHigh);
    // Stores the ranges of one layer (1..16, else ignored) with the MinRange and
    // logarithmic rules, directly into its axis properties (no notification), then
    // re-synchronises the layer's scales and the transforms.
    void StoreLayerRange(int layer, long double xLow, long double yLow, long double xHigh,
                         long double yHigh);
    // Copies axis properties into an internal scale and places the scale's base line
    // ScalePos pixels beyond the data area's edge.
    void SyncScale(TScale* scale, const TScaleProps* props);
    // SyncScale for all 32 scales, ApplyLayerRange for every layer with its own ranges,
    // then Paint. The change handler of every axis-properties object.
    void SyncAllScales();

    // Raises the height to at least MT + MB + SW + 20 and the width to at least
    // ML + MR + SW + 80, then resizes the internal scales and the transforms; no repaint.
    void SetBounds(int left, int top, int width, int height) override;

    // =================================================================================
    // Painting (chart_painting.cpp)
    // =================================================================================

    // Appearance; "repaint" per the repaint rule.
    TColor ChartColor() const { return chartColor_; } // clWhite; data-area fill; repaint
    virtual void SetChartColor(TColor value);
    TColor ChartFrameColor() const { return chartFrameColor_; } // clBlack; repaint
    virtual void SetChartFrameColor(TColor value);
    TColor WindColor() const { return windColor_; } // clBtnFace; outer area; repaint
    void SetWindColor(TColor value);
    TShadowStyle ShadowStyle() const { return shadowStyle_; } // ssFlying; repaint
    void SetShadowStyle(TShadowStyle value);
    TColor ShadowColor() const { return shadowColor_; } // clGrayText; repaint
    void SetShadowColor(TColor value);
    TColor ShadowBakColor() const { return shadowBakColor_; } // clBtnFace; repaint
    void SetShadowBakColor(TColor value);
    const std::string& Caption() const { return caption_; } // empty; repaint
    void SetCaption(const std::string& value);
    int CaptionPosX() const { return captionPosX_; } // 0, pixels; repaint
    void SetCaptionPosX(int value);
    int CaptionPosY() const { return captionPosY_; } // -16, pixels; repaint
    void SetCaptionPosY(int value);
    vcl::TAlignment CaptionAlignment() const { return captionAlignment_; } // taRightJustify
    void SetCaptionAlignment(vcl::TAlignment value);
    TCaptionAnchorHoriz CaptionAnchorHoriz() const { return captionAnchorHoriz_; } // ChartRight
    void SetCaptionAnchorHoriz(TCaptionAnchorHoriz value);
    TCaptionAnchorVert CaptionAnchorVert() const { return captionAnchorVert_; } // ChartTop
    void SetCaptionAnchorVert(TCaptionAnchorVert value);
    // 100: per cent of the data-area width the caption may take; 0 never trims. 1..4
    // become 5, values above 100 become 100, negative values 5. Repaint.
    int CaptionTrim() const { return captionTrim_; }
    void SetCaptionTrim(int value);
    // The font of element texts (name and style); a copy of the control's font at
    // construction. SetTextFont copies the given font (a null one is ignored).
    vcl::TFont* TextFont() { return textFont_.get(); }
    const vcl::TFont* TextFont() const { return textFont_.get(); }
    void SetTextFont(const vcl::TFont* value);
    vcl::TFontStyles TextFontStyle() const; // TextFont's style; no repaint
    void SetTextFontStyle(vcl::TFontStyles value);
    TTextBkg TextBkStyle() const { return textBkStyle_; } // tbClear; plain store
    void SetTextBkStyle(TTextBkg value) { textBkStyle_ = value; }
    TColor TextBkColor() const { return textBkColor_; } // $C0C0C0; plain store
    void SetTextBkColor(TColor value) { textBkColor_ = value; }
    vcl::TAlignment TextAlignment() const { return textAlignment_; } // taCenter; repaint
    void SetTextAlignment(vcl::TAlignment value);
    std::uint8_t ClassDefault() const { return classDefault_; } // 0; 255 is refused
    void SetClassDefault(std::uint8_t value);

    // Grid of the base data rendering, on the active layer: style 0 (none, the
    // default), 1 dots at the crossings, 2 vertical, 3 horizontal, 4 both, 5 horizontal
    // dotted, 6 vertical dotted, 7 both dotted; other values are refused. Distances: 0
    // follows the ticks of the layer's internal scales; on a logarithmic axis -1 gives
    // decades, -2 the steps 1-2-5, -3 the mantissas 1..9, other negative values start
    // at the low end. At most 1000 lines (pixels) per direction. Repaint.
    std::uint8_t GridStyle() const { return gridStyle_; }
    void SetGridStyle(std::uint8_t value);
    TColor GridColor() const { return gridColor_; } // 0 (black); repaint
    void SetGridColor(TColor value);
    double GridDistX() const { return gridDistX_; } // 0; NaN and infinities refused; repaint
    void SetGridDistX(double value);
    double GridDistY() const { return gridDistY_; }
    void SetGridDistY(double value);

    // The layer whose transform places the mouse trace, the background area and the
    // grid; 1; limited to 1..16; repaint.
    int ActiveLayer() const { return activeLayer_; }
    void SetActiveLayer(int value);
    // Elements and text labels of a hidden layer are skipped; all true; repaint.
    // Outside 1..16 reads false and writes nothing.
    bool LayerVisible(int layer) const;
    void SetLayerVisible(int layer, bool value);

    // Flags of the pipeline. DataDirty: the data area must be rendered anew (the
    // contour plot re-estimates its grid). RepaintOnChange: false only while the
    // defaults routine runs.
    bool DataDirty() const { return dataDirty_; }
    void SetDataDirty(bool value) {
        dataDirty_ = value;
        if (value) ++dataGeneration_;
    }
    // Counts the times the data was marked dirty: a rendering that takes it before its
    // work and finds it unchanged after knows that nothing dirtied the data meanwhile.
    std::uint64_t DataGeneration() const { return dataGeneration_; }
    bool RepaintOnChange() const { return repaintOnChange_; }
    void SetRepaintOnChange(bool value) { repaintOnChange_ = value; }
    bool PaintSuppressed() const { return paintSuppressed_; }
    // Stores the flag when it changes; lifting it paints. Callers save the old value,
    // set true, make a batch of changes and pass the saved value back.
    virtual void SuppressPaint(bool value);

    // The off-screen bitmaps: the whole control, the data area (32 bits per pixel) and
    // the picture of the background image (10 x 10 until one is loaded).
    vcl::TBitmap* ChartBitmap() { return chartBitmap_.get(); }
    const vcl::TBitmap* ChartBitmap() const { return chartBitmap_.get(); }
    vcl::TBitmap* DataBitmap() { return dataBitmap_.get(); }
    const vcl::TBitmap* DataBitmap() const { return dataBitmap_.get(); }
    vcl::TBitmap* BackgroundBitmap() { return backgroundBitmap_.get(); }
    const vcl::TBitmap* BackgroundBitmap() const { return backgroundBitmap_.get(); }

    // PaintPipeline when CanPaint: nothing happens while invisible (unless designing),
    // while loading or while PaintSuppressed is set.
    void Paint() override;
    bool CanPaint() const;
    // Paint with the data area rendered anew (DataDirty set first).
    void PaintAfresh() override {
        SetDataDirty(true);
        Paint();
    }
    // The outer area into canvas: background, shadow, caption, internal scales, then
    // OnScalesRendered.
    void DrawSurround(vcl::TCanvas* canvas);
    // The data-area background in the rectangle (left, top) .. (left + width,
    // top + height) of canvas: the background picture, or ChartColor with the
    // highlighted area, framed in ChartFrameColor.
    virtual void DrawDataBackground(vcl::TCanvas* canvas, int left, int top, int width, int height);
    // Renders the data into bitmap, whose pixel (left, top) is the data area's top-left
    // pixel. The base chart calls RenderDataOnCanvas.
    virtual void RenderData(vcl::TBitmap* bitmap, int left, int top, bool monochrome, int skipGrid);
    // The base data rendering: OnBeforeRenderData, grid (unless skipGrid != 0), the
    // element lists, the text labels, OnDataRendered and the data-area frame.
    // Monochrome draws elements in black, silver and white.
    virtual void RenderDataOnCanvas(vcl::TCanvas* canvas, int left, int top, bool monochrome,
                                    int skipGrid);
    // The mouse trace into bitmap, whose pixel (left, top) is the data area's top-left.
    void DrawMouseTrace(int left, int top, vcl::TBitmap* bitmap);
    // The crosshairs into bitmap, whose pixel (0, 0) is control pixel (left, top)
    // (chart_crosshairs.cpp).
    void DrawCrossHairs(int left, int top, vcl::TBitmap* bitmap);
    // DrawCrossHairs, then bitmap drawn onto canvas at (left, top).
    void PresentChart(int left, int top, vcl::TCanvas* canvas, vcl::TBitmap* bitmap);

protected:
    // --- the paint pipeline -----------------------------------------------------------
    // Every stage of a paint, in order (see the top of this file), ending with the
    // hand-over; no checks (Paint makes them).
    void PaintPipeline();
    // Whether DataBitmap still holds the data area of the last paint and is kept as it
    // is: no background, and the content stage only adds what it adds on a clean area.
    // The base chart renders its data area on every paint (false); the contour plot
    // keeps it while its data is clean.
    virtual bool KeepsDataArea() const { return false; }
    // The data content of a paint into bitmap (DataBitmap, its pixel (0, 0) the data
    // area's top-left): the base chart's RenderData and then the mouse trace.
    virtual void RenderDataContent(vcl::TBitmap* bitmap);
    // The control pixel of a canvas's pixel (0, 0) when the data area's top-left lies
    // at canvas pixel (left, top): (ML - left, MT - top), clamped. The Left and Top of
    // the data events.
    vcl::TPoint CanvasOrigin(int left, int top) const;
    // OnBeforeRenderData with the canvas origin of (left, top); the canvas's brush and
    // pen colours are restored after the handler.
    void FireBeforeRenderData(vcl::TCanvas* canvas, int left, int top);
    // The data-area frame in ChartFrameColor, solid: (left, top) to the data area's last
    // column and row (left + DW, top + DH), computed without overflow for any origin.
    void DrawDataFrame(vcl::TCanvas* canvas, int left, int top);

public:
    // =================================================================================
    // Crosshairs (chart_crosshairs.cpp) and text labels (chart_labels.cpp)
    // =================================================================================

    // Crosshair 1; the setter copies the values of the given crosshair into it (a null
    // one is ignored) and repaints. Crosshairs 1..4 (1 outside that range).
    TCrossHair* CrossHair() { return CrossHairs(1); }
    const TCrossHair* CrossHair() const { return CrossHairs(1); }
    void SetCrossHair(const TCrossHair* value);
    TCrossHair* CrossHairs(int index);
    const TCrossHair* CrossHairs(int index) const;
    // Text labels 1..30 (1 outside that range). Each starts invisible and off.
    TTextLabel* TextLabels(int index);
    const TTextLabel* TextLabels(int index) const;

    // =================================================================================
    // Element lists (chart_elements*.cpp)
    // =================================================================================

    // Order of the replay: data first and annotations over it unless DataOnTop;
    // annotations only while AnnotationsVisible; with TextOnTop the text annotations
    // after all other annotations. Plain stores; defaults false, true, true.
    bool DataOnTop() const { return dataOnTop_; }
    void SetDataOnTop(bool value) { dataOnTop_ = value; }
    bool AnnotationsVisible() const { return annotationsVisible_; }
    void SetAnnotationsVisible(bool value) { annotationsVisible_ = value; }
    bool TextOnTop() const { return textOnTop_; }
    void SetTextOnTop(bool value) { textOnTop_ = value; }
    // Pen width at the start of each element replay; 1; repaint.
    std::uint8_t ItemPenWidth() const { return itemPenWidth_; }
    void SetItemPenWidth(std::uint8_t value);
    // Marker thinning: skip a marker where one of the same kind was drawn within
    // MarkerThinRadius pixels. Off, radius 1.
    bool MarkerThinning() const { return markerThinning_; }
    void SetMarkerThinning(bool value) { markerThinning_ = value; }
    int MarkerThinRadius() const { return markerThinRadius_; }
    void SetMarkerThinRadius(int value);
    // The element lists and their text tables, read-only.
    int DataItemCount() const { return static_cast<int>(dataItems_.size()); }
    int AnnotationCount() const { return static_cast<int>(annotations_.size()); }
    const TRcItemContainer& DataItems() const { return dataItems_; }
    const TRcItemContainer& Annotations() const { return annotations_; }
    const TLongTextArray& DataTexts() const { return dataTexts_; }
    const TLongTextArray& AnnotationTexts() const { return annotationTexts_; }
    // Appends a copy of item to the data list (AddDataItem) or the annotation list
    // (AddAnnotation) and returns its 0-based index; the kinds are described in
    // chart_elements.h. Raises EKVTRChartError, leaving the list as it was, for
    //   "Element layer <n> is out of range (1..16)"
    //   "Element text index <n> is out of range (0..50)"   (PenWidth of the text kinds)
    // No repaint: the next Paint draws the lists.
    int AddDataItem(const TrcChartItem& item);
    int AddAnnotation(const TrcChartItem& item);
    // Shortens a list to count elements (0 empties it); a count outside 0 .. the
    // current count is ignored. No repaint.
    void SetDataItemCount(int count);
    void SetAnnotationCount(int count);
    // Entry index (1..50) of a list's text table, read by the text elements whose
    // PenWidth is that index. Outside 1..50 reads empty and writes nothing. No repaint.
    const std::string& DataText(int index) const;
    void SetDataText(int index, const std::string& value);
    const std::string& AnnotationText(int index) const;
    void SetAnnotationText(int index, const std::string& value);
    // Class filters: an element is drawn only when the entry of its ItemClass is true.
    bool DataClassVisible(std::uint8_t itemClass) const { return dataClasses_[itemClass]; }
    void SetDataClassVisible(std::uint8_t itemClass, bool value);
    bool AnnotationClassVisible(std::uint8_t itemClass) const {
        return annotationClasses_[itemClass];
    }
    void SetAnnotationClassVisible(std::uint8_t itemClass, bool value);

    // =================================================================================
    // Joint layers and background (chart_joint_layers.cpp, chart_background.cpp)
    // =================================================================================

    TJointLayers* JointLayers() { return jointLayers_.get(); }
    const TJointLayers* JointLayers() const { return jointLayers_.get(); }
    TBakGndImg* BackGroundImg() { return backgroundImage_.get(); }
    const TBakGndImg* BackGroundImg() const { return backgroundImage_.get(); }

    // =================================================================================
    // Mouse settings (the mouse handling reads them)
    // =================================================================================

    TMouseActMode MouseAction() const { return mouseAction_; } // maNone; plain store
    void SetMouseAction(TMouseActMode value) { mouseAction_ = value; }
    bool MouseCursorFixed() const { return mouseCursorFixed_; } // true
    void SetMouseCursorFixed(bool value) { mouseCursorFixed_ = value; }
    TColor MouseTraceColor() const { return mouseTraceColor_; } // clWhite
    void SetMouseTraceColor(TColor value) { mouseTraceColor_ = value; }
    bool MouseTraceInvert() const { return mouseTraceInvert_; } // true
    void SetMouseTraceInvert(bool value) { mouseTraceInvert_ = value; }
    double PanGridDx() const { return panGridDx_; } // 1
    void SetPanGridDx(double value) { panGridDx_ = value; }
    double PanGridDy() const { return panGridDy_; } // 1
    void SetPanGridDy(double value) { panGridDy_ = value; }
    double PanGridOffsX() const { return panGridOffsX_; } // 0
    void SetPanGridOffsX(double value) { panGridOffsX_ = value; }
    double PanGridOffsY() const { return panGridOffsY_; } // 0
    void SetPanGridOffsY(double value) { panGridOffsY_ = value; }
    // The zoom of one wheel notch over the chart; 0 (off) at first. A finite value > 0
    // other than 1 turns it on: a notch up zooms in by that factor (a notch down out)
    // about the world point under the mouse, through ZoomAbout; anything else is
    // stored as 0. While off, the wheel is left to the platform (and the parent).
    double WheelZoomFactor() const { return wheelZoomFactor_; }
    void SetWheelZoomFactor(double value);
    // Zooms the layers of MouseLayers by factor about the world point at control pixel
    // (x, y), clamped into the data area: each range end's distance to that point is
    // divided by factor (on a logarithmic axis the distance of the logarithms), so the
    // point stays under its pixel; factor > 1 zooms in. The new ranges go through
    // ApplyLayerRange (MinRange, joint layers; painting suppressed meanwhile), then
    // OnZoomPan is raised once. A factor that is not finite, not > 0, or 1 does nothing.
    void ZoomAbout(int x, int y, double factor);
    // Layers that follow pan and zoom gestures: layer 1 only. Outside 1..16 false.
    bool MouseLayers(int layer) const;
    void SetMouseLayers(int layer, bool value);
    // The mouse trace: up to 5000 points; AddMouseTrace returns false when it is full.
    int MouseTraceCount() const { return static_cast<int>(mouseTrace_.size()); }
    const std::vector<TMouseTraceRec>& MouseTrace() const { return mouseTrace_; }
    bool AddMouseTrace(const TMouseTraceRec& point);
    void ClearMouseTrace() { mouseTrace_.clear(); }
    // The gesture in progress: a pan, zoom drag, crosshair or label drag has recorded
    // its start (MouseDragging); a band is being dragged (MouseBanding); the crosshair
    // (1..4) and the label (1..30) the last drag picked.
    bool MouseDragging() const { return mouseState_.dragging; }
    bool MouseBanding() const { return mouseState_.banding; }
    int SelectedCrossHair() const { return mouseState_.selectedCrossHair; }
    int SelectedTextLabel() const { return mouseState_.selectedTextLabel; }

    // =================================================================================
    // Events
    // =================================================================================

    const TRenderEvent& OnScalesRendered() const { return onScalesRendered_; }
    void SetOnScalesRendered(TRenderEvent h) { onScalesRendered_ = std::move(h); }
    const TRenderEvent& OnBeforeRenderData() const { return onBeforeRenderData_; }
    void SetOnBeforeRenderData(TRenderEvent h) { onBeforeRenderData_ = std::move(h); }
    const TRenderEvent& OnDataRendered() const { return onDataRendered_; }
    void SetOnDataRendered(TRenderEvent h) { onDataRendered_ = std::move(h); }
    const TBeforeRenderCItemEvent& OnBeforeRenderChartItem() const {
        return onBeforeRenderChartItem_;
    }
    void SetOnBeforeRenderChartItem(TBeforeRenderCItemEvent h) {
        onBeforeRenderChartItem_ = std::move(h);
    }
    const TBeforeRenderTextEvent& OnBeforeRenderText() const { return onBeforeRenderText_; }
    void SetOnBeforeRenderText(TBeforeRenderTextEvent h) { onBeforeRenderText_ = std::move(h); }
    // Relayed from the internal scales with the chart as sender.
    const TScaleTickDrawnEvent& OnScaleTickDrawn() const { return onScaleTickDrawn_; }
    void SetOnScaleTickDrawn(TScaleTickDrawnEvent h) { onScaleTickDrawn_ = std::move(h); }
    const TBeforeTickLabelEvent& OnBeforeTickLabel() const { return onBeforeTickLabel_; }
    void SetOnBeforeTickLabel(TBeforeTickLabelEvent h) { onBeforeTickLabel_ = std::move(h); }
    // Mouse events.
    const TMouseMoveInChartEvent& OnMouseMoveInChart() const { return onMouseMoveInChart_; }
    void SetOnMouseMoveInChart(TMouseMoveInChartEvent h) { onMouseMoveInChart_ = std::move(h); }
    const TZoomPanEvent& OnZoomPan() const { return onZoomPan_; }
    void SetOnZoomPan(TZoomPanEvent h) { onZoomPan_ = std::move(h); }
    const TSelectRectEvent& OnSelectRect() const { return onSelectRect_; }
    void SetOnSelectRect(TSelectRectEvent h) { onSelectRect_ = std::move(h); }
    const TSelectRectEvent& OnRubberBand() const { return onRubberBand_; }
    void SetOnRubberBand(TSelectRectEvent h) { onRubberBand_ = std::move(h); }
    const TBeforeCrossHMoveEvent& OnBeforeCrossHairMove() const { return onBeforeCrossHairMove_; }
    void SetOnBeforeCrossHairMove(TBeforeCrossHMoveEvent h) {
        onBeforeCrossHairMove_ = std::move(h);
    }
    const TCrossHairMoveEvent& OnCrossHairMove() const { return onCrossHairMove_; }
    void SetOnCrossHairMove(TCrossHairMoveEvent h) { onCrossHairMove_ = std::move(h); }
    const TTextLabelMoveEvent& OnTextLabelMove() const { return onTextLabelMove_; }
    void SetOnTextLabelMove(TTextLabelMoveEvent h) { onTextLabelMove_ = std::move(h); }

    // =================================================================================
    // Overrides (chart_construction.cpp)
    // =================================================================================

    // From another TCustomRChart copies the settings, lists, axes, option objects and
    // event handlers (see the implementation for what is left out), then
    // re-synchronises and paints. Owned objects keep notifying this chart. Any other
    // source raises the assignment error.
    void Assign(const vcl::TPersistent* source) override;
    // Arrow keys and Tab.
    int DialogCode() const override { return vcl::DLGC_WANTARROWS | vcl::DLGC_WANTTAB; }

protected:
    // A batch of changes with painting suppressed. Finish hands the saved state back
    // through SuppressPaint (lifting the suppression paints once); a batch left by an
    // exception gets the saved flag back without painting (the data marked dirty), so
    // that no error leaves the chart unable to paint. A quiet batch sets and restores
    // the flag by plain assignment on every path.
    class PaintBatch {
    public:
        enum Kind {
            kThroughSuppressPaint,
            kQuiet
        };
        explicit PaintBatch(TCustomRChart& chart, Kind kind = kThroughSuppressPaint);
        ~PaintBatch();
        PaintBatch(const PaintBatch&) = delete;
        PaintBatch& operator=(const PaintBatch&) = delete;
        void Finish();

    private:
        TCustomRChart& chart_;
        Kind kind_;
        bool saved_;
        bool finished_ = false;
    };

    void AssignTo(vcl::TPersistent* dest) const override;
    void Loaded() override;
    // A chart paints once its window exists.
    void CreateWnd() override;
    // Resets every setting to its start value (not the size and the event handlers).
    virtual void SetDefaults();
    // The change handler of the owned option objects: the repaint rule.
    void ChangedHandler(TObject* sender);
    // Paint when RepaintOnChange is set or the control is being designed.
    void RepaintRule();
    // Steps of the base data rendering that a derived chart's own rendering repeats:
    // marker thinning, the element lists with a fresh element renderer, and the text
    // labels, into canvas whose pixel (left, top) is the data area's top-left pixel.
    // With plotLabels the labels follow the contour plot's placement: world
    // coordinates through layer 1 whatever a label's layer, and top and centre
    // alignment shifted by one line height (half of one) instead of the whole text.
    void DrawElementsAndLabels(vcl::TCanvas* canvas, int left, int top, bool monochrome,
                               bool plotLabels);

    // =================================================================================
    // Mouse handling (chart_mouse.cpp, chart_mouse_drag.cpp)
    // =================================================================================

    // The raw move message: dropped while the previous one is still being handled
    // (an event handler that lets pending messages run); otherwise MouseMove, then
    // OnMouseMoveInChart with the position in world units of ActiveLayer.
    void WMMouseMove(vcl::TShiftState shift, int x, int y) override;
    // A press right after a double click is swallowed (no OnMouseDown); a left press
    // inside the data area starts the band of the band modes.
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    // The gesture of MouseAction, then the cursor.
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    // Ends a band (left: applied or reported; right: erased; other buttons: dropped)
    // and a stroke of the mouse trace. The release after a swallowed press is swallowed
    // too (no OnMouseUp).
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    // Marks the double click so that the press that follows it is swallowed.
    void DblClick() override;
    // A notch the platform's handling (OnMouseWheelUp / OnMouseWheelDown) leaves
    // unhandled zooms by WheelZoomFactor about the mouse when that is on.
    bool DoMouseWheelUp(vcl::TShiftState shift, vcl::TPoint mousePos) override;
    bool DoMouseWheelDown(vcl::TShiftState shift, vcl::TPoint mousePos) override;

    // Mouse state kept between mouse messages; all cleared at construction.
    struct LayerDragStart {
        int x = 0;
        int y = 0;
        double xLow = 0.0;
        double xHigh = 0.0;
        double yLow = 0.0;
        double yHigh = 0.0;
    };
    struct MouseState {
        bool dragging = false;
        bool banding = false;
        bool doubleClicked = false;
        bool moveInProgress = false; // a mouse move is being handled (re-entry guard)
        vcl::TPoint bandStart{};
        vcl::TPoint bandEnd{};
        int selectedCrossHair = 1;
        int selectedTextLabel = 1;
        std::array<LayerDragStart, kChartLayers> dragStart{};
    };
    MouseState mouseState_;

private:
    friend class TJointLayers;

    // --- geometry helpers (chart_geometry.cpp) ---------------------------------------
    // The right and bottom data-area pixels (W - MR - SW, H - MB - SW).
    int DataRight() const;
    int DataBottom() const;
    void ResizeDataBitmap();
    // The isometric y range of a layer from its x range, through the axis setters.
    void ApplyIsometricY(int layer);
    // The margins of an internal scale that follow the data area.
    void PlaceScaleAlongData(TScale* scale, bool xAxis);
    // Sets one chart margin and runs DataAreaChanged.
    void ChangeMargin(int& margin, int value);
    // After a change of a margin or the shadow: DataBitmap resized, the isometric y
    // ranges applied when asked, the scales re-synchronised and placed along the data
    // area, transforms, repaint.
    void DataAreaChanged(bool isometricY);
    // Layer index 0..15 for a layer number, clamped.
    static int LayerIndex(int layer);

    // --- painting helpers (chart_painting.cpp) ---------------------------------------
    // DrawSurround; with keepDataArea the background fill leaves out what DataBitmap
    // covers, which the pipeline copies over it afterwards (the same picture, less
    // memory traffic).
    void DrawSurroundImpl(vcl::TCanvas* canvas, bool keepDataArea);
    // The rectangle that DataBitmap, drawn at (ML, MT), covers in control pixels,
    // clipped to the control.
    vcl::TRect DataBitmapRect() const;
    void DrawCaption(vcl::TCanvas* canvas);
    void DrawGrid(vcl::TCanvas* canvas, int left, int top);
    // The plain data background: ChartColor framed in ChartFrameColor.
    void DrawPlainBackground(vcl::TCanvas* canvas, int left, int top, int width, int height);

    // --- background picture and area (chart_background.cpp) --------------------------
    // Draws the picture of BackGroundImg (true), or false when there is none. A file
    // that cannot be read draws the plain background (true) and clears Name.
    bool DrawBackgroundPicture(vcl::TCanvas* canvas, int left, int top, int width, int height);
    // The picture of BackGroundImg's Name in BackgroundBitmap, decoded once for each
    // write of Name and kept for the paints after it; nullptr when Name is empty or the
    // file cannot be read (Name is then cleared, without a paint from inside this one).
    const vcl::TBitmap* BackgroundPicture();
    void DrawBackgroundArea(vcl::TCanvas* canvas, int left, int top, int width, int height);

    // --- labels (chart_labels.cpp) ----------------------------------------------------
    void DrawTextLabels(vcl::TCanvas* canvas, int left, int top, bool plotLabels = false);

    // --- elements (chart_elements*.cpp) ------------------------------------------------
    // Resets the element renderer's drawing state at the start of a data rendering.
    void ResetItemRenderer(vcl::TCanvas* canvas, int left, int top);
    // Prepares the marker-thinning map when thinning is on.
    void PrepareMarkerThinning();
    // Replays both lists in their order with their filters.
    void RenderElementLists(vcl::TCanvas* canvas, int left, int top, bool monochrome);
    // The brush colour the element renderer believes the canvas has.
    void RecordItemBrushColor(TColor color);

    // --- mouse helpers (chart_mouse.cpp, chart_mouse_drag.cpp) ------------------------
    bool InsideDataArea(int x, int y) const;
    vcl::TPoint ClampedToDataArea(int x, int y) const;
    // Records the pixel and the ranges of all 16 layers as the start of a drag.
    void RecordDragStart(int x, int y);
    void PanStep(int x, int y);
    void ZoomDragStep(int x, int y);
    void DragCrossHair(vcl::TShiftState shift, int x, int y);
    void DragTextLabel(vcl::TShiftState shift, int x, int y);
    void RecordMouseTrace(int x, int y);
    void MoveBand(int x, int y);
    // Draws the band from its start to end inverting (a second call erases it).
    void DrawBandShape(vcl::TPoint end);
    void FinishBand(vcl::TMouseButton button);
    void UpdateMouseCursor(int x, int y) const;

    // --- construction helpers (chart_construction.cpp) -------------------------------
    void ApplyLayoutPreset0();
    void CreateOwnedObjects();
    // Routes an internal scale's tick events to this chart's relays.
    void RouteScaleEvents(TScale& scale);

    // --- state ------------------------------------------------------------------------
    // The start values of the settings live in one place: SetDefaults and the layout
    // preset it applies, which the construction runs. A member they set is only
    // value-initialised here; an initialiser with a value is the start value of a member
    // they leave alone.
    int marginLeft_{};
    int marginRight_{};
    int marginTop_{};
    int marginBottom_{};
    int shadowWidth_{};
    bool isometric_{};
    int aspectX_{};
    int aspectY_{};

    struct Layer {
        std::unique_ptr<TScalePropsHoriz> propsX;
        std::unique_ptr<TScalePropsVert> propsY;
        TScale* scaleX = nullptr; // owned components of the chart
        TScale* scaleY = nullptr;
        AxisMap mapX;
        AxisMap mapY;
        bool visible{};
        bool mouseLayer{};
    };
    std::array<Layer, kChartLayers> layers_;

    TColor chartColor_{};
    TColor chartFrameColor_{};
    TColor windColor_{};
    TShadowStyle shadowStyle_{};
    TColor shadowColor_{};
    TColor shadowBakColor_{};
    std::string caption_;
    int captionPosX_{};
    int captionPosY_{};
    vcl::TAlignment captionAlignment_{};
    TCaptionAnchorHoriz captionAnchorHoriz_{};
    TCaptionAnchorVert captionAnchorVert_{};
    int captionTrim_{};
    std::unique_ptr<vcl::TFont> textFont_;
    TTextBkg textBkStyle_{};
    TColor textBkColor_{};
    vcl::TAlignment textAlignment_{};
    std::uint8_t classDefault_{};
    std::uint8_t gridStyle_{};
    TColor gridColor_{};
    double gridDistX_{};
    double gridDistY_{};
    int activeLayer_{};
    int layoutPreset_{};

    bool paintSuppressed_ = true;
    bool repaintOnChange_{};
    bool defaultsRunning_ = false; // SetDefaults runs: SyncAllScales waits for its end
    bool dataDirty_ = true;
    std::uint64_t dataGeneration_ = 0;

    std::unique_ptr<vcl::TBitmap> dataBitmap_;
    std::unique_ptr<vcl::TBitmap> chartBitmap_;
    std::unique_ptr<vcl::TBitmap> backgroundBitmap_;
    // NameRevision of the picture in backgroundBitmap_ (none decoded yet: nullopt).
    std::optional<std::uint64_t> backgroundRevision_;

    std::array<std::unique_ptr<TCrossHair>, kChartCrossHairs> crossHairs_;
    std::array<std::unique_ptr<TTextLabel>, kChartTextLabels> textLabels_;
    std::unique_ptr<TJointLayers> jointLayers_;
    std::unique_ptr<TBakGndImg> backgroundImage_;

    bool dataOnTop_ = false;
    bool annotationsVisible_ = true;
    bool textOnTop_ = true;
    std::uint8_t itemPenWidth_{};
    bool markerThinning_{};
    int markerThinRadius_{};
    TRcItemContainer dataItems_;
    TRcItemContainer annotations_;
    TLongTextArray dataTexts_;
    TLongTextArray annotationTexts_;
    std::array<bool, 256> dataClasses_{};
    std::array<bool, 256> annotationClasses_{};
    std::unique_ptr<detail::ChartItemRenderer> itemRenderer_;

    TMouseActMode mouseAction_{};
    bool mouseCursorFixed_{};
    TColor mouseTraceColor_ = vcl::clWhite;
    bool mouseTraceInvert_ = true;
    double panGridDx_{};
    double panGridDy_{};
    double panGridOffsX_{};
    double panGridOffsY_{};
    double wheelZoomFactor_{};
    std::vector<TMouseTraceRec> mouseTrace_;

    TRenderEvent onScalesRendered_;
    TRenderEvent onBeforeRenderData_;
    TRenderEvent onDataRendered_;
    TBeforeRenderCItemEvent onBeforeRenderChartItem_;
    TBeforeRenderTextEvent onBeforeRenderText_;
    TScaleTickDrawnEvent onScaleTickDrawn_;
    TBeforeTickLabelEvent onBeforeTickLabel_;
    TMouseMoveInChartEvent onMouseMoveInChart_;
    TZoomPanEvent onZoomPan_;
    TSelectRectEvent onSelectRect_;
    TSelectRectEvent onRubberBand_;
    TBeforeCrossHMoveEvent onBeforeCrossHairMove_;
    TCrossHairMoveEvent onCrossHairMove_;
    TTextLabelMoveEvent onTextLabelMove_;
};

} // namespace kvt
