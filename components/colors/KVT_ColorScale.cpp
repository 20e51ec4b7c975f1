#include "components/colors/KVT_ColorScale.h"

#include "components/scale/KVT_Scale.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kvt {

namespace {

// The frame around the whole legend: highlight, light, shadow, dark and line colours.
constexpr TColor kFrameHighlight = 0xFFFFFF;
constexpr TColor kFrameLight = 0xC0C0C0;
constexpr TColor kFrameShadow = 0x808080;
constexpr TColor kFrameDark = 0x000000;
constexpr TColor kFrameLine = 0x000000;

// MinTicks limits of the legend's setter.
constexpr int kMinMinTicks = 2;
constexpr int kMaxMinTicks = 10;

// The marks that split the bar into the parts a colour drag moves: below 42 % of the
// inner length the low end (or the high end at the top of a vertical bar), above 58 %
// the other end, in between the whole range. The marks are products in double: in
// extended precision L x 0.42 can fall on the other side of a half (75 x 0.42).
constexpr double kLowEndMark = 0.42;
constexpr double kHighEndMark = 0.58;

} // namespace

// ===================================================================================
// Construction
// ===================================================================================

TColorScale::TColorScale(vcl::TComponent* owner) : TOwnClassAssign(owner) {
    // The scale does not exist yet, so this places the control without arranging it.
    SetBounds(Left(), Top(), kDefaultWidth, kDefaultHeight);

    colorArray_ = std::make_unique<TColorArray>(nullptr);
    colorArray_->SetOnChange([this](vcl::TObject*) { Paint(); });

    bitmap_ = std::make_unique<vcl::TBitmap>();

    // A new crosshair has layer 0 already (its setter would clamp 0 to 1).
    crossHair_ = std::make_unique<TCrossHair>();
    crossHair_->SetPosX(0.0);
    crossHair_->SetPosY(0.0);
    crossHair_->SetColor(vcl::clRed);
    crossHair_->SetMode(chBoth);
    crossHair_->SetLineType(vcl::psDot);
    crossHair_->SetLineWid(1);
    crossHair_->SetOnChange([this](vcl::TObject*) { Paint(); });

    scale_ = new TScale(this);
    scale_->SuppressPaint(true);
    scale_->SetEmbedded(true);
    scale_->SetDrawTarget(bitmap_->Canvas(), 0, 0);
    scale_->SetName("ColorScale");
    scale_->SetBounds(scale_->Left(), scale_->Top(), kDefaultWidth, kDefaultHeight);
    scale_->SetFrameStyle(fsNone);
    scale_->SetTransparent(true);
    scale_->SetScaleType(sctXT);
    scale_->SetRangeLow(-10);
    scale_->SetRangeHigh(10);
    // Without this a legend that is never placed again would draw its axis at the
    // scale's own margins instead of along the bar.
    ArrangeScale();
}

TColorScale::~TColorScale() {
    // The scale goes first; the bitmap, the crosshair and the colour array follow as
    // members.
    delete scale_;
    scale_ = nullptr;
}

// ===================================================================================
// Properties
// ===================================================================================

void TColorScale::SetCaption(const std::string& value) {
    if (value == caption_) return;
    caption_ = value;
    Paint();
}

void TColorScale::SetCaptionColor(TColor value) {
    if (value == captionColor_) return;
    captionColor_ = value;
    Paint();
}

void TColorScale::SetCaptionPosX(int value) {
    if (value == captionPosX_) return;
    captionPosX_ = value;
    Paint();
}

void TColorScale::SetCaptionPosY(int value) {
    if (value == captionPosY_) return;
    captionPosY_ = value;
    Paint();
}

void TColorScale::SetCaptionSize(int value) {
    if (value == captionSize_) return;
    captionSize_ = value;
    Paint();
}

void TColorScale::SetCaptionStyle(vcl::TFontStyles value) {
    if (value == captionStyle_) return;
    captionStyle_ = value;
    Paint();
}

