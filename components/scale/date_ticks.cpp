#include "components/scale/date_ticks.h"

#include "components/scale/scale_map.h"
#include "platform/latin1.h"
#include "platform/rtl_datetime.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kvt {

namespace {

// Relative widening of range ends and tick values against rounding residues (1e-9).
constexpr long double kRelTolerance = 0.999999999L;
// A tick this close above RangeHigh (in days) is still drawn.
constexpr long double kDateEndTolerance = 1e-8L;
// Date values closer to 0 than this are formatted as exactly 0 (the epoch).
constexpr long double kDateZero = 1e-8L;
constexpr long double kMillisPerDay = 86400000.0L;
// The first date number after the calendar's last day, 9999-12-31.
constexpr long double kCalendarEnd = vcl::kLastCalendarDate + 1.0L;
constexpr int kLastYear = 9999;

// Validity limits of a date-time range (RangeHigh may reach somewhat beyond the
// calendar; the walks stop at its end).
constexpr long double kDateRangeFirst = vcl::kFirstCalendarDate;
constexpr long double kDateRangeLast = 3000000.0L;

int StepCount(int minTicks) {
    return minTicks > 0 ? minTicks : kSmallestDateStepCount;
}

const TDTLabel& StartDateFormat() {
    static TDTLabel options;
    static const bool initialised = (SetStartDateFormat(options), true);
    (void)initialised;
    return options;
}

const TDTLabel& Options(const DateWalkParams& params) {
    return params.dateFormat ? *params.dateFormat : StartDateFormat();
}

// An 8-bit character copied literally by the formatting routine, as UTF-8. A double
// quote cannot stand inside double quotes, so it goes into single ones; NUL means no
// separator at all.
std::string Literal(char c) {
    if (c == '\0') return {};
    if (c == '"') return "'\"'";
    return "\"" + vcl::Latin1Char(c) + "\"";
}

std::string Literal(const std::string& text) {
    return "\"" + text + "\"";
}

std::string MonthCode(bool monthName) {
    return monthName ? "mmm" : "mm";
}

std::string YearCode(TYearLength yearLength) {
    switch (yearLength) {
    case ylYY:
        return "yy";
    case ylYYYY:
        return "yyyy";
    default:
        return {};
    }
}

// The value of the platform's encoding that shows the same day and time of day as the
// linear date value v. v is first rounded to the millisecond, the resolution at which
// the platform formats: the adjustment jumps by two days at every whole day before the
// epoch, so a rounding residue just below one would otherwise show the wrong date.
long double AdjustTickDate(long double v) {
    if (std::fabs(v) < kDateZero) return 0.0L;
    v = std::round(v * kMillisPerDay) / kMillisPerDay;
    if (v < 0 && v != std::floor(v)) return 2 * std::floor(v) - v;
    return v;
}

// Day of month the label of v shows; 0 when v lies outside the calendar.
int DayOfMonth(long double v) {
    int year = 0, month = 0, day = 0;
    if (!vcl::TryDecodeDate(static_cast<double>(AdjustTickDate(v)), year, month, day)) return 0;
    return day;
}

// Year and month of the day that contains the linear date value v.
bool YearMonthOf(long double v, int& year, int& month, int& day) {
    return vcl::TryDecodeDate(static_cast<double>(std::floor(v)), year, month, day);
}

// Integer remainder with the sign of the divisor, so that phases of ticks before and
// after the epoch compare equal.
std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
    const std::int64_t m = a % b;
    return (m != 0 && ((m < 0) != (b < 0))) ? m + b : m;
}

// Zero-padded integral text of a non-negative integral value with at least `digits`
// digits.
std::string PadInt(long double value, int digits) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%0*.0Lf", digits, value);
    if (n > 0 && n < static_cast<int>(sizeof buf)) return buf;
    // Wider than the buffer (a duration of more than 1e50 hours): ask for the size.
    std::string text(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%0*.0Lf", digits, value);
    text.resize(text.size() - 1);
    return text;
}

// ===================================================================================
// ftTime
// ===================================================================================

struct TimeStep {
    double seconds;
    int intervals;
};

