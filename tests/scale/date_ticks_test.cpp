/*
 * Tests the tick walks for time and date-time scales, the texts they write and the choice of a
 * regime, without creating a control. A walk takes a DateWalkParams and hands its ticks one by one
 * to a callback; the two collectors store them in a vector, and Mains and MainLabels pick out the
 * main ticks for comparison. Time ranges are in seconds, date-time ranges in days from 1899-12-30.
 * Most expected labels follow from r, the width of the range divided by MinTicks, which decides
 * the regime and the step.
 */
#include "components/scale/date_ticks.h"

#include "platform/rtl_datetime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace kvt;

// One second as a fraction of a day, the unit of date-time ranges. The ftTime walk takes plain
// seconds, so this factor must not be applied to its ranges.
constexpr double kSecond = 1.0 / 86400.0;

// The result of the walk is written to handled when the caller passes a pointer. The visits are
// copied, so they stay valid after the walk has returned.
std::vector<DateTickVisit> CollectTime(const DateWalkParams& p, bool* handled = nullptr) {
    std::vector<DateTickVisit> visits;
    const bool ok = WalkTimeTicks(p, [&](const DateTickVisit& v) { visits.push_back(v); });
    if (handled) *handled = ok;
    return visits;
}

// The date walk returns the regime it used instead of a bool. A test that cares about it passes a
// pointer and can compare it with SelectDateTimeRegime.
std::vector<DateTickVisit> CollectDate(const DateWalkParams& p, TDateTimeRegime* regime = nullptr) {
    std::vector<DateTickVisit> visits;
    const TDateTimeRegime r =
        WalkDateTimeTicks(p, [&](const DateTickVisit& v) { visits.push_back(v); });
    if (regime) *regime = r;
    return visits;
}

// The result points into the argument, so the vector must outlive it. Keep the visits in a named
// variable before calling this; a temporary would leave dangling pointers once the statement ends.
std::vector<const DateTickVisit*> Mains(const std::vector<DateTickVisit>& visits) {
    std::vector<const DateTickVisit*> mains;
    for (const auto& v : visits)
        if (v.tick.isMain) mains.push_back(&v);
    return mains;
}

// Copies the strings, so unlike Mains it can be called directly on the temporary that CollectTime
// or CollectDate returns.
std::vector<std::string> MainLabels(const std::vector<DateTickVisit>& visits) {
    std::vector<std::string> labels;
    for (const auto* v : Mains(visits))
        labels.push_back(v->label);
    return labels;
}

// The dateFormat member is left at its default here. Tests that vary the options set the pointer
// themselves; with the default the dates read like 01-Jan-2005.
DateWalkParams Params(double low, double high, int minTicks, bool shortTicks = true,
                      TScaleType type = sctXB) {
    DateWalkParams p;
    p.rangeLow = low;
    p.rangeHigh = high;
    p.minTicks = minTicks;
    p.shortTicks = shortTicks;
    p.scaleType = type;
    return p;
}

// ===================================================================================
// Texts
// ===================================================================================

TEST(TimeTickText, Examples) {
    // The first character is the sign, a blank for values from zero up. A negative value is split
    // by its magnitude: 3725.5 s is 1 h, 2 min and 5.5 s, which gives -01:02:05.500.
    const struct {
        long double seconds;
        bool millis;
        const char* text;
    } cases[] = {
        {90, false, " 00:01:30"},
        {-3725.5L, true, "-01:02:05.500"},
        {0, false, " 00:00:00"},
        {0.5L, true, " 00:00:00.500"},
        {86399, false, " 23:59:59"},
        {360000, false, " 100:00:00"}, // hours are not limited to two digits
        {0.007L, true, " 00:00:00.007"},
        // A residue just below a whole second reads as that second, not as
        // "01.1000" or "01".
        {1.9999999999L, true, " 00:00:02.000"},
        {1.9999999999L, false, " 00:00:02"},
        {59.9996L, true, " 00:01:00.000"},
        {1.6L, false, " 00:00:01"}, // without milliseconds the seconds are truncated
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeTickText(c.seconds, c.millis), c.text) << static_cast<double>(c.seconds);
}

