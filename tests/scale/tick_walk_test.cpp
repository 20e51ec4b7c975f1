/*
 * Checks which ticks a scale walk produces for a given range, MinTicks value and scale type.
 * Walk() runs WalkTicks with a callback that stores the visits in a WalkRecord, whose accessors
 * split them into main, short and recorded values. Near() and Steps() build the expected values
 * with a small tolerance. Some tests call WalkLinearTicks and WalkLogTicks directly, to check them
 * apart from the choice WalkTicks makes between them, and the last test covers TickList, which
 * stores recorded positions.
 */
#include "components/scale/tick_walk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace kvt {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Everything a walk emitted, split the way the scale uses it.
struct WalkRecord {
    TickWalk walk = TickWalk::None;
    // Kept in the order of the callbacks, because several tests check which tick comes first or
    // last.
    std::vector<TickVisit> visits;

    // Filters by kind without reordering, so a comparison with the result also checks the drawing
    // order.
    std::vector<double> Values(bool main) const {
        std::vector<double> out;
        for (const TickVisit& v : visits)
            if (v.isMain == main) out.push_back(static_cast<double>(v.value));
        return out;
    }
    std::vector<double> Main() const { return Values(true); }
    std::vector<double> Short() const { return Values(false); }
    // Main and short ticks together in visiting order: a value visited as both appears twice if
    // both visits have the record flag.
    std::vector<double> Recorded() const {
        std::vector<double> out;
        for (const TickVisit& v : visits)
            if (v.record) out.push_back(static_cast<double>(v.value));
        return out;
    }
};

// The callback writes into the local record by reference, so the visits are complete once
// WalkTicks has returned its kind of walk.
WalkRecord Walk(const TickWalkParams& params) {
    WalkRecord record;
    record.walk = WalkTicks(params, [&](const TickVisit& v) { record.visits.push_back(v); });
    return record;
}

TickWalkParams Linear(double low, double high, int minTicks, bool shortTicks = true,
                      TScaleType type = sctXB) {
    return TickWalkParams{.rangeLow = low,
                          .rangeHigh = high,
                          .minTicks = minTicks,
                          .shortTicks = shortTicks,
                          .logarithmic = false,
                          .scaleType = type};
}

// Sets only the logarithmic flag on top of Linear(). The walk may still turn out linear, as it
// does for a range shorter than a decade.
TickWalkParams Log(double low, double high, int minTicks, bool shortTicks = true,
                   TScaleType type = sctXB) {
    TickWalkParams p = Linear(low, high, minTicks, shortTicks, type);
    p.logarithmic = true;
    return p;
}

// Values a x i for i = 0..n-1 starting at start, for comparing computed tick values.
std::vector<testing::Matcher<double>> Near(std::vector<double> values) {
    // The tolerance is 1e-9 x (1 + |v|): 1e-9 at 0 and about 1e-6 at 1000. The 1 keeps it above
    // zero for an expected value of 0.
    std::vector<testing::Matcher<double>> out;
    for (double v : values)
        out.push_back(testing::DoubleNear(v, 1e-9 * (1 + std::fabs(v))));
    return out;
}
// Multiplies instead of adding up, so rounding errors do not accumulate along the list. Steps(100,
// -20, 6) gives 100, 80, 60, 40, 20, 0.
std::vector<double> Steps(double start, double step, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i)
        out.push_back(start + i * step);
    return out;
}

// ----------------------------------------------------------------------------------
// Linear walk
// ----------------------------------------------------------------------------------

TEST(LinearTickWalkTest, ZeroToHundredHasMainTicksEveryTwentyAndShortTicksEveryFive) {
    // The 21 short values include 0, 20, 40 and so on: a short tick is emitted at main positions
    // too.
    const WalkRecord r = Walk(Linear(0, 100, 3));
    EXPECT_EQ(r.walk, TickWalk::Linear);
    EXPECT_THAT(r.Main(), ElementsAreArray(Near({0, 20, 40, 60, 80, 100})));
    EXPECT_THAT(r.Short(), ElementsAreArray(Near(Steps(0, 5, 21))));
    // Short ticks are drawn before the main ticks.
    EXPECT_FALSE(r.visits.front().isMain);
    EXPECT_TRUE(r.visits.back().isMain);
}

