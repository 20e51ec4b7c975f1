/*
 * Checks encoding, decoding and formatting of vcl::TDateTime, a double whose whole part counts
 * days from 1899-12-30 and whose fraction is the time of day. The formatting tables share two
 * constants on one date, one before noon and one after, so a row can show both halves of the
 * 12-hour clock. Because those constants come from EncodeDate and EncodeTime, a fault there also
 * surfaces in the formatting tests. Later tests cover values before day zero, rounding to the
 * millisecond and input outside the calendar. The last two sweep the whole calendar and a full day
 * as round trips.
 */
#include "platform/rtl_datetime.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/sysutils.h"

namespace {

using vcl::EncodeDate;
using vcl::EncodeTime;
using vcl::FormatDateTime;
using vcl::TDateTime;

// 2009-03-07 (a Saturday) at 00:05:09.007 and at 13:05:09.045.
const TDateTime kMorning = EncodeDate(2009, 3, 7) + EncodeTime(0, 5, 9, 7);
// The time is simply added because the date lies after day zero. Both constants are set up during
// static initialisation, so an exception from an encode call would end the program instead of
// failing one test.
const TDateTime kAfternoon = EncodeDate(2009, 3, 7) + EncodeTime(13, 5, 9, 45);

// One format with the text expected for each of the two shared constants.
struct FormatCase {
    const char* format;
    const char* morning;
    const char* afternoon;
};

// The code letter picks the field and the run length picks its form. Runs longer than the longest
// hour, minute, second or millisecond form act like that form: "hhh" gives "00" and "zzzz" gives
// "007".
TEST(RtlDateTimeTest, FormatCodes) {
    // Month 3, minute 5, day 7 and second 9 all differ, so a mixed-up field shows in the text. For
    // the double meaning of m, "hh mm" gives minute 05, but in "hh:nn:ss mm" and "hh am/pm mm" the
    // codes in between end the hour context and mm gives month 03.
    const FormatCase cases[] = {
        {"d dd ddd dddd", "7 07 Sat Saturday", "7 07 Sat Saturday"},
        {"m mm mmm mmmm", "3 03 Mar March", "3 03 Mar March"},
        {"y yy yyy yyyy", "09 09 2009 2009", "09 09 2009 2009"},
        {"h hh n nn s ss", "0 00 5 05 9 09", "13 13 5 05 9 09"},
        {"hhh nnn sss", "00 05 09", "13 05 09"},
        {"z zz zzz zzzz", "7 07 007 007", "45 45 045 045"},
        {"h:mm am/pm", "12:05 am", "1:05 pm"},
        {"hh:nn AM/PM", "12:05 AM", "01:05 PM"},
        {"h a/p", "12 a", "1 p"},
        {"h A/P", "12 A", "1 P"},
        {"h ampm", "12 AM", "1 PM"},
        {"h Am/Pm", "12 Am", "1 Pm"},
        // m after an hour code is the minute, also across blanks and quoted text.
        {"hh:mm", "00:05", "13:05"},
        {"hh mm", "00 05", "13 05"},
        {"hh\"x\"mm", "00x05", "13x05"},
        {"mm", "03", "03"},
        {"hh:nn:ss mm", "00:05:09 03", "13:05:09 03"},
        {"hh am/pm mm", "12 am 03", "01 pm 03"},
        // Runs are case-sensitive, meanings are not.
        {"Dd", "77", "77"},
        {"MMMM DD YYYY", "March 07 2009", "March 07 2009"},
        {"\"dd\" 'yy' dd", "dd yy 07", "dd yy 07"},
        {"'unterminated dd", "unterminated dd", "unterminated dd"},
        // A lone "a" and letters without a meaning are copied.
        {"a x", "a x", "a x"},
        {"dd/mm/yyyy", "07/03/2009", "07/03/2009"},
        // The 12-hour clock: an hour looks ahead to the next hour code only, and the
        // switch stays on once made; a quoted am/pm is text.
        {"h h am/pm", "0 12 am", "13 1 pm"},
        {"h am/pm h", "12 am 12", "1 pm 1"},
        {"h \"am/pm\"", "0 am/pm", "13 am/pm"},
        // Composite formats of the default English settings.
        {"c", "3/7/2009 12:05:09 AM", "3/7/2009 1:05:09 PM"},
        {"", "3/7/2009 12:05:09 AM", "3/7/2009 1:05:09 PM"},
        {"t", "12:05 AM", "1:05 PM"},
        {"tt", "12:05:09 AM", "1:05:09 PM"},
        {"ddddd", "3/7/2009", "3/7/2009"},
        {"dddddd", "Saturday, March 7, 2009", "Saturday, March 7, 2009"},
    };
    // All rows share these two assertions, so the format is added to the message to tell which row
    // failed.
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatDateTime(c.format, kMorning), c.morning) << "format: " << c.format;
        EXPECT_EQ(FormatDateTime(c.format, kAfternoon), c.afternoon) << "format: " << c.format;
    }
}

