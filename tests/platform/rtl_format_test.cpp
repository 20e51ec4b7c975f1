/*
 * Checks number-to-text conversion against exact strings: Format with its list of typed arguments,
 * and the direct calls FloatToStr, FloatToStrF, Str and IntToStr. Most tests are tables, and those
 * for valid Format calls run through ExpectFormats. The C++ type of an argument is part of the
 * input, since int and long long, or double and long double, can give different text for the same
 * source number. The expected digits and the extreme values rely on the 80-bit long double format.
 * The final test changes the process-wide numeric locale and puts it back.
 */
#include "platform/rtl_format.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sysutils.h"

namespace {

using vcl::Format;
using vcl::FormatArg;

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// The unnamed namespace keeps this type apart from the FormatCase of the date tests if both are
// linked into one program.
struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// A mismatch is recorded and the next row still runs, but an EConvertError thrown by Format leaves
// the loop and fails the calling test.
void ExpectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Format(c.format, c.args), c.expected) << "format: " << c.format;
    }
}

// The documented platform texts of the width/precision forms the numeric label uses.
TEST(RtlFormatTest, StarWidthAndPrecisionExamples) {
    const double doubleVariable = 2.675; // 2.67499999999999982236431605997495353221893310546875
    // Each star takes the next argument before the value itself is read, so {8, 5, -42} means
    // width 8 and precision 5. Precision pads the digits to "-00042", six characters, and the
    // width adds two blanks. For g and e the precision counts significant digits, for f it counts
    // decimals. Hex follows the argument type: a negative int gives 8 digits, a negative long long
    // 16.
    ExpectFormats({
        {"%*.*g", {1, 2, 3.14159L}, "3.1"},
        {"%*.*g", {1, 2, 1234.5L}, "1.2E003"},
        {"%*.*g", {1, 2, 0.000012345L}, "1.2E-005"},
        {"%*.*e", {1, 2, 3.14159L}, "3.1E+000"},
        {"%*.*e", {1, 4, -0.00012L}, "-1.200E-004"},
        // An extended 2.675 gives the 18 digits 267500000000000000, rounded up.
        {"%*.*f", {1, 2, 2.675L}, "2.68"},
        {"%*.*f", {1, 2, doubleVariable}, "2.67"},
        {"%*.*f", {1, 0, 0.5}, "1"},
        {"%*.*f", {1, 0, 1.5}, "2"},
        {"%*.*f", {1, 0, 2.5}, "3"},
        {"%*.*f", {1, 0, -2.5}, "-3"},
        {"%*.*d", {1, 5, 42}, "00042"},
        {"%*.*d", {1, 5, -42}, "-00042"},
        {"%*.*d", {8, 5, -42}, "  -00042"},
        {"%*.*x", {1, 4, 255}, "00FF"},
        {"%*.*x", {1, 8, static_cast<long long>(-1)}, "FFFFFFFFFFFFFFFF"},
        {"%x", {-42}, "FFFFFFD6"},
        {"%*.*d",
         {1, 0, static_cast<long long>(-9223372036854775807LL - 1)},
         "-9223372036854775808"},
    });
}

TEST(RtlFormatTest, GeneralFormSwitchesOnTheRoundedExponent) {
    // The exponent form is chosen when the rounded value has more integer digits than the
    // precision, 15 by default: 123456789012345 just fits and 1e15 does not. Small values change
    // over between 0.0001 and 0.00001. Trailing zeros are dropped, and precision 0 still gives one
    // digit, so 3.7 becomes "4".
    ExpectFormats({
        {"%.2g", {99.9L}, "1E002"}, // rounds to 1.0E2: three integer digits > 2
        {"%.3g", {100.0}, "100"},
        {"%.2g", {12.0}, "12"},
        {"%g", {1e20}, "1E020"},
        {"%g", {0.0001L}, "0.0001"},
        {"%g", {0.00001L}, "1E-005"},
        {"%g", {1.0L / 3.0L}, "0.333333333333333"},
        {"%g", {0.0}, "0"},
        {"%g", {-0.0}, "0"},
        {"%.2g", {123456789.12L}, "1.2E008"},
        {"%g", {0.0012L}, "0.0012"},
        {"%g", {-1234.5L}, "-1234.5"},
        {"%g", {123456789012345.0L}, "123456789012345"},
        {"%g", {1e15L}, "1E015"},
        {"%.0g", {3.7L}, "4"},
        {"%G", {1e20}, "1E020"},
    });
}

