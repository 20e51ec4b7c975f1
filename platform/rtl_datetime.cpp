/*
 * Converts between day-count doubles and calendar dates or times of day, and writes them as text
 * by format codes. Decoding scales a value to whole milliseconds, splits it into a day number and
 * a time of day, checks the day against the calendar range and then derives date, weekday and
 * clock fields. Formatting runs the same decode first and walks the format string over the decoded
 * fields, recursing for codes that stand for another format. Encoding goes the other way with
 * plain day arithmetic. Failure travels as a bool through the internal helpers, and the public
 * functions turn it into an exception, zeroed outputs or an empty text.
 */
#include "platform/rtl_datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl_math.h"
#include "platform/sysutils.h"

namespace vcl {

namespace {

// The integer form splits a rounded millisecond total exactly; the extended form below scales
// between days and milliseconds.
constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr long double kMsPerDayExtended = 86'400'000.0L;
// Days from 0001-01-01 to 1899-12-30.
constexpr std::int64_t kDateDelta = 693594;
// Day counts of the Gregorian cycles.
constexpr std::int64_t kDaysPer400Years = 146097;
// 100 * 365 + 24, for a century whose last year is not a leap year. Four of them make 146096, one
// day short of the 400-year cycle, which is why CivilFromDate caps the century quotient.
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kDaysPerYear = 365;
// Beyond this many milliseconds the product no longer fits an int64.
constexpr long double kMaxMilliseconds = 9.2e18L;

// Row 0 is a common year and row 1 a leap year; the month index is zero-based.
constexpr int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

[[noreturn]] void RaiseDecodeError() {
    throw EConvertError("Invalid argument to date decode");
}

// A TDateTime split as the platform does it: round to the millisecond first, then the
// day is the quotient toward zero and the time of day the absolute remainder.
struct TimeStamp {
    // Signed, and 0 for both 0.5 and -0.5, since the quotient is cut toward zero.
    std::int64_t date = 0; // days from 1899-12-30
    // Stays in 0..86399999 for days before 1899-12-30 too, so SplitTime needs no sign handling.
    int time = 0;          // milliseconds since midnight
};

// For -1.25 the total is -108000000 ms: the quotient is -1 and the absolute remainder 21600000,
// which is 06:00. On false the stamp is left as it was.
bool ToTimeStamp(TDateTime value, TimeStamp& stamp) {
    const long double ms = static_cast<long double>(value) * kMsPerDayExtended;
    // This test must come before the conversion to an integer. The limit also keeps the negation
    // of a negative total below from overflowing.
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxMilliseconds) return false;
    const std::int64_t total = Round(ms);
    stamp.date = total / kMsPerDay;
    stamp.time = static_cast<int>((total < 0 ? -total : total) % kMsPerDay);
    return true;
}

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Century years count as leap only when divisible by 400: 1900 is not a leap year, 2000 is.
bool IsLeap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The calendar date of a date number; false outside 0001-01-01 .. 9999-12-31.
bool CivilFromDate(std::int64_t date, CivilDate& civil) {
    // The range check keeps the day count below from going negative, so the truncating divisions
    // and remainders act as floor operations. A rejected date leaves civil unchanged.
    if (date < kFirstCalendarDate || date > kLastCalendarDate) return false;
    std::int64_t days = date + kDateDelta - 1; // 0 is 0001-01-01
    // Peels off 400-, 100-, 4- and 1-year blocks in turn, each step working on the remainder of
    // the one before. For 2000-12-31 the remainder in the cycle is 146096: the century quotient 4
    // is capped to 3, leaving 36524; 24 four-year blocks leave 1460; the year quotient 4 is capped
    // to 3, leaving 365, the last day of a leap year.
    std::int64_t year = 1 + 400 * (days / kDaysPer400Years);
    days %= kDaysPer400Years;
    // The last day of a 400-year (or 4-year) cycle belongs to its leap year, not to
    // a fifth century (year).
    std::int64_t centuries = std::min<std::int64_t>(days / kDaysPer100Years, 3);
    days -= centuries * kDaysPer100Years;
    year += 100 * centuries;
    year += 4 * (days / kDaysPer4Years);
    days %= kDaysPer4Years;
    std::int64_t years = std::min<std::int64_t>(days / kDaysPerYear, 3);
    days -= years * kDaysPerYear;
    year += years;
    civil.year = static_cast<int>(year);
    const int* lengths = kMonthDays[IsLeap(civil.year) ? 1 : 0];
    int month = 0;
    // Here days is a zero-based day of the year and smaller than the year's length, so the loop
    // stops by December. Index 59 ends as February 29 in a leap year and as March 1 in a common
    // one.
    while (days >= lengths[month])
        days -= lengths[month++];
    civil.month = month + 1;
    civil.day = static_cast<int>(days) + 1;
    return true;
}

struct DecodedDateTime {
    CivilDate civil;
    int dayOfWeek = 0; // 1 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Expects 0..86399999, so the hour needs no modulo. 45296789 gives 12, 754 % 60 = 34, 45296 % 60 =
// 56 and 789, that is 12:34:56.789.
void SplitTime(int time, DecodedDateTime& d) {
    d.hour = time / 3'600'000;
    d.minute = time / 60'000 % 60;
    d.second = time / 1000 % 60;
    d.millisecond = time % 1000;
}

bool Decode(TDateTime value, DecodedDateTime& d) {
    TimeStamp stamp;
    // The calendar check also guarantees that the sum in the weekday formula is at least 1, so its
    // remainder cannot be negative. Date number 0 gives 693594 % 7 + 1 = 7, a Saturday.
    if (!ToTimeStamp(value, stamp) || !CivilFromDate(stamp.date, d.civil)) return false;
    // 0001-01-01 (date number -693593) was a Monday.
    d.dayOfWeek = static_cast<int>((stamp.date + kDateDelta) % 7) + 1;
    SplitTime(stamp.time, d);
    return true;
}

// ---------------------------------------------------------------------------------
// FormatDateTime
// ---------------------------------------------------------------------------------

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Changes ASCII letters alone and ignores the locale; other bytes, such as parts of UTF-8
// characters, pass through.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Requires at <= text.size(); a larger position would wrap the unsigned subtraction and defeat the
// length check.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (Upper(text[at + k]) != Upper(word[k])) return false;
    return true;
}

enum AmPmKind {
    kNoAmPm,
    kAmSlashPm,
    kASlashP,
    kAmPmWord
};

// Recognises a code without consuming it. Append advances by the matching lengths 5, 3 and 4, so a
// changed spelling here needs a changed step there.
AmPmKind AmPmAt(std::string_view format, std::size_t at) {
    if (StartsWithNoCase(format, at, "am/pm")) return kAmSlashPm;
    if (StartsWithNoCase(format, at, "a/p")) return kASlashP;
    if (StartsWithNoCase(format, at, "ampm")) return kAmPmWord;
    return kNoAmPm;
}

// Quoted text starting with the quote at `at`: returns the position after its closing
// quote and sets `text` to what lies between. An unterminated quote runs to the end.
std::size_t SkipQuoted(std::string_view format, std::size_t at, std::string_view* text = nullptr) {
    // Looks for the same quote character that opened the text, so the other kind may appear inside
    // it.
    const std::size_t close = format.find(format[at], at + 1);
    const std::size_t stop = close == std::string_view::npos ? format.size() : close;
    if (text != nullptr) *text = format.substr(at + 1, stop - at - 1);
    return close == std::string_view::npos ? format.size() : close + 1;
}

// Whether an unquoted am/pm code comes after position `from` before the next hour code.
bool AmPmBeforeNextHour(std::string_view format, std::size_t from) {
    // Looks ahead in the given string alone, so codes inside nested formats are not seen. In "h:mm
    // h ampm" the first hour finds the second h and stays on the 24-hour clock, while the second
    // finds ampm.
    std::size_t i = from;
    while (i < format.size()) {
        const char c = format[i];
        if (c == 'h' || c == 'H') return false;
        if (c == '"' || c == '\'') {
            i = SkipQuoted(format, i);
            continue;
        }
        if ((c == 'a' || c == 'A') && AmPmAt(format, i) != kNoAmPm) return true;
        ++i;
    }
    return false;
}

// Pads but never shortens: 5 with three digits is "005", and 123 with one digit remains "123".
std::string Number(int value, int minDigits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
    return s;
}

class DateTimeWriter {
public:
    // Both arguments are kept as references and must outlive the writer.
    DateTimeWriter(const DecodedDateTime& value, const TFormatSettings& settings)
        : v_(value), fs_(settings) {}

