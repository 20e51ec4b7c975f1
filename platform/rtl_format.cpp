#include "platform/rtl_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/sysutils.h"

namespace vcl {

namespace {

// ---------------------------------------------------------------------------------
// Digit model
// ---------------------------------------------------------------------------------

// Significant digits the platform produces from an 80-bit extended.
constexpr int kMaxSignificantDigits = 18;
// Default significant digits of %e, %g and FloatToStr.
constexpr int kDefaultPrecision = 15;
// Default decimals of %f and %n.
constexpr int kDefaultDecimals = 2;
// ffExponent and ffGeneral write at most this many padded exponent digits.
constexpr int kMaxExponentDigits = 4;
// Stands for "no limit by decimal places" when only significant digits count.
constexpr int kAnyDecimals = 1 << 20;

// A finite value as sign, digit string and decimal exponent:
// |value| = 0.d1 d2 d3 ... x 10^exponent. The digits carry no trailing zeros; an empty
// string is zero (exponent 0, never negative).
struct DecimalDigits {
    bool negative = false;
    int exponent = 0;
    std::string digits;

    bool IsZero() const { return digits.empty(); }
};

void StripTrailingZeros(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.exponent = 0;
        d.negative = false;
    }
}

// The 18 significant digits of the exact value, rounded to nearest even. glibc's
// printf converts long doubles exactly; only digits and the exponent are read from its
// text, so a locale's decimal point cannot leak in.
DecimalDigits ExtendedDigits(long double value) {
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (value == 0.0L) {
        d.negative = false;
        return d;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", kMaxSignificantDigits - 1, std::fabs(value));
    const char* p = text;
    for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    int exponent = 0;
    if (*p != '\0') exponent = std::atoi(p + 1);
    d.exponent = exponent + 1;
    StripTrailingZeros(d);
    return d;
}

// Cuts the digits to `keep` significant digits; a first dropped digit of 5 or more
// rounds the magnitude up (halves away from zero). A carry may add a digit in front:
// 9.96 kept to 2 digits becomes 1.0 with the exponent one higher.
void RoundDigits(DecimalDigits& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        StripTrailingZeros(d);
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9')
            d.digits.pop_back();
        if (d.digits.empty()) {
            d.digits = "1";
            ++d.exponent;
        } else {
            ++d.digits.back();
        }
    }
    StripTrailingZeros(d);
}

// The value rounded to at most `precision` significant digits and at most `decimals`
// digits after the point, whichever keeps fewer.
DecimalDigits FloatToDecimal(long double value, int precision, int decimals) {
    DecimalDigits d = ExtendedDigits(value);
    if (!d.IsZero()) {
        const long long byDecimals = static_cast<long long>(d.exponent) + decimals;
        RoundDigits(d, static_cast<int>(std::min<long long>(precision, byDecimals)));
    }
    return d;
}

// ---------------------------------------------------------------------------------
// Text forms
// ---------------------------------------------------------------------------------

std::string NonFiniteText(long double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string PaddedNumber(unsigned long long value, int minDigits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
    return s;
}

// d.ddd...E[sign]xxx. `signAlways` writes "+" for a positive exponent (ffExponent,
// Str); ffGeneral writes only "-".
std::string ScientificText(const DecimalDigits& d, int mantissaDigits, int exponentDigits,
                           bool signAlways) {
    std::string mantissa = d.digits;
    if (static_cast<int>(mantissa.size()) < mantissaDigits)
        mantissa.append(mantissaDigits - mantissa.size(), '0');
    const int exponent = d.IsZero() ? 0 : d.exponent - 1;
    std::string s = d.negative ? "-" : "";
    s += mantissa[0];
    if (mantissa.size() > 1) s += "." + mantissa.substr(1);
    s += 'E';
    if (exponent < 0)
        s += '-';
    else if (signAlways)
        s += '+';
    s += PaddedNumber(static_cast<unsigned long long>(std::abs(exponent)), exponentDigits);
    return s;
}

std::string ExponentForm(long double value, int precision, int exponentDigits) {
    const DecimalDigits d = FloatToDecimal(value, precision, kAnyDecimals);
    return ScientificText(d, precision, exponentDigits, true);
}

std::string GeneralForm(long double value, int precision, int exponentDigits) {
    const DecimalDigits d = FloatToDecimal(value, precision, kAnyDecimals);
    if (d.IsZero()) return "0";
    // Fixed form exactly for 0.0001 <= |v| < 10^precision, judged after rounding.
    if (d.exponent > precision || d.exponent < -3)
        return ScientificText(d, 1, exponentDigits, false);
    std::string s = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent <= 0) {
        s += "0." + std::string(-d.exponent, '0') + d.digits;
    } else if (d.exponent >= count) {
        s += d.digits + std::string(d.exponent - count, '0');
    } else {
        s += d.digits.substr(0, d.exponent) + "." + d.digits.substr(d.exponent);
    }
    return s;
}

std::string GroupThousands(const std::string& integerDigits) {
    std::string s;
    const int n = static_cast<int>(integerDigits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) s += ',';
        s += integerDigits[i];
    }
    return s;
}

