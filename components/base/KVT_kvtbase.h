#pragma once
// The bottom layer of the component library: the enumerations of the controls'
// published properties, the shared event and array types, the library's exception base
// class, the small option objects (crosshair, date/time label options, text label) and
// the drawing routines for 3D frames and markers.
//
// Contents
//   1. Enumerations
//   2. Colour schemes
//   3. Event, array and exception types
//   4. TCrossHair
//   5. TDTLabel
//   6. TCustomTextLabel
//   7. Frames and markers

#include "platform/classes.h"
#include "platform/graphics.h"
#include "platform/notifying.h"
#include "platform/sysutils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvt {

using vcl::TColor;
using vcl::TNotifyEvent;
using vcl::TObject;

// ===================================================================================
// 1. Enumerations (ordinals from 0 in the order given, one byte each)
// ===================================================================================

// Frame of a control, drawn by Draw3DFrame.
enum TFrameStyle : std::uint8_t {
    fsNone,
    fsSimple,
    fsLowered,
    fsRaised,
    fsEmbossed,
    fsEngraved,
};

// Which colours a control uses for its 3D effects (see SchemeShadowColor).
enum TColorScheme : std::uint8_t {
    csBWG,
    csSystem,
};

// What a mouse drag does in a chart or in the colour scale legend.
enum TMouseActMode : std::uint8_t {
    maNone,
    maPan,
    maPanHoriz,
    maPanVert,
    maPanGrid,
    maRubberBand,
    maZoom,
    maZoomWind,
    maZoomWindPos,
    maZoomDrag,
    maDragCrossH,
    maDragLabel,
    maRotate,
    maRotAndZoom,
    maRotXOnly,
    maRotZOnly,
    maSelectRect,
    maDrawMTrace,
    maZoomPanColors,
};

// How a crosshair is drawn.
enum TCrossHMode : std::uint8_t {
    chOff,
    chHoriz,
    chVert,
    chBoth,
    chCrossBox,
    chBox,
};

// Kind of tick labels of a scale: none, numbers, times, dates with times, user texts.
enum TFigType : std::uint8_t {
    ftNoFigs,
    ftNum,
    ftTime,
    ftDateTime,
    ftUserText,
};

// Where a scale's base line lies inside the scale control, ticks and labels pointing
// into the control: bottom margin, top margin, left margin, right margin.
enum TScaleType : std::uint8_t {
    sctXB,
    sctXT,
    sctYL,
    sctYR,
};

// Time part of date/time labels.
enum TTimeFormat : std::uint8_t {
    tfHHMMSS,
    tfHHhMM,
    tfAMPM,
};

// Year part of date labels.
enum TYearLength : std::uint8_t {
    ylNone,
    ylYY,
    ylYYYY,
};

// Order of the date parts.
enum TDateOrder : std::uint8_t {
    doMMDDYY,
    doDDMMYY,
    doYYMMDD,
};

// When a time label also shows the date.
enum TDateForTime : std::uint8_t {
    dtNone,
    dtOnePerChart,
    dtOnePerDay,
    dtAllTicks,
};

// Chart shadow.
enum TShadowStyle : std::uint8_t {
    ssFlying,
    ssBox,
};

// Direction in which the progress bar grows.
enum TDirection : std::uint8_t {
    dirUpward,
    dirDownward,
    dirLeftward,
    dirRightward,
};

// How a background image fills its area.
enum TBkgFill : std::uint8_t {
    bfSimple,
    bfStretch,
    bfTile,
};

// Which coordinates of a text label are data coordinates.
enum TTxtLblAttachMode : std::uint8_t {
    tlamNone,
    tlamXOnly,
    tlamYOnly,
    tlamBoth,
};

// How a text label is drawn.
enum TTxtLblMode : std::uint8_t {
    tlOff,
    tlsimple,
    tlBox,
    tlUnderline,
    tlShadow,
};

// Vertical alignment of a text label at its position.
enum TVerticalAlignment : std::uint8_t {
    vaTop,
    vaCenter,
    vaBottom,
};

// ===================================================================================
// 2. Colour schemes
// ===================================================================================

// The shadow and highlight colours a control keeps beside its ColorScheme: csBWG gives
// $808080 and $FFFFFF, csSystem the button shadow and button highlight system colours.
// A value outside the enumeration is treated as csBWG.
TColor SchemeShadowColor(TColorScheme scheme);
TColor SchemeHighlightColor(TColorScheme scheme);

