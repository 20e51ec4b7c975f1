#include "components/indicators/KVT_ProgBar.h"

#include "components/base/KVT_numformat.h"
#include "components/palette/KVT_kvtcolors.h"
#include "platform/rtl_math.h"
#include "platform/timers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kvt {

namespace {

constexpr int kNewBarWidth = 300;
constexpr int kNewBarHeight = 28;
constexpr int kNewPictureSize = 10;
// A TColor holds blue in its high byte and red in its low byte, so a new bar's gradient runs from
// blue to red.
constexpr TColor kNewColorMin = 0xFF0000;
constexpr TColor kNewColorMax = 0x0000FF;

// rnd(numerator / denominator) for the small integers of the gradient (denominator > 0).
// The quotient of such integers is exact enough in extended precision that ties are
// seen as ties and go to the even neighbour.
int RoundQuotient(long double numerator, long double denominator) {
    return vcl::RoundToIntClamped(numerator / denominator);
}

} // namespace

// ===================================================================================
// Bar geometry
// ===================================================================================

int ProgBarLength(int innerLength, double value, double min, double max) {
    // Margins that use up the whole control give a zero or negative inner length.
    if (innerLength <= 0) return 0;
    const long double range = static_cast<long double>(max) - min;
    // An empty range has no bar: there is no fraction of it to show.
    if (range == 0 || std::isnan(range)) return 0;
    // With innerLength 200, min 0, max 100 and value 25 the length is 200 * 25 / 100 = 50.
    // Reversed limits work too, because both signs cancel: min 100, max 0 and value 75 also give
    // 50.
    const long double length = innerLength * (static_cast<long double>(value) - min) / range;
    // A NaN value, or an infinite value over an infinite range, has no length and must be caught
    // before the conversion to int.
    if (std::isnan(length)) return 0;
    // A value outside the limits shows as an empty or a full bar.
    return std::clamp(vcl::RoundToIntClamped(length), 0, innerLength);
}

// Maps cell i, counted from the bar's start, to a table index. For i = 50, length 100 and
// innerLength 200, cgmCover gives a quarter of the table, cgmStretch half and cgmMove about three
// quarters. The divisors must be positive; DrawBar ensures this by calling only for cells below a
// positive length.
int ProgBarColorIndex(TColorMapping mapping, int i, int length, int innerLength) {
    int k = 0;
    switch (mapping) {
    case cgmCover:
        k = RoundQuotient(kProgBarLastColor * static_cast<long double>(i), innerLength);
        break;
    case cgmStretch:
        k = RoundQuotient(kProgBarLastColor * static_cast<long double>(i), length);
        break;
    case cgmMove:
        // The shift makes the bar's last cell, i = length - 1, land exactly on kProgBarLastColor:
        // the two quotients are then equal and cancel.
        k = RoundQuotient(kProgBarLastColor * static_cast<long double>(i), innerLength) +
            kProgBarLastColor -
            RoundQuotient(kProgBarLastColor * static_cast<long double>(length - 1), innerLength);
        break;
    }
    // The result indexes the colour table, so an i outside the bar must not lead past either end.
    return std::clamp(k, 0, kProgBarLastColor);
}

// ===================================================================================
// Construction
// ===================================================================================

TProgBar::TProgBar(vcl::TComponent* owner)
    : TOwnClassAssign(owner), frameShadowColor_(SchemeShadowColor(csBWG)),
      frameHighlightColor_(SchemeHighlightColor(csBWG)),
      backGroundPicture_(std::make_unique<vcl::TBitmap>(kNewPictureSize, kNewPictureSize)),
      timer_(std::make_unique<vcl::TTimer>(nullptr)) {
    timer_->SetEnabled(false);
    // The handler captures this, so the timer must not outlive the bar; the bar owns it for that
    // reason.
    timer_->SetOnTimer([this](vcl::TObject*) { TimerTick(); });
    // Both end colours must be in place before RecomputeBlends reads them.
    colorTable_[0] = kNewColorMin;
    colorTable_[kProgBarLastColor] = kNewColorMax;
    RecomputeBlends();
    // The qualified call sets the size without running this class's SetBounds, which would paint
    // during construction.
    vcl::TGraphicControl::SetBounds(Left(), Top(), kNewBarWidth, kNewBarHeight);
}

TProgBar::~TProgBar() = default;

// ===================================================================================
// Properties
// ===================================================================================

