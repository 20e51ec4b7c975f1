#include "components/base/KVT_numformat.h"

#include "components/base/KVT_mathfunc.h"

#include "platform/rtl_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kvt {

namespace {

// The exponential form is produced with four exponent digits, of which the first two
// are then dropped.
constexpr int ExponentDigits = 4;
constexpr int DroppedExponentDigits = 2;
// The run-time library's scientific Str writes k = width - 9 further digits; asking it
// for two more characters than wanted leaves room for the two dropped exponent digits.
constexpr int ExponentWidthExtra = 2;

constexpr int MinEngineeringDigits = -9;
constexpr int MaxEngineeringDigits = 9;
constexpr int MinThousandPower = -6;
constexpr int MaxThousandPower = 4;

// Prefix letters for the powers of a thousand -6..4 (index 6 is the power 0).
constexpr const char* PrefixLetters = "afpnum kMGT";

// Leading blanks become zeros, and a sign right after them moves to the front.
void PadWithZeros(std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return;
    std::fill(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(first), '0');
    if (s[first] == '-') {
        s[first] = '0';
        s[0] = '-';
    }
}

std::string ShortExponentForm(long double value, int w) {
    std::string s = vcl::Str(value, w + ExponentWidthExtra);
    const std::size_t digitsAt = s.size() - ExponentDigits;
    const bool fits = s.compare(digitsAt, DroppedExponentDigits, "00") == 0;
    s.erase(digitsAt, DroppedExponentDigits);
    // An exponent that needs three or more digits cannot be shown in the short form.
    if (!fits) s.assign(s.size(), '*');
    return s;
}

} // namespace

std::string FormatFixedWidth(int width, int decimals, long double value) {
    // |INT_MIN| does not exist as an int; every width beyond the field limit is cut.
    const int w =
        width == INT_MIN ? vcl::kMaxFormatField : std::min(std::abs(width), vcl::kMaxFormatField);
    if (!std::isfinite(value)) return vcl::Str(value, w, 0);

    std::string s;
    if (decimals == ExponentialDecimals)
        s = ShortExponentForm(value, w);
    else if (decimals >= 0)
        s = vcl::Str(value, w, decimals);
    else
        s = vcl::Str(value, w);
    if (width < 0) PadWithZeros(s);
    return s;
}

std::string FormatEngineering(int digits, double value) {
    digits = std::clamp(digits, MinEngineeringDigits, MaxEngineeringDigits);
    const int b = digits >= 2 ? digits - 1 : (digits <= -2 ? digits + 1 : 0);
    const int significantDecimals = std::abs(b);
    // Zero is written as a plain 0 (also -0.0); NaN and infinities get their own text.
    if (value == 0.0) return FormatFixedWidth(1, significantDecimals, 0.0L);
    if (!std::isfinite(value)) return FormatFixedWidth(1, significantDecimals, value);

    const bool negative = value < 0.0;
    if (negative) value = -value;
    const double logValue = Log10Checked(value);
    const int exponent = FloorInt(logValue);
    const int power = std::clamp(FloorInt(logValue / 3.0), MinThousandPower, MaxThousandPower);
    // Decimals that leave |b| + 1 significant digits in the mantissa.
    const int decimals = std::max(0, significantDecimals - (exponent - 3 * power));
    const long double mantissa =
        static_cast<long double>(value) / std::pow(10.0L, static_cast<long double>(3 * power));
    std::string s = FormatFixedWidth(1, decimals, mantissa);

    if (power != 0) {
        const char letter = PrefixLetters[power - MinThousandPower];
        const std::size_t point = s.find('.');
        if (b < 0 && point != std::string::npos)
            s[point] = letter;
        else
            s += letter;
    }
    if (negative) s.insert(0, 1, '-');
    return s;
}

} // namespace kvt
