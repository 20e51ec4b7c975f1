#pragma once
// The colour scale legend: a colour bar painted from a colour array between two values,
// a numeric scale along the bar, a caption, an optional crosshair line across the bar and
// a 3D frame around the whole control. With the mouse the user drags the crosshair along
// the bar or drags the colour range to zoom and pan it.
//
// Contents
//   1. Types
//   2. TColorScale
//
// The legend keeps two value ranges apart: ScaleRangeLow..ScaleRangeHigh is what the
// scale shows along the bar, ColorLow..ColorHigh is what the colour array is spread over.
// Parts of the bar beyond the colour range keep the background colour, or show the first
// and the last colour when ExtendColors is set. A contour plot attached to the legend
// copies its colours into ColorArray and its iso range in through SetRanges.
//
// Geometry, with W x H the control's size: the bar is the rectangle inside the four
// margins. A horizontal legend runs from ScaleRangeLow at the left to ScaleRangeHigh at
// the right, its scale's axis along the bar's lower edge and the labels in the bottom
// margin; a vertical legend runs from ScaleRangeHigh at the top to ScaleRangeLow at the
// bottom, its axis along the bar's right edge and the labels in the right margin. The
// scale is an embedded TScale that paints straight into the legend's bitmap.

#include "components/base/KVT_kvtbase.h"
#include "components/palette/KVT_kvtcolors.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/notifying.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvt {

class TScale;

// ===================================================================================
// 1. Types
// ===================================================================================

enum TColScaleOrientation : std::uint8_t {
    csoHorizontal,
    csoVertical,
};

// Raised on every mouse move over the legend: whether the mouse is over the bar
// (margins included as the bar's edges) and the scale value under the mouse.
using TMouseMoveInColorScaleEvent = std::function<void(vcl::TObject* sender, bool inScale,
                                                       vcl::TShiftState shift, double rMousePos)>;

// ===================================================================================
// 2. TColorScale
// ===================================================================================