void TColorScale::SetColorSclBkgd(TColor value) {
    if (value == colorSclBkgd_) return;
    colorSclBkgd_ = value;
    Paint();
}

void TColorScale::SetColorOfScale(TColor value) {
    if (value == colorOfScale_) return;
    colorOfScale_ = value;
    Paint();
}

void TColorScale::SetColorScheme(TColorScheme value) {
    if (value == colorScheme_) return;
    colorScheme_ = value;
    shadowColor_ = SchemeShadowColor(value);
    highlightColor_ = SchemeHighlightColor(value);
    Paint();
}

void TColorScale::SetCrossHair(const TCrossHair* value) {
    if (value == nullptr) return;
    crossHair_->Assign(value);
    Paint();
}

void TColorScale::SetFrameStyle(TFrameStyle value) {
    if (value == frameStyle_) return;
    frameStyle_ = value;
    Paint();
}

void TColorScale::SetScaleRangeHigh(double value) {
    scale_->SetRangeHigh(value);
    scaleRangeHigh_ = scale_->RangeHigh();
    Paint();
}

void TColorScale::SetScaleRangeLow(double value) {
    scale_->SetRangeLow(value);
    scaleRangeLow_ = scale_->RangeLow();
    Paint();
}

void TColorScale::SetExtendColors(bool value) {
    if (value == extendColors_) return;
    extendColors_ = value;
    Paint();
}

void TColorScale::SetFramedColorScale(bool value) {
    if (value == framedColorScale_) return;
    framedColorScale_ = value;
    Paint();
}

void TColorScale::SetColorHigh(double value) {
    colorHigh_ = value;
    if (colorHigh_ < colorLow_) colorLow_ = colorHigh_;
    Paint();
}

void TColorScale::SetColorLow(double value) {
    colorLow_ = value;
    if (colorLow_ > colorHigh_) colorHigh_ = colorLow_;
    Paint();
}

void TColorScale::SetMarginTop(int value) {
    if (value == marginTop_) return;
    marginTop_ = std::min(value, vcl::IntClamped(std::int64_t{Height()} - marginBottom_ - 1));
    if (Vertical()) scale_->SetMarginTop(marginTop_);
    Paint();
}

void TColorScale::SetMarginBottom(int value) {
    if (value == marginBottom_) return;
    marginBottom_ = std::min(value, vcl::IntClamped(std::int64_t{Height()} - marginTop_ - 1));
    if (Vertical())
        scale_->SetMarginBottom(marginBottom_);
    else
        scale_->SetMarginTop(vcl::IntClamped(std::int64_t{Height()} - marginBottom_));
    Paint();
}

void TColorScale::SetMarginLeft(int value) {
    if (value == marginLeft_) return;
    marginLeft_ = std::min(value, vcl::IntClamped(std::int64_t{Width()} - marginRight_ - 1));
    if (!Vertical()) scale_->SetMarginLeft(marginLeft_);
    Paint();
}

void TColorScale::SetMarginRight(int value) {
    if (value == marginRight_) return;
    marginRight_ = std::min(value, vcl::IntClamped(std::int64_t{Width()} - marginLeft_ - 1));
    if (Vertical())
        scale_->SetMarginLeft(vcl::IntClamped(std::int64_t{Width()} - marginRight_));
    else
        scale_->SetMarginRight(marginRight_);
    Paint();
}

int TColorScale::MinTicks() const {
    return scale_->MinTicks();
}

void TColorScale::SetMinTicks(int value) {
    if (value == scale_->MinTicks()) return;
    scale_->SetMinTicks(std::clamp(value, kMinMinTicks, kMaxMinTicks));
    Paint();
}

void TColorScale::SetOrientation(TColScaleOrientation value) {
    if (value == orientation_) return;
    orientation_ = value;
    ArrangeScale();
    Paint();
}