TEST(TimeTickText, NonFiniteAndHugeValues) {
    // Values that cannot be split into hours, minutes and seconds give an empty text instead of
    // digits without meaning.
    EXPECT_EQ(TimeTickText(std::numeric_limits<long double>::quiet_NaN(), true), "");
    EXPECT_EQ(TimeTickText(std::numeric_limits<long double>::infinity(), false), "");
    // 1e300 s is about 2.8e296 hours: all digits of the hours, the rest as usual.
    const std::string huge = TimeTickText(1e300L, true);
    EXPECT_GT(huge.size(), 290u);
    // 1e300 / 3600 is 2.777...e296, so the digits after the sign blank start with 277.
    EXPECT_EQ(huge.substr(0, 4), " 277");
    // The tail has the form :mm:ss.zzz, ten characters long. Counted from the end, the colons
    // therefore stand at 10 and 7 and the point at 4, however many digits the hours take.
    EXPECT_EQ(huge[huge.size() - 10], ':');
    EXPECT_EQ(huge[huge.size() - 7], ':');
    EXPECT_EQ(huge[huge.size() - 4], '.');
}

TEST(FormatTickDate, ValueAdjustment) {
    // Before the epoch the linear value -0.25 is six hours before 1899-12-30.
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd hh:nn", -0.25L), "1899-12-29 18:00");
    // The linear value -1.75 is a quarter of a day after day -2. The TDateTime convention counts
    // the fraction forward from the whole part, which would make it 1899-12-29 18:00, so the value
    // has to be adjusted before formatting.
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd hh:nn", -1.75L), "1899-12-28 06:00");
    // A whole day has no fraction to turn round, so the adjustment must leave it alone.
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd hh:nn", -2.0L), "1899-12-28 00:00");
    // 5e-9 days are about 0.0004 s, a residue that must not show in the seconds.
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd hh:nn:ss", 5e-9L), "1899-12-30 00:00:00");
    // Day 38353 is 2005-01-01, the day many tests below use as a plain number. The half day is
    // dropped by a pattern that has no time in it.
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd", 38353.5L), "2005-01-01");
    // A rounding residue next to a whole day before the epoch is that day's midnight,
    // on either side (not two days off through the adjustment).
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd hh:nn", -1.0L - 1e-12L), "1899-12-29 00:00");
    // Seen from the other side, -1 - 1e-12 lies just inside day -2 with nearly 24 hours behind it.
    // Splitting before removing the residue would land on the wrong day.
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd hh:nn", -1.0L + 1e-12L), "1899-12-29 00:00");
    EXPECT_EQ(FormatTickDate("yyyy-mm-dd hh:nn", -3.0L - 1e-12L), "1899-12-27 00:00");
    // Regime selection accepts ranges up to 3000000, so a value after 9999-12-31 can reach a
    // formatter. It answers with an empty text.
    EXPECT_EQ(FormatTickDate("yyyy", 3000000.0L), ""); // beyond the calendar
    EXPECT_EQ(FormatTickDate("yyyy", std::numeric_limits<long double>::quiet_NaN()), "");
}

TEST(TickDateText, OrdersAndYearLengths) {
    // Day 5 and month 1 differ, so a swapped order shows, and both need a leading zero in figures.
    const long double jan5 = vcl::EncodeDate(2005, 1, 5);
    // With ylNone the year goes together with its separator, giving 05-Jan. The labels of the days
    // regime behave differently and keep the separator, as DayFormatsWithoutYearKeepTheSeparator
    // expects.
    const struct {
        bool monthName;
        TYearLength year;
        TDateOrder order;
        char sep;
        const char* text;
    } cases[] = {
        {true, ylYYYY, doDDMMYY, '-', "05-Jan-2005"},
        {true, ylYYYY, doMMDDYY, '-', "Jan-05-2005"},
        {true, ylYYYY, doYYMMDD, '-', "2005-Jan-05"},
        {false, ylYY, doDDMMYY, '.', "05.01.05"},
        {false, ylYY, doYYMMDD, '/', "05/01/05"},
        {true, ylNone, doDDMMYY, '-', "05-Jan"},
        {true, ylNone, doMMDDYY, '-', "Jan-05"},
        {true, ylNone, doYYMMDD, '-', "Jan-05"},
        {false, ylYYYY, doDDMMYY, '"', "05\"01\"2005"}, // a quote as the separator
        {false, ylYYYY, doDDMMYY, 'd', "05d01d2005"},   // letters are literal
        // 8-bit separators are Latin-1 characters and come out as UTF-8: the degree
        // sign $B0 and the middle dot $B7.
        {true, ylYYYY, doDDMMYY, '\xB0',
         "05\xC2\xB0Jan\xC2\xB0"
         "2005"},
        {false, ylNone, doMMDDYY, '\xB7',
         "01\xC2\xB7"
         "05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickDateText(c.monthName, c.year, c.order, c.sep, jan5), c.text) << c.text;
}

// ===================================================================================
// ftTime walk
// ===================================================================================

TEST(TimeWalk, FiveMinutesWithMinuteSteps) {
    bool handled = false;
    // r is 300 / 3 = 100 s, for which the walk takes main steps of 60 s and short steps of 10 s.
    const auto visits = CollectTime(Params(0, 300, 3), &handled);
    ASSERT_TRUE(handled);
    // Short and main ticks come in two passes. The main positions occur in both, so the passes are
    // counted apart: 31 short ticks and 6 main ones.
    std::vector<double> shortValues;
    for (const auto& v : visits)
        if (!v.tick.isMain) shortValues.push_back(static_cast<double>(v.tick.value));
    ASSERT_EQ(shortValues.size(), 31u); // every 10 s, ends included
    EXPECT_DOUBLE_EQ(shortValues[1], 10.0);
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{" 00:00:00", " 00:01:00", " 00:02:00", " 00:03:00",
                                        " 00:04:00", " 00:05:00"}));
    // Short ticks come first; on a horizontal scale with short ticks the main ticks are
    // not recorded again.
    EXPECT_FALSE(visits.front().tick.isMain);
    // The positions 0, 60 and so on are multiples of 10 and were recorded by the short pass.
    // Recording them again would put duplicates in the tick list of a horizontal scale.
    for (const auto* m : Mains(visits)) {
        EXPECT_FALSE(m->tick.record);
        EXPECT_TRUE(m->tick.labelFirst);
    }
    // Main ticks are numbered from 1, so the number of the last one is also their count.
    EXPECT_EQ(Mains(visits).back()->tick.mainNumber, 6);
}