TEST(RtlDateTimeTest, NoonAndMidnightOnTheTwelveHourClock) {
    const TDateTime day = EncodeDate(2009, 3, 7);
    // Hour 12 stays 12 and takes pm, hour 0 is written as 12 with am, and hours from 13 on lose
    // 12, so 23:59 becomes 11:59 pm.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", day + 0.5), "12:00 pm");
    EXPECT_EQ(FormatDateTime("h:nn am/pm", day), "12:00 am");
    EXPECT_EQ(FormatDateTime("h:nn am/pm", day + EncodeTime(23, 59, 0, 0)), "11:59 pm");
    EXPECT_EQ(FormatDateTime("c", day), "3/7/2009"); // no time part at midnight
}

// The format strings the scale builds for its tick labels.
TEST(RtlDateTimeTest, ScaleLabelFormats) {
    // One expected text is enough here, since each row is formatted with kAfternoon alone.
    struct ScaleCase {
        const char* format;
        const char* expected;
    };
    // Separators in double quotes are copied as they stand, whatever the settings say. Minutes are
    // spelled nn, which means the minute without depending on a preceding hour code, while mm in
    // "mm\"/\"dd" stays the month. In "ham/pm" the marker follows the hour directly and must still
    // switch it to 1.
    const ScaleCase cases[] = {
        {"hh\":\"nn", "13:05"},
        {"h\"h\"", "13h"},
        {"ham/pm", "1pm"},
        {"h\"h\"nn", "13h05"},
        {"h\":\"nnam/pm", "1:05pm"},
        {"hh\":\"nn\":\"ss", "13:05:09"},
        {"h\":\"nn\".\"ssam/pm", "1:05.09pm"},
        {"hh\":\"nn\":\"ss.zz", "13:05:09.45"},
        {"dd\"-\"mmm\"-\"yyyy", "07-Mar-2009"},
        {"mm\"/\"dd\"/\"yy", "03/07/09"},
        {"yyyy\".\"mm", "2009.03"},
        {"mmm-dd, yyyy", "Mar-07, 2009"},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, kAfternoon), c.expected) << "format: " << c.format;
}

TEST(RtlDateTimeTest, SettingsProvideSeparatorsAndNames) {
    vcl::TFormatSettings settings;
    // An unquoted "/" or ":" in a format stands for these settings, so "dd/mm/yyyy hh:nn" comes
    // out as "07-03-2009 13.05".
    settings.DateSeparator = "-";
    settings.TimeSeparator = ".";
    // The name arrays count from zero: index 2 is March, and index 6 is Saturday because the week
    // starts on Sunday. DayOfWeek counts from 1 and returns 7 for the same day.
    settings.ShortMonthNames[2] = "Mrz";
    settings.LongDayNames[6] = "Samstag";
    // The "ampm" code takes its text from the settings, whereas "am/pm" and "a/p" are written with
    // the letters given in the format.
    settings.TimePMString = "nachm.";
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", kAfternoon, settings), "07-03-2009 13.05");
    EXPECT_EQ(FormatDateTime("dddd d. mmm", kAfternoon, settings), "Samstag 7. Mrz");
    EXPECT_EQ(FormatDateTime("h ampm", kAfternoon, settings), "1 nachm.");
    // Quoted separators are text, not the settings' separators.
    EXPECT_EQ(FormatDateTime("hh\":\"nn", kAfternoon, settings), "13:05");
}