    // Moves the collected text out, so a writer is meant for one call.
    std::string Write(std::string_view format) {
        Append(format.empty() ? std::string_view("c") : format, 0);
        return std::move(out_);
    }

private:
    // Nested formats (c, t, tt, ddddd, dddddd) expand at most two levels deep.
    static constexpr int kMaxNesting = 2;

    // The limit ends the recursion when a settings text refers to itself, for example a
    // ShortDateFormat of "ddddd". A nested code met at the deepest level writes nothing.
    void Nested(std::string_view format, int nesting) {
        if (nesting < kMaxNesting) Append(format, nesting + 1);
    }

    void Append(std::string_view format, int nesting) {
        // Both states are local to one call: a nested format starts with no preceding letter and
        // on the 24-hour clock, and leaves the outer format's state alone.
        char lastLetter = ' ';
        bool twelveHour = false;
        std::size_t i = 0;
        while (i < format.size()) {
            const char starter = format[i];
            char code = Upper(starter);
            if (IsAsciiLetter(starter)) {
                // The changed code is stored as the last letter, so in "h:mm m" the first run is
                // minutes and the second the month. Separators and quoted text do not reset the
                // state, but any other letter does, even one that is merely copied.
                if (code == 'M' && lastLetter == 'H') code = 'N';
                lastLetter = code;
            }
            // Length of the run of the starting character, case-sensitive.
            auto run = [&]() {
                std::size_t n = 1;
                while (i + n < format.size() && format[i + n] == starter)
                    ++n;
                // Consumes the whole run, so i already points past the code when a case goes on to
                // use it. Longer runs than a code knows are swallowed, as "hhhh" is written like
                // "hh".
                i += n;
                return static_cast<int>(n);
            };
            switch (code) {
            case 'Y': {
                const int count = run();
                // For the year 2005 "yy" gives "05"; for the year 33 "yyyy" gives "0033".
                out_ += count <= 2 ? Number(v_.civil.year % 100, 2) : Number(v_.civil.year, 4);
                break;
            }
            case 'M': {
                const int count = run();
                // The run length serves directly as the minimum digit count.
                if (count <= 2)
                    out_ += Number(v_.civil.month, count);
                else if (count == 3)
                    out_ += fs_.ShortMonthNames[v_.civil.month - 1];
                else
                    out_ += fs_.LongMonthNames[v_.civil.month - 1];
                break;
            }
            case 'D': {
                const int count = run();
                if (count <= 2)
                    out_ += Number(v_.civil.day, count);
                else if (count == 3)
                    out_ += fs_.ShortDayNames[v_.dayOfWeek - 1];
                else if (count == 4)
                    out_ += fs_.LongDayNames[v_.dayOfWeek - 1];
                else if (count == 5)
                    Nested(fs_.ShortDateFormat, nesting);
                else
                    Nested(fs_.LongDateFormat, nesting);
                break;
            }
            case 'H': {
                const int count = std::min(run(), 2);
                // Must follow run(), or the scan would meet this same hour code and stop at once.
                // The flag stays set for later hour codes in this format.
                if (AmPmBeforeNextHour(format, i)) twelveHour = true;
                int hour = v_.hour;
                if (twelveHour) {
                    // Hours 0 and 12 both become 12, and 13 becomes 1.
                    hour %= 12;
                    if (hour == 0) hour = 12;
                }
                out_ += Number(hour, count);
                break;
            }
            case 'N':
                out_ += Number(v_.minute, std::min(run(), 2));
                break;
            case 'S':
                out_ += Number(v_.second, std::min(run(), 2));
                break;
            case 'Z':
                out_ += Number(v_.millisecond, std::min(run(), 3));
                break;
            case 'T':
                Nested(run() == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, nesting);
                break;
            case 'C':
                run();
                Nested(fs_.ShortDateFormat, nesting);
                // Milliseconds are not tested, so 00:00:00.500 is written as a bare date.
                if (v_.hour != 0 || v_.minute != 0 || v_.second != 0) {
                    out_ += ' ';
                    Nested(fs_.LongTimeFormat, nesting);
                }
                break;
            case 'A': {
                const bool am = v_.hour < 12;
                switch (AmPmAt(format, i)) {
                case kAmSlashPm:
                    // Copies the letters from the format itself to keep their case: "Am/pM" yields
                    // "Am" before noon and "pM" from noon on.
                    out_ += am ? format.substr(i, 2) : format.substr(i + 3, 2);
                    i += 5;
                    twelveHour = true;
                    break;
                case kASlashP:
                    out_ += am ? format[i] : format[i + 2];
                    i += 3;
                    twelveHour = true;
                    break;
                case kAmPmWord:
                    out_ += am ? fs_.TimeAMString : fs_.TimePMString;
                    i += 4;
                    twelveHour = true;
                    break;
                case kNoAmPm:
                    // A lone "a" is an ordinary character.
                    out_ += starter;
                    ++i;
                    break;
                }
                break;
            }
            case '/':
                out_ += fs_.DateSeparator;
                ++i;
                break;
            case ':':
                out_ += fs_.TimeSeparator;
                ++i;
                break;
            case '"':
            case '\'': {
                std::string_view text;
                // Moves i past the closing quote, so codes inside the quotes are not interpreted.
                i = SkipQuoted(format, i, &text);
                out_ += text;
                break;
            }
            default:
                out_ += starter;
                ++i;
                break;
            }
        }
    }