TEST(TimeWalk, RecordingByOrientation) {
    for (TScaleType type : {sctXB, sctXT, sctYL, sctYR}) {
        const bool vertical = type == sctYL || type == sctYR;
        for (bool shortTicks : {true, false}) {
            // The rule covers four combinations: a vertical scale records its main ticks in
            // addition to the short ones, while a horizontal scale records them only when there
            // was no short pass to do it.
            const auto visits = CollectTime(Params(0, 300, 3, shortTicks, type));
            for (const auto* m : Mains(visits))
                EXPECT_EQ(m->tick.record, vertical || !shortTicks) << type << shortTicks;
            if (!shortTicks) {
                EXPECT_EQ(visits.size(), 6u);
            }
        }
    }
}

TEST(TimeWalk, SubSecondStepsShowMilliseconds) {
    // r is 2 / 4 = 0.5 s. With a step below one second the whole labels carry milliseconds too, so
    // the texts on the scale keep one form.
    const auto visits = CollectTime(Params(0, 2, 4));
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{" 00:00:00.000", " 00:00:00.500", " 00:00:01.000",
                                        " 00:00:01.500", " 00:00:02.000"}));
}

TEST(TimeWalk, ReversedRangeKeepsBothEndTicks) {
    // Regression: the window around a reversed range was narrowed at its start and the
    // walk ran out of steps before its end, so 300 and 0 lost their ticks.
    for (TScaleType type : {sctXB, sctYL}) {
        // A reversed range is walked from its start downwards, so the labels come in falling
        // order.
        const std::vector<std::string> expected{" 00:05:00", " 00:04:00", " 00:03:00",
                                                " 00:02:00", " 00:01:00", " 00:00:00"};
        EXPECT_EQ(MainLabels(CollectTime(Params(300, 0, 3, false, type))), expected) << type;
        const auto withShort = CollectTime(Params(300, 0, 3, true, type));
        EXPECT_EQ(MainLabels(withShort), expected) << type;
        // 300 s in steps of 10 s make 31 short ticks with both ends, and the 6 main ticks follow.
        EXPECT_EQ(withShort.size(), 31u + 6u);
    }
}

TEST(TimeWalk, ShortTicksReachRangeLowOnBothOrientations) {
    // Ranges whose start lies below a multiple of the step in the walk's direction: the
    // short ticks between RangeLow and the first main tick are drawn on vertical scales
    // too.
    const struct {
        // Both ranges are 300 s wide and take the 60 s step. From -130 upwards the first multiple
        // is -120; from 290 downwards it is 240. The 10 s ticks start at the range end itself.
        double low, high;
        double firstMain;
    } cases[] = {{-130, 170, -120}, {290, -10, 240}};
    for (TScaleType type : {sctXB, sctYL}) {
        for (const auto& c : cases) {
            const auto visits = CollectTime(Params(c.low, c.high, 3, true, type));
            ASSERT_FALSE(visits.empty());
            EXPECT_DOUBLE_EQ(static_cast<double>(visits.front().tick.value), c.low) << type;
            // Subtracting the main visits leaves the short ones, 300 / 10 + 1 = 31, whatever the
            // phase of the range.
            EXPECT_EQ(visits.size() - Mains(visits).size(), 31u) << type << " " << c.low;
            EXPECT_DOUBLE_EQ(static_cast<double>(Mains(visits).front()->tick.value), c.firstMain);
        }
    }
}