class TColorScale : public vcl::TOwnClassAssign<TColorScale, vcl::TCustomControl> {
public:
    // Raised while painting, after the caption, with the off-screen canvas (the legend's
    // own event type; the chart's painting events carry more).
    using TRenderEvent = std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas)>;

    // A new legend is 300 x 75 pixels.
    static constexpr int kDefaultWidth = 300;
    static constexpr int kDefaultHeight = 75;

    // --- construction -------------------------------------------------------------------
    // The start values below, the colour array with its default map, the crosshair and
    // the embedded scale (range -10..10, transparent, no frame).
    explicit TColorScale(vcl::TComponent* owner);
    ~TColorScale() override;

    // --- properties (published order) -------------------------------------------------
    // "if changed" setters do nothing for the current value; all others always repaint.
    // Every repaint is an immediate Paint.
    const std::string& Caption() const { return caption_; } // empty; if changed
    void SetCaption(const std::string& value);
    TColor CaptionColor() const { return captionColor_; } // black; if changed
    void SetCaptionColor(TColor value);
    int CaptionPosX() const { return captionPosX_; } // 10; if changed
    void SetCaptionPosX(int value);
    int CaptionPosY() const { return captionPosY_; } // 10; if changed
    void SetCaptionPosY(int value);
    int CaptionSize() const { return captionSize_; } // 12 (points); if changed
    void SetCaptionSize(int value);
    vcl::TFontStyles CaptionStyle() const { return captionStyle_; } // [fsBold]; if changed
    void SetCaptionStyle(vcl::TFontStyles value);
    TColor ColorSclBkgd() const { return colorSclBkgd_; } // $C0C0C0; if changed
    void SetColorSclBkgd(TColor value);
    TColor ColorOfScale() const { return colorOfScale_; } // black; if changed
    void SetColorOfScale(TColor value);
    // csBWG; if changed, also sets the scheme's shadow and highlight colours. The frame
    // is always drawn in its fixed colours, so the scheme shows nowhere yet.
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme value);
    // Red, chBoth, psDot, width 1, at 0. SetCrossHair copies the values of value (a null
    // value is ignored) and repaints; changes of the own crosshair repaint too. Any mode
    // but chOff shows one line across the bar at PosX (horizontal) or PosY (vertical).
    TCrossHair* CrossHair() { return crossHair_.get(); }
    const TCrossHair* CrossHair() const { return crossHair_.get(); }
    void SetCrossHair(const TCrossHair* value);
    TFrameStyle FrameStyle() const { return frameStyle_; } // fsLowered; if changed
    void SetFrameStyle(TFrameStyle value);
    // 10 and -10. Always: the value goes to the scale's range end, and the scale's end
    // is read back (an end set equal to the other end moves the scale's other end to
    // the value + 1, while the legend's other property keeps its value). NaN and
    // infinities are stored as well; the scale then draws no ticks.
    double ScaleRangeHigh() const { return scaleRangeHigh_; }
    void SetScaleRangeHigh(double value);
    double ScaleRangeLow() const { return scaleRangeLow_; }
    void SetScaleRangeLow(double value);
    bool ExtendColors() const { return extendColors_; } // false; if changed
    void SetExtendColors(bool value);
    bool FramedColorScale() const { return framedColorScale_; } // true; if changed
    void SetFramedColorScale(bool value);
    // 10 and -10. Always: store, and pull the other end along when the range would be
    // inverted (ColorHigh below ColorLow lowers ColorLow to it, and the other way round).
    // NaN and infinities are stored too: a NaN end spreads no colours over the bar, an
    // infinite one lies beyond the bar's end.
    double ColorHigh() const { return colorHigh_; }
    void SetColorHigh(double value);
    double ColorLow() const { return colorLow_; }
    void SetColorLow(double value);
    // 8, 22, 16, 16 pixels. Equal values do nothing; others are limited from above only
    // (MarginTop to Height - MarginBottom - 1, and so on for the others), stored, passed
    // on to the scale and repainted.
    int MarginTop() const { return marginTop_; }
    void SetMarginTop(int value);
    int MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(int value);
    int MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(int value);
    int MarginRight() const { return marginRight_; }
    void SetMarginRight(int value);
    // Kept in the scale (3). A value different from the scale's is limited to 2..10.
    int MinTicks() const;
    void SetMinTicks(int value);
    // maNone; plain store. Only maDragCrossH and maZoomPanColors act in the legend.
    TMouseActMode MouseAction() const { return mouseAction_; }
    void SetMouseAction(TMouseActMode value) { mouseAction_ = value; }
    // csoHorizontal; if changed, the scale is arranged for the new orientation.
    TColScaleOrientation Orientation() const { return orientation_; }
    void SetOrientation(TColScaleOrientation value);

    // The owned colour array (1000 entries, the continuous rainbow map); a change of it
    // repaints the legend.
    TColorArray* ColorArray() { return colorArray_.get(); }
    const TColorArray* ColorArray() const { return colorArray_.get(); }

    // --- events -------------------------------------------------------------------------
    // After a mouse drag moved the crosshair.
    const TNotifyEvent& OnCrossHairMove() const { return onCrossHairMove_; }
    void SetOnCrossHairMove(TNotifyEvent handler) { onCrossHairMove_ = std::move(handler); }
    const TRenderEvent& OnDataRendered() const { return onDataRendered_; }
    void SetOnDataRendered(TRenderEvent handler) { onDataRendered_ = std::move(handler); }
    const TMouseMoveInColorScaleEvent& OnMouseMoveInScale() const { return onMouseMoveInScale_; }
    void SetOnMouseMoveInScale(TMouseMoveInColorScaleEvent handler) {
        onMouseMoveInScale_ = std::move(handler);
    }
    // When a colour zoom or pan drag ends (left button released).
    const TZoomPanEvent& OnZoomPan() const { return onZoomPan_; }
    void SetOnZoomPan(TZoomPanEvent handler) { onZoomPan_ = std::move(handler); }

    // --- operations ---------------------------------------------------------------------
    // Sets the scale range and the colour range alike to low..high and repaints; equal
    // ends are widened to low - 1 .. high + 1 first. The contour plot calls it with its
    // iso range.
    void SetRanges(double low, double high);

    // The value/pixel map of the bar's axis (the embedded scale's): x on a horizontal
    // legend, y on a vertical one, in the control's coordinates.
    int ValueToPixel(double value) const;
    double PixelToValue(int pixel) const;
    // The scale's current range ends (what it shows along the bar).
    double ShownRangeLow() const;
    double ShownRangeHigh() const;

    // --- overrides ----------------------------------------------------------------------
    // The platform's placement, then the scale is arranged for the new size; a change
    // of size asks the host for a repaint (Invalidate), no immediate one.
    void SetBounds(int left, int top, int width, int height) override;
    // Paints the whole legend into the off-screen bitmap and copies it onto the canvas.
    // Nothing happens while invisible (unless designing).
    void Paint() override;

