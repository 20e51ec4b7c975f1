#pragma once
// The texts of the numeric label: one number written in one of fifteen display formats,
// with the label's separator and plus-sign options. Apart from the control so that the
// texts can be built and checked without painting.

#include <cstdint>
#include <string>

namespace kvt {

// Display formats of the numeric label (ordinals 0 to 14).
enum TDisplay : std::uint8_t {
    dtFloat,     // general form with Precision significant digits
    dtFixP,      // fixed point with Precision decimals
    dtExp,       // exponential with Precision significant digits
    dtHex,       // the last min(Precision, 8) upper-case hexadecimal digits
    dtZeroInt,   // integer with at least Precision digits, zero padded
    dtInt,       // integer
    dtDateTime,  // date and time by the label's DTFormat pattern
    dtState,     // the label's StateText
    dtBin,       // the last min(Precision, 32) base-2 digits
    dtOct,       // the last min(Precision, 12) octal digits
    dtDeg,       // degrees with Precision decimals (at most 8)
    dtDegMin,    // degrees and minutes
    dtDegMinSec, // degrees, minutes and seconds
    dtEEng,      // engineering notation, Precision significant digits
    dtEEngNoDP,  // engineering notation, the prefix letter in place of the point
};

// The highest Precision a label stores.
inline constexpr int kMaxNumLabPrecision = 15;

// What the number text depends on besides the value; the start values are a new
// label's.
struct TNumLabFormat {
    TDisplay displayType = dtFixP;
    // Digits, decimals or field length by display type; values outside
    // 0..kMaxNumLabPrecision count as the nearer limit.
    int precision = 2;
    bool comma = false;         // "," instead of "." as the decimal separator
    bool forcePlusSign = false; // "+" in front of positive numbers
    std::string dtFormat = "mmm-dd, yyyy";
    std::string stateText = "undefined";
    std::string overflowIndicator = "*********";
};

// The number text of value, before the label's OnBeforeDisplay:
//  - dtFloat, dtFixP, dtExp: the run-time library's Format "%*.*g", "%*.*f" and
//    "%*.*e" with width 1 and precision P;
//  - dtHex, dtBin, dtOct (-2147483648 <= value <= 4294967295), dtZeroInt
//    (-2147483648 <= value <= 2147483647) and dtInt: digits of the value rounded to an
//    integer (halves to even); hexadecimal, base-2 and octal show the lowest digits of
//    its 32- or 64-bit two's complement, exactly as many as asked for;
//  - dtDateTime: FormatDateTime with dtFormat;
//  - dtState: stateText;
//  - dtDeg, dtDegMin, dtDegMinSec: degrees with the degree sign (Latin-1 $B0, written
//    as UTF-8), minutes "'" and seconds '"', with min(P, 8) decimals in the last part;
//  - dtEEng, dtEEngNoDP: FormatEngineering with P and -P digits.
// A value outside the range of its format gives overflowIndicator: beyond the integer
// ranges above (dtInt: beyond 64 bits), a date outside the calendar, and NaN or an
// infinity in every format but dtState. Then, except for dtHex, dtDateTime, dtState and
// dtBin, every "." becomes "," with comma set and every "," becomes "." without it, and
// forcePlusSign puts "+" in front when value > 0.
std::string FormatNumLabValue(const TNumLabFormat& format, double value);

} // namespace kvt
