#pragma once
// The tick walks of the time and date-time label types and their label texts.
//
//   ftTime      values are durations in seconds; ticks on round numbers of
//               milliseconds .. hours from a fixed step table, labels hh:mm:ss[.mmm].
//               Ranges outside the table are declined (the numeric walk takes over).
//   ftDateTime  values are date numbers (days since 1899-12-30, the fraction being the
//               time of day); ticks on calendar boundaries in one of seven regimes
//               (hundredths of seconds, seconds, minutes, hours, days, months, years),
//               labels from the scale's TDTLabel options. A range that cannot be shown
//               gives a message instead of ticks.
//
// Like the numeric walks (tick_walk.h) these know nothing about pixels: every tick is
// handed to a sink in drawing order, with its label text already made. The scale draws
// the mark, passes the label through OnBeforeTickLabel, writes it and fires its event.
//
// Bounded work: a walk visits at most kMaxTickSteps ticks per pass, and a MinTicks of 0
// or below (which would divide by zero in the step rules) counts as
// kSmallestDateStepCount. NaN and infinite range ends are declined (ftTime) or reported
// as an invalid range (ftDateTime). The calendar ends on 9999-12-31: date-time walks
// stop at the first tick beyond it and draw nothing for a range that starts beyond it.

#include "components/base/KVT_kvtbase.h"
#include "components/scale/tick_walk.h"

#include <functional>
#include <string>
#include <vector>

namespace kvt {

// The step count used in place of a MinTicks of 0 or below: the smallest count the
// MinTicks setter lets through besides 0.
inline constexpr int kSmallestDateStepCount = 2;

// ===================================================================================
// Label texts
// ===================================================================================

// The start values of a scale's date/time label options: tfHHMMSS, "-", ":", ylYYYY,
// month names, dtOnePerDay, doDDMMYY. Set through the setters, so a handler already
// installed is notified.
void SetStartDateFormat(TDTLabel& options);

// The ftTime label of a duration in seconds: a sign position (blank for x >= 0, "-"
// otherwise), then hours, minutes and seconds of at least two digits separated by ":",
// and with withMillis "." and three or more millisecond digits (90 -> " 00:01:30",
// -3725.5 with milliseconds -> "-01:02:05.500"). The duration is rounded to the
// millisecond before it is split, so a value a rounding residue below a whole second
// reads as that second. NaN and infinities give an empty text.
std::string TimeTickText(long double seconds, bool withMillis);

// The platform's date-time formatting of value with a format string, after the value
// adjustment of the date-time labels: |v| < 1e-8 becomes 0, v is rounded to the
// millisecond, and a negative value with a fraction becomes 2 x Floor(v) - v, so that the
// linear date axis v maps onto the platform's encoding (which keeps day and time of day
// apart before its epoch). Values outside the calendar give an empty text.
std::string FormatTickDate(const std::string& format, long double value);

// The date written beside time-of-day ticks, in the order and with the month style,
// year length and separator given (05-Jan-2005 with the start values of a scale).
std::string TickDateText(bool monthName, TYearLength yearLength, TDateOrder dateOrder,
                         char dateSeparator, long double value);

// ===================================================================================
// Walks
// ===================================================================================

// One tick of a time or date-time walk. tick.labelFirst is always set: these walks
// write a main tick's label before its event fires.
struct DateTickVisit {
    TickVisit tick;
    std::string label;     // main ticks: the label text (may be empty)
    bool withDate = false; // main ticks of the time-of-day regimes: write dateText too
    std::string dateText;  // one text line further from the base line than the label
};

using DateTickSink = std::function<void(const DateTickVisit&)>;

// The scale properties the walks read.
struct DateWalkParams {
    double rangeLow = 0.0;
    double rangeHigh = 100.0;
    int minTicks = 3;
    bool shortTicks = true;
    TScaleType scaleType = sctXB;
    // The date-time label options; the values of a new scale's DateFormat when null.
    const TDTLabel* dateFormat = nullptr;
};

// ftTime: runs the walk and returns true, or returns false without visiting anything
// when the range has no step in the table (then the numeric walk runs instead).
bool WalkTimeTicks(const DateWalkParams& params, const DateTickSink& sink);

// How the date-time walk lays out a range.
enum TDateTimeRegime : std::uint8_t {
    dtrInvalid,     // reversed, beyond the calendar's limits, NaN or infinite
    dtrBelowSecond, // too narrow to be shown
    dtrHundredths,
    dtrSeconds,
    dtrMinutes,
    dtrHours,
    dtrDays,
    dtrMonths,
    dtrYears,
};

// The regime of the date-time walk for these parameters. The thresholds of the
// hundredths and seconds regimes differ slightly between vertical and horizontal
// scales, and horizontal scales have no hundredths regime.
TDateTimeRegime SelectDateTimeRegime(const DateWalkParams& params);

// ftDateTime: runs the walk of the regime and returns the regime. For dtrInvalid and
// dtrBelowSecond nothing is visited and the scale writes DateScaleMessage instead.
TDateTimeRegime WalkDateTimeTicks(const DateWalkParams& params, const DateTickSink& sink);

// The message of a range the date-time walk cannot show: one line on horizontal scales
// ("invalid DateTime scale", "DateTime range is below 1 second"), one word group per
// line on vertical ones. Empty for the other regimes.
std::vector<std::string> DateScaleMessage(TDateTimeRegime regime, bool vertical);

} // namespace kvt
