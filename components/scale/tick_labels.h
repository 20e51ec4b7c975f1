#pragma once
// Numeric tick labels: the number texts of main ticks, user texts, inscripts and where a
// label is written.
//
// What a label says and where it goes are separate: the text routines turn a tick value
// into a string, the placement routine turns a text size and a tick pixel into the
// label's top-left corner. The scale control strings them together for every main tick
// of a walk (tick_walk.h):
//
//   text     = LinearTickLabel / LogTickLabel          (the number, cut, emptied)
//   text     = DecorateTickLabel(text, ...)             (user text or inscript)
//   (the scale's OnBeforeTickLabel may change text and sees TickLabel::value)
//   position = TickLabelTopLeft(scaleType, box)
//
// Number texts always use "." as the decimal point.

#include "components/base/KVT_kvtbase.h"
#include "components/scale/tick_walk.h"
#include "platform/graphics.h"

#include <cstddef>
#include <string>

namespace kvt {

// ===================================================================================
// Number texts and decimals
// ===================================================================================

// Decimals >= 0: fixed point with exactly that many decimals, halves away from zero,
// "-" for negative values, no padding (20, -4, 0.50). Decimals < 0: eight characters of
// exponential form with two significant digits, a blank or "-" in front (" 1.2E+04",
// "-3.5E-07"); an exponent of three or more digits gives "********".
std::string FormatTickValue(long double value, int decimals);

// The decimals of the labels of a linear scale. DecPlaces other than -2 and -3 is used
// as it is; the automatic modes pick them from the range width d: -1 (exponential) for
// d >= 1e6 or d <= 1e-4, 0 from 100 on, else 2 - Round(ln d / 2.5). A NaN or infinite
// width gives -1.
int LinearDecPlaces(int decPlaces, long double high, long double low);

// The decimals of the labels of a logarithmic scale, from its smaller and larger range
// end (given either way round). DecPlaces other than -2 is used as it is (so -3 asks for
// bare exponents). -2: -1 for Max - Min >= 1e6 or <= 1e-4, 0 for Min >= 1, else
// 1 - Round(log10 |Min|); -1 when that has no value (Min 0, NaN).
int LogDecPlaces(int decPlaces, long double max, long double min);

// The index-th field (from 1) of a list of texts separated by "|". An index beyond the
// last field gives the last field again (which is empty when text ends with "|"); an
// index below 1 or an empty text gives an empty text.
std::string UserTextField(const std::string& text, int index);

// The label decorated by the inscript: the inscript's text before its first "&", the
// label, then the text after that "&"; without "&" the inscript is put in front. An
// empty label stays empty.
std::string ApplyInscript(const std::string& tickLabel, const std::string& inscript);

// ===================================================================================
// Label text of a main tick
// ===================================================================================

// Number texts longer than this are cut before they are decorated.
inline constexpr std::size_t kMaxTickLabelLength = 14;

struct TickLabel {
    std::string text;
    long double value = 0.0L; // the tick value as OnBeforeTickLabel reports it
};

// The number text of a main tick of the linear walk. decimals is LinearDecPlaces of the
// range; decPlaces the scale's DecPlaces property. A value within 1e-14 of the range
// width from 0 counts as exactly 0 (text and reported value), written "0.0" or "0" on
// ranges wider than 100000; with DecPlaces 0 a tick that is not integral gets an empty
// text.
TickLabel LinearTickLabel(long double value, double rangeLow, double rangeHigh, int decimals,
                          int decPlaces);

// The number text of a main tick of the logarithmic walk. decimals is LogDecPlaces of the
// range; -3 writes the bare exponent at 10^e and nothing at 2 and 5 times it. With the
// DecPlaces property -2, trailing zeros (and then a trailing ".") of a fixed-point text
// are removed (0.50 becomes 0.5, 20.0 becomes 20).
TickLabel LogTickLabel(const TickVisit& tick, int decimals, int decPlaces);

// User texts replace the number on ftUserText scales (mainNumber picks the field);
// every other label type gets the inscript.
std::string DecorateTickLabel(const std::string& text, TFigType labelType,
                              const std::string& userTickText, int mainNumber,
                              const std::string& scaleInscript);

// ===================================================================================
// Placement
// ===================================================================================

// Distance of a label from the base line: across vertical scales and along the
// direction of the ticks of horizontal ones.
inline constexpr int kVerticalLabelGap = 8;
inline constexpr int kHorizontalLabelGap = 7;
// Horizontal labels keep this far from the control's left and right edges.
inline constexpr int kLabelEdgeMargin = 2;

struct TickLabelBox {
    int tickPixel = 0;    // the tick's pixel along the axis (ScaleMap::ValueToPixel)
    int baseLine = 0;     // coordinate b of the base line across the axis
    int textWidth = 0;    // width of the label text
    int textHeight = 0;   // height of the label text (horizontal scales)
    int centreHeight = 0; // vertical scales: the height that centres the label on the
                          // tick (that of the text "0" for numbers)
    int controlWidth = 0; // width W of the control
};

// The top-left corner of a label. Vertical scales centre it on the tick, right of the
// base line (sctYL) or ending before it (sctYR). Horizontal scales centre it on the tick
// but never left of x = 2, and end it at about W - 2 where it would reach the right
// edge; it lies below the line (sctXT) or above it (sctXB). Coordinates far outside
// the control are limited to +-vcl::kPixelCoordLimit.
vcl::TPoint TickLabelTopLeft(TScaleType scaleType, const TickLabelBox& box);

} // namespace kvt