TEST(TimeWalk, DeclinesOutsideTheTable) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // The first two ranges miss the table by r: 1000000 / 3 is about 333333 s, and 0.002 / 3 is
    // about 0.0007 s. The others have no usable width.
    const struct {
        double low, high;
        int minTicks;
    } cases[] = {
        {0, 1000000, 3}, // r >= 86400 s
        {0, 0.002, 3},   // r < 1 ms
        {5, 5, 3},       // empty range
        {nan, 10, 3},    {0, inf, 3}, {-inf, inf, 3},
    };
    for (const auto& c : cases) {
        // Starts at the value the test rejects, so the expectation passes only on a result that
        // the walk has delivered.
        bool handled = true;
        const auto visits = CollectTime(Params(c.low, c.high, c.minTicks), &handled);
        EXPECT_FALSE(handled) << c.low << " " << c.high;
        // A walk that declines must not have reported a tick before, since the scale then labels
        // the same range with plain numbers.
        EXPECT_TRUE(visits.empty());
    }
}

TEST(TimeWalk, MinTicksZeroCountsAsTwo) {
    // 0 to 300 s in two steps: r = 150, the table's 120 s step.
    bool handled = false;
    const auto zero = CollectTime(Params(0, 300, 0, false), &handled);
    ASSERT_TRUE(handled);
    // The next multiple after 240 is 360, beyond the end, so the axis has no main tick at 300.
    EXPECT_EQ(MainLabels(zero), (std::vector<std::string>{" 00:00:00", " 00:02:00", " 00:04:00"}));
    EXPECT_EQ(MainLabels(zero), MainLabels(CollectTime(Params(0, 300, 2, false))));
    // Negative counts are treated like 0 and also end up as 2.
    EXPECT_EQ(MainLabels(CollectTime(Params(0, 300, -4, false))), MainLabels(zero));
}

TEST(TimeWalk, AbsurdMinTicksIsBounded) {
    bool handled = false;
    const auto visits = CollectTime(Params(0, 1e6, INT_MAX), &handled);
    // r is tiny: either declined or cut at the walk limit, never billions of ticks.
    EXPECT_LE(visits.size(), 2u * (kMaxTickSteps + 1));
}

// ===================================================================================
// ftDateTime: regimes and messages
// ===================================================================================

TEST(DateTimeRegime, Selection) {
    const double day = vcl::EncodeDate(2005, 1, 1);
    const double nan = std::nan("");
    // The rows move r through the regimes: 30 s / 3 is 10 s, 30 min / 3 is 10 min, 1 day / 4 is 6
    // h, 60 / 4 is 15 days, 365 / 4 about 91 days and 36525 / 4 about 25 years. Half a second is
    // drawn in hundredths on vertical scales, but is too narrow for horizontal ones. Equal ends
    // count as too narrow, not as invalid. NaN is tried at both ends because comparisons with it
    // are false and a simple low > high test lets it pass.
    const struct {
        double low, high;
        int minTicks;
        TScaleType type;
        TDateTimeRegime regime;
    } cases[] = {
        {10, 5, 3, sctXB, dtrInvalid},
        {-693594, 0, 3, sctXB, dtrInvalid},
        {0, 3000001, 3, sctYL, dtrInvalid},
        {nan, 1, 3, sctXB, dtrInvalid},
        {0, nan, 3, sctYL, dtrInvalid},
        {day, day, 3, sctYL, dtrBelowSecond},
        {day, day + 0.5 * kSecond, 3, sctYL, dtrHundredths},
        {day, day + 0.5 * kSecond, 3, sctXB, dtrBelowSecond},
        {day, day + 30 * kSecond, 3, sctXT, dtrSeconds},
        {day, day + 30 * 60 * kSecond, 3, sctYR, dtrMinutes},
        {day, day + 1, 4, sctXB, dtrHours},
        {day, day + 60, 4, sctXB, dtrDays},
        {day, day + 365, 4, sctXB, dtrMonths},
        {day, day + 36525, 4, sctXB, dtrYears},
        {-693593, 3000000, 3, sctXB, dtrYears},
        {day, day + 1, 0, sctXB, dtrHours}, // MinTicks 0 counts as 2: r = 0.5
    };
    for (const auto& c : cases) {
        const auto p = Params(c.low, c.high, c.minTicks, true, c.type);
        EXPECT_EQ(SelectDateTimeRegime(p), c.regime) << c.low << " " << c.high;
        TDateTimeRegime walked{};
        const auto visits = CollectDate(p, &walked);
        // Selection and walk have to agree. The two message regimes deliver no ticks.
        EXPECT_EQ(walked, c.regime);
        if (c.regime == dtrInvalid || c.regime == dtrBelowSecond) {
            EXPECT_TRUE(visits.empty());
        }
    }
}