// With short ticks on, the 21 short positions are recorded and the 6 main ones are not, so no
// position is listed twice. With them off, the 6 main ticks take their place.
TEST(LinearTickWalkTest, HorizontalScalesRecordShortTicksOrElseMainTicks) {
    EXPECT_THAT(Walk(Linear(0, 100, 3, true, sctXB)).Recorded(),
                ElementsAreArray(Near(Steps(0, 5, 21))));
    EXPECT_THAT(Walk(Linear(0, 100, 3, true, sctXT)).Recorded(),
                ElementsAreArray(Near(Steps(0, 5, 21))));
    EXPECT_THAT(Walk(Linear(0, 100, 3, false, sctXB)).Recorded(),
                ElementsAreArray(Near(Steps(0, 20, 6))));
}

// Here both kinds are recorded, giving 21 + 6 = 27 entries. The main positions occur twice, first
// among the short ticks and then once more at the end.
TEST(LinearTickWalkTest, VerticalScalesRecordMainTicksAfterTheShortTicks) {
    std::vector<double> expected = Steps(0, 5, 21);
    for (double v : Steps(0, 20, 6))
        expected.push_back(v);
    EXPECT_THAT(Walk(Linear(0, 100, 3, true, sctYL)).Recorded(), ElementsAreArray(Near(expected)));
    EXPECT_THAT(Walk(Linear(0, 100, 3, false, sctYR)).Recorded(),
                ElementsAreArray(Near(Steps(0, 20, 6))));
}

TEST(LinearTickWalkTest, LabelComesFirstOnHorizontalScalesOnly) {
    for (TScaleType type : {sctXB, sctXT, sctYL, sctYR}) {
        const bool horizontal = type == sctXB || type == sctXT;
        for (const TickVisit& v : Walk(Linear(0, 100, 3, true, type)).visits) {
            // The flag is compared for main ticks alone; nothing is required of it on short ticks.
            if (v.isMain) {
                EXPECT_EQ(v.labelFirst, horizontal) << "scale type " << int(type);
            }
        }
    }
}

// The 21 short ticks that come first do not use up numbers.
TEST(LinearTickWalkTest, MainTicksAreNumberedFromOne) {
    std::vector<int> numbers;
    for (const TickVisit& v : Walk(Linear(0, 100, 3)).visits)
        if (v.isMain) numbers.push_back(v.mainNumber);
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5, 6));
}

// One row of a table test. An empty shortTicks list means that no short tick may be visited.
struct LinearCase {
    const char* name;
    TickWalkParams params;
    std::vector<double> main;
    std::vector<double> shortTicks;
};

TEST(LinearTickWalkTest, MainAndShortTicksOfKnownRanges) {
    // Short ticks are not tied to the first main tick: from -5.2 they start at -5, before the main
    // tick -4. From 0.5 they run 0.6, 0.8 up to 0.6 + 14 x 0.2 = 3.4. A reversed range has
    // negative steps, so 10 to 0 gives 10, 8 down to 0.
    const LinearCase cases[] = {
        {"0 to 1, MinTicks 10: step 0.1", Linear(0, 1, 10, false), Steps(0, 0.1, 11), {}},
        {"reversed 100 to 0", Linear(100, 0, 3, false), Steps(100, -20, 6), {}},
        {"0.5 to 3.5, unit step", Linear(0.5, 3.5, 0), {1, 2, 3}, Steps(0.6, 0.2, 15)},
        {"0.2 to 0.5: the first main tick is drawn outside", Linear(0.2, 0.5, 0, false), {1}, {}},
        {"-5.2 to 5.2", Linear(-5.2, 5.2, 3), Steps(-4, 2, 5), Steps(-5, 0.5, 21)},
        {"demo x axis -5.2 to 20", Linear(-5.2, 20, 3, false), Steps(-5, 5, 6), {}},
        {"reversed short ticks", Linear(10, 0, 3), Steps(10, -2, 6), Steps(10, -0.5, 21)},
    };
    for (const LinearCase& c : cases) {
        // Puts the row's name into failure messages, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(c.name);
        const WalkRecord r = Walk(c.params);
        EXPECT_THAT(r.Main(), ElementsAreArray(Near(c.main)));
        EXPECT_THAT(r.Short(), ElementsAreArray(Near(c.shortTicks)));
    }
}

