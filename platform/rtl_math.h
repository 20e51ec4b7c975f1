#pragma once
// Rounding and integer conversion of the run-time library.
//
// Round, Trunc, Floor and Ceil mirror the platform routines of the same names and raise
// EMathError ("Invalid floating point operation") when the result has no integer value
// (NaN, infinities, magnitudes beyond the 64-bit range), as the platform's unmasked
// invalid-operation trap does. Pixel code must not throw while painting: it converts
// through RoundToIntClamped / TruncToIntClamped, the one boundary where a floating value
// becomes a pixel coordinate.

#include <cstdint>

namespace vcl {

// Nearest integer, halves to the even neighbour (Round(2.5) = 2, Round(-1.5) = -2).
// Independent of the floating-point environment's rounding mode.
std::int64_t Round(long double x);

// Toward zero (Trunc(-2.7) = -2).
std::int64_t Trunc(long double x);

// Largest integer not above x (Floor(-2.5) = -3) and smallest not below it
// (Ceil(2.0001) = 3). The platform returns Integer; the 64-bit result covers it.
std::int64_t Floor(long double x);
std::int64_t Ceil(long double x);

// Integer part as a floating value, toward zero (Int(-2.7) = -2.0), and the fraction
// x - Int(x), which keeps the sign of x (Frac(-2.7) = -0.7). NaN stays NaN; an infinity
// gives itself for Int and NaN for Frac. Neither raises.
long double Int(long double x);
long double Frac(long double x);

// Bound of the clamped conversions: far outside any bitmap, yet small enough that sums
// and differences of a few such coordinates cannot overflow an int.
inline constexpr int kPixelCoordLimit = 1'000'000'000;

// Float to int for pixel work: rounds halves to even (RoundToIntClamped) or truncates
// toward zero (TruncToIntClamped). NaN gives 0; values beyond +-kPixelCoordLimit,
// infinities among them, give +-kPixelCoordLimit. Never raises.
int RoundToIntClamped(long double x);
int TruncToIntClamped(long double x);

// A 64-bit sum of coordinates, margins or sizes back to an int: limited to
// +-kPixelCoordLimit (PixelCoordClamped) or to the int range (IntClamped).
int PixelCoordClamped(std::int64_t v);
int IntClamped(std::int64_t v);

} // namespace vcl
