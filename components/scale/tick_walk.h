#pragma once
// The numeric tick walks of a scale and the list of tick positions they leave behind.
//
// A walk computes the ticks of a range in drawing order and hands each one to a sink as
// a TickVisit: its value, whether it is a main (long, labelled) or a short tick, whether
// it goes into the tick list, and, for main ticks, its number and the order of label and
// tick event. The walks know nothing about pixels, canvases or label texts; the scale
// turns each visit into a tick mark, an event and a label.
//
//   linear walk       main ticks at first + n x step from CalcTickStep, short ticks at
//                     the subdivisions of the step
//   logarithmic walk  decades 1, 10, 100, ...; on ranges of few decades also 2..9 of
//                     every decade (2 and 5 as main ticks, the others short); a range of
//                     less than one decade takes the linear walk

#include "components/base/KVT_kvtbase.h"
#include "components/scale/scale_map.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kvt {

// Upper bound on the steps of one pass of a walk (the short-tick pass, the main-tick
// pass, the decade loop). No real axis comes near it: it is far above one tick per pixel
// of any display or printed page, and above the 100001 main ticks of the widest range
// that the step rule lays out in unit steps. It only stops walks whose steps cannot
// advance (a step below the resolution of the range ends) or would run through an
// absurd number of ticks.
inline constexpr int kMaxTickSteps = 120000;

// One tick of a walk, in drawing order.
struct TickVisit {
    long double value = 0.0L; // the tick's value, within the finite double range
    bool isMain = false;      // a long tick that gets a label; a short tick otherwise
    bool record = false;      // append the value to the tick list
    // Main ticks: write the label before the tick event fires (horizontal scales on the
    // linear walk); otherwise the event fires first and the label follows.
    bool labelFirst = false;
    int mainNumber = 0; // main ticks: 1, 2, ... in drawing order (the user-text index)
    // Logarithmic walk: value = logMantissa x 10^logExponent, logMantissa 1..9; 0 and 0
    // on the linear walk.
    int logMantissa = 0;
    int logExponent = 0;
};

using TickSink = std::function<void(const TickVisit&)>;

// The scale properties a walk reads.
struct TickWalkParams {
    double rangeLow = 0.0;
    double rangeHigh = 100.0;
    int minTicks = 3; // 0 selects the unit step
    bool shortTicks = true;
    bool logarithmic = false;
    TScaleType scaleType = sctXB;
};

enum class TickWalk {
    None,       // nothing to draw (equal, NaN or infinite range ends, or a logarithmic
                // range with an end that is not positive)
    Linear,     // the linear walk; labels use LinearDecPlaces and the linear label rules
    Logarithmic // the logarithmic walk; labels use LogDecPlaces and the logarithmic rules
};

// The walk that WalkTicks takes for these parameters. A logarithmic range of less than
// one decade is laid out by the linear walk.
TickWalk SelectTickWalk(const TickWalkParams& params);

// Runs the walk SelectTickWalk chooses and returns it.
TickWalk WalkTicks(const TickWalkParams& params, const TickSink& sink);

// The main step of a linear walk: main ticks at firstTick + n x step, short ticks at
// every step / subDivisions. Step 0 means no ticks.
struct TickDivision {
    long double firstTick = 0.0L;
    long double step = 0.0L;
    std::uint16_t subDivisions = 1;
};

// The division of a linear range by the step rule (CalcTickStep).
TickDivision LinearTickDivision(int minTicks, long double low, long double high);

// The linear walk on its own (whatever params.logarithmic says). Short ticks, when on,
// come first and also fall on the main positions; then the main ticks, the first of
// which is always visited. Vertical scales record every tick; horizontal scales record
// the main ticks only while short ticks are off.
void WalkLinearTicks(const TickWalkParams& params, const TickSink& sink);
// The same over a given division; a step that does not advance the ticks, or one that
// would visit more than kMaxTickSteps ticks in a pass, is cut off at that bound.
void WalkLinearTicks(const TickWalkParams& params, const TickDivision& division,
                     const TickSink& sink);

// The logarithmic walk on its own; expects both range ends positive and at least a
// decade apart (SelectTickWalk checks that) and visits nothing otherwise. Every tick
// that lies within the range (relative tolerance 1e-9) is recorded; main ticks are
// numbered in order and fire their event before their label.
void WalkLogTicks(const TickWalkParams& params, const TickSink& sink);

// The tick positions recorded by the last drawing of a scale, in drawing order.
class TickList {
public:
    static constexpr int kCapacity = 250;

    // Empties the list at the start of a drawing.
    void Clear() { numTicks_ = 0; }
    // Appends a position while the list has room; later ticks are not recorded.
    void Append(double value);

    int NumTicks() const { return numTicks_; }
    // The index-th position, counted from 1; 0.0 when index is outside 1..NumTicks.
    double TickPos(int index) const;

private:
    std::array<double, kCapacity> ticks_{};
    int numTicks_ = 0;
};

} // namespace kvt
