#include "components/scale/tick_labels.h"

#include "components/base/KVT_numformat.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvt {

namespace {

// Range widths of the automatic decimals: outside these the labels are exponential.
constexpr long double kExponentialWidthMin = 0.0001L;
constexpr long double kExponentialWidthMax = 1000000.0L;
// From this width on, the automatic linear labels have no decimals.
constexpr long double kIntegralWidth = 100.0L;
// Scale of the automatic linear decimals: one decimal more per factor e^2.5 (about 12)
// of narrowing.
constexpr long double kDecimalsPerLn = 2.5L;
// A tick this close to 0, relative to the range width, is 0 with a rounding residue.
constexpr long double kZeroResidue = 1e-14L;
// Wider ranges write their 0 tick as a short "0.0" instead of the exponential form.
constexpr long double kShortZeroWidth = 100000.0L;
// With DecPlaces 0, ticks further than this from an integer get no label.
constexpr long double kIntegralTolerance = 0.000001L;

// Width of the exponential tick form: in eight characters FormatFixedWidth writes the
// sign, two significant digits and a two-digit exponent (" 1.2E+04").
constexpr int kExponentialWidth = 8;

long double DistanceToInteger(long double v) {
    const long double below = std::floor(v);
    return std::min(v - below, below + 1.0L - v);
}

std::string CutLabel(std::string text) {
    if (text.size() > kMaxTickLabelLength) text.resize(kMaxTickLabelLength);
    return text;
}

// 0.50 -> 0.5, 20.0 -> 20; exponential texts and texts without a point stay.
void StripTrailingZeros(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    if (text.find_first_of("eE") != std::string::npos) return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}

} // namespace

std::string FormatTickValue(long double value, int decimals) {
    if (decimals >= 0) return FormatFixedWidth(1, decimals, value);
    return FormatFixedWidth(kExponentialWidth, ExponentialDecimals, value);
}

int LinearDecPlaces(int decPlaces, long double high, long double low) {
    if (decPlaces != -2 && decPlaces != -3) return decPlaces;
    const long double d = std::fabs(high - low);
    if (!std::isfinite(d) || d >= kExponentialWidthMax || d <= kExponentialWidthMin) return -1;
    if (d >= kIntegralWidth) return 0;
    return static_cast<int>(2 - vcl::Round(std::log(d) / kDecimalsPerLn));
}

int LogDecPlaces(int decPlaces, long double max, long double min) {
    if (decPlaces != -2) return decPlaces;
    if (max < min) std::swap(max, min);
    const long double d = max - min;
    if (!std::isfinite(d) || d >= kExponentialWidthMax || d <= kExponentialWidthMin) return -1;
    if (min >= 1.0L) return 0;
    const long double e = std::log10(std::fabs(min));
    if (!std::isfinite(e)) return -1;
    return static_cast<int>(1 - vcl::Round(e));
}

std::string UserTextField(const std::string& text, int index) {
    if (index < 1 || text.empty()) return {};
    std::size_t start = 0;
    for (int field = 1;; ++field) {
        const std::size_t bar = text.find('|', start);
        // The last field (possibly empty after a trailing "|") answers every index
        // beyond it.
        if (bar == std::string::npos) return text.substr(start);
        if (field == index) return text.substr(start, bar - start);
        start = bar + 1;
    }
}

std::string ApplyInscript(const std::string& tickLabel, const std::string& inscript) {
    if (tickLabel.empty()) return {};
    const std::size_t amp = inscript.find('&');
    if (amp == std::string::npos) return inscript + tickLabel;
    return inscript.substr(0, amp) + tickLabel + inscript.substr(amp + 1);
}

TickLabel LinearTickLabel(long double value, double rangeLow, double rangeHigh, int decimals,
                          int decPlaces) {
    const long double width = static_cast<long double>(rangeHigh) - rangeLow;
    TickLabel label{.text = {}, .value = value};
    if (width != 0.0L && std::fabs(value / width) < kZeroResidue) {
        label.value = 0.0L;
        if (std::fabs(width) <= kShortZeroWidth)
            label.text = FormatTickValue(0.0L, decimals);
        else
            label.text = decimals != 0 ? "0.0" : "0";
    } else {
        label.text = FormatTickValue(value, decimals);
    }
    label.text = CutLabel(std::move(label.text));
    // With zero decimals only integral ticks are labelled.
    if (decPlaces == 0 && !(DistanceToInteger(label.value) <= kIntegralTolerance))
        label.text.clear();
    return label;
}

TickLabel LogTickLabel(const TickVisit& tick, int decimals, int decPlaces) {
    TickLabel label{.text = {}, .value = tick.value};
    if (decimals == -3) {
        if (tick.logMantissa == 1) label.text = FormatTickValue(tick.logExponent, 0);
    } else {
        label.text = FormatTickValue(tick.value, decimals);
    }
    label.text = CutLabel(std::move(label.text));
    if (decPlaces == -2) StripTrailingZeros(label.text);
    return label;
}

std::string DecorateTickLabel(const std::string& text, TFigType labelType,
                              const std::string& userTickText, int mainNumber,
                              const std::string& scaleInscript) {
    if (labelType == ftUserText) return UserTextField(userTickText, mainNumber);
    return ApplyInscript(text, scaleInscript);
}

vcl::TPoint TickLabelTopLeft(TScaleType scaleType, const TickLabelBox& box) {
    // 64-bit throughout: tick pixels may lie anywhere in the int range.
    const std::int64_t p = box.tickPixel;
    const std::int64_t b = box.baseLine;
    const std::int64_t w = box.textWidth;
    std::int64_t left = 0;
    std::int64_t top = 0;
    switch (scaleType) {
    case sctYL:
    case sctYR:
        top = p - box.centreHeight / 2;
        left = scaleType == sctYL ? b + kVerticalLabelGap : b - w - kVerticalLabelGap;
        break;
    case sctXB:
    case sctXT: {
        const std::int64_t hw = w / 2;
        if (p + hw < std::int64_t{box.controlWidth} - kLabelEdgeMargin)
            left = p - std::min(hw, p - kLabelEdgeMargin);
        else
            left = std::int64_t{box.controlWidth} - 2 * hw - kLabelEdgeMargin;
        top =
            scaleType == sctXT ? b + kHorizontalLabelGap : b - box.textHeight - kHorizontalLabelGap;
        break;
    }
    }
    return {vcl::PixelCoordClamped(left), vcl::PixelCoordClamped(top)};
}

} // namespace kvt