void TProgBar::SetAutoInc(bool value) {
    if (value == autoInc_) return;
    autoInc_ = value;
    // At design time the setting is only stored, so the bar does not count in the form designer.
    if (IsDesigning()) return;
    if (value)
        StartPhase();
    else
        timer_->SetEnabled(false);
}

// A step of zero is ignored. No repaint is needed, since the step first matters at the next tick.
void TProgBar::SetAutoIncStep(double value) {
    if (value != 0 && value != autoIncStep_) autoIncStep_ = value;
}

void TProgBar::SetBackGroundImg(const std::string& value) {
    if (value.empty()) {
        // Only the name is cleared; the bitmap keeps its contents. Paint tests the name first and
        // so falls back to the plain fill.
        backGroundImg_.clear();
    } else {
        try {
            backGroundPicture_->LoadFromFile(value);
            // The name is stored only after the load has succeeded, so it does not change when
            // LoadFromFile throws.
            backGroundImg_ = value;
        } catch (const vcl::Exception&) {
            // A picture that cannot be loaded is ignored: the old name and picture stay.
        }
    }
    Paint();
}

void TProgBar::SetColorBackGnd(TColor value) {
    if (value == colorBackGnd_) return;
    colorBackGnd_ = value;
    Paint();
}

void TProgBar::SetColorMapMode(TColorMapping value) {
    if (value == colorMapMode_) return;
    colorMapMode_ = value;
    Paint();
}

void TProgBar::SetColorGrid(TColor value) {
    if (value == colorGrid_) return;
    colorGrid_ = value;
    Paint();
}

void TProgBar::SetColorMargin(TColor value) {
    if (value == colorMargin_) return;
    colorMargin_ = value;
    Paint();
}

void TProgBar::SetColorScheme(TColorScheme value) {
    if (value == colorScheme_) return;
    colorScheme_ = value;
    // The shadow and highlight colours follow the scheme; the dark frame colour does not.
    frameShadowColor_ = SchemeShadowColor(value);
    frameHighlightColor_ = SchemeHighlightColor(value);
    Paint();
}

void TProgBar::SetColorMin(TColor value) {
    // Entry 0 is both the start of the gradient and the single colour of a bar drawn without one.
    colorTable_[0] = value;
    RecomputeBlends();
    Paint();
}

void TProgBar::SetColorMax(TColor value) {
    colorTable_[kProgBarLastColor] = value;
    RecomputeBlends();
    Paint();
}

void TProgBar::SetFrameStyleOuter(TFrameStyle value) {
    if (value == frameStyleOuter_) return;
    frameStyleOuter_ = value;
    Paint();
}

void TProgBar::SetFrameStyleInner(TFrameStyle value) {
    if (value == frameStyleInner_) return;
    frameStyleInner_ = value;
    Paint();
}

void TProgBar::SetGridDist(int value) {
    if (value == gridDist_) return;
    gridDist_ = value;
    Paint();
}

// Margins are stored as given, negative ones included; InnerArea limits them when they are used.
void TProgBar::SetMarginBottom(int value) {
    if (value == marginBottom_) return;
    marginBottom_ = value;
    Paint();
}

void TProgBar::SetMarginLeft(int value) {
    if (value == marginLeft_) return;
    marginLeft_ = value;
    Paint();
}

void TProgBar::SetMarginRight(int value) {
    if (value == marginRight_) return;
    marginRight_ = value;
    Paint();
}

void TProgBar::SetMarginTop(int value) {
    if (value == marginTop_) return;
    marginTop_ = value;
    Paint();
}

void TProgBar::SetMax(double value) {
    if (value == max_) return;
    max_ = value;
    Paint();
}

void TProgBar::SetMin(double value) {
    if (value == min_) return;
    min_ = value;
    Paint();
}

// The value is not limited to Min .. Max: the bar's length is clamped when drawn, while the text
// shows the value itself.
void TProgBar::SetValue(double value) {
    if (value == value_) return;
    value_ = value;
    Paint();
}

void TProgBar::SetDirection(TDirection value) {
    if (value == direction_) return;
    direction_ = value;
    Paint();
}

void TProgBar::SetRepeatInterval(int value) {
    // Raising the value first makes the comparison use the interval that would really be stored,
    // so a second too small value changes nothing.
    value = std::max(value, kMinInterval);
    if (value == repeatInterval_) return;
    repeatInterval_ = value;
    // This ends a start delay still in progress: the next tick comes one new repeat interval from
    // now. With AutoInc off the timer just stays stopped.
    if (!IsDesigning()) RepeatPhase();
}

