/*
 * Stores the options of crosshairs, date/time labels and text labels, and picks the 3D colours of
 * a scheme. Each setter writes its field and then calls Changed, so an owner listening to OnChange
 * can react; some setters first clamp, refuse or clean the value. The AssignFrom methods write the
 * fields directly and so copy a whole object without notifying.
 */
#include "components/base/KVT_kvtbase.h"

#include <algorithm>

namespace kvt {

// ===================================================================================
// Colour schemes
// ===================================================================================

TColor SchemeShadowColor(TColorScheme scheme) {
    // All three bytes of the fixed grey are equal, so the byte order of TColor plays no part.
    return scheme == csSystem ? vcl::clBtnShadow : TColor{0x808080};
}

TColor SchemeHighlightColor(TColorScheme scheme) {
    return scheme == csSystem ? vcl::clBtnHighlight : TColor{0xFFFFFF};
}

// ===================================================================================
// TCrossHair
// ===================================================================================

namespace {

// Both limits serve crosshairs and text labels, which treat a value outside them differently.
constexpr int MinLayer = 1;
constexpr int MaxLayer = 16;

} // namespace

// The value is stored before Changed runs, so a handler that reads PosX gets the new position. The
// other setters keep the same order.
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
    // 0 becomes 1 and 20 becomes 16, so a write never leaves the layer at the initial 0.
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

void TCrossHair::AssignFrom(const TCrossHair& source) {
    posX_ = source.posX_;
    posY_ = source.posY_;
    color_ = source.color_;
    mode_ = source.mode_;
    lineType_ = source.lineType_;
    lineWid_ = source.lineWid_;
    // Copied without the clamp: a source still at its initial layer 0 passes on 0, where SetLayer
    // would make it 1.
    layer_ = source.layer_;
}

// ===================================================================================
// TDTLabel
// ===================================================================================

void TDTLabel::SetTimeFormat(TTimeFormat value) {
    timeFormat_ = value;
    Changed();
}

void TDTLabel::SetDateSeparator(char value) {
    // The comparison must come before the store; after it the values would always match and no
    // change would be reported.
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

// Going through the setters instead would run the handler two to seven times, since time format
// and date order notify on every write, and the handler would see half-copied options.
void TDTLabel::AssignFrom(const TDTLabel& source) {
    timeFormat_ = source.timeFormat_;
    dateSeparator_ = source.dateSeparator_;
    timeSeparator_ = source.timeSeparator_;
    yearLength_ = source.yearLength_;
    monthName_ = source.monthName_;
    dateOrder_ = source.dateOrder_;
    dateForTime_ = source.dateForTime_;
}

// ===================================================================================
// TCustomTextLabel
// ===================================================================================

TCustomTextLabel::TCustomTextLabel() : font_(std::make_unique<vcl::TFont>()) {}

// The font goes with the label, so a pointer obtained from Font() must not outlive it.
TCustomTextLabel::~TCustomTextLabel() = default;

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

// Only the mode changes. PosX and PosY keep their numbers, so a caller that switches between data
// and other coordinates has to set matching positions itself.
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
    // Copying into the existing font keeps pointers from Font() valid and leaves the caller's font
    // with the caller. An edit made directly through Font() bypasses the Changed call below.
    font_->Assign(value);
    Changed();
}

void TCustomTextLabel::SetCaption(const std::string& value) {
    // Working on a copy leaves the caller's string untouched, and caption_ is replaced only once
    // the text is finished.
    std::string cleaned = value;
    for (char& c : cleaned) {
        // Where char is signed, bytes from 128 up are negative and would pass the test below as
        // control characters. Byte 0xE9 would read as -23 and turn into a space; as unsigned it is
        // 233 and stays.
        const auto code = static_cast<unsigned char>(c);
        // A carriage return is replaced too, so a CR LF pair becomes a space followed by the line
        // feed. One character replaces another, so the length stays the same.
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

void TCustomTextLabel::AssignFrom(const TCustomTextLabel& source) {
    posX_ = source.posX_;
    posY_ = source.posY_;
    layer_ = source.layer_;
    shadowDx_ = source.shadowDx_;
    shadowDy_ = source.shadowDy_;
    colorShadow_ = source.colorShadow_;
    alignment_ = source.alignment_;
    verticalAlignment_ = source.verticalAlignment_;
    attachToData_ = source.attachToData_;
    colorBkg_ = source.colorBkg_;
    colorBorder_ = source.colorBorder_;
    transparent_ = source.transparent_;
    // Each label owns its font through a unique_ptr, so the attributes are copied and the two
    // labels stay independent.
    font_->Assign(source.font_.get());
    // Needs no second cleaning, because the source's caption was already filtered by SetCaption.
    caption_ = source.caption_;
    mode_ = source.mode_;
    visible_ = source.visible_;
}

} // namespace kvt
