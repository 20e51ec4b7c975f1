/*
 * Checks two number formatters by comparing their text with exact expected strings. Most
 * fixed-width cases sit in tables that one helper loops over, while the extreme ones are checked
 * by size and by the first or last characters, as their text is too long to spell out. In the
 * fixed-width calls a negative width asks for zero padding and negative decimals ask for
 * exponential form. In the engineering calls the sign of the digit count decides whether the
 * prefix letter ends the text or takes the place of the decimal point.
 */
#include "components/base/KVT_numformat.h"

#include "platform/rtl_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

using kvt::FormatEngineering;
using kvt::FormatFixedWidth;

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double Inf = std::numeric_limits<long double>::infinity();

// The first three fields stand in the order of the formatter's arguments, so a table row reads
// like a call followed by its result.
struct FixedCase {
    int width;
    int decimals;
    long double value;
    std::string expected;
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports all wrong rows. The message
// casts the value to double, which works because the finite table values lie within double's
// range.
void ExpectFixed(const std::vector<FixedCase>& cases) {
    for (const FixedCase& c : cases)
        EXPECT_EQ(FormatFixedWidth(c.width, c.decimals, c.value), c.expected)
            << "width " << c.width << ", decimals " << c.decimals << ", value "
            << static_cast<double>(c.value);
}

// The width is a minimum: -3.5 with two decimals is five characters, so width 8 puts three blanks
// in front. The rounding rows use 2.5 and 2.25, which binary floating point holds exactly, so they
// are true halves and not values slightly to one side.
TEST(FormatFixedWidth, FixedPoint) {
    ExpectFixed({
        {1, 2, 3.14159L, "3.14"},
        {8, 2, -3.5L, "   -3.50"},
        {8, 2, 3.14159L, "    3.14"},
        {3, 2, 123.456L, "123.46"}, // longer than the width: not cut
        {1, 0, 2.5L, "3"},          // halves away from zero
        {1, 0, -2.5L, "-3"},
        {1, 1, 2.25L, "2.3"},
        {5, 1, -2.25L, " -2.3"},
        {1, 0, 0.4L, "0"},
        {0, 3, 0.0L, "0.000"},
        {1, 2, 1e20L, "100000000000000000000.00"},
        {1, 3, 1e-20L, "0.000"},
    });
}

// The width's magnitude counts the sign too: for -8 and -3.5 the minus and "3.50" take five
// places, which leaves three zeros between them.
TEST(FormatFixedWidth, ZeroPadding) {
    ExpectFixed({
        {-8, 2, -3.5L, "-0003.50"},
        {-8, 2, 3.5L, "00003.50"},
        {-5, 0, 42.0L, "00042"},
        {-5, 0, -42.0L, "-0042"},
        {-2, 1, -3.5L, "-3.5"}, // no room for zeros: the sign stays in front
        {-1, 2, 3.14159L, "3.14"},
    });
}

// The digit count n follows from the width: six places go to the sign, the point and the
// four-character exponent, so width 10 gives n = 4 and 12345.6 becomes 1.235E+04. A non-negative
// value keeps a blank in the sign's place.
TEST(FormatFixedWidth, ShortExponentialForm) {
    ExpectFixed({
        {10, -2, 12345.6L, " 1.235E+04"},
        {10, -2, -12345.6L, "-1.235E+04"},
        {10, -2, 0.00001L, " 1.000E-05"},
        {10, -2, 0.0L, " 0.000E+00"},
        {12, -2, 1.0L, " 1.00000E+00"},
        {8, -2, 99.96L, " 1.0E+02"}, // n = 2, the rounding carries into the exponent
        // n is raised to 2 for narrow widths, so the text grows past the width.
        {4, -2, 12345.6L, " 1.2E+04"},
        {1, -2, -12345.6L, "-1.2E+04"},
        // n is limited to 18; leading blanks fill up the width.
        {30, -2, 1.5L, "       1.50000000000000000E+00"},
        // Exponents of three or more digits cannot be shown.
        {10, -2, 1e150L, "**********"},
        {10, -2, -1e150L, "**********"},
        {10, -2, 1e-150L, "**********"},
        {10, -2, 1e100L, "**********"},
    });
}

TEST(FormatFixedWidth, ExponentialFormRoundingIntoThreeDigits) {
    // 9.9999e99 rounds to 1.000E+0100 at four digits: three exponent digits.
    EXPECT_EQ(FormatFixedWidth(10, -2, 9.9999e99L), "**********");
    // Four digits hold 9.99e99 without a carry, so the exponent stays at 99 and still fits.
    EXPECT_EQ(FormatFixedWidth(10, -2, 9.99e99L), " 9.990E+99");
}

// The zero takes the blank sign place of a non-negative number; a negative one already fills all
// ten places. The overflow asterisks are the same as for a positive width.
TEST(FormatFixedWidth, ShortExponentialFormWithZeroPadding) {
    ExpectFixed({
        {-10, -2, 12345.6L, "01.235E+04"},
        {-10, -2, -12345.6L, "-1.235E+04"},
        {-10, -2, 1e150L, "**********"},
    });
}

// Two more exponent digits leave n = width - 8, so width 10 shows two digits and width 12 shows
// four. The rows with -1, -3 and -7 follow the same rule: here the decimals argument picks the
// form, not a number of digits. 1e150 now fits.
TEST(FormatFixedWidth, OtherNegativeDecimalsKeepFourExponentDigits) {
    ExpectFixed({
        {10, -1, 12345.6L, " 1.2E+0004"},
        {12, -3, 1234.5678L, " 1.235E+0003"},
        {12, -1, -1234.5678L, "-1.235E+0003"},
        {12, -7, 1e150L, " 1.000E+0150"},
        {-12, -1, 1234.5678L, "01.235E+0003"},
    });
}

// The zero-padding request in a negative width is dropped here, but its magnitude still sets the
// field: -8 right-aligns -INF with four blanks.
TEST(FormatFixedWidth, NonFiniteValuesAreNamedAndNeverZeroPadded) {
    ExpectFixed({
        {8, 2, NaN, "     NAN"},
        {8, 2, Inf, "     INF"},
        {8, 2, -Inf, "    -INF"},
        {-8, 2, -Inf, "    -INF"},
        {-8, 0, NaN, "     NAN"},
        {10, -2, NaN, "       NAN"},
        {10, -2, -Inf, "      -INF"},
        {-10, -1, Inf, "       INF"},
        {1, 2, NaN, "NAN"},
    });
}

TEST(FormatFixedWidth, ExtremeMagnitudes) {
    // Every integer digit is written; digits past the 18 significant ones are zeros.
    const std::string huge = FormatFixedWidth(1, 0, 1e4000L);
    // One digit 1 and 4000 zeros. The literal needs a long double with a wider range than double,
    // whose largest value is about 1.8e308.
    ASSERT_EQ(huge.size(), 4001u);
    EXPECT_EQ(huge.substr(0, 1), "1");
    EXPECT_EQ(FormatFixedWidth(1, 2, 1e-4000L), "0.00");
    // Whether a negative value that rounds to zero keeps its sign is the run-time
    // library's choice; either way the digits are zeros.
    const std::string negativeTiny = FormatFixedWidth(1, 2, -1e-4000L);
    EXPECT_TRUE(negativeTiny == "0.00" || negativeTiny == "-0.00") << negativeTiny;
    EXPECT_EQ(FormatFixedWidth(10, -2, 1e-4000L), "**********");
    EXPECT_EQ(FormatFixedWidth(10, -2, LDBL_MAX), "**********");
    EXPECT_EQ(FormatFixedWidth(10, -2, std::numeric_limits<long double>::denorm_min()),
              "**********");
    // The product is formed in long double: about 2.225e-308 times 1e300 gives 2.225e-8, which has
    // a two-digit exponent again.
    EXPECT_EQ(FormatFixedWidth(10, -2, DBL_MIN * 1e300L), " 2.225E-08");
}

// Huge arguments must be cut to the field limit before any padding is built. INT_MIN is the
// special case, as its magnitude does not fit in an int.
TEST(FormatFixedWidth, ExtremeWidthsAndDecimalsAreBounded) {
    const auto limit = static_cast<std::size_t>(vcl::kMaxFormatField);
    const std::string widest = FormatFixedWidth(INT_MAX, 2, 3.5L);
    EXPECT_EQ(widest.size(), limit);
    EXPECT_EQ(widest.substr(widest.size() - 5), " 3.50");

    const std::string zeroPadded = FormatFixedWidth(INT_MIN, 2, -3.5L);
    // ASSERT stops the test on a wrong size, since size() - 5 would wrap around for a shorter text
    // and make substr throw.
    ASSERT_EQ(zeroPadded.size(), limit);
    EXPECT_EQ(zeroPadded.substr(0, 3), "-00");
    EXPECT_EQ(zeroPadded.substr(zeroPadded.size() - 5), "03.50");

    const std::string exponential = FormatFixedWidth(INT_MAX, -2, 1.0L);
    EXPECT_LE(exponential.size(), limit);
    // These 24 characters are the blank sign place, 18 digits with their point, and the exponent;
    // what stands before them is padding.
    EXPECT_EQ(exponential.substr(exponential.size() - 24), " 1.00000000000000000E+00");

    const std::string decimals = FormatFixedWidth(1, INT_MAX, 0.5L);
    // The limit applies to the decimals, so the leading "0." may come on top of it.
    EXPECT_LE(decimals.size(), limit + 2);
    EXPECT_EQ(decimals.substr(0, 4), "0.50");

    EXPECT_EQ(FormatFixedWidth(1, INT_MIN, 1.0L), " 1.0E+0000");
}

struct EngCase {
    int digits;
    double value;
    std::string expected;
};

// The digit count is of significant digits, but integer digits are not cut: 12345 at one digit
// still gives 12k. Above tera and below atto the outermost letter is kept, so 1e-20 is 0.01 atto
// and needs four decimals to show three digits. Negative zero loses its sign.
TEST(FormatEngineering, DocumentedExamples) {
    const std::vector<EngCase> cases = {
        {3, 12345, "12.3k"}, {-3, 12345, "12k3"}, {3, 0.00047, "470u"}, {2, -1500, "-1.5k"},
        {3, 5, "5.00"},      {1, 12345, "12k"},   {3, 1e15, "1000T"},   {3, 1e-20, "0.0100a"},
        {-3, 470, "470"},    {-2, 4700, "4k7"},   {3, 0, "0.00"},       {1, 0, "0"},
        {-3, 0, "0.00"},     {3, -0.0, "0.00"},
    };
    for (const EngCase& c : cases)
        EXPECT_EQ(FormatEngineering(c.digits, c.value), c.expected) << c.digits << ", " << c.value;
}

// With a negative count the letter replaces the point, and without decimals it simply follows:
// 1.5e6 at one digit rounds to 2M.
TEST(FormatEngineering, EveryPrefixLetter) {
    const std::vector<EngCase> cases = {
        {3, 1.5e-18, "1.50a"}, {3, 1.5e-15, "1.50f"}, {3, 1.5e-12, "1.50p"},
        {3, 1.5e-9, "1.50n"},  {3, 1.5e-6, "1.50u"},  {3, 1.5e-3, "1.50m"},
        {3, 1.5, "1.50"},      {3, 1.5e3, "1.50k"},   {3, 1.5e6, "1.50M"},
        {3, 1.5e9, "1.50G"},   {3, 1.5e12, "1.50T"},  {-3, 1.5e-18, "1a50"},
        {-3, 1.5e12, "1T50"},  {-1, 1.5e6, "2M"},     {-4, -2.2e-3, "-2m200"},
    };
    for (const EngCase& c : cases)
        EXPECT_EQ(FormatEngineering(c.digits, c.value), c.expected) << c.digits << ", " << c.value;
}

// The magnitude is capped at nine digits, for INT_MIN as well. One third becomes 333.333333m,
// three digits before the point and six after.
TEST(FormatEngineering, DigitsAreLimited) {
    EXPECT_EQ(FormatEngineering(20, 5), "5.00000000");
    EXPECT_EQ(FormatEngineering(INT_MAX, 5), "5.00000000");
    EXPECT_EQ(FormatEngineering(INT_MIN, 5), "5.00000000");
    EXPECT_EQ(FormatEngineering(INT_MIN, 5000), "5k00000000");
    EXPECT_EQ(FormatEngineering(9, 1.0 / 3.0), "333.333333m");
}

TEST(FormatEngineering, BadAndExtremeValues) {
    EXPECT_EQ(FormatEngineering(3, std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatEngineering(3, std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatEngineering(3, -std::numeric_limits<double>::infinity()), "-INF");

    // Beyond tera the mantissa grows: 1.797...e308 / 1e12 in every integer digit.
    const std::string largest = FormatEngineering(3, DBL_MAX);
    // 1.797e296 has 297 integer digits, and the T makes 298. ASSERT also protects back() below,
    // which must not be called on an empty string.
    ASSERT_EQ(largest.size(), 298u);
    EXPECT_EQ(largest.substr(0, 5), "17976");
    EXPECT_EQ(largest.back(), 'T');
    EXPECT_EQ(FormatEngineering(3, -DBL_MAX).substr(0, 6), "-17976");

    // Below atto the mantissa shrinks; enough decimals remain for three digits.
    const std::string smallest = FormatEngineering(3, std::numeric_limits<double>::denorm_min());
    // 4.94e-324 / 1e-18 is 4.94e-306, so 305 zeros stand between the point and the first digit.
    EXPECT_EQ(smallest, "0." + std::string(305, '0') + "494a");
}

} // namespace