// ===================================================================================
// Operations
// ===================================================================================

void TColorScale::SetRanges(double low, double high) {
    if (low == high) {
        low -= 1;
        high += 1;
    }
    scaleRangeLow_ = low;
    scale_->SetRangeLow(low);
    colorLow_ = low;
    scaleRangeHigh_ = high;
    scale_->SetRangeHigh(high);
    colorHigh_ = high;
    Paint();
}

int TColorScale::ValueToPixel(double value) const {
    return scale_->ValueToPixel(value);
}

double TColorScale::PixelToValue(int pixel) const {
    return scale_->PixelToValue(pixel);
}

double TColorScale::ShownRangeLow() const {
    return scale_->RangeLow();
}

double TColorScale::ShownRangeHigh() const {
    return scale_->RangeHigh();
}

void TColorScale::ArrangeScale() {
    if (scale_ == nullptr) return;
    const std::int64_t w = Width();
    const std::int64_t h = Height();
    if (Vertical()) {
        // Axis along the bar's right edge, labels in the right margin.
        scale_->SetScaleType(sctYL);
        scale_->SetBounds(scale_->Left(), scale_->Top(), Width(), Height());
        scale_->SetMarginLeft(vcl::IntClamped(w - marginRight_));
        scale_->SetMarginTop(marginTop_);
        scale_->SetMarginBottom(marginBottom_);
    } else {
        // Axis along the bar's lower edge, labels in the bottom margin.
        scale_->SetScaleType(sctXT);
        scale_->SetBounds(0, scale_->Top(), Width(), Height());
        scale_->SetMarginTop(vcl::IntClamped(h - marginBottom_));
        scale_->SetMarginLeft(marginLeft_);
        scale_->SetMarginRight(marginRight_);
    }
}

// ===================================================================================
// Overrides
// ===================================================================================

void TColorScale::AssignFrom(const TColorScale& source) {
    frameStyle_ = source.frameStyle_;
    shadowColor_ = source.shadowColor_;
    highlightColor_ = source.highlightColor_;
    colorScheme_ = source.colorScheme_;
    onDataRendered_ = source.onDataRendered_;
    caption_ = source.caption_;
    captionColor_ = source.captionColor_;
    captionPosX_ = source.captionPosX_;
    captionPosY_ = source.captionPosY_;
    captionSize_ = source.captionSize_;
    captionStyle_ = source.captionStyle_;
    scaleRangeLow_ = source.scaleRangeLow_;
    scaleRangeHigh_ = source.scaleRangeHigh_;
    crossHair_->Assign(source.crossHair_.get());
    extendColors_ = source.extendColors_;
    marginTop_ = source.marginTop_;
    marginBottom_ = source.marginBottom_;
    marginLeft_ = source.marginLeft_;
    marginRight_ = source.marginRight_;
    mouseAction_ = source.mouseAction_;
    dragPart_ = source.dragPart_;
    framedColorScale_ = source.framedColorScale_;
    colorLow_ = source.colorLow_;
    colorHigh_ = source.colorHigh_;
    orientation_ = source.orientation_;
    colorSclBkgd_ = source.colorSclBkgd_;
    colorOfScale_ = source.colorOfScale_;
    onMouseMoveInScale_ = source.onMouseMoveInScale_;
    onCrossHairMove_ = source.onCrossHairMove_;
    onZoomPan_ = source.onZoomPan_;
    scale_->Assign(source.scale_);
    colorArray_->Assign(source.colorArray_.get());
    // The copied scale was arranged for the other legend's size and orientation.
    ArrangeScale();
    Paint();
}

void TColorScale::SetBounds(int left, int top, int width, int height) {
    const int oldWidth = Width();
    const int oldHeight = Height();
    vcl::TCustomControl::SetBounds(left, top, width, height);
    ArrangeScale();
    // A window system repaints a window that has grown or shrunk; without that the
    // resized surface would show blank rows until the next property change. Deferred,
    // as there: a batch of placements repaints once.
    if (Width() != oldWidth || Height() != oldHeight) Invalidate();
}