// Fixed point with exactly `decimals` decimals from digits already rounded to them.
std::string FixedText(const DecimalDigits& d, int decimals, bool thousands) {
    const int count = static_cast<int>(d.digits.size());
    std::string integer;
    if (d.exponent <= 0) {
        integer = "0";
    } else {
        integer = d.digits.substr(0, std::min(count, d.exponent));
        if (d.exponent > count) integer.append(d.exponent - count, '0');
    }
    if (thousands) integer = GroupThousands(integer);
    std::string s = d.negative ? "-" : "";
    s += integer;
    if (decimals > 0) {
        s += '.';
        for (int i = 0; i < decimals; ++i) {
            const long long index = static_cast<long long>(d.exponent) + i;
            s += (index >= 0 && index < count) ? d.digits[index] : '0';
        }
    }
    return s;
}

// ffFixed / ffNumber. A value with more integer digits than `precision` is written in
// the ffExponent form instead; which exponent length the platform uses there is not
// known, so the Digits argument is read as for ffExponent (capped at 4).
std::string FixedForm(long double value, int precision, int decimals, bool thousands) {
    const DecimalDigits d = FloatToDecimal(value, precision, decimals);
    if (d.exponent > precision)
        return ExponentForm(value, precision, std::min(decimals, kMaxExponentDigits));
    return FixedText(d, decimals, thousands);
}