TEST(RtlFormatTest, ExponentAndFixedForms) {
    // The precision of e includes the digit before the point, so the default of 15 writes 14
    // decimals. The exponent has at least three digits and grows when needed, as in E+1023. The f
    // and n forms default to two decimals, and n groups thousands even after a carry: -999999.5
    // becomes "-1,000,000".
    ExpectFormats({
        {"%e", {3.14159L}, "3.14159000000000E+000"},
        {"%.1e", {9.96L}, "1E+001"}, // one digit: no point; the carry adds an exponent
        {"%.3e", {0.0}, "0.00E+000"},
        {"%.25e", {1.0L / 3.0L}, "3.33333333333333333E-001"}, // 18 digits exist at most
        {"%.3e", {1e-300L}, "1.00E-300"},
        {"%.3e", {6.02214076e1023L}, "6.02E+1023"},
        {"%f", {3.14159L}, "3.14"},
        {"%.0f", {0.4999L}, "0"},
        {"%.3f", {-0.0005L}, "-0.001"},
        {"%.2f", {9.995L}, "10.00"},
        {"%.5f", {1e-10L}, "0.00000"},
        {"%n", {1234567.891L}, "1,234,567.89"},
        {"%.0n", {-999999.5L}, "-1,000,000"},
        {"%.1n", {999.25L}, "999.3"},
        {"%.3n", {0.5L}, "0.500"},
    });
}

// A value that rounds to zero loses its sign (the platform varies; "0.00" is the
// sound text for a chart label).
TEST(RtlFormatTest, ZeroResultHasNoSign) {
    // The sign is decided after rounding: -0.001 with two decimals has no non-zero digit left,
    // while -0.0005 with three decimals becomes "-0.001" and keeps its sign.
    ExpectFormats({
        {"%.2f", {-0.001}, "0.00"},
        {"%.0f", {-0.4}, "0"},
        {"%.2e", {-0.0}, "0.0E+000"},
    });
}

TEST(RtlFormatTest, IntegerConversions) {
    // %u reinterprets a negative number in the width of its own type, so -2 as int gives 2^32 - 2
    // and as long long gives 2^64 - 2. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    ExpectFormats({
        {"%d", {0}, "0"},
        {"%d", {-2147483647 - 1}, "-2147483648"},
        {"%u", {-2}, "4294967294"},
        {"%u", {static_cast<long long>(-2)}, "18446744073709551614"},
        {"%u", {static_cast<unsigned long long>(18446744073709551615ULL)}, "18446744073709551615"},
        {"%x", {0}, "0"},
        {"%X", {static_cast<long long>(0xABCDEF0123LL)}, "ABCDEF0123"},
        {"%.10x", {255}, "00000000FF"},
        {"%.2x", {0x12345}, "12345"}, // precision never shortens
        {"%4d|%-4d|%4s", {7, 7, "ab"}, "   7|7   |  ab"},
        {"%2d", {12345}, "12345"}, // width never cuts
    });
}