// ===================================================================================
// Painting
// ===================================================================================

void TColorScale::Paint() {
    if (scale_ == nullptr || bitmap_ == nullptr) return; // still being built
    if (!Visible() && !IsDesigning()) return;

    const int w = Width();
    const int h = Height();
    bitmap_->SetSize(w, h);
    vcl::TCanvas* canvas = bitmap_->Canvas();
    canvas->Pen()->SetColor(colorSclBkgd_);
    canvas->Brush()->SetColor(colorSclBkgd_);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Rectangle(0, 0, w, h);

    PaintBar(canvas);

    scale_->SetFont(Font());
    scale_->SetColorScale(colorOfScale_);
    scale_->PaintNow();

    canvas->Font()->Assign(Font());
    canvas->Font()->SetSize(captionSize_);
    canvas->Font()->SetStyle(captionStyle_);
    canvas->Font()->SetColor(captionColor_);
    canvas->Brush()->SetStyle(vcl::bsClear);
    if (!caption_.empty()) canvas->TextOut(captionPosX_, captionPosY_, caption_);

    if (onDataRendered_) onDataRendered_(this, canvas);

    PaintCrossHair(canvas);

    Draw3DFrame(canvas, frameStyle_, 0, 0, w - 1, h - 1, kFrameHighlight, kFrameLight, kFrameShadow,
                kFrameDark, kFrameLine);

    Canvas()->Draw(0, 0, *bitmap_);
    HandOver();
}

void TColorScale::PaintBar(vcl::TCanvas* canvas) {
    const std::int64_t w = Width();
    const std::int64_t h = Height();
    const std::int64_t top = marginTop_;
    const std::int64_t left = marginLeft_;
    const std::int64_t bottom = h - marginBottom_; // first row below the bar
    const std::int64_t right = w - marginRight_;   // first column right of the bar
    const int size = colorArray_->Size();
    const bool vertical = Vertical();
    // A colour range end that is not a number has no place on the bar: no colours are
    // spread. Infinite ends lie beyond the bar's ends (the scale's pixels are limited).
    if (std::isnan(colorLow_) || std::isnan(colorHigh_)) {
        PaintBarFrame(canvas);
        return;
    }

    // Pixels of the colour range ends along the axis, and the same clamped to the bar.
    const std::int64_t c = scale_->ValueToPixel(colorLow_);
    const std::int64_t d = scale_->ValueToPixel(colorHigh_);
    const std::int64_t first = vertical ? top : left;
    const std::int64_t last = (vertical ? bottom : right) - 1;
    const std::int64_t b = std::min(std::max(c, first), last);
    const std::int64_t e = std::min(std::max(d, first), last);

    // One line across the bar at position p along the axis. Lines outside the bitmap
    // would draw nothing, so the loops below skip them: extreme margins or ranges then
    // cost no more than the bitmap has pixels.
    const std::int64_t limit = vertical ? h - 1 : w - 1;
    auto across = [&](std::int64_t p) {
        if (vertical) {
            canvas->MoveTo(vcl::PixelCoordClamped(left), vcl::PixelCoordClamped(p));
            canvas->LineTo(vcl::PixelCoordClamped(right), vcl::PixelCoordClamped(p));
        } else {
            canvas->MoveTo(vcl::PixelCoordClamped(p), vcl::PixelCoordClamped(top));
            canvas->LineTo(vcl::PixelCoordClamped(p), vcl::PixelCoordClamped(bottom));
        }
    };
    // Lines at every p in from..to (both included), in one colour.
    auto band = [&](std::int64_t from, std::int64_t to, TColor color) {
        canvas->Pen()->SetColor(color);
        for (std::int64_t p = std::max<std::int64_t>(from, 0); p <= std::min(to, limit); ++p)
            across(p);
    };

    // The band: the low colour end at c, the high one at d. A vertical bar runs from b
    // (bottom) up to e, a horizontal one from b (left) to e.
    const std::int64_t lo = vertical ? e : b;
    const std::int64_t hi = vertical ? b : e;
    if (lo <= hi) {
        for (std::int64_t p = std::max<std::int64_t>(lo, 0); p <= std::min(hi, limit); ++p) {
            int index = size / 2; // both ends on one pixel: no slope to follow
            if (b != e)
                index = vcl::RoundToIntClamped(static_cast<long double>(p - c) /
                                               static_cast<long double>(d - c) * size);
            canvas->Pen()->SetColor(colorArray_->Color(std::clamp(index, 1, size)));
            across(p);
        }
    }

    if (extendColors_) {
        if (vertical) {
            if (bottom > b) band(b, bottom, colorArray_->Color(1));
            if (e > top) band(top, e, colorArray_->Color(size));
        } else {
            if (b > left) band(left, b, colorArray_->Color(1));
            if (right > e) band(e, right, colorArray_->Color(size));
        }
    }

    PaintBarFrame(canvas);
}