std::string JustifyRight(std::string s, int width) {
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// ---------------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------------

class Formatter {
public:
    Formatter(std::string_view format, const FormatArg* args, std::size_t count)
        : format_(format), args_(args), count_(count) {}

    std::string Run() {
        std::string out;
        std::size_t i = 0;
        while (i < format_.size()) {
            const char c = format_[i++];
            if (c != '%') {
                out += c;
                continue;
            }
            if (i >= format_.size()) InvalidFormat();
            if (format_[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            out += Specifier(i);
        }
        return out;
    }

private:
    [[noreturn]] void InvalidFormat() const {
        throw EConvertError("Format '" + std::string(format_) +
                            "' invalid or incompatible with argument");
    }
    [[noreturn]] void MissingArgument() const {
        throw EConvertError("No argument for format '" + std::string(format_) + "'");
    }

    const FormatArg& NextArg() {
        if (next_ >= count_) MissingArgument();
        return args_[next_++];
    }

    // Digits or "*" at position i; nullopt when neither is there.
    std::optional<long long> Count(std::size_t& i) {
        if (i < format_.size() && format_[i] == '*') {
            ++i;
            const FormatArg& arg = NextArg();
            if (arg.ArgKind() != FormatArg::kInt32 && arg.ArgKind() != FormatArg::kInt64)
                InvalidFormat();
            return arg.IntValue();
        }
        if (i >= format_.size() || !std::isdigit(static_cast<unsigned char>(format_[i])))
            return std::nullopt;
        long long value = 0;
        while (i < format_.size() && std::isdigit(static_cast<unsigned char>(format_[i]))) {
            value = value * 10 + (format_[i++] - '0');
            if (value > kMaxFormatField) InvalidFormat();
        }
        return value;
    }

    std::string Specifier(std::size_t& i) {
        bool left = false;
        std::optional<long long> width = Count(i);
        if (width && i < format_.size() && format_[i] == ':') {
            // An index selects the argument for this and the following specifiers.
            ++i;
            if (*width < 0 || static_cast<unsigned long long>(*width) >= count_) MissingArgument();
            next_ = static_cast<std::size_t>(*width);
            width.reset();
        }
        if (!width && i < format_.size() && format_[i] == '-') {
            left = true;
            ++i;
        }
        if (!width) width = Count(i);
        std::optional<long long> precision;
        if (i < format_.size() && format_[i] == '.') {
            ++i;
            precision = Count(i);
            if (!precision) precision = 0;
        }
        if (i >= format_.size()) InvalidFormat();
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format_[i++])));

        // A negative "*" width left-justifies, a negative "*" precision counts as none
        // (the platform's handling of these is undocumented; this is the C rule).
        if (width && *width < 0) {
            left = true;
            width = -*width;
        }
        if (precision && *precision < 0) precision.reset();
        if ((width && *width > kMaxFormatField) || (precision && *precision > kMaxFormatField))
            InvalidFormat();

        std::string text = Convert(type, precision ? static_cast<int>(*precision) : -1);
        const int w = width ? static_cast<int>(*width) : 0;
        if (static_cast<int>(text.size()) < w) {
            if (left)
                text.append(w - text.size(), ' ');
            else
                text.insert(0, w - text.size(), ' ');
        }
        return text;
    }

    // precision < 0: none given.
    std::string Convert(char type, int precision) {
        const FormatArg& arg = NextArg();
        const bool isInt = arg.ArgKind() == FormatArg::kInt32 || arg.ArgKind() == FormatArg::kInt64;
        switch (type) {
        case 'd': {
            if (!isInt) InvalidFormat();
            const std::int64_t v = arg.IntValue();
            const unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                                       : static_cast<unsigned long long>(v);
            return (v < 0 ? "-" : "") + PaddedNumber(magnitude, precision);
        }
        case 'u':
        case 'x': {
            if (!isInt) InvalidFormat();
            unsigned long long bits = static_cast<unsigned long long>(arg.IntValue());
            if (arg.ArgKind() == FormatArg::kInt32) bits &= 0xFFFFFFFFULL;
            if (type == 'u') return PaddedNumber(bits, precision);
            char hex[24];
            std::snprintf(hex, sizeof hex, "%llX", bits);
            std::string s = hex;
            if (static_cast<int>(s.size()) < precision) s.insert(0, precision - s.size(), '0');
            return s;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n': {
            if (arg.ArgKind() != FormatArg::kFloat) InvalidFormat();
            const long double v = arg.FloatValue();
            if (!std::isfinite(v)) return NonFiniteText(v);
            if (type == 'e' || type == 'g') {
                // A precision of 0 still shows one digit; more than 18 digits do not
                // exist in an extended (both limits are not documented by the platform).
                const int p = std::clamp(precision < 0 ? kDefaultPrecision : precision, 1,
                                         kMaxSignificantDigits);
                return type == 'e' ? ExponentForm(v, p, 3) : GeneralForm(v, p, 3);
            }
            const int decimals =
                std::min(precision < 0 ? kDefaultDecimals : precision, kMaxSignificantDigits);
            return FixedForm(v, kMaxSignificantDigits, decimals, type == 'n');
        }
        case 's': {
            if (arg.ArgKind() != FormatArg::kString) InvalidFormat();
            const std::string& s = arg.StringValue();
            if (precision >= 0 && static_cast<std::size_t>(precision) < s.size())
                return s.substr(0, precision);
            return s;
        }
        default:
            InvalidFormat();
        }
    }

    std::string_view format_;
    const FormatArg* args_;
    std::size_t count_;
    std::size_t next_ = 0;
};

} // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return Formatter(format, args.begin(), args.size()).Run();
}

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
    return Formatter(format, args.data(), args.size()).Run();
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    precision = std::clamp(precision, 1, kMaxSignificantDigits);
    switch (format) {
    case ffGeneral:
        return GeneralForm(value, precision, std::clamp(digits, 0, kMaxExponentDigits));
    case ffExponent:
        return ExponentForm(value, precision, std::clamp(digits, 0, kMaxExponentDigits));
    case ffFixed:
    case ffNumber:
        return FixedForm(value, precision, std::clamp(digits, 0, kMaxSignificantDigits),
                         format == ffNumber);
    }
    return GeneralForm(value, precision, 0);
}

std::string FloatToStr(long double value) {
    return FloatToStrF(value, ffGeneral, kDefaultPrecision, 0);
}

std::string Str(long double value, int width, int decimals) {
    if (decimals < 0) return Str(value, width);
    width = std::clamp(width, 0, kMaxFormatField); // below 0 pads like 0; never overflows
    if (!std::isfinite(value)) return JustifyRight(NonFiniteText(value), width);
    // Str writes every integer digit (no switch to the scientific form); digits beyond
    // the 18 significant ones are zeros.
    decimals = std::min(decimals, kMaxFormatField);
    const DecimalDigits d = FloatToDecimal(value, kMaxSignificantDigits, decimals);
    return JustifyRight(FixedText(d, decimals, false), width);
}

std::string Str(long double value, int width) {
    width = std::clamp(width, 0, kMaxFormatField); // below 0 pads like 0; never overflows
    if (!std::isfinite(value)) return JustifyRight(NonFiniteText(value), width);
    // Digits after the point: as many as fit the width, at least 1, at most 17.
    constexpr int kFixedChars = 9; // sign, first digit, point, "E", sign, 4 digits
    const int fraction = std::clamp(width - kFixedChars, 1, kMaxSignificantDigits - 1);
    const DecimalDigits d = FloatToDecimal(value, fraction + 1, kAnyDecimals);
    std::string s = ScientificText(d, fraction + 1, 4, true);
    if (!d.negative) s.insert(0, 1, ' ');
    return JustifyRight(s, width);
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

} // namespace vcl