TEST(RtlFormatTest, StringsIndexesAndPercent) {
    // An index moves the reading position and later items go on from there: "%1:s %0:s %s" reads
    // b, then a, then b again. In "%*:s" the star reads 1 from the list and uses it as the index,
    // which selects "zero". A point with no digits means precision 0, so "%.f" turns 2.5 into "3".
    ExpectFormats({
        {"%s", {"abc"}, "abc"},
        {"%.2s", {std::string("abcdef")}, "ab"},
        {"%-5s|", {"ab"}, "ab   |"},
        {"%s%s", {'x', std::string_view("yz")}, "xyz"},
        {"100%%", {}, "100%"},
        {"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},
        {"%*:s", {1, "zero"}, "zero"},
        {"[%*s]", {-4, "ab"}, "[ab  ]"}, // a negative "*" width left-justifies
        {"%.*f", {-1, 1.5L}, "1.50"},    // a negative "*" precision counts as none
        {"%.f", {2.5L}, "3"},
        {"%d items", {3}, "3 items"},
    });
}

TEST(RtlFormatTest, NonFiniteValues) {
    // Non-finite values ignore the form and the precision, but the width still pads them with
    // blanks.
    ExpectFormats({
        {"%g", {kNaN}, "NAN"},
        {"%e", {kInf}, "INF"},
        {"%.2f", {-kInf}, "-INF"},
        {"%6n", {kNaN}, "   NAN"},
    });
    EXPECT_EQ(vcl::FloatToStr(kNaN), "NAN");
    EXPECT_EQ(vcl::FloatToStrF(-kInf, vcl::ffExponent, 5, 4), "-INF");
    EXPECT_EQ(vcl::Str(kInf, 6, 2), "   INF");
    EXPECT_EQ(vcl::Str(-kInf, 12), "        -INF");
}

TEST(RtlFormatTest, ExtremeMagnitudes) {
    // These magnitudes exist only in a long double with a 15-bit exponent; where long double is
    // the same as double, 1e4000L is not representable.
    EXPECT_EQ(vcl::FloatToStr(LDBL_MAX), "1.18973149535723E4932");
    EXPECT_EQ(vcl::FloatToStr(std::numeric_limits<long double>::denorm_min()),
              "3.64519953188247E-4951");
    EXPECT_EQ(vcl::FloatToStr(1e4000L), "1E4000");
    EXPECT_EQ(vcl::FloatToStr(-1e-4000L), "-1E-4000");
    EXPECT_EQ(Format("%e", {1e4000L}), "1.00000000000000E+4000");
    EXPECT_EQ(Format("%.4f", {1e-4000L}), "0.0000");
    // To 15 digits the value is 2.22507385850720, and the general form drops the last zero.
    EXPECT_EQ(Format("%g", {DBL_MIN}), "2.2250738585072E-308");
    // 17 decimals are the most Str writes, and they need exactly this width: sign position, digit,
    // point, 17 decimals and six characters of exponent make 26.
    EXPECT_EQ(vcl::Str(LDBL_MAX, 26), " 1.18973149535723177E+4932");
    EXPECT_EQ(vcl::Str(-std::numeric_limits<long double>::denorm_min(), 12), "-3.645E-4951");
    // Str writes every integer digit; those beyond the 18 significant ones are zeros.
    const std::string big = vcl::Str(1e4000L, 1, 1);
    // 10^4000 has 4001 integer digits; the point and one decimal make 4003 characters.
    EXPECT_EQ(big.size(), 4003u);
    EXPECT_EQ(big.substr(0, 3), "100");
    EXPECT_EQ(big.substr(big.size() - 4), "00.0");
}

// More than 18 integer digits do not fit the fixed form of 18 significant digits; the
// text switches to the scientific form (the exponent length there is this port's
// choice: the decimals count, capped at 4).
TEST(RtlFormatTest, FixedFormOfHugeValuesTurnsScientific) {
    EXPECT_EQ(Format("%.2f", {1e25L}), "1.00000000000000000E+25");
    EXPECT_EQ(Format("%.0f", {123456789012345678.0L}), "123456789012345678");
    // The precision sets the limit here: 123456 has six integer digits and only four are allowed,
    // so it is rounded to 1.235 with an exponent. The 3 that would have been the decimals becomes
    // the exponent length.
    EXPECT_EQ(vcl::FloatToStrF(123456.0L, vcl::ffFixed, 4, 3), "1.235E+005");
}

TEST(RtlFormatTest, BadFormatsRaiseConvertError) {
    struct BadCase {
        const char* format;
        std::vector<FormatArg> args;
        const char* message;
    };
    // Argument types are not converted: 1.5 is refused by %d and the integer 3 by %f. A malformed
    // item or wrong type gives one message, a list that is too short or an index past its end
    // gives the other, and both quote the whole format. Oversized widths are refused from the text
    // and from a star alike, and a digit string too long for any integer type must not wrap round
    // to a small width.
    const std::vector<BadCase> cases = {
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {3}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {3}, "Format '%s' invalid or incompatible with argument"},
        {"%x", {"a"}, "Format '%x' invalid or incompatible with argument"},
        {"%*d", {"w", 3}, "Format '%*d' invalid or incompatible with argument"},
        {"%q", {3}, "Format '%q' invalid or incompatible with argument"},
        {"abc%", {}, "Format 'abc%' invalid or incompatible with argument"},
        {"%5.", {3}, "Format '%5.' invalid or incompatible with argument"},
        {"%d %d", {3}, "No argument for format '%d %d'"},
        {"%*.*f", {1, 2}, "No argument for format '%*.*f'"},
        {"%3:d", {1, 2}, "No argument for format '%3:d'"},
        {"%1000001d", {1}, "Format '%1000001d' invalid or incompatible with argument"},
        {"%*d", {2000000, 1}, "Format '%*d' invalid or incompatible with argument"},
        {"%99999999999999999999d",
         {1},
         "Format '%99999999999999999999d' invalid or incompatible with argument"},
    };
    for (const BadCase& c : cases) {
        try {
            Format(c.format, c.args);
            // Reached only if Format accepts the bad row. An exception of another type is not
            // caught here and fails the whole test.
            ADD_FAILURE() << "no error for " << c.format;
        } catch (const vcl::EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// The meaning of digits depends on the format: the least number of exponent digits for ffExponent,
// the number of decimals for ffFixed and ffNumber. The precision is the count of significant
// digits.
struct FloatToStrFCase {
    long double value;
    vcl::TFloatFormat format;
    int precision;
    int digits;
    const char* expected;
};

TEST(RtlFormatTest, FloatToStrF) {
    // Fixed values are first cut to the precision and then to the decimals: 1234.5678 with
    // precision 6 gives 1234.57, while precision 5 leaves 1234.6, which is padded to 1234.60.
    // 0.125 is exact in binary, so it shows that halves round away from zero for both signs.
    const FloatToStrFCase cases[] = {
        {12345.678L, vcl::ffExponent, 5, 4, "1.2346E+0004"},
        {12345.678L, vcl::ffExponent, 5, 2, "1.2346E+04"},
        {12345.678L, vcl::ffExponent, 5, 0, "1.2346E+4"},
        {-0.00012L, vcl::ffExponent, 4, 4, "-1.200E-0004"},
        {1e-300L, vcl::ffExponent, 3, 4, "1.00E-0300"},
        {0.0L, vcl::ffExponent, 5, 4, "0.0000E+0000"},
        {12345.678L, vcl::ffExponent, 5, 9, "1.2346E+0004"}, // exponent digits capped at 4
        {12345.678L, vcl::ffExponent, 40, 2, "1.23456780000000000E+04"}, // 18 digits at most
        {1e20L, vcl::ffGeneral, 15, 0, "1E20"},
        {1.23456789012346e15L, vcl::ffGeneral, 15, 0, "1.23456789012346E15"},
        {4.42615029219009e-5L, vcl::ffGeneral, 15, 0, "4.42615029219009E-5"},
        {1234.5678L, vcl::ffFixed, 15, 2, "1234.57"},
        {1234.5678L, vcl::ffFixed, 6, 2, "1234.57"},
        {1234.5678L, vcl::ffFixed, 5, 2, "1234.60"}, // 5 significant digits, then padded
        {-1234.5678L, vcl::ffNumber, 15, 1, "-1,234.6"},
        {0.125L, vcl::ffFixed, 15, 2, "0.13"},
        {-0.125L, vcl::ffFixed, 15, 2, "-0.13"},
    };
    for (const FloatToStrFCase& c : cases) {
        EXPECT_EQ(vcl::FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
            << "value " << c.value << " precision " << c.precision << " digits " << c.digits;
    }
}

TEST(RtlFormatTest, FloatToStrUsesFifteenDigits) {
    // The double 0.1 widened to long double is not exactly 0.1, but the difference lies beyond the
    // fifteenth digit and disappears.
    EXPECT_EQ(vcl::FloatToStr(0.1), "0.1");
    EXPECT_EQ(vcl::FloatToStr(1.0L / 3.0L), "0.333333333333333");
    EXPECT_EQ(vcl::FloatToStr(-2.5L), "-2.5");
    EXPECT_EQ(vcl::FloatToStr(100.0L), "100");
    EXPECT_EQ(vcl::FloatToStr(0.0L), "0");
}

// A negative decimals value selects the scientific form. The width is a minimum, so longer text is
// not cut.
struct StrCase {
    long double value;
    int width;
    int decimals;
    const char* expected;
};

TEST(RtlFormatTest, StrFixedForm) {
    // Unlike ffFixed, Str keeps the fixed form for large values, so 1e20 is written with all 21
    // digits. A width of zero or less adds no padding.
    const StrCase cases[] = {
        {123456.789L, 16, 6, "   123456.789000"},
        // Exact binary halves go away from zero.
        {2.25L, 5, 1, "  2.3"},
        {2.75L, 5, 1, "  2.8"},
        {-2.25L, 5, 1, " -2.3"},
        {2.5L, 0, 0, "3"},
        {3.14159L, 8, 2, "    3.14"},
        {-3.14159L, 8, 2, "   -3.14"},
        {3.14159L, 1, 2, "3.14"},
        {0.0L, 4, 1, " 0.0"},
        {-0.04L, 1, 1, "0.0"},
        // Str rounds the 18 digits of its extended argument: the extended literal 2.15
        // gives 215000000000000000, the double 2.15 widened gives 214999999999999991.
        // (One report has the platform write 2.2 for the double too; its digit count is
        // not documented.)
        {2.15L, 5, 1, "  2.2"},
        {static_cast<long double>(2.15), 5, 1, "  2.1"},
        {1e20L, 1, 0, "100000000000000000000"},
        {7.0L, 3, 0, "  7"},
        {7.0L, INT_MIN, 1, "7.0"},
    };
    for (const StrCase& c : cases)
        EXPECT_EQ(vcl::Str(c.value, c.width, c.decimals), c.expected) << "value " << c.value;
}

TEST(RtlFormatTest, StrScientificForm) {
    // In this form the width sets the number of decimals: sign position, digit, point and a
    // six-character exponent take 9, so width 12 leaves 3 and 1234.5678 becomes 1.235E+0003.
    // Positive numbers keep a blank in the sign position. At width 30 the 17 decimals fill 26
    // places and four more blanks go in front.
    const StrCase cases[] = {
        {1234.5678L, 12, -1, " 1.235E+0003"},
        {-1234.5678L, 12, -1, "-1.235E+0003"},
        {1234.5678L, 1, -1, " 1.2E+0003"}, // at least one digit after the point
        {12345.6L, 12, -1, " 1.235E+0004"},
        {0.0L, 12, -1, " 0.000E+0000"},
        {-0.00012L, 13, -1, "-1.2000E-0004"},
        {9.9999L, 11, -1, " 1.00E+0001"},
        {1.5L, 30, -1, "     1.50000000000000000E+0000"}, // 17 decimals at most
        // Widths far below zero count as 0 (the digit count once overflowed there).
        {1.0L, INT_MIN, -1, " 1.0E+0000"},
        {-2.5L, INT_MIN + 5, -1, "-2.5E+0000"},
    };
    for (const StrCase& c : cases) {
        // Leaving out the decimals must give the same text as passing -1, so each row is checked
        // both ways.
        EXPECT_EQ(vcl::Str(c.value, c.width), c.expected) << "value " << c.value;
        EXPECT_EQ(vcl::Str(c.value, c.width, c.decimals), c.expected) << "value " << c.value;
    }
}

TEST(RtlFormatTest, IntToStr) {
    EXPECT_EQ(vcl::IntToStr(0), "0");
    EXPECT_EQ(vcl::IntToStr(-42), "-42");
    // The magnitude of this value does not fit a long long, so plain negation inside the
    // conversion would overflow.
    EXPECT_EQ(vcl::IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
}

// The point stays "." in a locale whose decimal separator is ",".
TEST(RtlFormatTest, LocaleDoesNotChangeThePoint) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    const char* chosen = nullptr;
    // A successful setlocale call already switches the locale, so the loop stops at the first name
    // the system knows; a failed call changes nothing.
    for (const char* name : candidates)
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            chosen = name;
            break;
        }
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string general = Format("%g", {3.25L});
    const std::string fixed = Format("%.2f", {1234.5L});
    const std::string str = vcl::Str(-0.5L, 12);
    // Restored before the results are compared, because LC_NUMERIC applies to the whole process
    // and would affect later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(general, "3.25");
    EXPECT_EQ(fixed, "1234.50");
    EXPECT_EQ(str, "-5.000E-0001");
}

} // namespace