protected:
    // From another legend (Assign): its values, event handlers, crosshair, scale and
    // colours, without their notifications; then the scale is arranged for this
    // legend's size and the legend repaints. Any other source raises the assignment
    // error.
    void AssignFrom(const TColorScale& source) override;
    void WMMouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    // The part of the bar a colour drag moves.
    enum DragPart : std::uint8_t {
        dpMiddle = 0,
        dpLowEnd = 1,
        dpHighEnd = 2,
    };

    void ArrangeScale();
    bool Vertical() const { return orientation_ == csoVertical; }
    // The mouse coordinate along the bar's axis.
    int AlongAxis(int x, int y) const { return Vertical() ? y : x; }
    // Draws the colour bar, its extensions and its frame.
    void PaintBar(vcl::TCanvas* canvas);
    void PaintBarFrame(vcl::TCanvas* canvas);
    void PaintCrossHair(vcl::TCanvas* canvas);
    void DragCrossHair(vcl::TShiftState shift, int x, int y);
    void StartColorDrag(int x, int y);
    void DragColors(int x, int y);

    std::string caption_;
    TColor captionColor_ = vcl::clBlack;
    int captionPosX_ = 10;
    int captionPosY_ = 10;
    int captionSize_ = 12;
    vcl::TFontStyles captionStyle_{vcl::fsBold};
    TColor colorSclBkgd_ = 0xC0C0C0;
    TColor colorOfScale_ = vcl::clBlack;
    TColorScheme colorScheme_ = csBWG;
    TColor shadowColor_ = 0x808080;
    TColor highlightColor_ = 0xFFFFFF;
    TFrameStyle frameStyle_ = fsLowered;
    double scaleRangeHigh_ = 10.0;
    double scaleRangeLow_ = -10.0;
    bool extendColors_ = false;
    bool framedColorScale_ = true;
    double colorHigh_ = 10.0;
    double colorLow_ = -10.0;
    int marginTop_ = 8;
    int marginBottom_ = 22;
    int marginLeft_ = 16;
    int marginRight_ = 16;
    TMouseActMode mouseAction_ = maNone;
    TColScaleOrientation orientation_ = csoHorizontal;

    TNotifyEvent onCrossHairMove_;
    TRenderEvent onDataRendered_;
    TMouseMoveInColorScaleEvent onMouseMoveInScale_;
    TZoomPanEvent onZoomPan_;

    // Owned parts, freed in this order: scale, bitmap, crosshair, colour array (the
    // members are destroyed in reverse order of declaration).
    std::unique_ptr<TColorArray> colorArray_;
    std::unique_ptr<TCrossHair> crossHair_;
    std::unique_ptr<vcl::TBitmap> bitmap_;
    TScale* scale_ = nullptr; // owned as a component; freed first by the destructor

    // Drag state: the start point, the scale's range ends at the start, the dragged part,
    // and whether the crosshair drag is armed (the first move of a drag only arms it).
    int dragX0_ = 0;
    int dragY0_ = 0;
    double dragLow0_ = 0.0;
    double dragHigh0_ = 0.0;
    DragPart dragPart_ = dpMiddle;
    bool crossHairArmed_ = false;
};

} // namespace kvt
