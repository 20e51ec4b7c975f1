#pragma once
// The progress bar: a value between Min and Max shown as a bar that grows in one of four
// directions, in one colour or as a colour gradient, inside two 3D frames, optionally
// over a background picture, with an optional grid and an optional rotated value text.
// It can also advance its value by itself on a timer.
//
// Contents
//   1. Types (colour mapping, event, exception)
//   2. Bar geometry (the pure arithmetic of the bar's length and gradient)
//   3. TProgBar
//
// Geometry, with W x H the control's size and ML, MR, MT, MB the margins: the inner
// area is x = ML .. W - MR - 1, y = MT .. H - MB - 1. The bar starts at the inner
// area's edge named by the direction (left edge for dirRightward, bottom edge for
// dirUpward, ...) and is n = rnd(L * (Value - Min) / (Max - Min)) cells long, L being
// the inner length along the direction of growth.

#include "components/base/KVT_kvtbase.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/notifying.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vcl {
class TTimer;
}

namespace kvt {

// ===================================================================================
// 1. Types
// ===================================================================================

// How the colour gradient is laid over the bar.
enum TColorMapping : std::uint8_t {
    cgmCover,   // the gradient spans the inner length; the bar uncovers it
    cgmStretch, // the whole gradient is squeezed into the current bar
    cgmMove,    // inner-length scale, the last colour always at the bar's tip
};

// Lets the application change the value text before it is drawn.
using TBeforeShowValueEvent = std::function<void(vcl::TObject* sender, std::string& valueText)>;

// The progress bar's error: "Component "<Name>": no timer available".
class EKVTProgBar : public EKVTError {
public:
    using EKVTError::EKVTError;
};

// ===================================================================================
// 2. Bar geometry
// ===================================================================================

// Entries of the colour table: 0 is ColorMin, kProgBarColorCount - 1 is ColorMax.
inline constexpr int kProgBarColorCount = 1024;
inline constexpr int kProgBarLastColor = kProgBarColorCount - 1;

// The bar's length in cells for an inner length of innerLength pixels, bounded to the
// inner area: rnd(innerLength * (value - min) / (max - min)) limited to
// 0..max(innerLength, 0). An empty range (max == min) and a NaN anywhere give an empty
// bar; infinite values give an empty or a full bar by their sign.
int ProgBarLength(int innerLength, double value, double min, double max);

// The colour table entry of cell i (counted from the bar's fixed end) of a bar of
// length cells (1 <= length <= innerLength), limited to 0..1023.
int ProgBarColorIndex(TColorMapping mapping, int i, int length, int innerLength);

// ===================================================================================
// 3. TProgBar
// ===================================================================================

class TProgBar : public vcl::TOwnClassAssign<TProgBar, vcl::TGraphicControl> {
public:
    // Shortest interval of the timer, in milliseconds.
    static constexpr int kMinInterval = 10;
    static constexpr int kMinTextDecPlaces = -2;
    static constexpr int kMaxTextDecPlaces = 10;
    static constexpr int kMaxTextAngle = 360;

    // --- construction -------------------------------------------------------------------
    // A new bar is 300 x 28 pixels with the start values below; its colour table blends
    // blue ($FF0000) into red ($0000FF), its background picture is a 10 x 10 bitmap.
    explicit TProgBar(vcl::TComponent* owner);
    ~TProgBar() override;

