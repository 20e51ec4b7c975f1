#include "components/indicators/numlab_text.h"

#include "components/base/KVT_numformat.h"
#include "platform/latin1.h"
#include "platform/rtl_datetime.h"
#include "platform/rtl_format.h"
#include "platform/rtl_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvt {

namespace {

// Integer ranges of the formats that show a 32-bit integer.
constexpr double kMinInt32 = -2147483648.0;
constexpr double kMaxInt32 = 2147483647.0;
constexpr double kMaxUInt32 = 4294967295.0;
// 2^63: the 64-bit integers run from -2^63 to 2^63 - 1.
constexpr double kInt64Limit = 9223372036854775808.0;

// A residue below this is rounding noise of the minute and second arithmetic, not a
// fraction to show: 12.5 degrees gives 30 minutes, not 29.9999999... .
constexpr long double kSnapTolerance = 3e-12L;

constexpr int kMaxAngleDecimals = 8;
constexpr int kMaxHexDigits = 8;
constexpr int kMaxBinDigits = 32;
constexpr int kMaxOctDigits = 11; // 33 bits, enough for 32
constexpr int kMaxOctChars = 12;

// Nearest integer, halves to even; values without a 64-bit integer are integral
// already and stay as they are.
long double RoundHalfEven(long double v) {
    if (!(std::fabs(v) < kInt64Limit)) return v;
    return static_cast<long double>(vcl::Round(v));
}

// v rounded to k decimals with halves upwards.
long double RoundHalfUp(long double v, int k) {
    const long double scale = std::pow(10.0L, k);
    return std::floor(v * scale + 0.5L) / scale;
}

long double Snap(long double v) {
    const long double r = RoundHalfEven(v);
    return std::fabs(v - r) < kSnapTolerance ? r : v;
}

// The lowest `digits` digits of bits in base 2^bitsPerDigit, most significant first.
std::string LowDigits(std::uint32_t bits, int digits, int bitsPerDigit) {
    std::string text(static_cast<size_t>(digits), '0');
    const std::uint64_t mask = (std::uint64_t{1} << bitsPerDigit) - 1;
    std::uint64_t rest = bits;
    for (int i = digits - 1; i >= 0 && rest != 0; --i) {
        text[static_cast<size_t>(i)] = static_cast<char>('0' + (rest & mask));
        rest >>= bitsPerDigit;
    }
    return text;
}

std::string LastChars(const std::string& text, int count) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    return text.size() <= n ? text : text.substr(text.size() - n);
}

// The degrees part of the two angle formats with minutes: "-0" for a small negative
// angle, whose sign the integer part loses.
std::string DegreesPart(long double v, long double degrees) {
    if (degrees == 0 && v < 0) return "-0";
    return vcl::Str(degrees, 1, 0);
}

std::string AngleText(TDisplay type, long double value, int p) {
    const std::string degreeSign = vcl::Latin1Char(std::uint8_t{0xB0});
    if (type == dtDeg) return vcl::Str(value, 1, p) + degreeSign;
    if (type == dtDegMin) {
        const long double v = Snap(RoundHalfUp(value * 60, p) / 60);
        const long double g = vcl::Int(v);
        return DegreesPart(v, g) + degreeSign + " " +
               vcl::Str(vcl::Frac(std::fabs(v)) * 60, p + 3, p) + "'";
    }
    const long double v = Snap(RoundHalfUp(value * 3600, p) / 3600);
    const long double g = vcl::Int(v);
    const long double m = Snap(vcl::Frac(std::fabs(v)) * 60);
    return DegreesPart(v, g) + degreeSign + " " + vcl::Str(vcl::Int(m), 2, 0) + "' " +
           vcl::Str(vcl::Frac(m) * 60, p + 3, p) + "\"";
}

// The text by display type, or overflowIndicator for a value the format cannot show.
std::string RawText(const TNumLabFormat& format, double value, int p) {
    const std::string& overflow = format.overflowIndicator;
    if (format.displayType == dtState) return format.stateText;
    if (!std::isfinite(value)) return overflow;
    switch (format.displayType) {
    case dtFloat:
        return vcl::Format("%*.*g", {1, p, value});
    case dtFixP:
        return vcl::Format("%*.*f", {1, p, value});
    case dtExp:
        return vcl::Format("%*.*e", {1, p, value});
    case dtHex: {
        if (value < kMinInt32 || value > kMaxUInt32) return overflow;
        const long long r = vcl::Round(value);
        const int digits = std::min(p, kMaxHexDigits);
        return LastChars(vcl::Format("%*.*x", {1, digits, r}), digits);
    }
    case dtZeroInt:
        if (value < kMinInt32 || value > kMaxInt32) return overflow;
        return vcl::Format("%*.*d", {1, p, static_cast<int>(vcl::Round(value))});
    case dtInt:
        // Beyond 64 bits there is no integer to write; -2^63 itself has one.
        if (!(value >= -kInt64Limit && value < kInt64Limit)) return overflow;
        return vcl::Format("%*.*d", {1, 0, static_cast<long long>(vcl::Round(value))});
    case dtDateTime: {
        int year = 0, month = 0, day = 0;
        if (!vcl::TryDecodeDate(value, year, month, day)) return overflow;
        return vcl::FormatDateTime(format.dtFormat, value);
    }
    case dtBin:
    case dtOct: {
        if (value < kMinInt32 || value > kMaxUInt32) return overflow;
        const auto bits = static_cast<std::uint32_t>(vcl::Round(value) & 0xFFFFFFFF);
        if (format.displayType == dtBin) {
            const int digits = std::min(p, kMaxBinDigits);
            return LastChars(LowDigits(bits, std::max(1, digits), 1), digits);
        }
        return LastChars(LowDigits(bits, std::max(1, std::min(p, kMaxOctDigits)), 3),
                         std::min(p, kMaxOctChars));
    }
    case dtDeg:
    case dtDegMin:
    case dtDegMinSec:
        return AngleText(format.displayType, value, std::min(p, kMaxAngleDecimals));
    case dtEEng:
        return FormatEngineering(p, value);
    case dtEEngNoDP:
        return FormatEngineering(-p, value);
    default:
        return overflow;
    }
}

bool KeepsItsSeparators(TDisplay type) {
    return type == dtHex || type == dtDateTime || type == dtState || type == dtBin;
}

} // namespace

std::string FormatNumLabValue(const TNumLabFormat& format, double value) {
    const int p = std::clamp(format.precision, 0, kMaxNumLabPrecision);
    std::string text = RawText(format, value, p);
    if (KeepsItsSeparators(format.displayType)) return text;
    const char from = format.comma ? '.' : ',';
    const char to = format.comma ? ',' : '.';
    std::replace(text.begin(), text.end(), from, to);
    if (format.forcePlusSign && value > 0) text.insert(0, "+");
    return text;
}

} // namespace kvt
