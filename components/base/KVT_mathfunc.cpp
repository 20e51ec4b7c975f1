#include "components/base/KVT_mathfunc.h"

#include "platform/rtl_math.h"
#include "platform/sysutils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kvt {

namespace {

// A fractional part of the logarithm this close to 0 or 1 counts as an exact power of
// ten, so that quotients like 10 or 0.1 that carry a rounding error still give their
// own power as the step.
constexpr long double PowerOfTenTolerance = 1e-10L;
// Tolerance of the mantissa thresholds: a quotient of 2 or 5 times a power of ten, or
// just above it, takes the next smaller mantissa.
constexpr long double MantissaTolerance = 1e-10L;
// Fraction of a step by which the first tick may lie before the range start.
constexpr long double FirstTickSlack = 0.001L;
// The first-tick search starts one to two steps before the range start, so two advances
// suffice in exact arithmetic; the bound only matters where the step is below the
// resolution of the range ends and an advance changes nothing.
constexpr int MaxFirstTickAdvances = 4;

void SetNoTicks(long double low, long double& firstTick, long double& step,
                std::uint16_t& subDivisions) {
    firstTick = std::isfinite(low) ? low : 0.0L;
    step = 0.0L;
    subDivisions = 1;
}

} // namespace

double Log10Checked(double x) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(x > 0.0)) throw vcl::EMathError("logarithm: invalid argument");
    return static_cast<double>(std::log(static_cast<long double>(x)) / std::log(10.0L));
}

int FloorInt(double x) {
    if (std::isnan(x)) return 0;
    // Outside the int range the floor cannot be represented; saturate (infinities too).
    if (x < static_cast<double>(INT_MIN)) return INT_MIN;
    if (x >= static_cast<double>(INT_MAX) + 1.0) return INT_MAX;
    std::int64_t r = vcl::Round(x);
    if (static_cast<double>(r) > x) r -= 1;
    return static_cast<int>(std::clamp<std::int64_t>(r, INT_MIN, INT_MAX));
}

void CalcTickStep(int minTicks, long double low, long double high, long double& firstTick,
                  long double& step, std::uint16_t& subDivisions) {
    if (!std::isfinite(low) || !std::isfinite(high) || high == low) {
        SetNoTicks(low, firstTick, step, subDivisions);
        return;
    }
    const long double dir = low < high ? 1.0L : -1.0L;
    const long double width = std::fabs(high - low);
    if (!std::isfinite(width)) {
        SetNoTicks(low, firstTick, step, subDivisions);
        return;
    }

    minTicks = std::clamp(minTicks, 0, MaxMinTicks);
    if (minTicks == 0 && width > MaxUnitSteps) minTicks = MaxMinTicks;

    if (minTicks == 0) {
        step = dir;
        subDivisions = width > 10.0L ? 1 : 5;
    } else {
        long double g = std::log10(width / minTicks);
        long double h = g - vcl::Int(g);
        if (std::fabs(h) < PowerOfTenTolerance || std::fabs(h) > 1.0L - PowerOfTenTolerance) {
            h = 0.0L;
            g = static_cast<long double>(vcl::Round(g));
        }
        // Below 1 the truncation goes up, so step down to the power of ten below.
        if (g < 0.0L && h != 0.0L) g -= 1.0L;
        if (h < 0.0L) h += 1.0L;

        long double mantissa;
        if (h < std::log10(2.0L) + MantissaTolerance) {
            mantissa = 1.0L;
            subDivisions = 5;
        } else if (h < std::log10(5.0L) + MantissaTolerance) {
            mantissa = 2.0L;
            subDivisions = 4;
        } else {
            mantissa = 5.0L;
            subDivisions = 5;
        }
        step = dir * mantissa * std::pow(10.0L, vcl::Int(g));
        // A width near the bottom of the number range can give a power that underflows.
        if (step == 0.0L || !std::isfinite(step)) {
            SetNoTicks(low, firstTick, step, subDivisions);
            return;
        }
    }

    long double tick = (vcl::Int(low / step) - 1.0L) * step;
    for (int i = 0;
         i < MaxFirstTickAdvances && dir * (low - tick) > FirstTickSlack * std::fabs(step); ++i) {
        const long double next = tick + step;
        if (next == tick) break;
        tick = next;
    }
    firstTick = tick;
}

void ExchangeInts(int& a, int& b) {
    std::swap(a, b);
}
void ExchangeDoubles(double& a, double& b) {
    std::swap(a, b);
}
void ExchangeExtendeds(long double& a, long double& b) {
    std::swap(a, b);
}

} // namespace kvt