    // --- properties (published order) -------------------------------------------------
    // "Repaint" means the setter paints the bar at once; "if changed" setters do nothing
    // for an equal value.
    //
    // false; if changed: outside design mode, true starts the timer in the start phase
    // and false stops it. Raises EKVTProgBar when no timer is available (the value
    // stays stored).
    bool AutoInc() const { return autoInc_; }
    void SetAutoInc(bool value);
    // 1.0; stored when not 0 and different; nothing else happens.
    double AutoIncStep() const { return autoIncStep_; }
    void SetAutoIncStep(double value);
    // Empty. An empty text clears the name (the picture is kept but no longer drawn);
    // any other text names a picture file, which is loaded into the background picture:
    // on success the name is stored, a file that cannot be loaded is ignored (the old
    // name and picture stay). Repaints in every case.
    const std::string& BackGroundImg() const { return backGroundImg_; }
    void SetBackGroundImg(const std::string& value);
    TColor ColorBackGnd() const { return colorBackGnd_; } // $C0C0C0; if changed, repaint
    void SetColorBackGnd(TColor value);
    TColorMapping ColorMapMode() const { return colorMapMode_; } // cgmStretch; if changed
    void SetColorMapMode(TColorMapping value);
    TColor ColorGrid() const { return colorGrid_; } // $000000; if changed, repaint
    void SetColorGrid(TColor value);
    TColor ColorMargin() const { return colorMargin_; } // $C0C0C0; if changed, repaint
    void SetColorMargin(TColor value);
    // csBWG; if changed, also sets the frames' shadow and highlight colours; repaint.
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme value);
    // $FF0000 and $0000FF: the first and last entries of the colour table. Every write
    // recomputes entries 1..1022 as blends of the two and repaints.
    TColor ColorMin() const { return colorTable_[0]; }
    void SetColorMin(TColor value);
    TColor ColorMax() const { return colorTable_[kProgBarLastColor]; }
    void SetColorMax(TColor value);
    TFrameStyle FrameStyleOuter() const { return frameStyleOuter_; } // fsRaised; if changed
    void SetFrameStyleOuter(TFrameStyle value);
    TFrameStyle FrameStyleInner() const { return frameStyleInner_; } // fsLowered; if changed
    void SetFrameStyleInner(TFrameStyle value);
    // 0; grid lines across the bar every GridDist pixels when above 1; if changed.
    int GridDist() const { return gridDist_; }
    void SetGridDist(int value);
    // 4 each, no limits; if changed, repaint.
    int MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(int value);
    int MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(int value);
    int MarginRight() const { return marginRight_; }
    void SetMarginRight(int value);
    int MarginTop() const { return marginTop_; }
    void SetMarginTop(int value);
    // 100, 0 and 10; if changed, repaint. The three are not checked against each other:
    // painting bounds the bar to the inner area and shows an empty range as no bar.
    double Max() const { return max_; }
    void SetMax(double value);
    double Min() const { return min_; }
    void SetMin(double value);
    double Value() const { return value_; }
    void SetValue(double value);
    TDirection Direction() const { return direction_; } // dirRightward; if changed
    void SetDirection(TDirection value);
    // 700 and 1500 milliseconds; values below 10 become 10; if changed: outside design
    // mode the timer restarts in the repeat (start) phase. May raise EKVTProgBar.
    int RepeatInterval() const { return repeatInterval_; }
    void SetRepeatInterval(int value);
    int StartInterval() const { return startInterval_; }
    void SetStartInterval(int value);
    bool ShowColorGradient() const { return showColorGradient_; } // false; if changed
    void SetShowColorGradient(bool value);
    // taCenter: which point of the text's centre line lies at (TextPosX, TextPosY).
    vcl::TAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(vcl::TAlignment value);
    // 0 degrees, counter-clockwise; limited to 0..360; repaint.
    int TextAngle() const { return textAngle_; }
    void SetTextAngle(int value);
    // 0, limited to -2..10; repaint. -1 writes the value in exponential form with a
    // two-digit exponent, -2 with a four-digit exponent.
    int TextDecPlaces() const { return textDecPlaces_; }
    void SetTextDecPlaces(int value);
    // 14 and 14, limited to 0..Width and 0..Height; repaint.
    int TextPosX() const { return textPosX_; }
    void SetTextPosX(int value);
    int TextPosY() const { return textPosY_; }
    void SetTextPosY(int value);
    bool TextVisible() const { return textVisible_; } // true; repaint
    void SetTextVisible(bool value);

    // --- events -------------------------------------------------------------------------
    // After every automatic increment. Setting it restarts the timer in the repeat
    // phase outside design mode (and may raise EKVTProgBar).
    const vcl::TNotifyEvent& OnAutoInc() const { return onAutoInc_; }
    void SetOnAutoInc(vcl::TNotifyEvent handler);
    const TBeforeShowValueEvent& OnShowValue() const { return onShowValue_; }
    void SetOnShowValue(TBeforeShowValueEvent handler) { onShowValue_ = std::move(handler); }

