#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace vcl {

namespace {

// The stock colours of a current desktop for the system colour indices 0..30; an index
// beyond the table is black, as the platform answers for unknown indices.
constexpr std::array<TColor, 31> kSystemPalette = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0,
};

} // namespace

TColor ColorToRGB(TColor color) {
    if (color >= 0) return color;
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(color) & 0xFFu);
    return index < kSystemPalette.size() ? kSystemPalette[index] : clBlack;
}

TRect IntersectRect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t num = std::int64_t{a} * b;
    const std::int64_t den = c;
    // Round half away from zero: add half the divisor in the direction of the sign of
    // the quotient before the truncating division.
    const bool negative = (num < 0) != (den < 0);
    const std::int64_t absNum = num < 0 ? -num : num;
    const std::int64_t absDen = den < 0 ? -den : den;
    const std::int64_t q = (absNum + absDen / 2) / absDen;
    const std::int64_t r = negative ? -q : q;
    // The platform answers -1 when the result does not fit into 32 bits.
    if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(r);
}

// --- TGraphicsObject ------------------------------------------------------------------

void TGraphicsObject::Changed() {
    if (onChange_) onChange_(this);
}

// --- TPen -----------------------------------------------------------------------------

void TPen::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed();
}

void TPen::SetWidth(int value) {
    // A negative width would make no sense to the rasterizer; it draws like width 1.
    if (value < 0) value = 1;
    if (width_ == value) return;
    width_ = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

void TPen::SetMode(TPenMode value) {
    if (mode_ == value) return;
    mode_ = value;
    Changed();
}

void TPen::Assign(const TPersistent* source) {
    if (const auto* pen = dynamic_cast<const TPen*>(source)) {
        color_ = pen->color_;
        width_ = pen->width_;
        style_ = pen->style_;
        mode_ = pen->mode_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// --- TBrush ---------------------------------------------------------------------------

void TBrush::SetColor(TColor value) {
    if (color_ == value && style_ != bsClear) return;
    color_ = value;
    // A colour only shows with a solid brush, so assigning one makes the brush solid.
    if (style_ == bsClear) style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

void TBrush::Assign(const TPersistent* source) {
    if (const auto* brush = dynamic_cast<const TBrush*>(source)) {
        color_ = brush->color_;
        style_ = brush->style_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// --- TFont ----------------------------------------------------------------------------

TFont::TFont() = default;

void TFont::SetName(const std::string& value) {
    if (name_ == value) return;
    name_ = value;
    Changed();
}

void TFont::SetHeight(int value) {
    if (height_ == value) return;
    height_ = value;
    Changed();
}

int TFont::Size() const {
    return -MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int value) {
    SetHeight(-MulDiv(value, pixelsPerInch_, 72));
}

void TFont::SetPixelsPerInch(int value) {
    // Zero or negative resolutions would make Size meaningless; they are refused.
    if (value <= 0 || pixelsPerInch_ == value) return;
    pixelsPerInch_ = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

void TFont::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed();
}

void TFont::SetOrientation(int value) {
    if (orientation_ == value) return;
    orientation_ = value;
    Changed();
}

void TFont::Assign(const TPersistent* source) {
    if (const auto* font = dynamic_cast<const TFont*>(source)) {
        name_ = font->name_;
        height_ = font->height_;
        pixelsPerInch_ = font->pixelsPerInch_;
        style_ = font->style_;
        color_ = font->color_;
        orientation_ = font->orientation_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

} // namespace vcl