void TProgBar::SetStartInterval(int value) {
    value = std::max(value, kMinInterval);
    if (value == startInterval_) return;
    startInterval_ = value;
    // The start delay begins anew, even when the bar was already counting at the repeat interval.
    if (!IsDesigning()) StartPhase();
}

void TProgBar::SetShowColorGradient(bool value) {
    if (value == showColorGradient_) return;
    showColorGradient_ = value;
    Paint();
}

void TProgBar::SetTextAlignment(vcl::TAlignment value) {
    if (value == textAlignment_) return;
    textAlignment_ = value;
    Paint();
}

void TProgBar::SetTextAngle(int value) {
    textAngle_ = std::clamp(value, 0, kMaxTextAngle);
    Paint();
}

void TProgBar::SetTextDecPlaces(int value) {
    textDecPlaces_ = std::clamp(value, kMinTextDecPlaces, kMaxTextDecPlaces);
    Paint();
}

void TProgBar::SetTextPosX(int value) {
    // The limit is the width at the time of the call, so set the size first: on a bar 300 wide,
    // 450 is stored as 300, and widening the bar later does not bring 450 back.
    textPosX_ = std::clamp(value, 0, Width());
    Paint();
}

void TProgBar::SetTextPosY(int value) {
    textPosY_ = std::clamp(value, 0, Height());
    Paint();
}

void TProgBar::SetTextVisible(bool value) {
    textVisible_ = value;
    Paint();
}

void TProgBar::SetOnAutoInc(vcl::TNotifyEvent handler) {
    onAutoInc_ = std::move(handler);
    // Assigning a handler, even an empty one, also restarts the timer in the repeat phase if
    // AutoInc is on.
    if (!IsDesigning()) RepeatPhase();
}

TColor TProgBar::TableColor(int index) const {
    return colorTable_[std::clamp(index, 0, kProgBarLastColor)];
}

std::string TProgBar::ValueText() const {
    // -1 and -2 exchange their meanings on the way to the formatter: -1 asks for the
    // short exponent, which the formatter calls -2.
    int decimals = textDecPlaces_;
    // The two tests must stay one if/else chain; as separate tests the second would turn a
    // converted -1 back into -1. Other values pass unchanged.
    if (decimals == -1)
        decimals = ExponentialDecimals;
    else if (decimals == ExponentialDecimals)
        decimals = -1;
    return FormatFixedWidth(1, decimals, value_);
}

void TProgBar::RecomputeBlends() {
    // The loop leaves out both ends, because they are the inputs of each blend.
    for (int i = 1; i < kProgBarLastColor; ++i)
        colorTable_[i] = BlendColors(colorTable_[0], colorTable_[kProgBarLastColor],
                                     static_cast<double>(i) / kProgBarLastColor);
}

// ===================================================================================
// Timer
// ===================================================================================

void TProgBar::StartPhase() {
    startPhase_ = true;
    RestartTimer(startInterval_);
}

void TProgBar::RepeatPhase() {
    startPhase_ = false;
    RestartTimer(repeatInterval_);
}

void TProgBar::RestartTimer(int interval) {
    // Stopping first makes the new interval count from now, and it is also how the timer ends when
    // AutoInc is off.
    timer_->SetEnabled(false);
    if (interval <= 0 || !autoInc_) return;
    timer_->SetInterval(interval);
    try {
        timer_->SetEnabled(true);
    } catch (const vcl::EOutOfResources&) {
        // Running out of system timers is reported as the component's own exception, with its
        // name, so that the user can tell which bar failed.
        throw EKVTProgBar("Component \"" + Name() + "\": no timer available");
    }
}

void TProgBar::TimerTick() {
    // The first tick comes after StartInterval, every later one after RepeatInterval.
    if (startPhase_) RepeatPhase();
    // Nothing stops the count at Max or Min; beyond them the bar stays full or empty while the
    // value goes on changing. A handler can set Value to start again.
    value_ += autoIncStep_;
    Paint();
    // The handler comes last: it sees the new value already painted, and a change of phase it
    // causes is not undone by the RepeatPhase call above.
    if (onAutoInc_) onAutoInc_(this);
}

// ===================================================================================
// Overrides
// ===================================================================================