TEST(DateTimeRegime, Messages) {
    EXPECT_EQ(DateScaleMessage(dtrInvalid, false),
              (std::vector<std::string>{"invalid DateTime scale"}));
    // With true as second argument the message is broken into short lines, which a vertical scale
    // writes beneath each other beside its base line.
    EXPECT_EQ(DateScaleMessage(dtrInvalid, true),
              (std::vector<std::string>{"invalid", "DateTime", "scale"}));
    EXPECT_EQ(DateScaleMessage(dtrBelowSecond, false),
              (std::vector<std::string>{"DateTime range is below 1 second"}));
    EXPECT_EQ(DateScaleMessage(dtrBelowSecond, true),
              (std::vector<std::string>{"DateTime", "range is", "below 1", "second"}));
    // A regime that can be drawn has no message, and the list is empty.
    EXPECT_TRUE(DateScaleMessage(dtrHours, true).empty());
}

// ===================================================================================
// ftDateTime: time-of-day regimes
// ===================================================================================

TEST(DateTimeWalk, OneDayInSixHourSteps) {
    const auto visits = CollectDate(Params(38353, 38354, 4));
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{"00:00", "06:00", "12:00", "18:00", "00:00"}));
    // Short ticks every 2 hours, every tick recorded.
    ASSERT_EQ(visits.size(), 13u);
    // Each position is visited once here, unlike in the ftTime walk: 24 / 2 + 1 = 13 visits, 5 of
    // them main ticks. The second visit is therefore the short tick at 02:00.
    EXPECT_NEAR(static_cast<double>(visits[1].tick.value), 38353 + 2.0 / 24, 1e-12);
    for (const auto& v : visits)
        EXPECT_TRUE(v.tick.record);
    // dtOnePerDay: the date at 00:00 of both days.
    const auto mains = Mains(visits);
    // A dash stands for a main tick without a date, so the comparison also checks which ticks
    // carry one.
    std::vector<std::string> dates;
    for (const auto* m : mains)
        dates.push_back(m->withDate ? m->dateText : std::string("-"));
    EXPECT_EQ(dates, (std::vector<std::string>{"01-Jan-2005", "-", "-", "-", "02-Jan-2005"}));
}

TEST(DateTimeWalk, DateForTimeModes) {
    TDTLabel options;
    SetStartDateFormat(options);
    auto p = Params(38353, 38354, 4, false);
    // The parameters hold a pointer. Changing options between the walks below takes effect without
    // building p again, and options must live as long as p is used.
    p.dateFormat = &options;
    // The range has 5 main ticks and touches two days, because its end is already the midnight of
    // 2 January. That gives 2 dates for one per day and 5 for all ticks.
    const struct {
        TDateForTime mode;
        int dates;
    } cases[] = {{dtNone, 0}, {dtOnePerChart, 1}, {dtOnePerDay, 2}, {dtAllTicks, 5}};
    for (const auto& c : cases) {
        options.SetDateForTime(c.mode);
        int dates = 0;
        for (const auto& v : CollectDate(p))
            dates += v.withDate ? 1 : 0;
        EXPECT_EQ(dates, c.dates) << c.mode;
    }
}

TEST(DateTimeWalk, TimeFormatsPerRegime) {
    TDTLabel options;
    SetStartDateFormat(options);
    const double day = 38353;
    // The minutes regime leaves out the seconds in each format, and tfAMPM sets them off with a
    // point in the seconds regime. 13 / 24 has no exact binary value, yet the tick at 13:00 must
    // not be lost to rounding at the start of the range.
    const struct {
        TTimeFormat format;
        double low, high; // a range of the regime, 13:00 onwards
        const char* firstLabel;
    } cases[] = {
        {tfHHMMSS, day + 13.0 / 24, day + 14.0 / 24, "13:00"}, // minutes
        {tfHHhMM, day + 13.0 / 24, day + 14.0 / 24, "13h00"},  // minutes
        {tfAMPM, day + 13.0 / 24, day + 14.0 / 24, "1:00pm"},  // minutes
        {tfHHMMSS, day + 13.0 / 24, day + 13.0 / 24 + 30 * kSecond, "13:00:00"},
        {tfHHhMM, day + 13.0 / 24, day + 13.0 / 24 + 30 * kSecond, "13h00:00"},
        {tfAMPM, day + 13.0 / 24, day + 13.0 / 24 + 30 * kSecond, "1:00.00pm"},
        // hours, steps of 3 hours from 13:00: the first tick is 15:00
        {tfHHhMM, day + 13.0 / 24, day + 13.0 / 24 + 0.5, "15h"},
        {tfAMPM, day + 13.0 / 24, day + 13.0 / 24 + 0.5, "3pm"},
    };
    for (const auto& c : cases) {
        options.SetTimeFormat(c.format);
        auto p = Params(c.low, c.high, 3, false);
        p.dateFormat = &options;
        const auto labels = MainLabels(CollectDate(p));
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front(), c.firstLabel);
    }
}