// Index 1..28 of the step table; index 0 is unused.
constexpr std::array<TimeStep, 29> kTimeSteps = {{
    {0, 1},    {0.001, 5}, {0.002, 4}, {0.005, 5}, {0.01, 5},  {0.02, 4}, {0.05, 5}, {0.1, 5},
    {0.2, 4},  {0.5, 5},   {1, 5},     {2, 4},     {5, 5},     {10, 5},   {20, 4},   {30, 6},
    {60, 6},   {120, 6},   {180, 6},   {300, 5},   {600, 5},   {1200, 6}, {1800, 6}, {3600, 6},
    {7200, 4}, {14400, 4}, {21600, 6}, {43200, 6}, {86400, 6},
}};
constexpr int kLastTimeStep = 28;
// Steps up to this index are below one second: their labels show milliseconds.
constexpr int kLastMillisStep = 9;
// A tick counts as a main tick when it lies this close (in steps) to a multiple.
constexpr long double kMainTickTolerance = 0.01L;

// ===================================================================================
// ftDateTime: time-of-day regimes
// ===================================================================================

struct DayFractionTable {
    long double unitsPerDay;
    std::array<int, 6> steps;
    std::array<int, 6> shortSteps;
};

constexpr DayFractionTable kHundredthsTable{
    8640000.0L, {1, 2, 5, 10, 20, 50}, {1, 1, 1, 5, 10, 10}};