void TProgBar::AssignFrom(const TProgBar& source) {
    // The fields are copied directly instead of through the setters, which would repaint at each
    // step. The AutoInc settings, both intervals and the OnAutoInc handler are not copied, so the
    // target keeps its own counting.
    frameStyleOuter_ = source.frameStyleOuter_;
    frameStyleInner_ = source.frameStyleInner_;
    value_ = source.value_;
    colorMargin_ = source.colorMargin_;
    frameDarkColor_ = source.frameDarkColor_;
    frameShadowColor_ = source.frameShadowColor_;
    frameHighlightColor_ = source.frameHighlightColor_;
    colorScheme_ = source.colorScheme_;
    max_ = source.max_;
    min_ = source.min_;
    direction_ = source.direction_;
    // The whole table is copied with its blends, so no recomputation is needed.
    colorTable_ = source.colorTable_;
    backGroundPicture_->Assign(source.backGroundPicture_.get());
    colorBackGnd_ = source.colorBackGnd_;
    showColorGradient_ = source.showColorGradient_;
    colorGrid_ = source.colorGrid_;
    gridDist_ = source.gridDist_;
    colorMapMode_ = source.colorMapMode_;
    marginBottom_ = source.marginBottom_;
    marginLeft_ = source.marginLeft_;
    marginRight_ = source.marginRight_;
    marginTop_ = source.marginTop_;
    backGroundImg_ = source.backGroundImg_;
    textPosX_ = source.textPosX_;
    textPosY_ = source.textPosY_;
    textDecPlaces_ = source.textDecPlaces_;
    textAngle_ = source.textAngle_;
    textAlignment_ = source.textAlignment_;
    onShowValue_ = source.onShowValue_;
    textVisible_ = source.textVisible_;
    Paint();
}

void TProgBar::SetBounds(int left, int top, int width, int height) {
    // The base class must store the new size first, because Paint reads Width and Height.
    vcl::TGraphicControl::SetBounds(left, top, width, height);
    Paint();
}

// ===================================================================================
// Painting
// ===================================================================================

void TProgBar::DrawFrame(vcl::TCanvas* canvas, TFrameStyle style, int x1, int x2, int y1, int y2) {
    if (style == fsNone) return;
    // With a clear brush Rectangle draws only its outline; a filled one would cover the bar
    // already painted inside.
    canvas->Brush()->SetStyle(vcl::bsClear);
    vcl::TPen* pen = canvas->Pen();
    auto marginPixels = [&] {
        // These two corners, (0, 27) and (299, 0) for a frame of 300 x 28, are touched by neither
        // the lines nor the rectangles below, as LineTo leaves out its end point and Rectangle its
        // right and bottom edge.
        canvas->SetPixel(x1, y2 - 1, colorMargin_);
        canvas->SetPixel(x2 - 1, y1, colorMargin_);
    };
    switch (style) {
    case fsSimple:
        pen->SetColor(frameShadowColor_);
        canvas->Rectangle(x1, y1, x2, y2);
        break;
    case fsLowered:
    case fsRaised: {
        // Lowered and raised differ only in exchanging the dark and highlight colours; the shadow
        // outline is common to both.
        const bool lowered = style == fsLowered;
        pen->SetColor(lowered ? frameDarkColor_ : frameHighlightColor_);
        canvas->MoveTo(x1 + 1, y2 - 3);
        canvas->LineTo(x1 + 1, y1 + 1);
        canvas->LineTo(x2 - 1, y1 + 1);
        pen->SetColor(lowered ? frameHighlightColor_ : frameDarkColor_);
        canvas->MoveTo(x1 + 1, y2 - 1);
        canvas->LineTo(x2 - 1, y2 - 1);
        canvas->LineTo(x2 - 1, y1);
        pen->SetColor(frameShadowColor_);
        canvas->Rectangle(x1, y1, x2 - 1, y2 - 1);
        marginPixels();
        break;
    }
    case fsEmbossed:
    case fsEngraved: {
        const bool embossed = style == fsEmbossed;
        pen->SetColor(embossed ? frameShadowColor_ : frameHighlightColor_);
        // Two outlines, one pixel apart diagonally, form the groove or ridge. The upper left one
        // is drawn second and wins where they cross.
        canvas->Rectangle(x1 + 1, y1 + 1, x2, y2);
        pen->SetColor(embossed ? frameHighlightColor_ : frameShadowColor_);
        canvas->Rectangle(x1, y1, x2 - 1, y2 - 1);
        marginPixels();
        break;
    }
    default:
        break;
    }
}

