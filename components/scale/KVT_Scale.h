#pragma once
// The scale control: one axis with base line, long and short ticks, tick labels and a
// caption inside a rectangle given by four margins; and the label routines of the scale
// unit.
//
// Contents
//   1. Label routines (numeric: tick_labels.h, date/time: date_ticks.h)
//   2. Event types
//   3. TScale
//
// A scale is used standalone on a form, as the drawing engine of each axis of a chart
// and inside the colour scale legend. For the last two it is embedded: its owner keeps
// it paint-suppressed, gives it an external drawing target (a canvas and an offset) and
// paints it through PaintNow. The tick layout comes from tick_walk.h and date_ticks.h,
// the value/pixel mapping from scale_map.h.
//
// Geometry, with W x H the control's size and (X, Y) the drawing target's offset (0, 0
// when painting opaquely). The offset moves only the coordinate across the axis;
// positions along the axis are ValueToPixel in the control's own coordinates:
//
//   sctXB  base line y = Y + H - MarginBottom - 1, ticks and labels above it
//   sctXT  base line y = Y + MarginTop, ticks and labels below it
//   sctYL  base line x = X + MarginLeft, ticks and labels right of it
//   sctYR  base line x = X + W - MarginRight - 1, ticks and labels left of it

#include "components/base/KVT_kvtbase.h"
#include "components/scale/date_ticks.h"
#include "components/scale/scale_caption.h"
#include "components/scale/scale_map.h"
#include "components/scale/tick_labels.h"
#include "components/scale/tick_walk.h"
#include "platform/controls.h"
#include "platform/graphics.h"

#include <functional>
#include <memory>
#include <string>

namespace kvt {

// ===================================================================================
// 1. Label routines
// ===================================================================================
//
// The scale unit's label routines live beside the walks they serve and come with this
// header: FormatTickValue, LinearDecPlaces, LogDecPlaces, UserTextField and
// ApplyInscript (tick_labels.h); TimeTickText, TickDateText and FormatTickDate
// (date_ticks.h).

// ===================================================================================
// 2. Event types
// ===================================================================================

// Fired for every tick mark drawn, short or long: the tick's value and the point where
// the tick meets the base line (chartX along x, chartY along y, drawing target pixels).
using TScaleTickDrawnEvent =
    std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas, TScaleType scaleType,
                       double currentTickPos, int chartX, int chartY)>;
// Lets the application change the text of a label before it is written.
using TBeforeTickLabelEvent = std::function<void(vcl::TObject* sender, TScaleType scaleType,
                                                 double currentTickPos, std::string& tickLabel)>;
// Before and after the scale has been drawn.
using TScaleRenderedEvent = std::function<void(vcl::TObject* sender, vcl::TCanvas* canvas)>;

// ===================================================================================
// 3. TScale
// ===================================================================================

// Limits of the DecPlaces property of scales and axis properties.
inline constexpr int kMinDecPlaces = -3;
inline constexpr int kMaxDecPlaces = 12;

// The Logarithmic rule of scales and axis properties: switching on is accepted while
// loading, otherwise only with both range ends at or above ScaleMap::kLogFloor and with
// labels other than ftDateTime.
bool LogarithmicAccepted(bool loading, double rangeLow, double rangeHigh, TFigType labelType);

// The frame's dark colour and the light colour of the bevel.
inline constexpr TColor kScaleFrameDarkColor = vcl::clBlack;
inline constexpr TColor kScaleFrameLightColor = 0xC0C0C0;

class TScale : public vcl::TCustomControl {
public:
    // --- construction -------------------------------------------------------------------
    // A new scale is 400 x 400 pixels with the start values below, paint-suppressed
    // until its window exists.
    explicit TScale(vcl::TComponent* owner);
    ~TScale() override;

