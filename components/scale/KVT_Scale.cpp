#include "components/scale/KVT_Scale.h"

#include "components/base/printer_font.h"

#include "platform/forms.h"
#include "platform/printers.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kvt {

namespace {

// Tick lengths in pixels: long ticks of vertical and horizontal scales, short ticks.
constexpr int kLongTickVertical = 6;
constexpr int kLongTickHorizontal = 7;
constexpr int kShortTick = 4;

// Setter limits.
constexpr int kMinMinTicks = 2;
constexpr int kMaxMinTicks = 10;
// Horizontal scales limit MinTicks again when they draw.
constexpr int kMaxDrawMinTicks = 20;

// Message lines of the date-time walk: gap from the base line, and the top of a
// horizontal message below it.
constexpr int kMessageGap = 2;
constexpr int kHorizontalMessageGap = 7;

// The other end of a range whose end was set equal to it: value + 1, or the nearest
// other double towards zero where + 1 is lost to rounding (|value| >= 2^53).
double DistinctEnd(double value) {
    const double other = value + 1;
    if (other != value && std::isfinite(other)) return other;
    // For 9007199254740992 the sum rounds back to the same number, so 9007199254740991 is
    // returned. Zero never gets here because 0 + 1 differs from 0, so the step towards zero does
    // yield another value.
    return std::nextafter(value, 0.0);
}

} // namespace

// While loading, the check is waived because the range and the label type may not have been read
// yet. Afterwards both ends must reach kLogFloor, which a NaN fails too, and date-time labels rule
// the mode out.
bool LogarithmicAccepted(bool loading, double rangeLow, double rangeHigh, TFigType labelType) {
    return loading || (rangeLow >= ScaleMap::kLogFloor && rangeHigh >= ScaleMap::kLogFloor &&
                       labelType != ftDateTime);
}

// ===================================================================================
// Drawing of one pass: ticks, labels, messages
// ===================================================================================

// Turns tick visits into marks, events and labels on one canvas.
class TScale::Painter {
public:
    Painter(TScale& scale, vcl::TCanvas* canvas, int baseLine)
        : scale_(scale), canvas_(canvas), b_(baseLine),
          vertical_(IsVerticalScale(scale.scaleType_)), width_(scale.Width()) {
        // Measured with the font the canvas has at this moment, so the font must be set before the
        // Painter is built. Horizontal scales keep 0.
        if (vertical_) zeroHeight_ = canvas_->TextHeight("0");
    }

    // Numeric walks.
    void NumericWalk() {
        TickWalkParams params;
        params.rangeLow = scale_.rangeLow_;
        params.rangeHigh = scale_.rangeHigh_;
        params.minTicks = scale_.minTicks_;
        params.shortTicks = scale_.shortTicks_;
        params.logarithmic = scale_.logarithmic_;
        params.scaleType = scale_.scaleType_;
        // The kind of walk is needed before the first visit, because it decides both the decimals
        // and, in NumericLabel, the function that builds the text.
        const TickWalk walk = SelectTickWalk(params);
        if (walk == TickWalk::Logarithmic)
            decimals_ = LogDecPlaces(scale_.decPlaces_, std::max(params.rangeLow, params.rangeHigh),
                                     std::min(params.rangeLow, params.rangeHigh));
        else
            decimals_ = LinearDecPlaces(scale_.decPlaces_, params.rangeHigh, params.rangeLow);
        // The visits draw as they arrive. A short tick gets its mark and the event but no label.
        WalkTicks(params, [&](const TickVisit& tick) {
            Mark(tick);
            if (!tick.isMain) {
                Event(tick.value);
                return;
            }
            // labelFirst moves the event behind the label, so the handler then draws over the text
            // instead of under it. Either way a main tick raises one event. With ftNoFigs the
            // label step drops out and OnBeforeTickLabel is not called, but the event remains.
            if (!tick.labelFirst) Event(tick.value);
            if (scale_.labelType_ != ftNoFigs) NumericLabel(tick, walk);
            if (tick.labelFirst) Event(tick.value);
        });
    }

    // Time walk; false when it declines the range.
    bool TimeWalk() {
        // The result is handed on so that DrawScale can fall back to NumericWalk. The false flag
        // centres labels by the height of "0".
        return WalkTimeTicks(DateParams(), [&](const DateTickVisit& v) { DateVisit(v, false); });
    }

