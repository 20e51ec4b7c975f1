#include "components/scale/tick_walk.h"

#include "components/base/KVT_mathfunc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace kvt {

namespace {

// Fraction of a (sub-)step by which the last tick of a linear walk may lie beyond the
// range end, so that a tick that should sit on the end is not lost to rounding.
constexpr long double kEndSlack = 0.001L;
// Relative tolerance of the range ends on the logarithmic walk.
constexpr long double kLogTolerance = 0.999999999L;

// A tick just beyond the end of a range at the limit of double may exceed the double
// range by the end slack; keep every emitted value a finite double.
long double WithinDoubleRange(long double v) {
    return std::clamp(v, static_cast<long double>(-DBL_MAX), static_cast<long double>(DBL_MAX));
}

bool IsPositiveFinite(double v) {
    return v > 0.0 && std::isfinite(v);
}

} // namespace

TickWalk SelectTickWalk(const TickWalkParams& params) {
    const double low = params.rangeLow;
    const double high = params.rangeHigh;
    if (!std::isfinite(low) || !std::isfinite(high) || low == high) return TickWalk::None;
    if (!params.logarithmic) return TickWalk::Linear;
    if (!IsPositiveFinite(low) || !IsPositiveFinite(high)) return TickWalk::None;
    const long double decades = std::log10(static_cast<long double>(high) / low);
    return std::fabs(decades) < 1.0L ? TickWalk::Linear : TickWalk::Logarithmic;
}

TickWalk WalkTicks(const TickWalkParams& params, const TickSink& sink) {
    const TickWalk walk = SelectTickWalk(params);
    if (walk == TickWalk::Linear) WalkLinearTicks(params, sink);
    if (walk == TickWalk::Logarithmic) WalkLogTicks(params, sink);
    return walk;
}

TickDivision LinearTickDivision(int minTicks, long double low, long double high) {
    TickDivision division;
    CalcTickStep(minTicks, low, high, division.firstTick, division.step, division.subDivisions);
    return division;
}

void WalkLinearTicks(const TickWalkParams& params, const TickSink& sink) {
    WalkLinearTicks(params, LinearTickDivision(params.minTicks, params.rangeLow, params.rangeHigh),
                    sink);
}

void WalkLinearTicks(const TickWalkParams& params, const TickDivision& division,
                     const TickSink& sink) {
    const long double low = params.rangeLow;
    const long double high = params.rangeHigh;
    const long double first = division.firstTick;
    const long double step = division.step;
    const std::uint16_t subDivisions = std::max<std::uint16_t>(division.subDivisions, 1);
    if (!std::isfinite(low) || !std::isfinite(high) || low == high) return;
    if (step == 0.0L || !std::isfinite(step) || !std::isfinite(first)) return;

    const long double dir = low < high ? 1.0L : -1.0L;
    const bool vertical = IsVerticalScale(params.scaleType);

    if (params.shortTicks) {
        const long double sub = step / subDivisions;
        const long double start = first - step;
        const long double slack = kEndSlack * std::fabs(sub);
        for (int k = 0; k < kMaxTickSteps; ++k) {
            const long double v = start + k * sub;
            if (dir * v >= dir * low)
                sink(TickVisit{.value = WithinDoubleRange(v), .isMain = false, .record = true});
            if (!(dir * (start + (k + 1) * sub - high) <= slack)) break;
        }
    }

    // Horizontal scales with short ticks already hold every main position in the list.
    const bool recordMain = vertical || !params.shortTicks;
    const long double slack = kEndSlack * std::fabs(step);
    for (int i = 0; i < kMaxTickSteps; ++i) {
        const long double v = first + i * step;
        sink(TickVisit{.value = WithinDoubleRange(v),
                       .isMain = true,
                       .record = recordMain,
                       .labelFirst = !vertical,
                       .mainNumber = i + 1});
        if (!(dir * (first + (i + 1) * step - high) <= slack)) break;
    }
}

void WalkLogTicks(const TickWalkParams& params, const TickSink& sink) {
    if (!IsPositiveFinite(params.rangeLow) || !IsPositiveFinite(params.rangeHigh)) return;
    const long double minV = std::min(params.rangeLow, params.rangeHigh);
    const long double maxV = std::max(params.rangeLow, params.rangeHigh);
    const long double decades = std::fabs(std::log10(maxV / minV));
    if (decades < 1.0L) return;
    // Few decades: the values 2 to 9 of every decade get ticks too.
    const bool dense = params.minTicks > decades + 0.5L;

    // The decade just below the smaller end; the tolerance keeps an end that is an exact
    // power of ten (1e-3 computed as 0.000999...) in its own decade.
    const long double k = std::floor(std::log10(minV * kLogTolerance));
    const long double base = std::pow(10.0L, k);
    if (!std::isfinite(k) || base == 0.0L || !std::isfinite(base)) return;
    const int baseExponent = static_cast<int>(k); // within the double exponent range

    int mainNumber = 0;
    long double m = 1.0L;
    int decade = 0;
    auto tick = [&](int x, bool isMain) {
        const long double v = x * base * m;
        if (!(minV < v / kLogTolerance && maxV > v * kLogTolerance)) return;
        sink(TickVisit{.value = WithinDoubleRange(v),
                       .isMain = isMain,
                       .record = true,
                       .labelFirst = false,
                       .mainNumber = isMain ? ++mainNumber : 0,
                       .logMantissa = x,
                       .logExponent = baseExponent + decade});
    };
    for (; decade < kMaxTickSteps; ++decade) {
        tick(1, true);
        if (dense) {
            for (int x = 2; x <= 9; ++x) {
                const bool isMain = x == 2 || x == 5;
                if (isMain || params.shortTicks) tick(x, isMain);
            }
        }
        m *= 10.0L;
        if (!(maxV >= kLogTolerance * base * m)) break;
    }
}

void TickList::Append(double value) {
    if (numTicks_ < kCapacity) ticks_[static_cast<std::size_t>(numTicks_++)] = value;
}

double TickList::TickPos(int index) const {
    if (index < 1 || index > numTicks_) return 0.0;
    return ticks_[static_cast<std::size_t>(index - 1)];
}

} // namespace kvt
