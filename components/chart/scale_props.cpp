#include "components/chart/scale_props.h"

#include "components/scale/KVT_Scale.h"
#include "components/scale/date_ticks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvt {

namespace {

// Minimum ranges at or below this are refused; range ends below it have no logarithm.
constexpr double kLogRangeFloor = ScaleMap::kLogFloor;

// The end minRange beyond x (above or below it). Far from zero x +- minRange can round
// back to x or to a value closer than minRange; the end then moves on to the next
// doubles until the two are minRange apart (one step at most, in practice).
double EndBeyond(double x, double minRange, bool above) {
    const double direction =
        above ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    double end = above ? x + minRange : x - minRange;
    while (std::isfinite(end) && std::fabs(end - x) < minRange)
        end = std::nextafter(end, direction);
    return end;
}

} // namespace

// ===================================================================================
// TScaleProps
// ===================================================================================

TScaleProps::TScaleProps()
    : dateFormat_(std::make_unique<TDTLabel>()), font_(std::make_unique<vcl::TFont>()) {
    // The owned date options start with a handler-less object; the chart installs its
    // handler after construction.
    SetStartDateFormat(*dateFormat_);
    font_->SetOnChange([this](vcl::TObject*) { Changed(); });
}

TScaleProps::~TScaleProps() = default;

void TScaleProps::SetCaption(const std::string& value) {
    caption_ = value;
    Changed();
}

void TScaleProps::SetCaptionPosX(int value) {
    captionPosX_ = value;
    Changed();
}

void TScaleProps::SetCaptionPosY(int value) {
    captionPosY_ = value;
    Changed();
}

void TScaleProps::SetCaptionAlignment(vcl::TAlignment value) {
    captionAlignment_ = value;
    Changed();
}

void TScaleProps::SetCaptionAnchor(TScaleUnitAnchor value) {
    captionAnchor_ = value;
    Changed();
}

void TScaleProps::SetColorScale(TColor value) {
    colorScale_ = value;
    Changed();
}

void TScaleProps::SetDateFormat(const TDTLabel* value) {
    if (value == nullptr) return;
    dateFormat_->Assign(value);
    Changed();
}

void TScaleProps::SetDecPlaces(int value) {
    decPlaces_ = std::clamp(value, kMinDecPlaces, kMaxDecPlaces);
    Changed();
}

void TScaleProps::SetFont(const vcl::TFont* value) {
    if (value == nullptr) return;
    font_->Assign(value); // notifies through the font's own handler as well
    Changed();
}

void TScaleProps::SetLogarithmic(bool value) {
    const bool before = logarithmic_;
    if (!value)
        logarithmic_ = false;
    else if (LogarithmicAccepted(loading_, rangeLow_, rangeHigh_, labelType_))
        logarithmic_ = true;
    try {
        Changed();
    } catch (...) {
        // The owner refused the new state (a switch accepted without checks while the
        // loading flag is set, over a range with an end <= 0): the old value comes back,
        // and the owner is told again so that it returns to its state of before.
        logarithmic_ = before;
        try {
            Changed();
        } catch (...) {
        }
        throw;
    }
}

void TScaleProps::SetLabelType(TFigType value) {
    labelType_ = value;
    if (value == ftDateTime) logarithmic_ = false;
    if (value == ftTime) decPlaces_ = 4;
    Changed();
}

void TScaleProps::SetMinTicks(int value) {
    minTicks_ = value;
    Changed();
}

bool TScaleProps::HasLogarithmicRange() const {
    return logarithmic_ && rangeLow_ >= kLogRangeFloor && rangeHigh_ >= kLogRangeFloor;
}

void TScaleProps::SetMinRange(double value) {
    if (!(value > kLogRangeFloor) || !std::isfinite(value)) return;
    if (std::fabs(rangeHigh_ - rangeLow_) >= value) {
        minRange_ = value;
        return;
    }
    double low = 0.0;
    double high = 0.0;
    if (HasLogarithmicRange()) {
        // Re-centring on the arithmetic midpoint would push the low end of a
        // logarithmic axis below zero. It widens about its geometric midpoint g instead,
        // the centre of the axis as drawn: low x high = g^2 and high - low = width give
        // low = 2g / (t + sqrt(t^2 + 4)) with t = width / g. The square roots are taken
        // apart and hypot is used so that nothing overflows; a low end that would fall
        // below the floor of logarithms stays at the floor.
        const double g = std::sqrt(rangeLow_) * std::sqrt(rangeHigh_);
        const double t = value / g;
        low = std::max(2 * g / (t + std::hypot(t, 2.0)), kLogRangeFloor);
        high = low + value;
    } else {
        const double mid = (rangeHigh_ + rangeLow_) / 2;
        low = mid - value / 2;
        high = mid + value / 2;
        if (high - low < value) high = EndBeyond(low, value, true);
    }
    // A width near the top of the double range would push an end to infinity.
    if (!std::isfinite(low) || !std::isfinite(high)) return;
    minRange_ = value;
    rangeLow_ = low;
    rangeHigh_ = high;
    Changed();
}