    // --- state besides the properties ------------------------------------------------
    // Colour table entry index, limited to 0..1023.
    TColor TableColor(int index) const;
    // The frames' colours: dark is always black, shadow and highlight follow ColorScheme.
    TColor FrameDarkColor() const { return frameDarkColor_; }
    TColor FrameShadowColor() const { return frameShadowColor_; }
    TColor FrameHighlightColor() const { return frameHighlightColor_; }
    // The background picture (10 x 10 until a picture file is loaded).
    const vcl::TBitmap& BackGroundPicture() const { return *backGroundPicture_; }
    // The value text as it is drawn (before OnShowValue).
    std::string ValueText() const;
    // The timer that drives the automatic increment, for hosts and tests; it runs only
    // while AutoInc is set outside design mode.
    const vcl::TTimer* AutoIncTimer() const { return timer_.get(); }
    // Whether the next tick is the first one after a start (it then switches to the
    // repeat interval).
    bool InStartPhase() const { return startPhase_; }

    // --- overrides ----------------------------------------------------------------------
    // Assign from another progress bar copies every look-and-value property, the colour
    // table and the background picture, not the timer's settings (AutoInc, AutoIncStep,
    // the two intervals, OnAutoInc), and repaints; anything else raises the assignment
    // error.
    void Paint() override;
    // Moves and sizes the bar, then repaints it.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void AssignFrom(const TProgBar& source) override;

private:
    void RecomputeBlends();
    void StartPhase();
    void RepeatPhase();
    void RestartTimer(int interval);
    void TimerTick();
    void DrawFrame(vcl::TCanvas* canvas, TFrameStyle style, int x1, int x2, int y1, int y2);
    // The inner area x = left .. right - 1, y = top .. bottom - 1.
    struct Inner {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // Margins beyond this are treated as this when painting: far outside any bitmap,
    // small enough that sums of coordinates stay in range.
    static constexpr int kMarginLimit = 1 << 28;
    Inner InnerArea() const;
    void DrawBar(vcl::TCanvas* canvas, const Inner& r, int n);
    void DrawGrid(vcl::TCanvas* canvas, const Inner& r, int n);
    void DrawValueText(vcl::TCanvas* canvas);

    bool autoInc_ = false;
    double autoIncStep_ = 1.0;
    std::string backGroundImg_;
    TColor colorBackGnd_ = 0xC0C0C0;
    TColorMapping colorMapMode_ = cgmStretch;
    TColor colorGrid_ = vcl::clBlack;
    TColor colorMargin_ = 0xC0C0C0;
    TColorScheme colorScheme_ = csBWG;
    TFrameStyle frameStyleOuter_ = fsRaised;
    TFrameStyle frameStyleInner_ = fsLowered;
    int gridDist_ = 0;
    int marginBottom_ = 4;
    int marginLeft_ = 4;
    int marginRight_ = 4;
    int marginTop_ = 4;
    double max_ = 100.0;
    double min_ = 0.0;
    double value_ = 10.0;
    TDirection direction_ = dirRightward;
    int repeatInterval_ = 700;
    int startInterval_ = 1500;
    bool showColorGradient_ = false;
    vcl::TAlignment textAlignment_ = vcl::taCenter;
    int textAngle_ = 0;
    int textDecPlaces_ = 0;
    int textPosX_ = 14;
    int textPosY_ = 14;
    bool textVisible_ = true;
    vcl::TNotifyEvent onAutoInc_;
    TBeforeShowValueEvent onShowValue_;

    std::array<TColor, kProgBarColorCount> colorTable_{};
    TColor frameDarkColor_ = vcl::clBlack;
    TColor frameShadowColor_;
    TColor frameHighlightColor_;
    std::unique_ptr<vcl::TBitmap> backGroundPicture_;
    std::unique_ptr<vcl::TTimer> timer_;
    bool startPhase_ = true;
};

} // namespace kvt
