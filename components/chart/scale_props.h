#pragma once
// The axis property objects of a chart layer: what the user sets about one horizontal
// or vertical axis (range, minimum range, logarithmic mode, labels, ticks, caption,
// font, colour, position, visibility). They draw nothing; the chart copies them into its
// internal scales and repaints on every OnChange.
//
// Guarantees after any range setter: the range ends are at least MinRange apart; a
// logarithmic axis is switched on only while both ends are positive and the labels are
// not date-times, and once on, no range or MinRange setter moves an end below 1e-100;
// DecPlaces lies in -3..12. Refused values are dropped silently (the old
// value stays). Non-finite range ends and minimum ranges are refused as well, and so is
// a change whose resulting range end would overflow to infinity.

#include "components/base/KVT_kvtbase.h"
#include "components/scale/scale_caption.h"
#include "platform/classes.h"
#include "platform/graphics.h"
#include "platform/notifying.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kvt {

// Side of the chart's data area a horizontal axis is drawn on.
enum TScaleLocationHoriz : std::uint8_t {
    slTop,
    slBottom,
};

// Side of the chart's data area a vertical axis is drawn on.
enum TScaleLocationVert : std::uint8_t {
    slLeft,
    slRight,
};

// The properties shared by both axes. Every published setter notifies OnChange (the
// exceptions are MinRange, see there).
class TScaleProps : public vcl::TNotifying<TScaleProps> {
public:
    // --- construction -------------------------------------------------------------------
    TScaleProps();
    ~TScaleProps() override;

    // --- properties (published order) -------------------------------------------------
    const std::string& Caption() const { return caption_; } // default empty
    void SetCaption(const std::string& value);
    int CaptionPosX() const { return captionPosX_; } // default 0, pixels
    void SetCaptionPosX(int value);
    int CaptionPosY() const { return captionPosY_; } // default 0, pixels
    void SetCaptionPosY(int value);
    vcl::TAlignment CaptionAlignment() const { return captionAlignment_; } // taCenter
    void SetCaptionAlignment(vcl::TAlignment value);
    TScaleUnitAnchor CaptionAnchor() const { return captionAnchor_; } // uaSclTopLft
    void SetCaptionAnchor(TScaleUnitAnchor value);
    // Colour of ticks and base line (labels use the font colour); default black.
    TColor ColorScale() const { return colorScale_; }
    void SetColorScale(TColor value);
    // The owned date/time label options; SetDateFormat copies the options of the given
    // object into them (a null object is ignored), then notifies.
    TDTLabel* DateFormat() { return dateFormat_.get(); }
    const TDTLabel* DateFormat() const { return dateFormat_.get(); }
    void SetDateFormat(const TDTLabel* value);
    // Label decimals, limited to -3..12; default -2 (automatic).
    int DecPlaces() const { return decPlaces_; }
    void SetDecPlaces(int value);
    // The owned label and caption font; SetFont copies the given font into it (a null
    // font is ignored). Changes of the owned font notify OnChange.
    vcl::TFont* Font() { return font_.get(); }
    const vcl::TFont* Font() const { return font_.get(); }
    void SetFont(const vcl::TFont* value);
    // False is always stored. True only while loading, or when both range ends are at
    // least 1e-100 and LabelType is not ftDateTime. Notifies in every case. When the
    // notification raises (the owning chart refuses the axis), the old value is put back
    // and notified before the error goes on to the caller.
    bool Logarithmic() const { return logarithmic_; }
    void SetLogarithmic(bool value);
    // ftDateTime also switches Logarithmic off, ftTime sets DecPlaces to 4.
    TFigType LabelType() const { return labelType_; } // default ftNum
    void SetLabelType(TFigType value);
    // Stored as given; the scale limits it when it draws. Default 3.
    int MinTicks() const { return minTicks_; }
    void SetMinTicks(int value);
    // Smallest distance of the range ends; default 1e-10. A value <= 1e-100 (or NaN,
    // or infinite) is refused without notification. A range narrower than the new value
    // is re-centred on its midpoint with that width and notifies; otherwise nothing is
    // notified. A logarithmic axis is widened about its geometric midpoint instead
    // (RangeLow x RangeHigh stays), RangeLow no lower than 1e-100.
    double MinRange() const { return minRange_; }
    void SetMinRange(double value);
    // Range ends (defaults 0 and 1). An end set closer than MinRange to the other end
    // moves the other end to exactly MinRange on the far side (RangeLow below,
    // RangeHigh above). A logarithmic axis refuses a value that would leave either end
    // below 1e-100. Notifies in every case.
    double RangeLow() const { return rangeLow_; }
    void SetRangeLow(double value);
    double RangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double value);
    bool ShortTicks() const { return shortTicks_; } // default true
    void SetShortTicks(bool value);
    const std::string& ScaleInscript() const { return scaleInscript_; } // default empty
    void SetScaleInscript(const std::string& value);
    // Distance in pixels from the data area's edge to the base line, counted outward.
    // Reads and writes the vertical position while the scale type is sctYL or sctYR,
    // else the horizontal position.
    int ScalePos() const;
    void SetScalePos(int value);
    const std::string& UserTickText() const { return userTickText_; } // default empty
    void SetUserTickText(const std::string& value);
    bool Visible() const { return visible_; } // default false
    void SetVisible(bool value);

    // --- events -------------------------------------------------------------------------
    // OnChange (TNotifying): raised by the setters above, see the class comment.

    // --- operations (not published) ---------------------------------------------------
    // Which side the axis is drawn on; default sctXT.
    TScaleType ScaleType() const { return scaleType_; }
    // Stores the scale type without touching ScaleLocation, then notifies.
    void ChangeScaleType(TScaleType value);
    // Set from construction until the owner has finished loading; while it is set,
    // Logarithmic is accepted without checks. Only the owner clears it.
    bool LoadingFlag() const { return loading_; }
    void ClearLoadingFlag() { loading_ = false; }
    // Calls OnChange(this) when assigned.
    using TNotifying::Changed;
    // Writes the range ends as given, without the setters' rules and without
    // notification: the chart stores ranges it has already checked this way.
    void StoreRange(double low, double high) {
        rangeLow_ = low;
        rangeHigh_ = high;
    }