    const DecodedDateTime& v_;
    const TFormatSettings& fs_;
    std::string out_;
};

} // namespace

// Built on the first call and shared by later ones; the language makes this initialisation
// thread-safe.
const TFormatSettings& DefaultFormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

bool IsLeapYear(int year) {
    return IsLeap(year);
}

int DaysInAMonth(int year, int month) {
    // The check guards the table lookup below as well as the calendar range.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw EConvertError("Invalid argument to date encode");
    return kMonthDays[IsLeap(year) ? 1 : 0][month - 1];
}

// On false the output keeps its previous value, unlike the decoding Try functions, which write
// zeros.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const int* lengths = kMonthDays[IsLeap(year) ? 1 : 0];
    if (day < 1 || day > lengths[month - 1]) return false;
    int dayOfYear = day;
    for (int m = 0; m < month - 1; ++m)
        dayOfYear += lengths[m];
    // Counts the days of the full years before this one, with their leap days. For 2000-01-01, i
    // is 1999: 729635 + 499 - 19 + 4 + 1 - 693594 = 36526.
    const int i = year - 1;
    date = static_cast<TDateTime>(i * 365 + i / 4 - i / 100 + i / 400 + dayOfYear -
                                  static_cast<int>(kDateDelta));
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError("Invalid argument to date encode");
    return date;
}