bool TScaleProps::RefusesRangeEnd(double value) const {
    return !std::isfinite(value) || (logarithmic_ && value < kLogRangeFloor);
}

// An end that is too close to the other one moves that other end as well; on a
// logarithmic axis neither end may end up below the floor of logarithms, so such a
// value is refused like any other non-positive end.
void TScaleProps::SetRangeLow(double value) {
    if (!RefusesRangeEnd(value)) {
        if (std::fabs(rangeHigh_ - value) < minRange_) {
            const double high = EndBeyond(value, minRange_, true);
            if (!RefusesRangeEnd(high)) {
                rangeLow_ = value;
                rangeHigh_ = high;
            }
        } else {
            rangeLow_ = value;
        }
    }
    Changed();
}

void TScaleProps::SetRangeHigh(double value) {
    if (!RefusesRangeEnd(value)) {
        if (std::fabs(rangeLow_ - value) < minRange_) {
            const double low = EndBeyond(value, minRange_, false);
            if (!RefusesRangeEnd(low)) {
                rangeHigh_ = value;
                rangeLow_ = low;
            }
        } else {
            rangeHigh_ = value;
        }
    }
    Changed();
}

void TScaleProps::SetShortTicks(bool value) {
    shortTicks_ = value;
    Changed();
}

void TScaleProps::SetScaleInscript(const std::string& value) {
    scaleInscript_ = value;
    Changed();
}

int TScaleProps::ScalePos() const {
    return (scaleType_ == sctYL || scaleType_ == sctYR) ? vertPos_ : horizPos_;
}

void TScaleProps::SetScalePos(int value) {
    if (scaleType_ == sctYL || scaleType_ == sctYR)
        vertPos_ = value;
    else
        horizPos_ = value;
    Changed();
}

void TScaleProps::SetUserTickText(const std::string& value) {
    userTickText_ = value;
    Changed();
}

void TScaleProps::SetVisible(bool value) {
    visible_ = value;
    Changed();
}

void TScaleProps::ChangeScaleType(TScaleType value) {
    scaleType_ = value;
    Changed();
}

void TScaleProps::AssignFrom(const TScaleProps& source) {
    caption_ = source.caption_;
    captionPosX_ = source.captionPosX_;
    captionPosY_ = source.captionPosY_;
    captionAlignment_ = source.captionAlignment_;
    captionAnchor_ = source.captionAnchor_;
    colorScale_ = source.colorScale_;
    dateFormat_->Assign(source.dateFormat_.get());
    decPlaces_ = source.decPlaces_;
    logarithmic_ = source.logarithmic_;
    labelType_ = source.labelType_;
    {
        // The copy is silent: the font's own change handler is held back meanwhile.
        TNotifyEvent fontHandler = font_->OnChange();
        font_->SetOnChange(nullptr);
        font_->Assign(source.font_.get());
        font_->SetOnChange(std::move(fontHandler));
    }
    minTicks_ = source.minTicks_;
    loading_ = source.loading_;
    rangeLow_ = source.rangeLow_;
    rangeHigh_ = source.rangeHigh_;
    shortTicks_ = source.shortTicks_;
    scaleInscript_ = source.scaleInscript_;
    scaleType_ = source.scaleType_;
    vertPos_ = source.vertPos_;
    horizPos_ = source.horizPos_;
    minRange_ = source.minRange_;
    userTickText_ = source.userTickText_;
    visible_ = source.visible_;
}

// ===================================================================================
// TScalePropsHoriz, TScalePropsVert
// ===================================================================================

void TScalePropsHoriz::SetScaleLocation(TScaleLocationHoriz value) {
    scaleLocation_ = value;
    ChangeScaleType(value == slTop ? sctXB : sctXT); // notifies once
}

bool TScalePropsHoriz::AcceptsAssignTo(const vcl::TPersistent* dest) const {
    return dynamic_cast<const TScalePropsHoriz*>(dest) != nullptr;
}

void TScalePropsVert::SetScaleLocation(TScaleLocationVert value) {
    scaleLocation_ = value;
    ChangeScaleType(value == slLeft ? sctYR : sctYL);
}

bool TScalePropsVert::AcceptsAssignTo(const vcl::TPersistent* dest) const {
    return dynamic_cast<const TScalePropsVert*>(dest) != nullptr;
}

} // namespace kvt
