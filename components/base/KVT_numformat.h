#pragma once
// Number texts shared by the controls: a fixed-width formatter and an engineering
// formatter with SI prefix letters. The decimal point is always ".", whatever the locale.

#include <string>

namespace kvt {

// The Decimals value that selects the short exponential form of FormatFixedWidth.
constexpr int ExponentialDecimals = -2;

// Writes value in at least |width| characters, right-aligned with leading blanks.
//  - decimals >= 0: fixed point with that many decimals (halves away from zero); a
//    longer number is not cut.
//  - decimals == ExponentialDecimals: exponential form in |width| characters: a sign
//    position (blank or "-"), max(2, min(18, |width| - 6)) significant digits with "."
//    after the first, "E", the exponent's sign and two exponent digits
//    (" 1.235E+04" for 12345.6 with width 10). An exponent of three or more digits
//    turns the whole text into "*" characters.
//  - any other negative decimals: the exponential form with four exponent digits.
//  - width < 0 pads with zeros instead of blanks, and a "-" moves to the front
//    (-0003.50 for width -8, decimals 2, value -3.5).
// NaN and infinities are written "NAN", "INF" and "-INF", right-aligned with blanks
// (never zero padded). Widths beyond the run-time library's field limit are cut to it.
std::string FormatFixedWidth(int width, int decimals, long double value);

// Writes value with a mantissa from 1 to below 1000 and the SI prefix letter of its
// power of a thousand, from "a" (1e-18) to "T" (1e12); beyond those the mantissa leaves
// that range (0.0100a, 1000T). digits (limited to -9..9) is the number of significant
// digits; a negative digits puts the prefix letter in place of the decimal point (4k7).
// Examples: (3, 12345) -> 12.3k, (-3, 12345) -> 12k3, (3, 0.00047) -> 470u,
// (2, -1500) -> -1.5k, (3, 5) -> 5.00. NaN and infinities give "NAN", "INF", "-INF".
std::string FormatEngineering(int digits, double value);

} // namespace kvt