TEST(DateTimeWalk, TimeSeparatorIsUsed) {
    TDTLabel options;
    SetStartDateFormat(options);
    options.SetTimeSeparator('.');
    auto p = Params(38353, 38354, 4, false);
    p.dateFormat = &options;
    // Index 1 is the second tick, at 06:00.
    EXPECT_EQ(MainLabels(CollectDate(p))[1], "06.00");
    options.SetTimeSeparator('\xB7'); // the middle dot, written as UTF-8
    // The literal is split because a hex escape takes in the hex digits that follow it; the 00 of
    // the minutes would otherwise become part of the escape.
    EXPECT_EQ(MainLabels(CollectDate(p))[1], "06\xC2\xB7"
                                             "00");
}

TEST(DateTimeWalk, HundredthsAreWrittenAsHundredths) {
    // 0.2 s in three steps on a vertical scale: steps of 5 hundredths.
    const double start = 38353 + 11.999 / 86400; // just before 00:00:12
    // 0.2 s / 3 is about 0.067 s, which gives steps of 0.05 s. A vertical scale is needed, since a
    // horizontal one shows a message for such a range.
    const auto visits = CollectDate(Params(start, start + 0.2 * kSecond, 3, false, sctYL));
    const auto labels = MainLabels(visits);
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[0], "00:00:12.00");
    // Five hundredths need their leading zero; 12.5 would read as half a second.
    EXPECT_EQ(labels[1], "00:00:12.05");
    EXPECT_EQ(labels[2], "00:00:12.10");
    EXPECT_EQ(labels[3], "00:00:12.15");
}

TEST(DateTimeWalk, FirstTickIsTheNextMultipleFromMidnight) {
    // From 07:12 with hour steps of 6 (short ticks off): the first tick is 12:00.
    const double low = 38353 + 7.2 / 24;
    // r is 1 / 4 day = 6 h. Steps are counted from midnight, not from RangeLow, so after 07:12
    // comes 12:00.
    const auto visits = CollectDate(Params(low, low + 1, 4, false));
    ASSERT_FALSE(visits.empty());
    EXPECT_NEAR(static_cast<double>(visits[0].tick.value), 38353.5, 1e-9);
    EXPECT_EQ(visits[0].label, "12:00");
}

TEST(DateTimeWalk, WholeDayBeforeTheEpochStartsAtItsMidnight) {
    // 1899-12-28 00:00 to 1899-12-29 00:00 in steps of 6 hours: the first tick is
    // RangeLow itself, with and without short ticks, and the dates are those of the
    // ticks.
    for (bool shortTicks : {false, true}) {
        const auto visits = CollectDate(Params(-2, -1, 4, shortTicks));
        EXPECT_EQ(MainLabels(visits),
                  (std::vector<std::string>{"00:00", "06:00", "12:00", "18:00", "00:00"}))
            << shortTicks;
        const auto mains = Mains(visits);
        ASSERT_EQ(mains.size(), 5u);
        // -2 is itself a multiple of the step. Rounding the start the wrong way on negative values
        // would skip this tick or begin a day early.
        EXPECT_NEAR(static_cast<double>(mains[0]->tick.value), -2.0, 1e-12);
        EXPECT_EQ(mains[0]->dateText, "28-Dec-1899");
        // The end of the range is the midnight of the next day and gets a date of its own.
        EXPECT_TRUE(mains[4]->withDate);
        EXPECT_EQ(mains[4]->dateText, "29-Dec-1899");
    }
}

TEST(DateTimeWalk, TicksBeforeTheEpochKeepTheirTimeOfDay) {
    // -0.5 .. 0.5 days: 1899-12-29 12:00 to 1899-12-30 12:00.
    const auto visits = CollectDate(Params(-0.5, 0.5, 4, false));
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{"12:00", "18:00", "00:00", "06:00", "12:00"}));
    // The first tick has its date although it is not at midnight. Index 2 is the value 0, where
    // the sign of the range changes.
    EXPECT_EQ(Mains(visits)[0]->dateText, "29-Dec-1899");
    EXPECT_EQ(Mains(visits)[2]->dateText, "30-Dec-1899");
}