// ===================================================================================
// 3. Event, array and exception types
// ===================================================================================

// A jagged two-dimensional array of doubles.
using TDouble2DArray = std::vector<std::vector<double>>;

// Raised after a zoom or pan.
using TZoomPanEvent = std::function<void(TObject* sender)>;
// The low and high corners of a rectangle selected in a chart layer (world units).
using TSelectRectEvent =
    std::function<void(TObject* sender, int layer, double loX, double loY, double hiX, double hiY)>;
// Progress of a long computation, 0..100.
using TOnPercentDoneEvent = std::function<void(TObject* sender, int percentDone)>;
// Raised by a sort when it exchanges two entries.
using TSortExchgEvent = std::function<void(TObject* sender, std::uint8_t exchgWhat, int index1,
                                           int index2, int first, int last)>;

// The library's exception base class; every other exception of the library derives
// from it.
class EKVTError : public vcl::Exception {
public:
    using vcl::Exception::Exception;
};

// ===================================================================================
// 4. TCrossHair
// ===================================================================================

// The options of one crosshair of a chart or legend. A new crosshair has all fields
// zero (black, chOff, psSolid, width 0, layer 0, no handler) until its owner sets them.
// Every property write notifies OnChange, also one that does not change the value.
class TCrossHair : public vcl::TNotifying<TCrossHair> {
public:
    double PosX() const { return posX_; } // x position in data units
    void SetPosX(double value);
    double PosY() const { return posY_; } // y position in data units
    void SetPosY(double value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // Chart layer of the crosshair; values are clamped into 1..16.
    int Layer() const { return layer_; }
    void SetLayer(int value);
    TCrossHMode Mode() const { return mode_; }
    void SetMode(TCrossHMode value);
    vcl::TPenStyle LineType() const { return lineType_; }
    void SetLineType(vcl::TPenStyle value);
    int LineWid() const { return lineWid_; } // line width in pixels
    void SetLineWid(int value);

protected:
    // Assign from another crosshair copies its values; the own OnChange handler stays
    // and nothing is notified. Any other source raises the assignment error.
    void AssignFrom(const TCrossHair& source) override;

private:
    double posX_ = 0.0;
    double posY_ = 0.0;
    TColor color_ = vcl::clBlack;
    TCrossHMode mode_ = chOff;
    vcl::TPenStyle lineType_ = vcl::psSolid;
    int lineWid_ = 0;
    int layer_ = 0;
};

// ===================================================================================
// 5. TDTLabel
// ===================================================================================

// The date/time label options of a scale. A new object has all fields zero; the owning
// scale sets its starting values. TimeFormat and DateOrder notify on every write, the
// other options only when the value changes.
class TDTLabel : public vcl::TNotifying<TDTLabel> {
public:
    TTimeFormat TimeFormat() const { return timeFormat_; }
    void SetTimeFormat(TTimeFormat value);
    char DateSeparator() const { return dateSeparator_; } // an 8-bit character
    void SetDateSeparator(char value);
    char TimeSeparator() const { return timeSeparator_; }
    void SetTimeSeparator(char value);
    TYearLength YearLength() const { return yearLength_; }
    void SetYearLength(TYearLength value);
    bool MonthName() const { return monthName_; } // month shown as a name
    void SetMonthName(bool value);
    TDateOrder DateOrder() const { return dateOrder_; }
    void SetDateOrder(TDateOrder value);
    TDateForTime DateForTime() const { return dateForTime_; }
    void SetDateForTime(TDateForTime value);

protected:
    // Assign from another TDTLabel copies the seven options; the own OnChange handler
    // stays and nothing is notified.
    void AssignFrom(const TDTLabel& source) override;

private:
    TTimeFormat timeFormat_ = tfHHMMSS;
    char dateSeparator_ = '\0';
    char timeSeparator_ = '\0';
    TYearLength yearLength_ = ylNone;
    bool monthName_ = false;
    TDateOrder dateOrder_ = doMMDDYY;
    TDateForTime dateForTime_ = dtNone;
};

// ===================================================================================
// 6. TCustomTextLabel
// ===================================================================================

// A text label of a chart: anchor point, layer, colours, alignment, font and caption.
// The label owns its font. Every accepted property write notifies OnChange (also one
// that does not change the value); a layer outside 1..16 is ignored.
class TCustomTextLabel : public vcl::TNotifying<TCustomTextLabel> {
public:
    TCustomTextLabel();
    ~TCustomTextLabel() override;