TEST(LinearTickWalkTest, LastTicksMayLieAThousandthOfTheirStepBeyondTheEnd) {
    // Main ticks have the slack 0.001 x 20 = 0.02 beyond the range end, short ticks
    // 0.001 x 5 = 0.005.
    const LinearCase cases[] = {
        {"100 within both slacks", Linear(0, 99.996, 3), Steps(0, 20, 6), Steps(0, 5, 21)},
        {"100 within the main slack only", Linear(0, 99.99, 3), Steps(0, 20, 6), Steps(0, 5, 20)},
        {"100 beyond both", Linear(0, 99.97, 3), Steps(0, 20, 5), Steps(0, 5, 20)},
        {"reversed: 0 within the main slack only", Linear(100, 0.01, 3), Steps(100, -20, 6),
         Steps(100, -5, 20)},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WalkRecord r = Walk(c.params);
        EXPECT_THAT(r.Main(), ElementsAreArray(Near(c.main)));
        EXPECT_THAT(r.Short(), ElementsAreArray(Near(c.shortTicks)));
    }
}

// The walk does not stop when the list is full: 1001 ticks are visited and the list drops those
// after the 250th. Positions count from 1 while the ticks start at 0, so position 250 holds 249.
TEST(LinearTickWalkTest, ThousandUnitStepsAreAllDrawnAndTheFirst250Recorded) {
    const WalkRecord r = Walk(Linear(0, 1000, 0, false));
    ASSERT_EQ(r.Main().size(), 1001u);
    EXPECT_EQ(r.Main().back(), 1000.0);
    TickList list;
    for (const TickVisit& v : r.visits)
        if (v.record) list.Append(static_cast<double>(v.value));
    EXPECT_EQ(list.NumTicks(), 250);
    EXPECT_EQ(list.TickPos(1), 0.0);
    EXPECT_EQ(list.TickPos(250), 249.0);
}

TEST(LinearTickWalkTest, EqualRangeEndsDrawNothing) {
    EXPECT_EQ(Walk(Linear(5, 5, 3)).walk, TickWalk::None);
    EXPECT_TRUE(Walk(Linear(5, 5, 3)).visits.empty());
    // Called directly, the linear walk agrees.
    int visits = 0;
    // This overload works out the division itself, so it has to cope with a range of zero width
    // without help from WalkTicks.
    WalkLinearTicks(Linear(5, 5, 3), [&](const TickVisit&) { ++visits; });
    EXPECT_EQ(visits, 0);
}

// ----------------------------------------------------------------------------------
// Logarithmic walk
// ----------------------------------------------------------------------------------

TEST(LogTickWalkTest, ManyDecadesGetOneTickPerDecade) {
    // Three decades with MinTicks 3 get powers of ten alone; the two decades of the next test,
    // with the same MinTicks, get the dense division.
    const WalkRecord r = Walk(Log(1, 1000, 3));
    EXPECT_EQ(r.walk, TickWalk::Logarithmic);
    EXPECT_THAT(r.Main(), ElementsAreArray(Near({1, 10, 100, 1000})));
    EXPECT_TRUE(r.Short().empty());
    // A tick's value is logMantissa x 10^logExponent, so 1 to 1000 yields the exponents 0 to 3,
    // all with mantissa 1.
    std::vector<int> exponents;
    for (const TickVisit& v : r.visits) {
        EXPECT_EQ(v.logMantissa, 1);
        EXPECT_TRUE(v.record);
        exponents.push_back(v.logExponent);
    }
    EXPECT_THAT(exponents, ElementsAre(0, 1, 2, 3));
}