    void DateTimeWalk() {
        // The walk reports which regime it used, and DateScaleMessage turns that into lines of
        // text; no lines means no message.
        const TDateTimeRegime regime =
            WalkDateTimeTicks(DateParams(), [&](const DateTickVisit& v) { DateVisit(v, true); });
        const std::vector<std::string> lines = DateScaleMessage(regime, vertical_);
        if (!lines.empty()) Message(lines);
    }

private:
    DateWalkParams DateParams() const {
        DateWalkParams p;
        p.rangeLow = scale_.rangeLow_;
        p.rangeHigh = scale_.rangeHigh_;
        p.minTicks = scale_.minTicks_;
        p.shortTicks = scale_.shortTicks_;
        p.scaleType = scale_.scaleType_;
        // A borrowed pointer: the scale keeps ownership, and the params are used just for the
        // duration of one walk.
        p.dateFormat = scale_.dateFormat_.get();
        return p;
    }

    int Pixel(long double value) const { return scale_.ValueToPixel(static_cast<double>(value)); }

    // Must come first in a visit, because it sets pixel_, which Event and Write use to find the
    // tick.
    void Mark(const TickVisit& tick) {
        if (tick.record) scale_.tickList_.Append(static_cast<double>(tick.value));
        pixel_ = Pixel(tick.value);
        const int length =
            tick.isMain ? (vertical_ ? kLongTickVertical : kLongTickHorizontal) : kShortTick;
        const int p = pixel_;
        canvas_->MoveTo(vertical_ ? b_ : p, vertical_ ? p : b_);
        // Ticks point from the base line into the control. With the base line of a sctXB scale at
        // y = 379, a long tick runs up to 372 and a short one to 375.
        switch (scale_.scaleType_) {
        case sctXB:
            canvas_->LineTo(p, b_ - length);
            break;
        case sctXT:
            canvas_->LineTo(p, b_ + length);
            break;
        case sctYL:
            canvas_->LineTo(b_ + length, p);
            break;
        case sctYR:
            canvas_->LineTo(b_ - length, p);
            break;
        }
    }

    // Hands the handler the point where the tick meets the base line. The base line is the x
    // coordinate on vertical scales and the y coordinate on horizontal ones, hence the swap.
    void Event(long double value) {
        if (!scale_.onScaleTickDrawn_) return;
        scale_.onScaleTickDrawn_(&scale_, canvas_, scale_.scaleType_, static_cast<double>(value),
                                 vertical_ ? b_ : pixel_, vertical_ ? pixel_ : b_);
    }

    // Passes the text through OnBeforeTickLabel.
    void BeforeLabel(long double value, std::string& text) {
        // The text is drawn as the handler leaves it; if the handler empties it, Write draws
        // nothing.
        if (scale_.onBeforeTickLabel_)
            scale_.onBeforeTickLabel_(&scale_, scale_.scaleType_, static_cast<double>(value), text);
    }

    void NumericLabel(const TickVisit& tick, TickWalk walk) {
        const TickLabel label =
            walk == TickWalk::Logarithmic
                ? LogTickLabel(tick, decimals_, scale_.decPlaces_)
                : LinearTickLabel(tick.value, scale_.rangeLow_, scale_.rangeHigh_, decimals_,
                                  scale_.decPlaces_);
        // The text is decorated before the handler sees it, so the handler has the last word on
        // what is drawn. It receives the value that belongs to the label text, whereas the tick
        // event receives the tick's own value.
        std::string text = DecorateTickLabel(label.text, scale_.labelType_, scale_.userTickText_,
                                             tick.mainNumber, scale_.scaleInscript_);
        BeforeLabel(label.value, text);
        Write(text, b_, zeroHeight_);
    }

    // Fixed order for a main tick: mark, time label, date if there is one, then the event. Unlike
    // in numeric walks, the event comes after the labels in all cases.
    void DateVisit(const DateTickVisit& visit, bool dateTimeLabels) {
        Mark(visit.tick);
        if (visit.tick.isMain) {
            std::string text = visit.label;
            BeforeLabel(visit.tick.value, text);
            // Date-time labels are centred on vertical scales with their own height,
            // time labels with that of "0" as numbers are.
            const int centre = dateTimeLabels ? canvas_->TextHeight(text) : zeroHeight_;
            Write(text, b_, centre);
            // A tick with a date calls OnBeforeTickLabel a second time with the same value, so a
            // handler can tell the two calls apart only by the text.
            if (visit.withDate) {
                std::string date = visit.dateText;
                BeforeLabel(visit.tick.value, date);
                DateLine(date);
            }
        }
        Event(visit.tick.value);
    }