constexpr DayFractionTable kSecondsTable{86400.0L, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr DayFractionTable kMinutesTable{1440.0L, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr DayFractionTable kHoursTable{24.0L, {1, 2, 3, 6, 8, 12}, {1, 1, 1, 2, 2, 3}};

// Short ticks this close (in steps) to a multiple of the step are main ticks.
constexpr long double kDayMainTolerance = 0.1L;

const DayFractionTable& TableOf(TDateTimeRegime regime) {
    switch (regime) {
    case dtrHundredths:
        return kHundredthsTable;
    case dtrSeconds:
        return kSecondsTable;
    case dtrMinutes:
        return kMinutesTable;
    default:
        return kHoursTable;
    }
}

// The label format of a time-of-day regime. fraction is the literal that stands for the
// hundredths of the second in the hundredths regime.
std::string TimeOfDayFormat(TDateTimeRegime regime, TTimeFormat timeFormat, char timeSeparator,
                            const std::string& fraction) {
    const std::string t = Literal(timeSeparator);
    switch (regime) {
    case dtrHours:
        if (timeFormat == tfHHhMM) return "h\"h\"";
        if (timeFormat == tfAMPM) return "ham/pm";
        return "hh" + t + "nn";
    case dtrMinutes:
        if (timeFormat == tfHHhMM) return "h\"h\"nn";
        if (timeFormat == tfAMPM) return "h" + t + "nnam/pm";
        return "hh" + t + "nn";
    case dtrSeconds:
        if (timeFormat == tfHHhMM) return "h\"h\"nn" + t + "ss";
        if (timeFormat == tfAMPM) return "h" + t + "nn\".\"ssam/pm";
        return "hh" + t + "nn" + t + "ss";
    default: // hundredths
        if (timeFormat == tfHHhMM) return "h\"h\"nn" + t + "ss." + fraction;
        if (timeFormat == tfAMPM) return "h" + t + "nn\".\"ss." + fraction + "am/pm";
        return "hh" + t + "nn" + t + "ss." + fraction;
    }
}

// The label of a time-of-day tick. In the hundredths regime the platform's fraction
// code would write milliseconds (12.05 s as "12.50" with two of its digits), so the
// value is rounded to the hundredth and its two hundredths digits are written as a
// literal.
std::string TimeOfDayLabel(TDateTimeRegime regime, const TDTLabel& options, long double v) {
    if (regime != dtrHundredths)
        return FormatTickDate(
            TimeOfDayFormat(regime, options.TimeFormat(), options.TimeSeparator(), {}), v);
    const long double units = kHundredthsTable.unitsPerDay;
    const std::int64_t hundredths = vcl::Round(v * units);
    const std::int64_t digits = FloorMod(hundredths, 100);
    const std::string fraction = Literal(PadInt(static_cast<long double>(digits), 2));
    return FormatTickDate(
        TimeOfDayFormat(regime, options.TimeFormat(), options.TimeSeparator(), fraction),
        static_cast<long double>(hundredths) / units);
}

void WalkTimeOfDay(const DateWalkParams& params, TDateTimeRegime regime, long double r,
                   const DateTickSink& sink) {
    const DayFractionTable& table = TableOf(regime);
    const TDTLabel& options = Options(params);
    const long double u = table.unitsPerDay;
    const long double low = params.rangeLow;
    const long double high = params.rangeHigh;

    std::size_t index = 0;
    for (std::size_t i = 0; i < table.steps.size(); ++i)
        if (table.steps[i] <= r * u) index = i;
    const std::int64_t s = table.steps[index];
    const long double step = s / u;
    const long double sub = table.shortSteps[index] / u;

    // The first multiple of the step, counted from midnight, at or after RangeLow.
    // f: the time of day of RangeLow in units, 0 at midnight also before the epoch (a
    // whole negative day counted as u would put the first tick a day late).
    const long double dayStart = std::floor(low);
    const long double f = u * (low - dayStart);
    std::int64_t e = vcl::Ceil(f);
    e = (e % s != 0) ? s - e % s : 0;
    long double first = dayStart + vcl::Ceil(e + f) / u;
    if (params.shortTicks)
        for (int n = 0; first > low && n < kMaxTickSteps; ++n)
            first -= sub;

    const long double increment = params.shortTicks ? sub : step;
    const TDateForTime dateForTime = options.DateForTime();
    int lastDateDay = 0; // day of month of the last tick that got a date; 0: none yet
    int mainNumber = 0;
    for (int j = 0; j < kMaxTickSteps; ++j) {
        const long double v = first + j * increment;
        if (v - high >= kDateEndTolerance || v >= kCalendarEnd) break;
        if (v < low) continue;
        DateTickVisit visit;
        visit.tick.value = v;
        visit.tick.record = true;
        visit.tick.labelFirst = true;
        const long double q = v / step;
        visit.tick.isMain =
            !params.shortTicks ||
            std::fabs(q - static_cast<long double>(vcl::Round(q))) <= kDayMainTolerance;
        if (visit.tick.isMain) {
            visit.tick.mainNumber = ++mainNumber;
            visit.label = TimeOfDayLabel(regime, options, v);
            bool withDate = false;
            const int day = DayOfMonth(v);
            switch (dateForTime) {
            case dtOnePerChart:
                withDate = mainNumber == 1;
                break;
            case dtOnePerDay:
                withDate = day != lastDateDay;
                break;
            case dtAllTicks:
                withDate = true;
                break;
            default:
                break;
            }
            if (withDate) {
                visit.withDate = true;
                visit.dateText = TickDateText(options.MonthName(), options.YearLength(),
                                              options.DateOrder(), options.DateSeparator(), v);
                lastDateDay = day;
            }
        }
        sink(visit);
    }
}

// ===================================================================================
// ftDateTime: days, months, years
// ===================================================================================

constexpr std::array<int, 6> kDaySteps = {1, 2, 3, 7, 14, 28};
constexpr std::array<int, 5> kMonthSteps = {1, 2, 3, 4, 6};
constexpr long double kDaysPerMonth = 30.4375L;
constexpr long double kDaysPerYear = 365.25L;

template <std::size_t N>
int LargestStepNotAbove(const std::array<int, N>& steps, long double limit) {
    int s = steps[0];
    for (int entry : steps)
        if (entry <= limit) s = entry;
    return s;
}

std::string DaysFormat(const TDTLabel& o) {
    const std::string m = MonthCode(o.MonthName());
    const std::string y = YearCode(o.YearLength());
    const std::string s = Literal(o.DateSeparator());
    switch (o.DateOrder()) {
    case doMMDDYY:
        return m + s + "dd" + s + y;
    case doYYMMDD:
        return y + s + m + s + "dd";
    default:
        return "dd" + s + m + s + y;
    }
}

std::string MonthsFormat(const TDTLabel& o) {
    const std::string m = MonthCode(o.MonthName());
    const std::string y = YearCode(o.YearLength());
    const std::string s = Literal(o.DateSeparator());
    return o.DateOrder() == doYYMMDD ? y + s + m : m + s + y;
}

DateTickVisit CalendarVisit(long double v, bool isMain, int& mainNumber) {
    DateTickVisit visit;
    visit.tick.value = v;
    visit.tick.record = true;
    visit.tick.labelFirst = true;
    visit.tick.isMain = isMain;
    if (isMain) visit.tick.mainNumber = ++mainNumber;
    return visit;
}

void WalkDays(const DateWalkParams& params, long double r, const DateTickSink& sink) {
    const long double low = params.rangeLow;
    const long double high = params.rangeHigh;
    const std::int64_t s = LargestStepNotAbove(kDaySteps, r);
    const std::int64_t shortStep = s <= 7 ? 1 : 7;
    int year = 0, month = 0, day = 0;
    if (!YearMonthOf(low, year, month, day)) return;
    const auto yearStart = static_cast<std::int64_t>(vcl::EncodeDate(year, 1, 1));
    // The last multiple of s days, counted from 1 January, at or before RangeLow.
    const std::int64_t first = yearStart + s * (vcl::Trunc(low - yearStart) / s);
    const std::int64_t increment = params.shortTicks ? shortStep : s;
    const std::string format = DaysFormat(Options(params));
    int mainNumber = 0;
    for (int j = 0; j < kMaxTickSteps; ++j) {
        const std::int64_t dayNumber = first + j * increment;
        const auto v = static_cast<long double>(dayNumber);
        if (v - high >= kDateEndTolerance || v >= kCalendarEnd) break;
        if (v < low) continue;
        // Main ticks keep the phase of the first tick (compared as a difference, so the
        // phase holds across the epoch as well).
        const bool isMain = !params.shortTicks || (dayNumber - first) % s == 0;
        DateTickVisit visit = CalendarVisit(v, isMain, mainNumber);
        if (isMain) visit.label = FormatTickDate(format, v);
        sink(visit);
    }
}

void AdvanceMonths(int& year, int& month, int months) {
    month += months;
    while (month > 12) {
        month -= 12;
        ++year;
    }
}

void WalkMonths(const DateWalkParams& params, const DateTickSink& sink) {
    const long double low = params.rangeLow;
    const long double high = params.rangeHigh;
    const long double w = (high - low) / kDaysPerMonth / StepCount(params.minTicks);
    const int s = LargestStepNotAbove(kMonthSteps, w);
    int year = 0, month = 0, day = 0;
    if (!YearMonthOf(low, year, month, day)) return;
    if (s > 1 && !params.shortTicks) {
        do {
            AdvanceMonths(year, month, 1);
        } while (month % s != 1);
    }
    const std::string format = MonthsFormat(Options(params));
    const int increment = params.shortTicks ? 1 : s;
    int mainNumber = 0;
    for (int n = 0; n < kMaxTickSteps && year <= kLastYear; ++n) {
        const long double v = vcl::EncodeDate(year, month, 1);
        if (v - high >= kDateEndTolerance) break;
        if (v >= low) {
            const bool isMain = !(params.shortTicks && s != 1 && month % s != 1);
            DateTickVisit visit = CalendarVisit(v, isMain, mainNumber);
            if (isMain) visit.label = FormatTickDate(format, v);
            sink(visit);
        }
        AdvanceMonths(year, month, increment);
    }
}

void WalkYears(const DateWalkParams& params, const DateTickSink& sink) {
    const long double low = params.rangeLow;
    const long double high = params.rangeHigh;
    long double a = (high - low) / kDaysPerYear / StepCount(params.minTicks);
    if (a < 1) a = 1;
    const long double g = std::log10(a);
    const long double decade = std::trunc(g);
    const long double c = std::pow(10.0L, g - decade);
    const int mantissa = c >= 5 ? 5 : (c >= 2 ? 2 : 1);
    const std::int64_t step = vcl::Round(std::trunc(std::pow(10.0L, decade)) * mantissa);
    std::int64_t q = step;
    if (params.shortTicks && step > 1)
        q = vcl::Round(static_cast<long double>(step) / (mantissa == 5 ? 5 : 2));

    int yearLow = 0, monthLow = 0, dayLow = 0;
    if (!YearMonthOf(low, yearLow, monthLow, dayLow)) return;
    std::int64_t y = ((yearLow - 1) / q + 1) * q;
    if (y == yearLow && !(monthLow == 1 && dayLow == 1)) y += q;

    const TYearLength yearLength = Options(params).YearLength();
    int mainNumber = 0;
    for (int n = 0; n < kMaxTickSteps && y <= kLastYear; ++n, y += q) {
        const long double v = vcl::EncodeDate(static_cast<int>(y), 1, 1);
        if (v - high >= kDateEndTolerance) break;
        const bool isMain = !(params.shortTicks && y % step != 0);
        DateTickVisit visit = CalendarVisit(v, isMain, mainNumber);
        if (isMain) {
            if (yearLength == ylYY) {
                visit.label = FormatTickDate("yy", v);
            } else if (yearLength == ylYYYY) {
                visit.label = FormatTickDate("yyyy", v);
                visit.label.erase(0,
                                  std::min(visit.label.find_first_not_of('0'), visit.label.size()));
            }
        }
        sink(visit);
    }
}

} // namespace

// ===================================================================================
// Label texts
// ===================================================================================

void SetStartDateFormat(TDTLabel& options) {
    options.SetTimeFormat(tfHHMMSS);
    options.SetDateSeparator('-');
    options.SetTimeSeparator(':');
    options.SetYearLength(ylYYYY);
    options.SetMonthName(true);
    options.SetDateForTime(dtOnePerDay);
    options.SetDateOrder(doDDMMYY);
}

std::string TimeTickText(long double seconds, bool withMillis) {
    if (!std::isfinite(seconds)) return {};
    const long double a = std::fabs(seconds);
    // Rounded to the millisecond first so that the carry reaches the seconds. Beyond
    // 2^63 ms every long double is integral already.
    long double totalMs = a * 1000;
    if (totalMs < 9.2e18L) totalMs = static_cast<long double>(vcl::Round(totalMs));
    const long double millis = std::fmod(totalMs, 1000.0L);
    const long double totalSeconds = (totalMs - millis) / 1000;
    const long double secs = std::fmod(totalSeconds, 60.0L);
    const long double totalMinutes = (totalSeconds - secs) / 60;
    const long double minutes = std::fmod(totalMinutes, 60.0L);
    const long double hours = (totalMinutes - minutes) / 60;

    std::string text = seconds >= 0 ? " " : "-";
    text.append(PadInt(hours, 2)).append(":").append(PadInt(minutes, 2));
    text.append(":").append(PadInt(secs, 2));
    if (withMillis) text.append(".").append(PadInt(millis, 3));
    return text;
}

std::string FormatTickDate(const std::string& format, long double value) {
    if (!std::isfinite(value)) return {};
    return vcl::FormatDateTime(format, static_cast<double>(AdjustTickDate(value)));
}

std::string TickDateText(bool monthName, TYearLength yearLength, TDateOrder dateOrder,
                         char dateSeparator, long double value) {
    const std::string m = MonthCode(monthName);
    const std::string y = YearCode(yearLength);
    const std::string s = Literal(dateSeparator);
    std::string format;
    switch (dateOrder) {
    case doMMDDYY:
        format = y.empty() ? m + s + "dd" : m + s + "dd" + s + y;
        break;
    case doYYMMDD:
        format = y.empty() ? m + s + "dd" : y + s + m + s + "dd";
        break;
    default:
        format = y.empty() ? "dd" + s + m : "dd" + s + m + s + y;
        break;
    }
    return FormatTickDate(format, value);
}

// ===================================================================================
// Walks
// ===================================================================================

bool WalkTimeTicks(const DateWalkParams& params, const DateTickSink& sink) {
    const long double low = params.rangeLow;
    const long double high = params.rangeHigh;
    if (!std::isfinite(low) || !std::isfinite(high)) return false;
    const long double r = std::fabs(high - low) / StepCount(params.minTicks);
    int index = 0;
    for (int i = kLastTimeStep; i >= 1; --i) {
        if (r >= kTimeSteps[i].seconds) {
            index = i;
            break;
        }
    }
    if (index == 0 || index == kLastTimeStep) return false;

    const long double dir = high > low ? 1 : -1;
    const long double step = dir * kTimeSteps[index].seconds;
    const long double sub = step / kTimeSteps[index].intervals;
    const bool vertical = IsVerticalScale(params.scaleType);
    // The multiple of the step at or before RangeLow in the walk's direction, on both
    // orientations: truncating a negative quotient would start a step late and lose the
    // short ticks between RangeLow and the first main tick.
    const long double first = std::floor(low / step / kRelTolerance) * step;
    // Sub-steps from the first tick (which may lie up to a step before RangeLow) to
    // RangeHigh, with a few to spare.
    const long double count = std::trunc((high - first) / sub) + 5;
    const int n = static_cast<int>(std::clamp<long double>(count, 0, kMaxTickSteps));
    // The acceptance window, widened outward by a relative 1e-9 at both ends, so that
    // the ticks on the range ends of a reversed range are kept as well.
    const long double minEnd = std::min(low, high);
    const long double maxEnd = std::max(low, high);
    const long double lo = minEnd >= 0 ? minEnd * kRelTolerance : minEnd / kRelTolerance;
    const long double hi = maxEnd > 0 ? maxEnd / kRelTolerance : maxEnd * kRelTolerance;
    auto inside = [&](long double v) { return v >= lo && v <= hi; };

    if (params.shortTicks) {
        for (int j = 0; j <= n; ++j) {
            const long double v = first + j * sub;
            if (!inside(v)) continue;
            DateTickVisit visit;
            visit.tick.value = v;
            visit.tick.record = true;
            sink(visit);
        }
    }
    const bool withMillis = index <= kLastMillisStep;
    int mainNumber = 0;
    for (int j = 0; j <= n; ++j) {
        const long double v = first + j * sub;
        const long double d = v / step;
        if (std::fabs(d - std::round(d)) >= kMainTickTolerance || !inside(v)) continue;
        DateTickVisit visit;
        visit.tick.value = v;
        visit.tick.isMain = true;
        visit.tick.record = vertical || !params.shortTicks;
        visit.tick.labelFirst = true;
        visit.tick.mainNumber = ++mainNumber;
        visit.label = TimeTickText(v, withMillis);
        sink(visit);
    }
    return true;
}

TDateTimeRegime SelectDateTimeRegime(const DateWalkParams& params) {
    const long double low = params.rangeLow;
    const long double high = params.rangeHigh;
    if (!(high >= low && low >= kDateRangeFirst && high <= kDateRangeLast)) return dtrInvalid;
    const long double r = (high - low) / StepCount(params.minTicks);
    const bool vertical = IsVerticalScale(params.scaleType);
    if (r <= 1.1574074074074074e-07L) return dtrBelowSecond;
    if (vertical) {
        if (r <= 1.1574074074074073e-05L) return dtrHundredths;
        if (r <= 0.0006944444444444445L) return dtrSeconds;
    } else {
        if (r <= 1.1574e-05L) return dtrBelowSecond;
        if (r <= 0.00069444L) return dtrSeconds;
    }
    if (r <= 0.041667L) return dtrMinutes;
    if (r <= 1) return dtrHours;
    if (r <= 30) return dtrDays;
    if (r <= 366) return dtrMonths;
    return dtrYears;
}

TDateTimeRegime WalkDateTimeTicks(const DateWalkParams& params, const DateTickSink& sink) {
    const TDateTimeRegime regime = SelectDateTimeRegime(params);
    const long double r =
        (static_cast<long double>(params.rangeHigh) - params.rangeLow) / StepCount(params.minTicks);
    switch (regime) {
    case dtrHundredths:
    case dtrSeconds:
    case dtrMinutes:
    case dtrHours:
        WalkTimeOfDay(params, regime, r, sink);
        break;
    case dtrDays:
        WalkDays(params, r, sink);
        break;
    case dtrMonths:
        WalkMonths(params, sink);
        break;
    case dtrYears:
        WalkYears(params, sink);
        break;
    default:
        break;
    }
    return regime;
}

std::vector<std::string> DateScaleMessage(TDateTimeRegime regime, bool vertical) {
    if (regime == dtrInvalid)
        return vertical ? std::vector<std::string>{"invalid", "DateTime", "scale"}
                        : std::vector<std::string>{"invalid DateTime scale"};
    if (regime == dtrBelowSecond)
        return vertical ? std::vector<std::string>{"DateTime", "range is", "below 1", "second"}
                        : std::vector<std::string>{"DateTime range is below 1 second"};
    return {};
}

} // namespace kvt