TEST(LogTickWalkTest, FewDecadesGetTicksAtTwoToNine) {
    // In each decade the multiples 1, 2 and 5 are main ticks, and 3, 4, 6, 7, 8 and 9 are short
    // ones.
    const WalkRecord r = Walk(Log(1, 100, 3));
    EXPECT_THAT(r.Main(), ElementsAreArray(Near({1, 2, 5, 10, 20, 50, 100})));
    EXPECT_THAT(r.Short(), ElementsAreArray(Near({3, 4, 6, 7, 8, 9, 30, 40, 60, 70, 80, 90})));
    // Every tick is recorded, in drawing order, and every main tick fires its event first.
    EXPECT_THAT(r.Recorded(), ElementsAreArray(Near({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50,
                                                     60, 70, 80, 90, 100})));
    std::vector<int> numbers;
    for (const TickVisit& v : r.visits) {
        // Holds although Log() defaults to sctXB, a horizontal type for which the linear walk sets
        // the flag on main ticks.
        EXPECT_FALSE(v.labelFirst);
        if (v.isMain) numbers.push_back(v.mainNumber);
    }
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5, 6, 7));
}

// Turning short ticks off removes 3, 4, 6 to 9 but does not thin the scale to powers of ten: 2 and
// 5 stay.
TEST(LogTickWalkTest, ShortTicksOffLeavesTheMainTicksOfADenseScale) {
    const WalkRecord r = Walk(Log(1, 100, 3, false));
    EXPECT_THAT(r.Main(), ElementsAreArray(Near({1, 2, 5, 10, 20, 50, 100})));
    EXPECT_TRUE(r.Short().empty());
}

TEST(LogTickWalkTest, OnlyTicksWithinTheRangeExistAndAreNumbered) {
    // The range starts on the short tick 3, and the first main tick is 5. It gets number 1, since
    // 1 and 2 lie below the range and are not counted.
    const WalkRecord r = Walk(Log(3, 400, 5)); // L = 2.12, dense
    EXPECT_THAT(r.Main(), ElementsAreArray(Near({5, 10, 20, 50, 100, 200})));
    EXPECT_THAT(r.Short().front(), testing::DoubleNear(3, 1e-12));
    EXPECT_THAT(r.Short().back(), testing::DoubleNear(400, 1e-9));
    int expected = 1;
    for (const TickVisit& v : r.visits) {
        if (v.isMain) {
            EXPECT_EQ(v.mainNumber, expected++);
        }
    }
}

// Unlike the linear walk, which follows a reversed range downwards, the result equals that of 1 to
// 1000.
TEST(LogTickWalkTest, ReversedRangeWalksUpwardsFromTheSmallerEnd) {
    EXPECT_THAT(Walk(Log(1000, 1, 3)).Main(), ElementsAreArray(Near({1, 10, 100, 1000})));
}

// 0.001 has no exact binary form, so a computed power of ten can land a hair outside the range end
// and must still count as inside.
TEST(LogTickWalkTest, DecadeEndsThatAreInexactPowersOfTenKeepTheirTicks) {
    EXPECT_THAT(Walk(Log(0.001, 1000, 3)).Main(),
                ElementsAreArray(Near({0.001, 0.01, 0.1, 1, 10, 100, 1000})));
}