    // The date one text line further from the base line than the time label.
    void DateLine(const std::string& text) {
        if (text.empty()) return;
        // For h = 13, h / 2 is 6 and the centring height 36, which puts the top of a vertical
        // scale's date 18 pixels above the tick.
        const int h = canvas_->TextHeight(text);
        if (vertical_) {
            // Top at p - 3 x (h div 2): the centring height is twice that.
            Write(text, b_, 6 * (h / 2));
        } else {
            // Shifting the base line that Write is given moves the date by one text height: down
            // on a sctXT scale, up on a sctXB scale.
            Write(text, scale_.scaleType_ == sctXT ? b_ + h : b_ - h, 0);
        }
    }

    // Places a text at the tick last marked. The size is measured on the drawing canvas, and
    // TickLabelTopLeft works out the corner from it.
    void Write(const std::string& text, int baseLine, int centreHeight) {
        if (text.empty()) return;
        TickLabelBox box;
        box.tickPixel = pixel_;
        box.baseLine = baseLine;
        const vcl::TSize size = canvas_->TextExtent(text);
        box.textWidth = size.cx;
        box.textHeight = size.cy;
        box.centreHeight = centreHeight;
        box.controlWidth = width_;
        const vcl::TPoint at = TickLabelTopLeft(scale_.scaleType_, box);
        canvas_->TextOut(at.X, at.Y, text);
    }

    void Message(const std::vector<std::string>& lines) {
        // 64-bit sums: the middle of the range may map anywhere in the int range.
        const std::int64_t p0 = scale_.ValueToPixel((scale_.rangeLow_ + scale_.rangeHigh_) / 2);
        const std::int64_t b = b_;
        if (!vertical_) {
            const std::string& line = lines.front();
            canvas_->TextOut(vcl::PixelCoordClamped(p0 - canvas_->TextWidth(line) / 2),
                             vcl::PixelCoordClamped(b + kHorizontalMessageGap), line);
            return;
        }
        const std::int64_t h = canvas_->TextHeight("T");
        std::int64_t top = p0 - h;
        for (const std::string& line : lines) {
            const std::int64_t left = scale_.scaleType_ == sctYL
                                          ? b + kMessageGap
                                          : b - canvas_->TextWidth(line) - kMessageGap;
            canvas_->TextOut(vcl::PixelCoordClamped(left), vcl::PixelCoordClamped(top), line);
            top += h;
        }
    }

    TScale& scale_;
    vcl::TCanvas* canvas_;
    // Base line coordinate: x on vertical scales, y on horizontal ones, with the drawing offset
    // included.
    int b_;
    bool vertical_;
    int width_;
    int zeroHeight_ = 0;
    // Set by NumericWalk before its first tick and read by NumericLabel; the date walks leave it
    // at 0.
    int decimals_ = 0;
    int pixel_ = 0; // pixel of the tick being drawn
};

// ===================================================================================
// Construction
// ===================================================================================

TScale::TScale(vcl::TComponent* owner)
    : vcl::TCustomControl(owner), dateFormat_(std::make_unique<TDTLabel>()) {
    // The size comes first because ResetDefaults ends by building the mapping from the control's
    // width and height.
    SetBounds(Left(), Top(), 400, 400);
    ResetDefaults();
}

TScale::~TScale() = default;

void TScale::ResetDefaults() {
    caption_.clear();
    captionPosX_ = 4;
    captionPosY_ = 4;
    captionAlignment_ = vcl::taCenter;
    captionAnchor_ = uaSclTopLft;
    colorBackGnd_ = vcl::clBtnFace;
    colorScale_ = vcl::clBlack;
    colorScheme_ = csBWG;
    frameShadowColor_ = SchemeShadowColor(csBWG);
    frameHighlightColor_ = SchemeHighlightColor(csBWG);
    frameDarkColor_ = kScaleFrameDarkColor;
    // The handler is taken off while the start format is written, so that these changes do not
    // request repaints in the middle of the reset.
    dateFormat_->SetOnChange(nullptr);
    SetStartDateFormat(*dateFormat_);
    // The handler captures this scale, which is sound as the scale owns dateFormat_. Later changes
    // made directly to the format object repaint through it.
    dateFormat_->SetOnChange([this](vcl::TObject*) { RepaintRequest(); });
    decPlaces_ = -2;
    frameStyle_ = fsLowered;
    labelType_ = ftNum;
    logarithmic_ = false;
    marginTop_ = marginBottom_ = marginLeft_ = marginRight_ = 20;
    minTicks_ = 3;
    rangeLow_ = 0.0;
    rangeHigh_ = 100.0;
    shortTicks_ = true;
    showBaseLine_ = true;
    scaleInscript_.clear();
    scaleType_ = sctXB;
    transparent_ = false;
    userTickText_.clear();
    tickList_.Clear(); // NumTicks starts at 0 again
    // Stays set until Loaded runs; until then LogarithmicAccepted lets the logarithmic mode
    // through unchecked.
    loadingFlag_ = true;
    paintSuppressed_ = true;
    UpdateTransform();
}

