#pragma once
// Numeric helpers shared by the controls: a checked base-10 logarithm, a floor to int,
// the step rule of the scales' tick layout and the exchange routines. None of them
// keeps state.

#include <cstdint>

namespace kvt {

// Base-10 logarithm of x (ln x / ln 10, rounded to double). Raises vcl::EMathError
// "logarithm: invalid argument" for x <= 0 and for NaN; +infinity gives +infinity.
double Log10Checked(double x);

// The largest integer not above x: x is rounded to the nearest integer (ties to even)
// and 1 is taken off when that rounded value lies above x. Values below the int range
// give INT_MIN, values above it INT_MAX (-infinity and +infinity too); NaN gives 0.
int FloorInt(double x);

// The tick step rule of a linear scale. From the range low..high (high < low is a
// reversed range) and MinTicks it computes a round main step of 1, 2 or 5 times a power
// of ten (negative for a reversed range), the first tick (the first multiple of the step
// in the direction of the range that lies no further than a thousandth of a step before
// low) and the number of short-tick subdivisions of a step. MinTicks 0 selects the unit
// step. Step 0 means "no ticks": it is returned for equal range ends, for a NaN or
// infinite end, for a range whose width overflows and for a width so small that no
// step can be formed; FirstTick is then low (0 when low is not finite) and
// SubDivisions 1.
//
// Bounds on bad input: MinTicks below 0 counts as 0, above MaxMinTicks as MaxMinTicks.
// The unit step is used only while the range holds at most MaxUnitSteps units; a wider
// range with MinTicks 0 takes the round step of MaxMinTicks instead, so that a walk
// over the ticks never has more than about MaxUnitSteps main steps. Where the step is
// below the resolution of the range ends the first tick is left within a few steps of
// low rather than searched for.
constexpr int MaxMinTicks = 10;
constexpr long double MaxUnitSteps = 100000.0L;
void CalcTickStep(int minTicks, long double low, long double high, long double& firstTick,
                  long double& step, std::uint16_t& subDivisions);

void ExchangeInts(int& a, int& b);
void ExchangeDoubles(double& a, double& b);
void ExchangeExtendeds(long double& a, long double& b);

} // namespace kvt