// ===================================================================================
// ftDateTime: days, months, years
// ===================================================================================

TEST(DateTimeWalk, DaysInTwoWeekSteps) {
    const double jan1 = vcl::EncodeDate(2005, 1, 1);
    // r is 60 / 4 = 15 days, giving steps of 14. The last main tick lies 56 days after the first,
    // on 26 February.
    const auto visits = CollectDate(Params(jan1, jan1 + 60, 4));
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{"01-Jan-2005", "15-Jan-2005", "29-Jan-2005", "12-Feb-2005",
                                        "26-Feb-2005"}));
    // Multiples of 7 from 0 to 56 make 9 positions, main ticks included.
    EXPECT_EQ(visits.size(), 9u); // weekly short ticks
}

TEST(DateTimeWalk, WeeklyStepsWithDailyShortTicks) {
    // 1 to 31 January 2024 with MinTicks 3: main ticks every 7 days from 1 January,
    // and every day between them a short tick.
    const double jan1 = vcl::EncodeDate(2024, 1, 1);
    const auto visits = CollectDate(Params(jan1, vcl::EncodeDate(2024, 1, 31), 3));
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{"01-Jan-2024", "08-Jan-2024", "15-Jan-2024", "22-Jan-2024",
                                        "29-Jan-2024"}));
    ASSERT_EQ(visits.size(), 31u);
    for (std::size_t day = 0; day < visits.size(); ++day) {
        // Day ticks are whole numbers, which a double holds exactly, so no tolerance is needed.
        EXPECT_EQ(static_cast<double>(visits[day].tick.value), jan1 + day) << day;
        EXPECT_EQ(visits[day].tick.isMain, day % 7 == 0) << day;
    }
}

TEST(DateTimeWalk, DayPhaseHoldsAcrossTheEpoch) {
    // -20 .. 20 days in steps of 7: main ticks every 7 days from -20 on both sides of
    // day 0.
    std::vector<double> mains;
    // r is 40 / 4 = 10 days, giving steps of 7. A remainder truncated towards zero would change
    // the phase at day 0; here 1 must follow -6. The next tick, 22, is past the end.
    const auto visits = CollectDate(Params(-20, 20, 4));
    for (const auto* m : Mains(visits))
        mains.push_back(static_cast<double>(m->tick.value));
    EXPECT_EQ(mains, (std::vector<double>{-20, -13, -6, 1, 8, 15}));
}

TEST(DateTimeWalk, DayFormatsWithoutYearKeepTheSeparator) {
    TDTLabel options;
    SetStartDateFormat(options);
    options.SetYearLength(ylNone);
    const double jan1 = vcl::EncodeDate(2005, 1, 1);
    auto p = Params(jan1, jan1 + 60, 4);
    p.dateFormat = &options;
    // The separator of the year that was left out stays: behind the month in this order, and in
    // front of it when the year would come first.
    EXPECT_EQ(MainLabels(CollectDate(p)).front(), "01-Jan-");
    options.SetDateOrder(doYYMMDD);
    EXPECT_EQ(MainLabels(CollectDate(p)).front(), "-Jan-01");
}

TEST(DateTimeWalk, OneYearInTwoMonthSteps) {
    const double jan1 = vcl::EncodeDate(2005, 1, 1);
    // r is 365 / 4 = 91.25 days, which still takes two-month steps. The end, jan1 + 365, is 1
    // January 2006 and carries the last tick.
    const auto visits = CollectDate(Params(jan1, jan1 + 365, 4));
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{"Jan-2005", "Mar-2005", "May-2005", "Jul-2005", "Sep-2005",
                                        "Nov-2005", "Jan-2006"}));
    EXPECT_EQ(visits.size(), 13u); // monthly short ticks
}

TEST(DateTimeWalk, LeapYearTakesThreeMonthSteps) {
    // One day more gives r = 91.5 and three-month steps, so the limit between the two lies within
    // a quarter of a day.
    const double jan1 = vcl::EncodeDate(2004, 1, 1);
    EXPECT_EQ(
        MainLabels(CollectDate(Params(jan1, jan1 + 366, 4))),
        (std::vector<std::string>{"Jan-2004", "Apr-2004", "Jul-2004", "Oct-2004", "Jan-2005"}));
}