// ===================================================================================
// Properties
// ===================================================================================

void TScale::SetCaption(const std::string& value) {
    caption_ = value;
    RepaintRequest();
}

void TScale::SetCaptionPosX(int value) {
    captionPosX_ = value;
    RepaintRequest();
}

void TScale::SetCaptionPosY(int value) {
    captionPosY_ = value;
    RepaintRequest();
}

void TScale::SetCaptionAlignment(vcl::TAlignment value) {
    captionAlignment_ = value;
    RepaintRequest();
}

void TScale::SetCaptionAnchor(TScaleUnitAnchor value) {
    captionAnchor_ = value;
    RepaintRequest();
}

void TScale::SetColorBackGnd(TColor value) {
    if (value == colorBackGnd_) return;
    colorBackGnd_ = value;
    RepaintRequest();
}

void TScale::SetColorScale(TColor value) {
    if (value == colorScale_) return;
    colorScale_ = value;
    RepaintRequest();
}

void TScale::SetColorScheme(TColorScheme value) {
    if (value == colorScheme_) return;
    colorScheme_ = value;
    frameShadowColor_ = SchemeShadowColor(value);
    frameHighlightColor_ = SchemeHighlightColor(value);
    RepaintRequest();
}

void TScale::SetDateFormat(const TDTLabel* value) {
    if (value == nullptr) return;
    // The scale copies into its own object, so the caller keeps ownership of value. A null
    // argument changes nothing and does not repaint.
    dateFormat_->Assign(value);
    RepaintRequest();
}

