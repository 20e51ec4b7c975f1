#pragma once
// Number texts of the run-time library: Format, FloatToStrF, FloatToStr, Str, IntToStr.
//
// Every float text starts from the same digit model: the value, as an 80-bit extended,
// is turned into 18 significant decimal digits (round to nearest even, as the FPU's
// decimal store does), and that digit string is then cut to the length asked for with
// halves going away from zero. So Format("%.2f", {2.675L}) gives "2.68" while the double
// 2.675 (2.67499999999999982...) gives "2.67", and Format("%.0f", {2.5}) gives "3".
//
// The decimal point is always "." and the thousands separator ",", whatever the process
// locale. NaN and infinities are written "NAN", "INF" and "-INF" by every routine. A
// value that rounds to zero is written without a sign ("%.2f" of -0.001 gives "0.00").

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// One argument of Format: a 32-bit or 64-bit integer, an extended float or a string.
// The integer size matters for %x and %u, which write the two's complement at the
// argument's own size (Format("%x", {-42}) gives "FFFFFFD6"). A bool is refused at
// compile time so that a flag cannot slip into a %d by accident.
class FormatArg {
public:
    enum Kind {
        kInt32,
        kInt64,
        kFloat,
        kString
    };

    FormatArg(int value) : kind_(kInt32), int_(value) {}
    FormatArg(long value) : kind_(kInt64), int_(value) {}
    FormatArg(long long value) : kind_(kInt64), int_(value) {}
    // Unsigned values travel as 64-bit integers; values above the signed range keep
    // their bits, so %u and %x still print them exactly.
    FormatArg(unsigned value) : kind_(kInt64), int_(value) {}
    FormatArg(unsigned long value) : kind_(kInt64), int_(static_cast<long long>(value)) {}
    FormatArg(unsigned long long value) : kind_(kInt64), int_(static_cast<long long>(value)) {}
    FormatArg(float value) : kind_(kFloat), float_(value) {}
    FormatArg(double value) : kind_(kFloat), float_(value) {}
    FormatArg(long double value) : kind_(kFloat), float_(value) {}
    FormatArg(char value) : kind_(kString), string_(1, value) {}
    FormatArg(const char* value) : kind_(kString), string_(value ? value : "") {}
    FormatArg(std::string_view value) : kind_(kString), string_(value) {}
    FormatArg(const std::string& value) : kind_(kString), string_(value) {}
    FormatArg(bool) = delete;

    Kind ArgKind() const { return kind_; }
    std::int64_t IntValue() const { return int_; }
    long double FloatValue() const { return float_; }
    const std::string& StringValue() const { return string_; }

private:
    Kind kind_;
    std::int64_t int_ = 0;
    long double float_ = 0.0L;
    std::string string_;
};

// Formatted output. Each specifier is %[index:][-][width][.prec]type, with index, width
// and prec either digits or "*" (taken from the next argument, which must be an
// integer). Types, case-insensitive:
//   d  decimal integer; prec = minimum digit count, zero padded after any "-"
//   u  as d, unsigned at the argument's size
//   x  upper-case hexadecimal at the argument's size; prec = minimum digit count
//   e  scientific, prec significant digits (default 15), exponent sign and >= 3 digits
//   f  fixed, prec decimals (default 2)
//   g  general: the shorter of fixed and scientific, prec significant digits (default 15)
//   n  as f with thousands separators
//   s  string; prec = maximum character count
// "%%" writes "%". Width pads with blanks on the left ("-": on the right) and never cuts.
// A malformed specifier, a missing argument or an argument of the wrong kind raises
// EConvertError ("Format '<format>' invalid or incompatible with argument", or
// "No argument for format '<format>'"). A width or precision above kMaxFormatField
// counts as malformed, so no specifier can demand an unbounded text.
inline constexpr int kMaxFormatField = 100000;

std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
std::string Format(std::string_view format, const std::vector<FormatArg>& args);

// Float formats of FloatToStrF.
enum TFloatFormat {
    ffGeneral,  // shortest of fixed and scientific, Precision significant digits
    ffExponent, // d.ddd...E+ddd with Precision significant digits (trailing zeros kept)
    ffFixed,    // fixed point with Digits decimals
    ffNumber,   // as ffFixed, with thousands separators
};

// Precision: significant digits, limited to 1..18. Digits: for ffGeneral and ffExponent
// the minimum number of exponent digits (0..4), for ffFixed and ffNumber the decimals
// (0..18). ffGeneral writes a positive exponent without "+" (1.2E003 with Digits 3),
// ffExponent always writes its sign. ffFixed and ffNumber switch to the ffExponent form
// when the value has more than Precision integer digits.
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits);

// FloatToStrF(value, ffGeneral, 15, 0): "0.333333333333333", "1E20", "4.42615029219009E-5".
std::string FloatToStr(long double value);

// Str(X:Width:Decimals): fixed point with exactly Decimals decimals, halves away from
// zero, no blank before positive numbers, right-aligned in Width; a longer text is kept
// whole. Decimals < 0 selects the scientific form Str(value, width). Width and Decimals
// above kMaxFormatField count as kMaxFormatField.
std::string Str(long double value, int width, int decimals);

// Str(X:Width): scientific form: a blank or "-", one digit, ".", k = Width - 9 further
// digits (1..17), "E", the exponent's sign and four exponent digits, right-aligned in
// Width ("Str(1234.5678, 12)" gives " 1.235E+0003").
std::string Str(long double value, int width);

std::string IntToStr(std::int64_t value);

} // namespace vcl