    // --- properties (published order) -------------------------------------------------
    // Setters marked "repaint" end with the repaint request (see Repaint request);
    // "transform" recomputes the mapping before it.
    const std::string& Caption() const { return caption_; } // empty; repaint
    void SetCaption(const std::string& value);
    int CaptionPosX() const { return captionPosX_; } // 4; repaint
    void SetCaptionPosX(int value);
    int CaptionPosY() const { return captionPosY_; } // 4; repaint
    void SetCaptionPosY(int value);
    vcl::TAlignment CaptionAlignment() const { return captionAlignment_; } // taCenter
    void SetCaptionAlignment(vcl::TAlignment value);
    TScaleUnitAnchor CaptionAnchor() const { return captionAnchor_; } // uaSclTopLft
    void SetCaptionAnchor(TScaleUnitAnchor value);
    TColor ColorBackGnd() const { return colorBackGnd_; } // clBtnFace; if changed
    void SetColorBackGnd(TColor value);
    TColor ColorScale() const { return colorScale_; } // clBlack; if changed
    void SetColorScale(TColor value);
    // csBWG; if changed, also sets the frame's shadow and highlight colours.
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme value);
    // The owned date/time label options; SetDateFormat copies the options of value (a
    // null value is ignored). Changes of the options repaint.
    TDTLabel* DateFormat() { return dateFormat_.get(); }
    const TDTLabel* DateFormat() const { return dateFormat_.get(); }
    void SetDateFormat(const TDTLabel* value);
    int DecPlaces() const { return decPlaces_; } // -2; limited to -3..12; transform
    void SetDecPlaces(int value);
    TFrameStyle FrameStyle() const { return frameStyle_; } // fsLowered; if changed
    void SetFrameStyle(TFrameStyle value);
    // ftNum. ftDateTime also switches Logarithmic off (and recomputes the mapping),
    // ftTime sets DecPlaces to 4.
    TFigType LabelType() const { return labelType_; }
    void SetLabelType(TFigType value);
    // False. True is stored while the loading flag is set, otherwise only when both
    // range ends are at least 1e-100 and LabelType is not ftDateTime. Transform and
    // repaint in every case.
    bool Logarithmic() const { return logarithmic_; }
    void SetLogarithmic(bool value);
    // 20 each; negative values become 0; transform.
    int MarginTop() const { return marginTop_; }
    void SetMarginTop(int value);
    int MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(int value);
    int MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(int value);
    int MarginRight() const { return marginRight_; }
    void SetMarginRight(int value);
    // 3; 0 stays 0 (unit steps), other values are limited to 2..10. Horizontal scales
    // limit a non-zero value to 2..20 again when they draw (for values copied by Assign).
    int MinTicks() const { return minTicks_; }
    void SetMinTicks(int value);
    // Number of tick positions recorded by the last drawing (0..250).
    int NumTicks() const { return tickList_.NumTicks(); }
    // 0 and 100. Setting an end equal to the other end moves the other end to the value
    // + 1 (or to the nearest other double where + 1 is lost in rounding), so the range
    // is never empty (an infinite end moves the other one to the largest finite value of
    // its sign). NaN and infinities are stored; the map keeps its last coefficients for
    // them and no ticks are drawn. Transform.
    double RangeLow() const { return rangeLow_; }
    void SetRangeLow(double value);
    double RangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double value);
    bool ShortTicks() const { return shortTicks_; } // true; if changed
    void SetShortTicks(bool value);
    bool ShowBaseLine() const { return showBaseLine_; } // true; repaint
    void SetShowBaseLine(bool value);
    const std::string& ScaleInscript() const { return scaleInscript_; } // empty; repaint
    void SetScaleInscript(const std::string& value);
    TScaleType ScaleType() const { return scaleType_; } // sctXB; if changed, transform
    void SetScaleType(TScaleType value);
    // false. Transparent scales draw no background and no frame; a standalone one
    // repaints through the platform (invalidation) and starts each paint of its own
    // surface from what lies behind it, so that its parent shows through and the
    // previous picture does not.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    const std::string& UserTickText() const { return userTickText_; } // empty; repaint
    void SetUserTickText(const std::string& value);

    // --- events -------------------------------------------------------------------------
    const TScaleTickDrawnEvent& OnScaleTickDrawn() const { return onScaleTickDrawn_; }
    void SetOnScaleTickDrawn(TScaleTickDrawnEvent handler) {
        onScaleTickDrawn_ = std::move(handler);
    }
    const TBeforeTickLabelEvent& OnBeforeTickLabel() const { return onBeforeTickLabel_; }
    void SetOnBeforeTickLabel(TBeforeTickLabelEvent handler) {
        onBeforeTickLabel_ = std::move(handler);
    }
    const TScaleRenderedEvent& OnAfterScaleRendered() const { return onAfterScaleRendered_; }
    void SetOnAfterScaleRendered(TScaleRenderedEvent handler) {
        onAfterScaleRendered_ = std::move(handler);
    }
    const TScaleRenderedEvent& OnBeforeScaleRendered() const { return onBeforeScaleRendered_; }
    void SetOnBeforeScaleRendered(TScaleRenderedEvent handler) {
        onBeforeScaleRendered_ = std::move(handler);
    }

    // --- operations ---------------------------------------------------------------------
    // Sets every start value (not the size, not the event handlers), routes DateFormat's
    // change notification to the repaint request, empties the tick list (NumTicks 0),
    // sets the loading flag and PaintSuppressed, and recomputes the mapping.
    void ResetDefaults();
    // Stores the flag when it changes; lifting it runs the repaint request.
    void SuppressPaint(bool value);
    bool PaintSuppressed() const { return paintSuppressed_; }
    // One repaint request with PaintSuppressed cleared meanwhile.
    void PaintNow();
    // Embedded scales paint at once also when transparent and never reach the host
    // (the platform's embedded state); if changed, repaint.
    void SetEmbedded(bool value) override;
    // The external drawing target and its offset (a null canvas draws on the control's
    // own canvas); no repaint. The canvas must outlive its use as the target.
    void SetDrawTarget(vcl::TCanvas* canvas, int x, int y);
    vcl::TCanvas* DrawTargetCanvas() const { return drawTarget_; }
    int DrawTargetX() const { return drawX_; }
    int DrawTargetY() const { return drawY_; }
    // Both ends at once; equal ends give RangeHigh = Low + 1. Transform, repaint.
    void SetRangeLowHigh(double low, double high);
    // The loading flag (set by the defaults, cleared at the end of Loaded); while set,
    // Logarithmic is accepted without checks.
    bool LoadingFlag() const { return loadingFlag_; }

    // Mapping (scale_map.h): recomputed by the setters; skipped while the platform is
    // loading the control.
    void UpdateTransform();
    double PixPerUnit() const { return map_.PixPerUnit(); }
    double PixOffset() const { return map_.PixOffset(); }
    // Pixel of a value along the axis in the control's coordinates (limited to
    // +-2147483647, NaN at 0; scale_map.h), and its inverse.
    int ValueToPixel(double value) const;
    double PixelToValue(int pixel) const;
    // The index-th recorded tick position (from 1); 0.0 outside 1..NumTicks.
    double TickPos(int index) const { return tickList_.TickPos(index); }

    // --- overrides ----------------------------------------------------------------------
    // From another TScale copies the values (see the implementation for the list), with
    // no setter rules, then runs the repaint request. Any other source raises the
    // assignment error.
    void Assign(const vcl::TPersistent* source) override;
    void SetBounds(int left, int top, int width, int height) override;
    // Draws the scale (opaque: background, scale, frame through a bitmap; transparent:
    // the scale alone) onto the drawing target or the own canvas. Nothing happens while
    // invisible (unless designing a standalone scale), while the platform is loading or
    // while PaintSuppressed is set.
    void Paint() override;