void TScale::SetDecPlaces(int value) {
    decPlaces_ = std::clamp(value, kMinDecPlaces, kMaxDecPlaces);
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetFrameStyle(TFrameStyle value) {
    if (value == frameStyle_) return;
    frameStyle_ = value;
    RepaintRequest();
}

void TScale::SetLabelType(TFigType value) {
    labelType_ = value;
    // Date-time labels and the logarithmic mode exclude each other. Here the label type wins,
    // while LogarithmicAccepted refuses the mode once such labels are set.
    if (value == ftDateTime && logarithmic_) {
        logarithmic_ = false;
        // The logarithmic mapping must not outlive the logarithmic mode.
        UpdateTransform();
    }
    // Overwrites the stored DecPlaces; the earlier number does not come back when the label type
    // changes again.
    if (value == ftTime) decPlaces_ = 4;
    RepaintRequest();
}

void TScale::SetLogarithmic(bool value) {
    // A refused true leaves the current mode as it is instead of switching it off.
    if (!value)
        logarithmic_ = false;
    else if (LogarithmicAccepted(loadingFlag_, rangeLow_, rangeHigh_, labelType_))
        logarithmic_ = true;
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetMarginTop(int value) {
    marginTop_ = std::max(value, 0);
    // Must precede the repaint request, which may paint at once and would then use the mapping of
    // the old margin.
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetMarginBottom(int value) {
    marginBottom_ = std::max(value, 0);
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetMarginLeft(int value) {
    marginLeft_ = std::max(value, 0);
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetMarginRight(int value) {
    marginRight_ = std::max(value, 0);
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetMinTicks(int value) {
    // 0 is kept as a value of its own; others are limited to 2..10, so 1 becomes 2 and 25 becomes
    // 10.
    minTicks_ = value == 0 ? 0 : std::clamp(value, kMinMinTicks, kMaxMinTicks);
    RepaintRequest();
}

// NaN and infinite ends are stored like any other: the map keeps its last coefficients
// and the tick walks draw nothing for such a range.
void TScale::SetRangeLow(double value) {
    rangeLow_ = value;
    if (rangeLow_ == rangeHigh_) rangeHigh_ = DistinctEnd(value);
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetRangeHigh(double value) {
    rangeHigh_ = value;
    if (rangeHigh_ == rangeLow_) rangeLow_ = DistinctEnd(value);
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetRangeLowHigh(double low, double high) {
    rangeLow_ = low;
    rangeHigh_ = low == high ? DistinctEnd(low) : high;
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetShortTicks(bool value) {
    if (value == shortTicks_) return;
    shortTicks_ = value;
    RepaintRequest();
}

void TScale::SetShowBaseLine(bool value) {
    showBaseLine_ = value;
    RepaintRequest();
}

void TScale::SetScaleInscript(const std::string& value) {
    scaleInscript_ = value;
    RepaintRequest();
}

void TScale::SetScaleType(TScaleType value) {
    if (value == scaleType_) return;
    scaleType_ = value;
    UpdateTransform();
    RepaintRequest();
}

void TScale::SetTransparent(bool value) {
    transparent_ = value;
    RepaintRequest();
}

void TScale::SetUserTickText(const std::string& value) {
    userTickText_ = value;
    RepaintRequest();
}

// ===================================================================================
// Operations
// ===================================================================================

void TScale::SuppressPaint(bool value) {
    if (value == paintSuppressed_) return;
    paintSuppressed_ = value;
    // One repaint makes up for the requests dropped while painting was suppressed.
    if (!value) RepaintRequest();
}

void TScale::PaintNow() {
    // Suppression is lifted just for this request; the saved state then returns, so a suppressed
    // scale stays suppressed.
    const bool saved = paintSuppressed_;
    paintSuppressed_ = false;
    RepaintRequest();
    paintSuppressed_ = saved;
}

void TScale::SetEmbedded(bool value) {
    if (value == Embedded()) return;
    // The qualified call reaches the platform's setter; an unqualified one would call this method
    // again. The repaint comes afterwards because RepaintRequest depends on Embedded().
    vcl::TCustomControl::SetEmbedded(value);
    RepaintRequest();
}

void TScale::SetDrawTarget(vcl::TCanvas* canvas, int x, int y) {
    // The canvas is borrowed and must stay valid while it is set. Null returns drawing to the
    // scale's own canvas, where the offsets are not used. Nothing is repainted here.
    drawTarget_ = canvas;
    drawX_ = x;
    drawY_ = y;
}

// Collected afresh for each conversion, so ValueToPixel and PixelToValue see the current
// properties, while map_ holds what the last UpdateTransform worked out.
ScaleAxis TScale::Axis() const {
    ScaleAxis axis;
    axis.rangeLow = rangeLow_;
    axis.rangeHigh = rangeHigh_;
    axis.logarithmic = logarithmic_;
    axis.scaleType = scaleType_;
    axis.width = Width();
    axis.height = Height();
    axis.marginLeft = marginLeft_;
    axis.marginRight = marginRight_;
    axis.marginTop = marginTop_;
    axis.marginBottom = marginBottom_;
    return axis;
}

void TScale::UpdateTransform() {
    // During loading the properties are still incomplete; Loaded builds the mapping once they are
    // all in.
    if (IsLoading()) return;
    map_.UpdateTransform(Axis());
}

int TScale::ValueToPixel(double value) const {
    return map_.ValueToPixel(value);
}

double TScale::PixelToValue(int pixel) const {
    return map_.PixelToValue(pixel);
}

void TScale::RepaintRequest() {
    // An opaque scale covers its whole area from a bitmap and an embedded one draws on request, so
    // both paint now. A transparent standalone scale waits for the next paint cycle.
    if (!transparent_ || Embedded())
        Paint();
    else
        Invalidate();
}

// ===================================================================================
// Overrides
// ===================================================================================

void TScale::Assign(const vcl::TPersistent* source) {
    const auto* src = dynamic_cast<const TScale*>(source);
    // Sources of another kind go to the platform's Assign. Assigning a scale to itself copies
    // nothing but still repaints.
    if (src == nullptr) {
        vcl::TCustomControl::Assign(source);
        return;
    }
    if (src != this) {
        frameStyle_ = src->frameStyle_;
        colorBackGnd_ = src->colorBackGnd_;
        colorScale_ = src->colorScale_;
        frameShadowColor_ = src->frameShadowColor_;
        frameHighlightColor_ = src->frameHighlightColor_;
        frameDarkColor_ = src->frameDarkColor_;
        colorScheme_ = src->colorScheme_;
        onScaleTickDrawn_ = src->onScaleTickDrawn_;
        onBeforeTickLabel_ = src->onBeforeTickLabel_;
        logarithmic_ = src->logarithmic_;
        map_ = src->map_;
        rangeHigh_ = src->rangeHigh_;
        rangeLow_ = src->rangeLow_;
        shortTicks_ = src->shortTicks_;
        minTicks_ = src->minTicks_;
        decPlaces_ = src->decPlaces_;
        showBaseLine_ = src->showBaseLine_;
        transparent_ = src->transparent_;
        labelType_ = src->labelType_;
        // Copies the contents, so the two scales never share one format object.
        dateFormat_->Assign(src->dateFormat_.get());
        marginTop_ = src->marginTop_;
        marginBottom_ = src->marginBottom_;
        marginLeft_ = src->marginLeft_;
        marginRight_ = src->marginRight_;
        captionPosX_ = src->captionPosX_;
        captionPosY_ = src->captionPosY_;
        userTickText_ = src->userTickText_;
        scaleInscript_ = src->scaleInscript_;
        tickList_ = src->tickList_; // NumTicks with it
        caption_ = src->caption_;
        captionAnchor_ = src->captionAnchor_;
        captionAlignment_ = src->captionAlignment_;
        // The offsets are copied but the target canvas is not, so this scale keeps its own
        // drawTarget_.
        drawX_ = src->drawX_;
        drawY_ = src->drawY_;
        scaleType_ = src->scaleType_;
        // The platform's state, without this scale's repaint rule.
        vcl::TCustomControl::SetEmbedded(src->Embedded());
        onAfterScaleRendered_ = src->onAfterScaleRendered_;
        onBeforeScaleRendered_ = src->onBeforeScaleRendered_;
        // Copied before the repaint below, so a suppressed source leaves this scale suppressed and
        // unpainted too.
        paintSuppressed_ = src->paintSuppressed_;
    }
    RepaintRequest();
}

void TScale::AssignTo(vcl::TPersistent* dest) const {
    // Turns the call round so that the copying rules live in Assign alone. This cannot loop,
    // because Assign handles a TScale source itself.
    if (dynamic_cast<const TScale*>(dest) != nullptr)
        dest->Assign(this);
    else
        vcl::TCustomControl::AssignTo(dest);
}

void TScale::Loaded() {
    // The inherited call ends the loading state and must come first, since UpdateTransform returns
    // early while IsLoading() holds.
    vcl::TCustomControl::Loaded();
    UpdateTransform();
    loadingFlag_ = false;
    RepaintRequest();
}

void TScale::SetBounds(int left, int top, int width, int height) {
    // The new size must be stored before the mapping is rebuilt, as Axis reads Width() and
    // Height().
    vcl::TCustomControl::SetBounds(left, top, width, height);
    UpdateTransform();
    RepaintRequest();
}

void TScale::CreateWnd() {
    vcl::TCustomControl::CreateWnd();
    // Ends the suppression that ResetDefaults set, and also one asked for through SuppressPaint
    // before the window existed.
    paintSuppressed_ = false;
}

// ===================================================================================
// Painting
// ===================================================================================

int TScale::BaseLine(int offsetX, int offsetY) const {
    // 64-bit sums limited to the pixel range: offsets and sizes may be extreme.
    std::int64_t b = 0;
    // The margin on the side named by the type fixes the line. At 400 x 400 with margins of 20 and
    // no offset, sctXB and sctYR give 379, sctXT and sctYL give 20.
    switch (scaleType_) {
    case sctXB:
        b = std::int64_t{offsetY} + Height() - marginBottom_ - 1;
        break;
    case sctXT:
        b = std::int64_t{offsetY} + marginTop_;
        break;
    case sctYL:
        b = std::int64_t{offsetX} + marginLeft_;
        break;
    case sctYR:
        b = std::int64_t{offsetX} + Width() - marginRight_ - 1;
        break;
    }
    return vcl::PixelCoordClamped(b);
}

void TScale::DrawBaseLine(vcl::TCanvas* canvas, int offsetX, int offsetY) {
    const int b = BaseLine(offsetX, offsetY);
    if (IsVerticalScale(scaleType_)) {
        canvas->MoveTo(b, marginTop_);
        canvas->LineTo(b, Height() - marginBottom_ - 1);
    } else {
        canvas->MoveTo(marginLeft_, b);
        canvas->LineTo(Width() - marginRight_ - 1, b);
    }
}

void TScale::DrawCaption(vcl::TCanvas* canvas, int baseLine) {
    if (caption_.empty()) return;
    TScaleCaptionGeometry g;
    g.vertical = IsVerticalScale(scaleType_);
    g.width = Width();
    g.height = Height();
    g.marginLeft = marginLeft_;
    g.marginRight = marginRight_;
    g.marginTop = marginTop_;
    g.marginBottom = marginBottom_;
    g.baseLine = baseLine;
    // The caption's width is measured on the canvas it will be drawn on, because the alignment
    // depends on it.
    const vcl::TPoint at = ScaleCaptionOrigin(g, captionAnchor_, captionAlignment_, captionPosX_,
                                              captionPosY_, canvas->TextWidth(caption_));
    canvas->TextOut(at.X, at.Y, caption_);
}

void TScale::DrawScale(vcl::TCanvas* canvas, int offsetX, int offsetY) {
    // Comes before the Painter is built and before any text is measured, so that sizes and drawing
    // use the same font.
    KeepPointSizeOnPrinter(canvas, Font()->Size());
    canvas->Brush()->SetStyle(transparent_ ? vcl::bsClear : vcl::bsSolid);
    // Writes the limited value back to the property. Values stored by SetMinTicks, 0 or 2 to 10,
    // pass unchanged.
    if (!IsVerticalScale(scaleType_) && minTicks_ != 0)
        minTicks_ = std::clamp(minTicks_, kMinMinTicks, kMaxDrawMinTicks);
    // Painter::Mark appends to this list, so without clearing it the ticks of earlier passes would
    // pile up.
    tickList_.Clear();

    const int b = BaseLine(offsetX, offsetY);
    Painter painter(*this, canvas, b);
    // Time labels try the time walk first and get numeric labels if it declines the range. The
    // other label types go straight to the numeric walk.
    if (labelType_ == ftDateTime)
        painter.DateTimeWalk();
    else if (labelType_ != ftTime || !painter.TimeWalk())
        painter.NumericWalk();
    DrawCaption(canvas, b);
}

void TScale::Paint() {
    if (!Visible() && !(IsDesigning() && !Embedded())) return;
    if (IsLoading() || paintSuppressed_) return;

    vcl::TCanvas* target = drawTarget_ ? drawTarget_ : Canvas();
    const int x = drawTarget_ ? drawX_ : 0;
    const int y = drawTarget_ ? drawY_ : 0;
    // A transparent standalone scale on its own surface: the previous picture gives way
    // to what lies behind the scale before anything (the handlers too) draws.
    if (transparent_ && drawTarget_ == nullptr && !Embedded()) PaintParentBackground();
    target->Font()->Assign(Font());
    if (onBeforeScaleRendered_) onBeforeScaleRendered_(this, target);

    if (transparent_) {
        target->Pen()->SetColor(colorScale_);
        DrawScale(target, x, y);
        if (showBaseLine_) DrawBaseLine(target, x, y);
        // The own canvas, also when drawing into an external one (it is only created
        // for a handler that can use it).
        if (onAfterScaleRendered_) onAfterScaleRendered_(this, Canvas());
        // A scale drawn into its owner's canvas is handed over by its owner.
        if (drawTarget_ == nullptr) HandOver();
        return;
    }

    vcl::TBitmap bitmap(Width(), Height());
    vcl::TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->Assign(Font());
    canvas->Pen()->SetColor(colorBackGnd_);
    canvas->Brush()->SetColor(colorBackGnd_);
    canvas->Rectangle(0, 0, Width(), Height());
    canvas->Pen()->SetColor(colorScale_);
    DrawScale(canvas, 0, 0);
    if (showBaseLine_) DrawBaseLine(canvas, 0, 0);
    if (onAfterScaleRendered_) onAfterScaleRendered_(this, canvas);
    Draw3DFrame(canvas, frameStyle_, 0, 0, Width() - 1, Height() - 1, frameHighlightColor_,
                kScaleFrameLightColor, frameShadowColor_, frameDarkColor_, frameDarkColor_);
    target->Draw(x, y, bitmap);
    if (drawTarget_ == nullptr) HandOver();
}

} // namespace kvt