void TColorScale::PaintBarFrame(vcl::TCanvas* canvas) {
    const std::int64_t top = marginTop_;
    const std::int64_t left = marginLeft_;
    const std::int64_t bottom = std::int64_t{Height()} - marginBottom_;
    const std::int64_t right = std::int64_t{Width()} - marginRight_;
    if (framedColorScale_) {
        canvas->Pen()->SetColor(colorOfScale_);
        canvas->Brush()->SetStyle(vcl::bsClear);
        if (Vertical())
            canvas->Rectangle(vcl::PixelCoordClamped(left), vcl::PixelCoordClamped(top),
                              vcl::PixelCoordClamped(right + 1), vcl::PixelCoordClamped(bottom));
        else
            canvas->Rectangle(vcl::PixelCoordClamped(left), vcl::PixelCoordClamped(top),
                              vcl::PixelCoordClamped(right), vcl::PixelCoordClamped(bottom + 1));
    }
}

void TColorScale::PaintCrossHair(vcl::TCanvas* canvas) {
    if (crossHair_->Mode() == chOff) return;
    // A position that is not a number is nowhere on the bar.
    if (std::isnan(Vertical() ? crossHair_->PosY() : crossHair_->PosX())) return;
    const int lineWid = crossHair_->LineWid();
    const std::int64_t inset = lineWid / 2;
    vcl::TPen* pen = canvas->Pen();
    pen->SetColor(crossHair_->Color());
    pen->SetWidth(lineWid);
    pen->SetStyle(crossHair_->LineType());
    if (Vertical()) {
        const int p = scale_->ValueToPixel(crossHair_->PosY());
        canvas->MoveTo(vcl::PixelCoordClamped(inset + marginLeft_ + 1), p);
        canvas->LineTo(vcl::PixelCoordClamped(std::int64_t{Width()} - marginRight_ - inset), p);
    } else {
        const int p = scale_->ValueToPixel(crossHair_->PosX());
        canvas->MoveTo(p, vcl::PixelCoordClamped(inset + marginTop_ + 1));
        canvas->LineTo(p, vcl::PixelCoordClamped(std::int64_t{Height()} - marginBottom_ - inset));
    }
    pen->SetWidth(1);
    pen->SetStyle(vcl::psSolid);
}

// ===================================================================================
// Mouse
// ===================================================================================

void TColorScale::WMMouseMove(vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::WMMouseMove(shift, x, y);
    if (!onMouseMoveInScale_) return;
    const double value = scale_->PixelToValue(AlongAxis(x, y));
    const bool inScale = marginLeft_ <= x && x <= std::int64_t{Width()} - marginRight_ &&
                         marginTop_ <= y && y <= std::int64_t{Height()} - marginBottom_;
    onMouseMoveInScale_(this, inScale, shift, value);
}