TEST(LogTickWalkTest, RangeEndsHaveARelativeToleranceOfOneBillionth) {
    struct Case {
        const char* name;
        double low;
        double high;
        std::vector<double> main;
    };
    // The offsets lie on either side of 1e-9. 1.0000000005 is 5e-10 above 1 and keeps the tick,
    // 1.000000002 is 2e-9 above and loses it. At the top, 999.9999995 is 5e-7 below 1000, again
    // 5e-10 relative. Though these spans fall slightly short of three decades, they still get one
    // tick per decade.
    const Case cases[] = {
        {"low just above 1 keeps 1", 1.0000000005, 1000, {1, 10, 100, 1000}},
        {"low further above 1 loses it", 1.000000002, 1000, {10, 100, 1000}},
        {"high just below 1000 keeps 1000", 1, 999.9999995, {1, 10, 100, 1000}},
        {"high further below 1000 loses it", 1, 999.999998, {1, 10, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WalkRecord r = Walk(Log(c.low, c.high, 3));
        EXPECT_THAT(r.Main(), ElementsAreArray(Near(c.main)));
        // Only the ticks that exist are numbered.
        for (std::size_t i = 0; i < r.visits.size(); ++i)
            EXPECT_EQ(r.visits[i].mainNumber, static_cast<int>(i + 1));
    }
}

TEST(LogTickWalkTest, LessThanADecadeTakesTheLinearWalk) {
    // 15 / 2 = 7.5 is less than a factor of ten. The ticks are 2, 4 up to 14, and their
    // logMantissa of 0 tells them from logarithmic ticks.
    const WalkRecord r = Walk(Log(2, 15, 3, false));
    EXPECT_EQ(r.walk, TickWalk::Linear);
    EXPECT_THAT(r.Main(), ElementsAreArray(Near(Steps(2, 2, 7))));
    for (const TickVisit& v : r.visits)
        EXPECT_EQ(v.logMantissa, 0);
}

TEST(LogTickWalkTest, NonPositiveRangeEndsDrawNothing) {
    // Either end being zero or negative is enough, in either order. WalkLogTicks must refuse such
    // a range by itself as well.
    for (const TickWalkParams& p : {Log(0, 100, 3), Log(-1, 100, 3), Log(100, -5, 3)}) {
        const WalkRecord r = Walk(p);
        EXPECT_EQ(r.walk, TickWalk::None);
        EXPECT_TRUE(r.visits.empty());
        int visits = 0;
        WalkLogTicks(p, [&](const TickVisit&) { ++visits; });
        EXPECT_EQ(visits, 0);
    }
}

// ----------------------------------------------------------------------------------
// Bad input: every walk ends, with bounded work and finite values
// ----------------------------------------------------------------------------------

TEST(TickWalkBadInputTest, EveryWalkEndsWithBoundedFiniteTicks) {
    const double big = DBL_MAX;
    const double tiny = std::numeric_limits<double>::denorm_min();
    // Extremes of double: NaN and infinite ends, spans such as -DBL_MAX to DBL_MAX whose width
    // overflows a double, denormal widths, and ranges only one or a few representable values wide.
    const TickWalkParams cases[] = {
        Linear(0, 1e12, 0),
        Linear(-1e12, 1e12, 0, true, sctYL),
        Linear(kNaN, 1, 3),
        Linear(0, kInf, 3),
        Linear(-kInf, kInf, 0),
        Linear(kNaN, kNaN, 0),
        Linear(-big, big, 3),
        Linear(big, -big, 0, true, sctYR),
        Linear(big * 0.5, big, 10),
        Linear(0, tiny, 3),
        Linear(0, tiny * 3, 0),
        Linear(1e300, std::nextafter(1e300, 2e300), 0),
        Linear(1e25, 1e25 + 2e10, 0),
        Linear(-1e-300, 1e-300, 10),
        Log(tiny, big, 10),
        Log(big, tiny, 10, true, sctYL),
        Log(1e-5, 1e5, 10),
        Log(1, kInf, 3),
        Log(kNaN, 10, 3),
        Log(1e300, big, 3),
    };
    for (const TickWalkParams& p : cases) {
        // The rows have no names, so the trace prints their parameters.
        SCOPED_TRACE(testing::Message() << p.rangeLow << " .. " << p.rangeHigh << " MinTicks "
                                        << p.minTicks << (p.logarithmic ? " log" : ""));
        long visits = 0;
        WalkTicks(p, [&](const TickVisit& v) {
            ++visits;
            EXPECT_TRUE(std::isfinite(v.value));
            // Where long double is wider than double, a value can be finite and still exceed
            // DBL_MAX; it would then not fit the double positions of the tick list.
            EXPECT_LE(std::fabs(v.value), static_cast<long double>(DBL_MAX));
        });
        // Twice the cap, because main and short ticks are limited separately.
        EXPECT_LE(visits, 2L * kMaxTickSteps);
    }
}

TEST(TickWalkBadInputTest, WideUnitStepRangeIsCutToARoundStep) {
    // 1e12 unit steps would never end; the step rule falls back to a round step.
    const WalkRecord r = Walk(Linear(0, 1e12, 0, false));
    EXPECT_LE(r.Main().size(), 25u);
    EXPECT_EQ(r.Main().front(), 0.0);
    EXPECT_EQ(r.Main().back(), 1e12);
}

TEST(TickWalkBadInputTest, StepThatCannotAdvanceStopsAtTheCap) {
    // A step far below the resolution of the tick values: first + n x step stays put.
    const TickWalkParams p = Linear(1e30, 2e30, 3);
    // The division is passed in ready-made, so the step rule cannot replace it. First tick and
    // step differ by a factor of 1e60, far beyond the precision of a long double.
    const TickDivision stuck{
        .firstTick = static_cast<long double>(1e30), .step = 1e-30L, .subDivisions = 5};
    long mainVisits = 0;
    long shortVisits = 0;
    // The conditional yields one of the two counters itself, so the increment acts on the counter
    // of that kind.
    WalkLinearTicks(p, stuck, [&](const TickVisit& v) { ++(v.isMain ? mainVisits : shortVisits); });
    EXPECT_EQ(mainVisits, kMaxTickSteps);
    EXPECT_EQ(shortVisits, kMaxTickSteps);
}

TEST(TickWalkBadInputTest, StepPointingAwayFromTheRangeEndStopsAtTheCap) {
    // The values 0, -1, -2 and so on move away from 10, so the end test alone would not stop the
    // walk.
    const TickDivision away{.firstTick = 0.0L, .step = -1.0L, .subDivisions = 1};
    long visits = 0;
    WalkLinearTicks(Linear(0, 10, 3, false), away, [&](const TickVisit&) { ++visits; });
    EXPECT_EQ(visits, kMaxTickSteps);
}

// ----------------------------------------------------------------------------------
// Tick list
// ----------------------------------------------------------------------------------

TEST(TickListTest, HoldsAtMost250PositionsCountedFromOne) {
    // Positions outside 1 to NumTicks() read as 0.0, just like a real tick at 0, so a caller needs
    // NumTicks() to tell them apart.
    TickList list;
    EXPECT_EQ(list.NumTicks(), 0);
    EXPECT_EQ(list.TickPos(1), 0.0);
    // 50 more than fit: the surplus is dropped and the first 250 stay, ending with 250 x 1.5 =
    // 375.
    for (int i = 1; i <= 300; ++i)
        list.Append(i * 1.5);
    EXPECT_EQ(list.NumTicks(), TickList::kCapacity);
    EXPECT_EQ(list.TickPos(1), 1.5);
    EXPECT_EQ(list.TickPos(250), 375.0);
    EXPECT_EQ(list.TickPos(0), 0.0);
    EXPECT_EQ(list.TickPos(251), 0.0);
    EXPECT_EQ(list.TickPos(-7), 0.0);
    list.Clear();
    EXPECT_EQ(list.NumTicks(), 0);
    EXPECT_EQ(list.TickPos(1), 0.0);
    list.Append(42.0);
    EXPECT_EQ(list.TickPos(1), 42.0);
    // Position 2 held 3.0 before Clear(), and that old value must not show through.
    EXPECT_EQ(list.TickPos(2), 0.0);
}

} // namespace
} // namespace kvt