TEST(RtlDateTimeTest, SelfReferentialFormatsStopNesting) {
    vcl::TFormatSettings settings;
    // The format names itself through "ddddd". The outer call expands it once, the inner "ddddd"
    // expands once more and the next is dropped, so each of the two levels leaves one "|".
    settings.ShortDateFormat = "ddddd|";
    settings.LongTimeFormat = "tt";
    // Two levels expand; the third is dropped, so the text is finite.
    EXPECT_EQ(FormatDateTime("ddddd", kMorning, settings), "||");
    // "c" writes the short date, a blank and the long time. The time format "tt" refers only to
    // itself and yields no text, which leaves the blank at the end.
    EXPECT_EQ(FormatDateTime("c", kAfternoon, settings), "|| ");
}

TEST(RtlDateTimeTest, EncodeDateValues) {
    struct DateCase {
        int year, month, day;
        double expected;
    };
    // 1900-01-01 is day 2, and 31 + 28 days later 1900-03-01 is day 61, which shows that 1900 has
    // no February 29. In the same way 36526 + 59 = 36585 is 2000-02-29.
    const DateCase cases[] = {
        {1, 1, 1, -693593},  {100, 1, 1, -657434},    {1899, 12, 30, 0},   {1899, 12, 29, -1},
        {1900, 1, 1, 2},     {1900, 3, 1, 61},        {2000, 1, 1, 36526}, {2000, 2, 29, 36585},
        {2005, 1, 5, 38357}, {9999, 12, 31, 2958465},
    };
    for (const DateCase& c : cases) {
        // Exact comparison of doubles is fine here because whole day numbers of this size are
        // represented without error.
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_EQ(EncodeDate(100, 1, 1), vcl::MinDateTime);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // A day has 86400000 ms, so its last millisecond is 86399999 / 86400000. The comparison is
    // exact, so EncodeTime must return the same double as this quotient.
    EXPECT_EQ(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000.0);
}

TEST(RtlDateTimeTest, InvalidPartsRaiseConvertError) {
    // Each row breaks one rule: a year outside 1 to 9999, a month outside 1 to 12, or a day the
    // month does not have. 1900 and 2001 are both refused February 29, one as a century not
    // divisible by 400, the other as an ordinary year.
    const int badDates[][3] = {{0, 1, 1},     {10000, 1, 1}, {2001, 2, 29}, {1900, 2, 29},
                               {2000, 2, 30}, {2000, 13, 1}, {2000, 0, 1},  {2000, 1, 0},
                               {2000, 4, 31}, {-5, 1, 1}};
    for (const auto& d : badDates) {
        // The odd start value reveals any write: a failed TryEncodeDate must leave its output as
        // it was.
        TDateTime out = 123.0;
        EXPECT_FALSE(vcl::TryEncodeDate(d[0], d[1], d[2], out));
        EXPECT_EQ(out, 123.0);
        try {
            EncodeDate(d[0], d[1], d[2]);
            // Reached only when EncodeDate returns normally. ADD_FAILURE does not stop the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "no error for " << d[0] << "-" << d[1] << "-" << d[2];
        } catch (const vcl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // Hour 24 and second 60 are refused, so the end of a day can only be written as midnight of
    // the next one.
    const int badTimes[][4] = {{24, 0, 0, 0},   {0, 60, 0, 0}, {0, 0, 60, 0},
                               {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
    for (const auto& t : badTimes) {
        TDateTime out = 0;
        EXPECT_FALSE(vcl::TryEncodeTime(t[0], t[1], t[2], t[3], out));
        try {
            EncodeTime(t[0], t[1], t[2], t[3]);
            ADD_FAILURE() << "no error for time " << t[0] << ":" << t[1] << ":" << t[2];
        } catch (const vcl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
}

TEST(RtlDateTimeTest, NegativeValuesKeepDayAndTimeApart) {
    const char* kFull = "yyyy-mm-dd hh:nn:ss.zzz";
    EXPECT_EQ(FormatDateTime(kFull, -1.25), "1899-12-29 06:00:00.000");
    EXPECT_EQ(FormatDateTime(kFull, -1.75), "1899-12-29 18:00:00.000");
    EXPECT_EQ(FormatDateTime(kFull, -0.5), "1899-12-30 12:00:00.000");
    EXPECT_EQ(FormatDateTime(kFull, 0.5), "1899-12-30 12:00:00.000");
    EXPECT_EQ(FormatDateTime(kFull, -693593.5), "0001-01-01 12:00:00.000");
}

TEST(RtlDateTimeTest, DecodingRoundsToTheMillisecondFirst) {
    int y, m, d, h, n, s, ms;
    // The fraction is 86399999.999 ms, which rounds to 86400000, a full day. Rounding has to come
    // before the split into day and time, so that the carry moves the date to 1899-12-31 at
    // midnight.
    vcl::DecodeDateTime(0.99999999999, y, m, d, h, n, s, ms);
    EXPECT_EQ(y, 1899);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h + n + s + ms, 0);
    vcl::DecodeTime(kAfternoon, h, n, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(ms, 45);
    // 0.4 ms rounds down, 0.6 ms up.
    vcl::DecodeTime(0.4 / 86400000.0, h, n, s, ms);
    EXPECT_EQ(ms, 0);
    vcl::DecodeTime(0.6 / 86400000.0, h, n, s, ms);
    EXPECT_EQ(ms, 1);
    // MaxDateTime's fraction .99999 is 23:59:59.136.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", vcl::MaxDateTime),
              "9999-12-31 23:59:59.136");
    // Doubles near day 2958465 lie about 0.04 ms apart, so the sum is slightly off and rounding to
    // the millisecond brings back .999. It must not carry past the last calendar day.
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", vcl::kLastCalendarDate + EncodeTime(23, 59, 59, 999)),
              "23:59:59.999");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", vcl::MinDateTime), "0100-01-01");
    // The time of day needs no calendar.
    vcl::DecodeTime(3000000.25, h, n, s, ms);
    EXPECT_EQ(h, 6);
}

TEST(RtlDateTimeTest, ValuesOutsideTheCalendarGiveDefinedResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // -693594 and 2958466 are the first days beyond either end. The literal 2958465.99999999999 is
    // finer than a double can hold at that size and already becomes 2958466.
    const double outside[] = {nan,       inf,   -inf,  -693594.0, 2958466.0, 2958465.99999999999,
                              3000000.0, 1e300, -1e300};
    for (double v : outside) {
        // The functions report an unusable date differently: FormatDateTime returns empty text,
        // TryDecodeDate returns false and sets its outputs to 0, and DecodeDate and DayOfWeek
        // throw.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", v), "") << v;
        int y = 7, m = 7, d = 7;
        EXPECT_FALSE(vcl::TryDecodeDate(v, y, m, d)) << v;
        EXPECT_EQ(y + m + d, 0);
        EXPECT_THROW(vcl::DecodeDate(v, y, m, d), vcl::EConvertError) << v;
        EXPECT_THROW(vcl::DayOfWeek(v), vcl::EConvertError) << v;
    }
    int h, n, s, ms;
    EXPECT_THROW(vcl::DecodeTime(nan, h, n, s, ms), vcl::EConvertError);
    // Unlike the date functions, DecodeTime accepts 3000000.25, but it still refuses NaN and
    // values as large as this one.
    EXPECT_THROW(vcl::DecodeTime(1e15, h, n, s, ms), vcl::EConvertError);
    // The loop above already asserts that NaN throws; this block is about the message text.
    try {
        int y, m, d;
        vcl::DecodeDate(nan, y, m, d);
    } catch (const vcl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to date decode");
    }
}

// Day 0 is a Saturday, so the result equals (day + 6) mod 7 + 1 with a non-negative remainder. For
// 0001-01-01, -693593 + 6 leaves remainder 1, which gives 2. For -1.75 the day is -1, not -2,
// which gives 6.
TEST(RtlDateTimeTest, DayOfWeekStartsOnSunday) {
    EXPECT_EQ(vcl::DayOfWeek(kMorning), 7);                 // Saturday
    EXPECT_EQ(vcl::DayOfWeek(0.0), 7);                      // 1899-12-30, a Saturday
    EXPECT_EQ(vcl::DayOfWeek(EncodeDate(1, 1, 1)), 2);      // Monday
    EXPECT_EQ(vcl::DayOfWeek(EncodeDate(9999, 12, 31)), 6); // Friday
    EXPECT_EQ(vcl::DayOfWeek(EncodeDate(2026, 12, 20)), 1); // Sunday
    EXPECT_EQ(vcl::DayOfWeek(-1.75), 6);                    // 1899-12-29, a Friday
}

TEST(RtlDateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(vcl::IsLeapYear(2000));
    EXPECT_TRUE(vcl::IsLeapYear(2004));
    EXPECT_FALSE(vcl::IsLeapYear(1900));
    EXPECT_FALSE(vcl::IsLeapYear(2100));
    EXPECT_FALSE(vcl::IsLeapYear(2001));
    EXPECT_EQ(vcl::DaysInAMonth(2000, 2), 29);
    EXPECT_EQ(vcl::DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(vcl::DaysInAMonth(2009, 4), 30);
    EXPECT_EQ(vcl::DaysInAMonth(2009, 12), 31);
    EXPECT_THROW(vcl::DaysInAMonth(2009, 13), vcl::EConvertError);
    EXPECT_THROW(vcl::DaysInAMonth(0, 1), vcl::EConvertError);
}

TEST(RtlDateTimeTest, YearDigits) {
    const TDateTime early = EncodeDate(5, 6, 7);
    // The short forms keep the last two digits and pad them, so even a single y writes year 5 as
    // "05".
    EXPECT_EQ(FormatDateTime("yyyy yy y", early), "0005 05 05");
    EXPECT_EQ(FormatDateTime("yyyy", EncodeDate(9999, 1, 1)), "9999");
}

// Every day of the calendar decodes to the date that encodes it, days follow each other
// without a gap, and the week cycles.
TEST(RtlDateTimeTest, EncodeDecodeRoundTripOverTheWholeCalendar) {
    // Starting from the day before the calendar makes 0001-01-01 an ordinary change of year for
    // the nextDay test.
    int prevYear = 0, prevMonth = 12, prevDay = 31;
    int prevWeekday = 1; // 0000-12-31 would have been a Sunday
    int failures = 0;
    // Stops after five failures, since one fault could otherwise print millions of messages.
    for (int date = vcl::kFirstCalendarDate; date <= vcl::kLastCalendarDate && failures < 5;
         ++date) {
        int y, m, d;
        // Before the epoch the time of day is subtracted (the day is the part toward zero).
        vcl::DecodeDate(date < 0 ? date - 0.75 : date + 0.75, y, m, d);
        // The next day is the following day of the month, the first of the next month, or January
        // 1 of the next year. The month change does not look at prevDay; month lengths are covered
        // by EncodeDate having to return the same day number.
        const bool nextDay = (y == prevYear && m == prevMonth && d == prevDay + 1) ||
                             (y == prevYear && m == prevMonth + 1 && d == 1) ||
                             (y == prevYear + 1 && m == 1 && d == 1 && prevMonth == 12);
        const int weekday = vcl::DayOfWeek(date);
        if (EncodeDate(y, m, d) != date || !nextDay || weekday != prevWeekday % 7 + 1) {
            ADD_FAILURE() << "date " << date << " decodes to " << y << "-" << m << "-" << d;
            ++failures;
        }
        // Updated after a failure too, so one wrong day does not make all later days fail.
        prevYear = y;
        prevMonth = m;
        prevDay = d;
        prevWeekday = weekday;
    }
    EXPECT_EQ(prevYear, 9999);
    EXPECT_EQ(prevMonth, 12);
    EXPECT_EQ(prevDay, 31);
}

TEST(RtlDateTimeTest, TimeRoundTripOverADay) {
    for (int ms = 0; ms < 86400000; ms += 997) {
        // 997 shares no factor with 1000, so the millisecond part runs through all its values. For
        // example, ms = 99700 splits into 0 h, 1 min, 39 s and 700 ms.
        const TDateTime t = EncodeTime(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
        int h, n, s, z;
        vcl::DecodeTime(EncodeDate(2009, 3, 7) + t, h, n, s, z);
        // ASSERT ends the test at the first mismatch, as tens of thousands of samples could fail
        // for the same reason.
        ASSERT_EQ(((h * 60 + n) * 60 + s) * 1000 + z, ms);
    }
}

} // namespace