protected:
    // --- overrides ----------------------------------------------------------------------
    // Assign from any TScaleProps copies every value except ScaleLocation, OnChange and
    // the DateFormat's OnChange, without notification. Any other source raises the
    // assignment error.
    void AssignFrom(const TScaleProps& source) override;

private:
    // Whether Logarithmic is on with both range ends at or above the floor of
    // logarithms (1e-100).
    bool HasLogarithmicRange() const;
    // Whether value cannot be a range end: not finite, or below the floor of logarithms
    // on a logarithmic axis.
    bool RefusesRangeEnd(double value) const;

    std::string caption_;
    int captionPosX_ = 0;
    int captionPosY_ = 0;
    vcl::TAlignment captionAlignment_ = vcl::taCenter;
    TScaleUnitAnchor captionAnchor_ = uaSclTopLft;
    TColor colorScale_ = vcl::clBlack;
    std::unique_ptr<TDTLabel> dateFormat_;
    int decPlaces_ = -2;
    bool logarithmic_ = false;
    TFigType labelType_ = ftNum;
    std::unique_ptr<vcl::TFont> font_;
    int minTicks_ = 3;
    bool loading_ = true;
    double rangeLow_ = 0.0;
    double rangeHigh_ = 1.0;
    bool shortTicks_ = true;
    std::string scaleInscript_;
    TScaleType scaleType_ = sctXT;
    int vertPos_ = 0;
    int horizPos_ = 0;
    double minRange_ = 1e-10;
    std::string userTickText_;
    bool visible_ = false;
};

// The horizontal axis: slTop draws it above the data area (scale type sctXB, labels
// above the base line), slBottom below it (sctXT). Starts with slBottom but, as the base
// class sets its start values after it, with the scale type sctXT either way; the chart
// sets the scale type right after creating the object.
class TScalePropsHoriz : public TScaleProps {
public:
    TScaleLocationHoriz ScaleLocation() const { return scaleLocation_; } // slBottom
    void SetScaleLocation(TScaleLocationHoriz value);

protected:
    // AssignTo hands the copy only to another horizontal axis.
    bool AcceptsAssignTo(const vcl::TPersistent* dest) const override;

private:
    TScaleLocationHoriz scaleLocation_ = slBottom;
};

// The vertical axis: slLeft draws it left of the data area (scale type sctYR, labels
// left of the base line), slRight right of it (sctYL). Starts with slLeft and the scale
// type sctXT, as the horizontal axis does.
class TScalePropsVert : public TScaleProps {
public:
    TScaleLocationVert ScaleLocation() const { return scaleLocation_; } // slLeft
    void SetScaleLocation(TScaleLocationVert value);

protected:
    // AssignTo hands the copy only to another vertical axis.
    bool AcceptsAssignTo(const vcl::TPersistent* dest) const override;

private:
    TScaleLocationVert scaleLocation_ = slLeft;
};

} // namespace kvt