// The bar's rectangle in the control: the inner area, with the margins limited so that
// sums of a few coordinates cannot overflow (margins have no limits of their own).
TProgBar::Inner TProgBar::InnerArea() const {
    auto limit = [](int margin) { return std::clamp(margin, -kMarginLimit, kMarginLimit); };
    Inner r;
    r.left = limit(marginLeft_);
    r.top = limit(marginTop_);
    // Right and bottom are one past the last pixel: width 300 with both margins 10 gives 10 ..
    // 290, an inner width of 280.
    r.right = Width() - limit(marginRight_);
    r.bottom = Height() - limit(marginBottom_);
    return r;
}

// Here n is the length from ProgBarLength. Cell 0 lies at the edge the bar grows from, so a
// leftward bar starts at the right and an upward one at the bottom.
void TProgBar::DrawBar(vcl::TCanvas* canvas, const Inner& r, int n) {
    if (!showColorGradient_) {
        canvas->Pen()->SetColor(colorTable_[0]);
        canvas->Brush()->SetColor(colorTable_[0]);
        switch (direction_) {
        case dirRightward:
            canvas->Rectangle(r.left, r.top, r.left + n, r.bottom);
            break;
        case dirLeftward:
            canvas->Rectangle(r.right - n, r.top, r.right, r.bottom);
            break;
        case dirUpward:
            canvas->Rectangle(r.left, r.bottom - n, r.right, r.bottom);
            break;
        case dirDownward:
            canvas->Rectangle(r.left, r.top, r.right, r.top + n);
            break;
        }
        return;
    }
    const bool horizontal = direction_ == dirRightward || direction_ == dirLeftward;
    const int innerLength = horizontal ? r.right - r.left : r.bottom - r.top;
    // Only the cells that fall on the bitmap are drawn: a bar reaching far outside it
    // (negative margins) gives the same pixels with far fewer lines.
    int first = 0;
    int last = n; // one past
    switch (direction_) {
    case dirRightward:
        // With left = -50, width 300 and n = 400, cells 50 .. 349 are drawn, which are the pixels
        // 0 .. 299.
        first = -r.left;
        last = Width() - r.left;
        break;
    case dirLeftward:
        first = r.right - Width();
        last = r.right;
        break;
    case dirUpward:
        first = r.bottom - Height();
        last = r.bottom;
        break;
    case dirDownward:
        first = -r.top;
        last = Height() - r.top;
        break;
    }
    first = std::max(first, 0);
    last = std::min(last, n);
    vcl::TPen* pen = canvas->Pen();
    for (int i = first; i < last; ++i) {
        // The index uses the cell's number in the full bar, so skipping cells off the bitmap does
        // not shift the gradient.
        pen->SetColor(colorTable_[ProgBarColorIndex(colorMapMode_, i, n, innerLength)]);
        switch (direction_) {
        case dirRightward:
            canvas->MoveTo(r.left + i, r.top);
            canvas->LineTo(r.left + i, r.bottom);
            break;
        case dirLeftward:
            canvas->MoveTo(r.right - 1 - i, r.top);
            canvas->LineTo(r.right - 1 - i, r.bottom);
            break;
        case dirUpward:
            canvas->MoveTo(r.left, r.bottom - 1 - i);
            canvas->LineTo(r.right, r.bottom - 1 - i);
            break;
        case dirDownward:
            canvas->MoveTo(r.left, r.top + i);
            canvas->LineTo(r.right, r.top + i);
            break;
        }
    }
}

void TProgBar::DrawGrid(vcl::TCanvas* canvas, const Inner& r, int n) {
    // This also keeps a zero or negative distance out of the division and the loop below.
    if (gridDist_ <= 1) return;
    canvas->Pen()->SetColor(colorGrid_);
    // Grid positions start + k * step for k = 0, 1, ... while k * GridDist <= reach
    // (the bar's length, one pixel less upwards), skipping those off the bitmap.
    const bool horizontal = direction_ == dirRightward || direction_ == dirLeftward;
    // The arithmetic is 64-bit because GridDist has no upper limit and k * step could overflow an
    // int.
    const std::int64_t size = horizontal ? Width() : Height();
    std::int64_t start = 0;
    int sign = 1;
    std::int64_t reach = n;
    switch (direction_) {
    case dirRightward:
        start = r.left;
        break;
    case dirLeftward:
        start = r.right;
        sign = -1;
        break;
    case dirUpward:
        // Upwards the start is already the bar's lowest row, hence the reach of n - 1.
        start = r.bottom - 1;
        sign = -1;
        reach = n - 1;
        break;
    case dirDownward:
        start = r.top;
        break;
    }
    const std::int64_t step = gridDist_;
    // The first k whose position is on the bitmap (0 <= position < size).
    const std::int64_t distToBitmap = sign > 0 ? -start : start - (size - 1);
    // The division rounds up. Leftward with right = 300, size 300 and step 20, position 300 is one
    // pixel off, so k starts at 20 / 20 = 1 and the first line is at 280.
    std::int64_t k = distToBitmap > 0 ? (distToBitmap + step - 1) / step : 0;
    for (; k * step <= reach; ++k) {
        const std::int64_t p = start + sign * k * step;
        // Positions move in one direction only, so once one leaves the bitmap no later one can
        // return.
        if (p < 0 || p >= size) break;
        const int at = static_cast<int>(p);
        if (horizontal) {
            canvas->MoveTo(at, r.top);
            canvas->LineTo(at, r.bottom);
        } else {
            canvas->MoveTo(r.left, at);
            canvas->LineTo(r.right, at);
        }
    }
}