    double PosX() const { return posX_; } // default 100.0
    void SetPosX(double value);
    double PosY() const { return posY_; } // default 10.0
    void SetPosY(double value);
    // Chart layer 1..16 (default 1); any other value is ignored without notification.
    int Layer() const { return layer_; }
    void SetLayer(int value);
    int ShadowDx() const { return shadowDx_; } // default 0, pixels
    void SetShadowDx(int value);
    int ShadowDy() const { return shadowDy_; } // default 0, pixels
    void SetShadowDy(int value);
    TColor ColorShadow() const { return colorShadow_; } // default $808080
    void SetColorShadow(TColor value);
    vcl::TAlignment Alignment() const { return alignment_; } // default taCenter
    void SetAlignment(vcl::TAlignment value);
    TVerticalAlignment VerticalAlignment() const { return verticalAlignment_; } // vaBottom
    void SetVerticalAlignment(TVerticalAlignment value);
    TTxtLblAttachMode AttachToData() const { return attachToData_; } // default tlamNone
    void SetAttachToData(TTxtLblAttachMode value);
    TColor ColorBkg() const { return colorBkg_; } // default $C0C0C0
    void SetColorBkg(TColor value);
    TColor ColorBorder() const { return colorBorder_; } // default $000000
    void SetColorBorder(TColor value);
    bool Transparent() const { return transparent_; } // default false
    void SetTransparent(bool value);
    // The label's own font; SetFont copies the attributes of the given font into it
    // (a null font is ignored).
    vcl::TFont* Font() { return font_.get(); }
    const vcl::TFont* Font() const { return font_.get(); }
    void SetFont(const vcl::TFont* value);
    // Line feeds are kept; every other character below 32 is stored as a space.
    const std::string& Caption() const { return caption_; } // default empty
    void SetCaption(const std::string& value);
    TTxtLblMode Mode() const { return mode_; } // default tlsimple
    void SetMode(TTxtLblMode value);
    bool Visible() const { return visible_; } // default true
    void SetVisible(bool value);

protected:
    // Assign from another text label copies every value (font attributes into the own
    // font, caption unchanged); the own OnChange handler stays and nothing is notified.
    void AssignFrom(const TCustomTextLabel& source) override;

private:
    double posX_ = 100.0;
    double posY_ = 10.0;
    int layer_ = 1;
    int shadowDx_ = 0;
    int shadowDy_ = 0;
    TColor colorShadow_ = 0x808080;
    vcl::TAlignment alignment_ = vcl::taCenter;
    TVerticalAlignment verticalAlignment_ = vaBottom;
    TTxtLblAttachMode attachToData_ = tlamNone;
    TColor colorBkg_ = 0xC0C0C0;
    TColor colorBorder_ = 0x000000;
    bool transparent_ = false;
    std::unique_ptr<vcl::TFont> font_;
    std::string caption_;
    TTxtLblMode mode_ = tlsimple;
    bool visible_ = true;
};

// ===================================================================================
// 7. Frames and markers
// ===================================================================================

// Draws a frame of the given style on the boundary pixels of the rectangle
// left..right by top..bottom (all four inclusive, device pixels). Only the pen colour
// is set (it stays at the last colour used); callers set a solid one-pixel pen first.
// fsNone, and a style outside the enumeration, draw nothing. A null canvas is ignored.
void Draw3DFrame(vcl::TCanvas* canvas, TFrameStyle frameStyle, int left, int top, int right,
                 int bottom, TColor highlightColor, TColor lightColor, TColor shadowColor,
                 TColor darkColor, TColor lineColor);

// Draws marker kind 0..255 centred at (x, y). Kinds 0..51 are shapes in the pen colour
// (the brush colour is restored afterwards; hollow shapes leave the brush style solid);
// kinds 200..209 draw the digits "0".."9" and every other kind above 51 draws the
// Latin-1 character of that code in the canvas font, coloured with the pen colour, with
// a clear brush that stays set. Some kinds draw differently on the printer's canvas.
// A null canvas is ignored.
void DrawMarker(vcl::TCanvas* canvas, std::uint8_t kind, int x, int y);

} // namespace kvt