// The result lies in [0, 1): 06:00 is 21600000 ms and gives 0.25. For a negative date number the
// fraction has to be subtracted, not added: -1 + 0.25 is -0.75, which decodes as day 0 at 18:00,
// while -1.25 is day -1 at 06:00.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    const std::int64_t ms = hour * 3'600'000LL + minute * 60'000LL + second * 1000LL + millisecond;
    // Divided in extended precision and then stored, as the platform does; a direct
    // double division can differ in the last bit.
    time = static_cast<TDateTime>(static_cast<long double>(ms) / kMsPerDayExtended);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, time))
        throw EConvertError("Invalid argument to time encode");
    return time;
}

bool TryDecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                       int& second, int& millisecond) {
    DecodedDateTime d;
    const bool ok = Decode(value, d);
    // Ensures zeros on failure however far Decode got before giving up.
    if (!ok) d = DecodedDateTime();
    year = d.civil.year;
    month = d.civil.month;
    day = d.civil.day;
    hour = d.hour;
    minute = d.minute;
    second = d.second;
    millisecond = d.millisecond;
    return ok;
}

// The outputs have already been set to zero when the exception leaves.
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& millisecond) {
    if (!TryDecodeDateTime(value, year, month, day, hour, minute, second, millisecond))
        RaiseDecodeError();
}

// Goes through the full decode because rounding to the millisecond can carry into the next day.
bool TryDecodeDate(TDateTime value, int& year, int& month, int& day) {
    int hour, minute, second, millisecond;
    return TryDecodeDateTime(value, year, month, day, hour, minute, second, millisecond);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    if (!TryDecodeDate(value, year, month, day)) RaiseDecodeError();
}

// Skips the calendar check, so values outside the years 1 to 9999 still have a time of day. The
// outputs are untouched when it raises.
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    TimeStamp stamp;
    if (!ToTimeStamp(value, stamp)) RaiseDecodeError();
    DecodedDateTime d;
    SplitTime(stamp.time, d);
    hour = d.hour;
    minute = d.minute;
    second = d.second;
    millisecond = d.millisecond;
}

int DayOfWeek(TDateTime value) {
    DecodedDateTime d;
    if (!Decode(value, d)) RaiseDecodeError();
    return d.dayOfWeek;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
    return FormatDateTime(format, value, DefaultFormatSettings());
}

std::string FormatDateTime(std::string_view format, TDateTime value,
                           const TFormatSettings& settings) {
    DecodedDateTime d;
    if (!Decode(value, d)) return std::string();
    // The temporary writer refers to d and settings, which both live until the text has been
    // returned.
    return DateTimeWriter(d, settings).Write(format);
}

} // namespace vcl