void TProgBar::DrawValueText(vcl::TCanvas* canvas) {
    vcl::TFont* font = canvas->Font();
    // The bitmap's canvas has a font of its own. The copy must come before the orientation is set,
    // or it would overwrite it.
    font->Assign(Font());
    // Font orientation is in tenths of a degree: 90 degrees is 900.
    font->SetOrientation(textAngle_ * 10);
    canvas->Brush()->SetStyle(vcl::bsClear);
    std::string text = ValueText();
    // The handler may change the text, so it runs before the text is measured.
    if (onShowValue_) onShowValue_(this, text);

    const long double w2 = canvas->TextWidth(text) / 2;
    const long double h2 = canvas->TextHeight(text) / 2;
    const long double a = textAngle_ * std::numbers::pi_v<long double> / 180;
    const long double sinA = std::sin(a);
    const long double cosA = std::cos(a);
    long double dx = 0;
    long double dy = 0;
    // TextPosX and TextPosY mark the left end, centre or right end of the text at half its height,
    // while TextOut wants the corner where the text begins. For centred text 40 x 16 the offset is
    // (-20, -8) at 0 degrees and (-8, 20) at 90, where the text runs upwards.
    switch (textAlignment_) {
    case vcl::taLeftJustify:
        dx = -h2 * sinA;
        dy = -h2 * cosA;
        break;
    case vcl::taCenter:
        dx = -w2 * cosA - h2 * sinA;
        dy = w2 * sinA - h2 * cosA;
        break;
    case vcl::taRightJustify:
        dx = -2 * w2 * cosA - h2 * sinA;
        dy = 2 * w2 * sinA - h2 * cosA;
        break;
    }
    canvas->TextOut(textPosX_ + vcl::RoundToIntClamped(dx), textPosY_ + vcl::RoundToIntClamped(dy),
                    text);
}

void TProgBar::Paint() {
    if (!Visible() && !IsDesigning()) return;
    const int w = Width();
    const int h = Height();
    const Inner r = InnerArea();
    const vcl::TRect inner{r.left, r.top, r.right, r.bottom};

    vcl::TBitmap bitmap(w, h);
    vcl::TCanvas* canvas = bitmap.Canvas();
    vcl::TPen* pen = canvas->Pen();
    vcl::TBrush* brush = canvas->Brush();

    pen->SetColor(colorMargin_);
    brush->SetColor(colorMargin_);
    canvas->Rectangle(0, 0, w, h);
    pen->SetColor(colorBackGnd_);
    brush->SetColor(colorBackGnd_);
    canvas->Rectangle(inner);
    // A picture that cannot be drawn (an empty one, or no room for it) leaves the plain
    // background fill.
    if (!backGroundImg_.empty() && !backGroundPicture_->Empty() && inner.Width() > 0 &&
        inner.Height() > 0)
        canvas->StretchDraw(inner, *backGroundPicture_);
    else
        canvas->FillRect(inner);

    const bool horizontal = direction_ == dirRightward || direction_ == dirLeftward;
    const int n = ProgBarLength(horizontal ? inner.Width() : inner.Height(), value_, min_, max_);
    DrawBar(canvas, r, n);
    DrawGrid(canvas, r, n);
    DrawFrame(canvas, frameStyleInner_, inner.Left, inner.Right, inner.Top, inner.Bottom);
    DrawFrame(canvas, frameStyleOuter_, 0, w, 0, h);
    if (textVisible_) DrawValueText(canvas);

    Canvas()->Draw(0, 0, bitmap);
    HandOver();
}

} // namespace kvt