void TColorScale::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    if (mouseAction_ == maZoomPanColors && button == vcl::mbLeft) StartColorDrag(x, y);
}

void TColorScale::MouseMove(vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseMove(shift, x, y);
    if (mouseAction_ == maDragCrossH)
        DragCrossHair(shift, x, y);
    else if (mouseAction_ == maZoomPanColors && shift.Contains(vcl::ssLeft))
        DragColors(x, y);
}

void TColorScale::MouseUp(vcl::TMouseButton button, vcl::TShiftState, int, int) {
    // Nothing else happens here: the legend raises no OnMouseUp.
    if (mouseAction_ == maZoomPanColors && button == vcl::mbLeft && onZoomPan_) onZoomPan_(this);
}

void TColorScale::DragCrossHair(vcl::TShiftState shift, int x, int y) {
    if (!shift.Contains(vcl::ssLeft) || crossHair_->Mode() == chOff) {
        crossHairArmed_ = false;
        return;
    }
    if (crossHairArmed_) {
        double v = scale_->PixelToValue(AlongAxis(x, y));
        // Raised to the low end first, then lowered to the high end.
        v = std::max(v, scale_->RangeLow());
        v = std::min(v, scale_->RangeHigh());
        crossHair_->SetPosX(v);
        crossHair_->SetPosY(v);
        Paint();
        if (onCrossHairMove_) onCrossHairMove_(this);
    }
    crossHairArmed_ = true;
}

void TColorScale::StartColorDrag(int x, int y) {
    dragX0_ = x;
    dragY0_ = y;
    dragLow0_ = scale_->RangeLow();
    dragHigh0_ = scale_->RangeHigh();
    const std::int64_t length = Vertical() ? std::int64_t{Height()} - marginTop_ - marginBottom_
                                           : std::int64_t{Width()} - marginLeft_ - marginRight_;
    const std::int64_t m1 = vcl::Round(static_cast<double>(length) * kLowEndMark);
    const std::int64_t m2 = vcl::Round(static_cast<double>(length) * kHighEndMark);
    if (Vertical()) {
        const std::int64_t start = marginTop_;
        dragPart_ = y < start + m1 ? dpHighEnd : y > start + m2 ? dpLowEnd : dpMiddle;
    } else {
        const std::int64_t start = marginLeft_;
        dragPart_ = x < start + m1 ? dpLowEnd : x > start + m2 ? dpHighEnd : dpMiddle;
    }
}

void TColorScale::DragColors(int x, int y) {
    const std::int64_t length = Vertical() ? std::int64_t{Height()} - marginTop_ - marginBottom_
                                           : std::int64_t{Width()} - marginLeft_ - marginRight_;
    // A bar without inner length (a control shrunk below its margins) gives the drag
    // nothing to measure by.
    if (length <= 0) return;
    const std::int64_t moved = Vertical() ? std::int64_t{dragY0_} - y : std::int64_t{x} - dragX0_;
    const long double span = static_cast<long double>(scale_->RangeHigh()) -
                             static_cast<long double>(scale_->RangeLow());
    const long double delta = span * moved / length;
    long double low = dragLow0_;
    long double high = dragHigh0_;
    if (dragPart_ != dpHighEnd) low -= delta;
    if (dragPart_ != dpLowEnd) high -= delta;
    const double lowValue = static_cast<double>(low);
    const double highValue = static_cast<double>(high);
    // A range pushed beyond the doubles stays where it was.
    if (!std::isfinite(lowValue) || !std::isfinite(highValue)) return;
    scaleRangeLow_ = lowValue;
    colorLow_ = lowValue;
    scaleRangeHigh_ = highValue;
    colorHigh_ = highValue;
    scale_->SetRangeLowHigh(lowValue, highValue);
    Paint();
}

} // namespace kvt
