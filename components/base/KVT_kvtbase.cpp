#include "components/base/KVT_kvtbase.h"

#include <algorithm>

namespace kvt {

// ===================================================================================
// Colour schemes
// ===================================================================================

TColor SchemeShadowColor(TColorScheme scheme) {
    return scheme == csSystem ? vcl::clBtnShadow : TColor{0x808080};
}

TColor SchemeHighlightColor(TColorScheme scheme) {
    return scheme == csSystem ? vcl::clBtnHighlight : TColor{0xFFFFFF};
}

// ===================================================================================
// TCrossHair
// ===================================================================================

namespace {

constexpr int MinLayer = 1;
constexpr int MaxLayer = 16;

} // namespace

void TCrossHair::Changed() {
    if (onChange_) onChange_(this);
}

void TCrossHair::SetPosX(double value) {
    posX_ = value;
    Changed();
}

void TCrossHair::SetPosY(double value) {
    posY_ = value;
    Changed();
}

void TCrossHair::SetColor(TColor value) {
    color_ = value;
    Changed();
}

void TCrossHair::SetLayer(int value) {
    layer_ = std::clamp(value, MinLayer, MaxLayer);
    Changed();
}

void TCrossHair::SetMode(TCrossHMode value) {
    mode_ = value;
    Changed();
}

void TCrossHair::SetLineType(vcl::TPenStyle value) {
    lineType_ = value;
    Changed();
}

void TCrossHair::SetLineWid(int value) {
    lineWid_ = value;
    Changed();
}

void TCrossHair::Assign(const vcl::TPersistent* source) {
    if (const auto* other = dynamic_cast<const TCrossHair*>(source)) {
        posX_ = other->posX_;
        posY_ = other->posY_;
        color_ = other->color_;
        mode_ = other->mode_;
        lineType_ = other->lineType_;
        lineWid_ = other->lineWid_;
        layer_ = other->layer_;
        return;
    }
    vcl::TPersistent::Assign(source);
}

void TCrossHair::AssignTo(vcl::TPersistent* dest) const {
    if (auto* other = dynamic_cast<TCrossHair*>(dest))
        other->Assign(this);
    else
        vcl::TPersistent::AssignTo(dest);
}

// ===================================================================================
// TDTLabel
// ===================================================================================

void TDTLabel::Changed() {
    if (onChange_) onChange_(this);
}

void TDTLabel::SetTimeFormat(TTimeFormat value) {
    timeFormat_ = value;
    Changed();
}

void TDTLabel::SetDateSeparator(char value) {
    if (value == dateSeparator_) return;
    dateSeparator_ = value;
    Changed();
}

void TDTLabel::SetTimeSeparator(char value) {
    if (value == timeSeparator_) return;
    timeSeparator_ = value;
    Changed();
}

void TDTLabel::SetYearLength(TYearLength value) {
    if (value == yearLength_) return;
    yearLength_ = value;
    Changed();
}

void TDTLabel::SetMonthName(bool value) {
    if (value == monthName_) return;
    monthName_ = value;
    Changed();
}

void TDTLabel::SetDateOrder(TDateOrder value) {
    dateOrder_ = value;
    Changed();
}

void TDTLabel::SetDateForTime(TDateForTime value) {
    if (value == dateForTime_) return;
    dateForTime_ = value;
    Changed();
}

void TDTLabel::Assign(const vcl::TPersistent* source) {
    if (const auto* other = dynamic_cast<const TDTLabel*>(source)) {
        timeFormat_ = other->timeFormat_;
        dateSeparator_ = other->dateSeparator_;
        timeSeparator_ = other->timeSeparator_;
        yearLength_ = other->yearLength_;
        monthName_ = other->monthName_;
        dateOrder_ = other->dateOrder_;
        dateForTime_ = other->dateForTime_;
        return;
    }
    vcl::TPersistent::Assign(source);
}

void TDTLabel::AssignTo(vcl::TPersistent* dest) const {
    if (auto* other = dynamic_cast<TDTLabel*>(dest))
        other->Assign(this);
    else
        vcl::TPersistent::AssignTo(dest);
}

// ===================================================================================
// TCustomTextLabel
// ===================================================================================

TCustomTextLabel::TCustomTextLabel() : font_(std::make_unique<vcl::TFont>()) {}

TCustomTextLabel::~TCustomTextLabel() = default;

void TCustomTextLabel::Changed() {
    if (onChange_) onChange_(this);
}

void TCustomTextLabel::SetPosX(double value) {
    posX_ = value;
    Changed();
}

void TCustomTextLabel::SetPosY(double value) {
    posY_ = value;
    Changed();
}

void TCustomTextLabel::SetLayer(int value) {
    // Unlike the crosshair, a label refuses an invalid layer instead of clamping it.
    if (value < MinLayer || value > MaxLayer) return;
    layer_ = value;
    Changed();
}

void TCustomTextLabel::SetShadowDx(int value) {
    shadowDx_ = value;
    Changed();
}

void TCustomTextLabel::SetShadowDy(int value) {
    shadowDy_ = value;
    Changed();
}

void TCustomTextLabel::SetColorShadow(TColor value) {
    colorShadow_ = value;
    Changed();
}

void TCustomTextLabel::SetAlignment(vcl::TAlignment value) {
    alignment_ = value;
    Changed();
}

void TCustomTextLabel::SetVerticalAlignment(TVerticalAlignment value) {
    verticalAlignment_ = value;
    Changed();
}

void TCustomTextLabel::SetAttachToData(TTxtLblAttachMode value) {
    attachToData_ = value;
    Changed();
}

void TCustomTextLabel::SetColorBkg(TColor value) {
    colorBkg_ = value;
    Changed();
}

void TCustomTextLabel::SetColorBorder(TColor value) {
    colorBorder_ = value;
    Changed();
}

void TCustomTextLabel::SetTransparent(bool value) {
    transparent_ = value;
    Changed();
}

void TCustomTextLabel::SetFont(const vcl::TFont* value) {
    if (value == nullptr) return;
    font_->Assign(value);
    Changed();
}

void TCustomTextLabel::SetCaption(const std::string& value) {
    std::string cleaned = value;
    for (char& c : cleaned) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 && code != '\n') c = ' ';
    }
    caption_ = std::move(cleaned);
    Changed();
}

void TCustomTextLabel::SetMode(TTxtLblMode value) {
    mode_ = value;
    Changed();
}

void TCustomTextLabel::SetVisible(bool value) {
    visible_ = value;
    Changed();
}

void TCustomTextLabel::Assign(const vcl::TPersistent* source) {
    if (const auto* other = dynamic_cast<const TCustomTextLabel*>(source)) {
        posX_ = other->posX_;
        posY_ = other->posY_;
        layer_ = other->layer_;
        shadowDx_ = other->shadowDx_;
        shadowDy_ = other->shadowDy_;
        colorShadow_ = other->colorShadow_;
        alignment_ = other->alignment_;
        verticalAlignment_ = other->verticalAlignment_;
        attachToData_ = other->attachToData_;
        colorBkg_ = other->colorBkg_;
        colorBorder_ = other->colorBorder_;
        transparent_ = other->transparent_;
        if (other != this) font_->Assign(other->font_.get());
        caption_ = other->caption_;
        mode_ = other->mode_;
        visible_ = other->visible_;
        return;
    }
    vcl::TPersistent::Assign(source);
}

void TCustomTextLabel::AssignTo(vcl::TPersistent* dest) const {
    if (auto* other = dynamic_cast<TCustomTextLabel*>(dest))
        other->Assign(this);
    else
        vcl::TPersistent::AssignTo(dest);
}

} // namespace kvt