protected:
    void AssignTo(vcl::TPersistent* dest) const override;
    void Loaded() override;
    void CreateWnd() override;

private:
    // Paint at once, or invalidate a transparent standalone scale.
    void RepaintRequest();
    ScaleAxis Axis() const;
    // b of the geometry table for the given offset.
    int BaseLine(int offsetX, int offsetY) const;
    void DrawScale(vcl::TCanvas* canvas, int offsetX, int offsetY);
    void DrawBaseLine(vcl::TCanvas* canvas, int offsetX, int offsetY);
    void DrawCaption(vcl::TCanvas* canvas, int baseLine);
    class Painter;

    std::string caption_;
    int captionPosX_ = 4;
    int captionPosY_ = 4;
    vcl::TAlignment captionAlignment_ = vcl::taCenter;
    TScaleUnitAnchor captionAnchor_ = uaSclTopLft;
    TColor colorBackGnd_ = vcl::clBtnFace;
    TColor colorScale_ = vcl::clBlack;
    TColorScheme colorScheme_ = csBWG;
    TColor frameShadowColor_ = 0x808080;
    TColor frameHighlightColor_ = 0xFFFFFF;
    TColor frameDarkColor_ = kScaleFrameDarkColor;
    std::unique_ptr<TDTLabel> dateFormat_;
    int decPlaces_ = -2;
    TFrameStyle frameStyle_ = fsLowered;
    TFigType labelType_ = ftNum;
    bool logarithmic_ = false;
    int marginTop_ = 20;
    int marginBottom_ = 20;
    int marginLeft_ = 20;
    int marginRight_ = 20;
    int minTicks_ = 3;
    double rangeLow_ = 0.0;
    double rangeHigh_ = 100.0;
    bool shortTicks_ = true;
    bool showBaseLine_ = true;
    std::string scaleInscript_;
    TScaleType scaleType_ = sctXB;
    bool transparent_ = false;
    std::string userTickText_;

    TScaleTickDrawnEvent onScaleTickDrawn_;
    TBeforeTickLabelEvent onBeforeTickLabel_;
    TScaleRenderedEvent onAfterScaleRendered_;
    TScaleRenderedEvent onBeforeScaleRendered_;

    ScaleMap map_;
    TickList tickList_;
    bool loadingFlag_ = true;
    bool paintSuppressed_ = true;
    vcl::TCanvas* drawTarget_ = nullptr;
    int drawX_ = 0;
    int drawY_ = 0;
};

} // namespace kvt