TEST(DateTimeWalk, MonthsWithoutShortTicksStartAfterAdvancing) {
    // Without short ticks the start month is advanced at least once to the next month
    // with month mod step = 1.
    const double jan1 = vcl::EncodeDate(2005, 1, 1);
    const auto labels = MainLabels(CollectDate(Params(jan1, jan1 + 365, 4, false)));
    ASSERT_FALSE(labels.empty());
    // With step 2 January is left first, February gives 2 mod 2 = 0, and March is the first month
    // with remainder 1. With short ticks the same range starts at January.
    EXPECT_EQ(labels.front(), "Mar-2005");
}

TEST(DateTimeWalk, CenturyInTwentyYearSteps) {
    const double y1900 = vcl::EncodeDate(1900, 1, 1);
    // 36525 / 4 days are about 25 years, giving steps of 20. The range just reaches into January
    // 2000, so that year still has its tick.
    const auto visits = CollectDate(Params(y1900, y1900 + 36525, 4));
    EXPECT_EQ(MainLabels(visits),
              (std::vector<std::string>{"1900", "1920", "1940", "1960", "1980", "2000"}));
    EXPECT_EQ(visits.size(), 11u); // short ticks every 10 years
}

TEST(DateTimeWalk, YearLabels) {
    TDTLabel options;
    SetStartDateFormat(options);
    const double y1900 = vcl::EncodeDate(1900, 1, 1);
    auto p = Params(y1900, y1900 + 36525, 4);
    p.dateFormat = &options;
    // Without a year there is nothing to write, but the ticks remain and have empty labels.
    options.SetYearLength(ylNone);
    for (const auto& l : MainLabels(CollectDate(p)))
        EXPECT_EQ(l, "");
    options.SetYearLength(ylYY);
    EXPECT_EQ(MainLabels(CollectDate(p)).front(), "00");
    // Leading zeros of four-digit years are dropped.
    options.SetYearLength(ylYYYY);
    // About 299 years in four steps give r near 75 years. Year 1 is no multiple of the step, so
    // the first label is that of year 50.
    p.rangeLow = vcl::kFirstCalendarDate;
    p.rangeHigh = vcl::EncodeDate(300, 1, 1);
    EXPECT_EQ(MainLabels(CollectDate(p)).front(), "50"); // year 0050, step 50
}

TEST(DateTimeWalk, MinTicksZeroCountsAsTwo) {
    const double jan1 = vcl::EncodeDate(2005, 1, 1);
    // The widths run from half a day to almost 14 years, so the rule for 0 is checked for steps of
    // very different size.
    for (double width : {0.5, 20.0, 300.0, 5000.0}) {
        auto zero = CollectDate(Params(jan1, jan1 + width, 0));
        auto two = CollectDate(Params(jan1, jan1 + width, 2));
        EXPECT_FALSE(zero.empty()) << width;
        EXPECT_EQ(MainLabels(zero), MainLabels(two)) << width;
    }
}

TEST(DateTimeWalk, CalendarLimitsAreBounded) {
    // Ranges reaching beyond 9999-12-31 stop at the calendar's end; ranges starting
    // beyond it draw nothing. Every regime is tried near the end.
    const double end = vcl::kLastCalendarDate + 1.0;
    for (double low : {end - 0.001, end - 0.5, end - 10, end - 200, end - 20000.0}) {
        for (bool shortTicks : {true, false}) {
            for (TScaleType type : {sctXB, sctYL}) {
                const auto visits = CollectDate(Params(low, 3000000, 3, shortTicks, type));
                for (const auto& v : visits)
                    EXPECT_LT(v.tick.value, end) << low;
                EXPECT_LE(visits.size(), 20001u);
            }
        }
    }
    EXPECT_TRUE(CollectDate(Params(2990000, 3000000, 3)).empty());
    // The whole calendar.
    const auto all = CollectDate(Params(vcl::kFirstCalendarDate, 3000000, 3));
    EXPECT_FALSE(all.empty());
    EXPECT_EQ(MainLabels(all).front(), "2000");
}

TEST(DateTimeWalk, AbsurdMinTicksIsBounded) {
    const double jan1 = vcl::EncodeDate(2005, 1, 1);
    for (double width : {1e-6, 0.01, 1.0, 100.0, 2000000.0}) {
        const auto visits = CollectDate(Params(jan1 - width, jan1, INT_MAX, true, sctYL));
        // A range of 100 days cut into INT_MAX steps would need a step of about 4 ms. The cap
        // covers short and main ticks together here, while the ftTime walk is allowed two passes.
        EXPECT_LE(visits.size(), static_cast<size_t>(kMaxTickSteps)) << width;
    }
}

} // namespace
