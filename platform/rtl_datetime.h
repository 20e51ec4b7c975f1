#pragma once
// Dates and times of the run-time library: the TDateTime encoding, encoding and decoding
// of calendar dates and times of day, and FormatDateTime.
//
// A TDateTime counts days from 1899-12-30 in its integer part; the fraction is the time
// of day. For negative values the integer part (toward zero) is the day and the
// ABSOLUTE fraction the time: -1.25 is 1899-12-29 06:00, and -0.5 is 1899-12-30 12:00
// like +0.5. Decoding first rounds the value to the millisecond (halves to even), so
// 0.99999999999 decodes as 1899-12-31 00:00:00.000.
//
// The calendar is the proleptic Gregorian one for the years 1 to 9999, the range
// EncodeDate accepts: decoding and formatting work for every value whose rounded
// millisecond falls into 0001-01-01 .. 9999-12-31, which is wider than MinDateTime
// (0100-01-01) at the low end.

#include <array>
#include <string>
#include <string_view>

namespace vcl {

using TDateTime = double;

// The platform's documented limits of a TDateTime (0100-01-01 and 9999-12-31).
inline constexpr TDateTime MinDateTime = -657434.0;
inline constexpr TDateTime MaxDateTime = 2958465.99999;

// Date numbers of the first and last day of the supported calendar.
inline constexpr int kFirstCalendarDate = -693593; // 0001-01-01
inline constexpr int kLastCalendarDate = 2958465;  // 9999-12-31

// The locale texts FormatDateTime uses. The defaults are the English (United States)
// ones; the separators are texts so that a scale can pass any character.
struct TFormatSettings {
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, MMMM d, yyyy";
    std::string ShortTimeFormat = "h:mm AMPM";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    // Index 0 is Sunday.
    std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
};

// The settings used when none are passed.
const TFormatSettings& DefaultFormatSettings();

bool IsLeapYear(int year);
// Days of the month (1..12) of the year (1..9999); EConvertError for other arguments.
int DaysInAMonth(int year, int month);

// Year 1..9999, month 1..12, day 1..days of that month; EncodeDate raises EConvertError
// ("Invalid argument to date encode") where TryEncodeDate returns false.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
TDateTime EncodeDate(int year, int month, int day);

// Hour 0..23, minute and second 0..59, millisecond 0..999; the fraction of a day.
// EncodeTime raises EConvertError ("Invalid argument to time encode").
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

// Decoding after rounding to the millisecond. NaN, infinities and values outside the
// supported calendar make the Try forms return false (the outputs are then 0) and the
// others raise EConvertError ("Invalid argument to date decode").
bool TryDecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
bool TryDecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                       int& second, int& millisecond);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& millisecond);
// The time of day only; defined for every finite value whose millisecond count fits a
// 64-bit integer, EConvertError otherwise.
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// 1 = Sunday ... 7 = Saturday; EConvertError outside the supported calendar.
int DayOfWeek(TDateTime value);

// The date and time of `value` written by the format codes below; any other character
// is copied. A code is a run of the same character (case-sensitive: "Dd" is two codes);
// the letters of a code may be upper or lower case.
//   d dd ddd dddd    day 7, 07, short and long day name; ddddd / dddddd: short / long
//                    date format
//   m mm mmm mmmm    month 3, 03, short and long name; m and mm are minutes when the
//                    last letter code before them was an hour
//   y yy / yyy yyyy  two-digit / four-digit year
//   h hh             hour (12-hour clock when an am/pm code follows before the next
//                    hour code, or has been met before)
//   n nn  s ss       minute, second (one or two digits)
//   z zz zzz         millisecond with at least 1, 2 and 3 digits
//   am/pm a/p        am or pm, a or p, letters as written in the format
//   ampm             TimeAMString / TimePMString
//   c                short date, and the long time when the time is not 00:00:00
//   t tt             short / long time format
//   /  :             DateSeparator / TimeSeparator
//   "..." '...'      copied as written
// An empty format means "c". Values outside the supported calendar, NaN and infinities
// give an empty text; nothing raises.
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string FormatDateTime(std::string_view format, TDateTime value,
                           const TFormatSettings& settings);

} // namespace vcl
