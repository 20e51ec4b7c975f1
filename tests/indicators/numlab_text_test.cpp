// The numeric label's number texts: every display format, the range limits of the
// integer formats, precision at its limits, separators and the plus sign, and NaN and
// infinities in every format.

#include "components/indicators/numlab_text.h"

#include "platform/rtl_datetime.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace kvt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// This is the text a default TNumLabFormat gives for a value it cannot show. TextCase has no field
// for the indicator, so the table cases depend on that default, while NumLabTextOverflow sets its
// own.
const std::string kOverflow = "*********";
// It is a std::string so that the angle cases can join it to literals with +. It adds two bytes to
// a text, not one.
const std::string kDeg = "\xC2\xB0"; // the degree sign $B0 in UTF-8

// An aggregate filled by position, so the order of the fields is part of each table row. The two
// flags come last with defaults; a row that needs only the plus sign must still write the comma
// flag, as in "false, true".
struct TextCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique within its
    // suite instantiation and made of letters, digits and underscores.
    const char* name;
    TDisplay type;
    // What it counts depends on the format: decimals for dtFixP, significant digits for dtFloat
    // and dtExp, digits written for dtHex, dtBin and dtOct.
    int precision;
    double value;
    std::string expected;
    bool comma = false;
    bool plus = false;
};

class NumLabText : public testing::TestWithParam<TextCase> {};

// The format is built anew for each case, so the fields not set here, the overflow indicator among
// them, keep their defaults.
TEST_P(NumLabText, IsWrittenByTheDisplayFormat) {
    const TextCase& c = GetParam();
    TNumLabFormat format;
    format.displayType = c.type;
    format.precision = c.precision;
    format.comma = c.comma;
    format.forcePlusSign = c.plus;
    EXPECT_EQ(FormatNumLabValue(format, c.value), c.expected);
}

// Halves go away from zero here, so 2.5 without decimals gives "3", whereas the integer formats
// below turn the same 2.5 into "2".
INSTANTIATE_TEST_SUITE_P(
    Fixed, NumLabText,
    testing::Values(TextCase{"Pi", dtFixP, 2, 3.14159, "3.14"},
                    TextCase{"PiComma", dtFixP, 2, 3.14159, "3,14", true},
                    TextCase{"PiPlus", dtFixP, 2, 3.14159, "+3.14", false, true},
                    TextCase{"NegativeNeverGetsAPlus", dtFixP, 2, -3.14159, "-3.14", false, true},
                    TextCase{"ZeroGetsNoPlus", dtFixP, 2, 0, "0.00", false, true},
                    TextCase{"HalfAwayFromZero", dtFixP, 0, 2.5, "3"},
                    TextCase{"PrecisionZero", dtFixP, 0, 1234.4, "1234"},
                    TextCase{"PrecisionFifteen", dtFixP, 15, 0.5, "0.500000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Precision counts significant digits. 1234.5 has more than two digits before its point, so
// dtFloat at 2 changes to an exponent, "1.2E003", with no plus in it. dtExp does write that plus
// and also pads: -0.00012 at 4 gives "-1.200E-004", while dtFloat shows 12 at 4 without trailing
// zeros.
INSTANTIATE_TEST_SUITE_P(
    FloatAndExp, NumLabText,
    testing::Values(TextCase{"General", dtFloat, 2, 3.14159, "3.1"},
                    TextCase{"GeneralExponent", dtFloat, 2, 1234.5, "1.2E003"},
                    TextCase{"GeneralSmallExponent", dtFloat, 3, 0.000012345, "1.23E-005"},
                    TextCase{"GeneralComma", dtFloat, 2, 1234.5, "1,2E003", true},
                    TextCase{"GeneralPlus", dtFloat, 4, 12, "+12", false, true},
                    TextCase{"Exponential", dtExp, 2, 3.14159, "3.1E+000"},
                    TextCase{"ExponentialNegative", dtExp, 4, -0.00012, "-1.200E-004"},
                    TextCase{"ExponentialComma", dtExp, 4, -0.00012, "-1,200E-004", true}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Integers, NumLabText,
    testing::Values(TextCase{"Hex", dtHex, 4, 255, "00FF"},
                    TextCase{"HexMinusOneIsTwosComplement", dtHex, 8, -1, "FFFFFFFF"},
                    TextCase{"HexKeepsTheLastDigits", dtHex, 2, 0x1234, "34"},
                    TextCase{"HexRoundsHalvesToEven", dtHex, 3, 255.5, "100"},
                    TextCase{"HexPrecisionAboveEightGivesEight", dtHex, 15, 255, "000000FF"},
                    TextCase{"HexPrecisionZero", dtHex, 0, 255, ""},
                    TextCase{"HexTopOfRange", dtHex, 8, 4294967295.0, "FFFFFFFF"},
                    TextCase{"HexBottomOfRange", dtHex, 8, -2147483648.0, "80000000"},
                    TextCase{"HexAboveRange", dtHex, 8, 4294967296.0, kOverflow},
                    TextCase{"HexBelowRange", dtHex, 8, -2147483649.0, kOverflow},
                    TextCase{"HexGetsNoPlus", dtHex, 4, 255, "00FF", false, true},
                    TextCase{"ZeroInt", dtZeroInt, 5, 42, "00042"},
                    TextCase{"ZeroIntNegative", dtZeroInt, 5, -42, "-00042"},
                    TextCase{"ZeroIntPlus", dtZeroInt, 5, 42, "+00042", false, true},
                    TextCase{"ZeroIntRoundsHalvesToEven", dtZeroInt, 1, 2.5, "2"},
                    TextCase{"ZeroIntTooLarge", dtZeroInt, 5, 3e9, kOverflow},
                    TextCase{"ZeroIntTopOfRange", dtZeroInt, 1, 2147483647.0, "2147483647"},
                    TextCase{"ZeroIntJustAboveRange", dtZeroInt, 1, 2147483647.5, kOverflow},
                    TextCase{"Int", dtInt, 2, 1e15, "1000000000000000"},
                    TextCase{"IntRoundsHalvesToEven", dtInt, 2, -2.5, "-2"},
                    TextCase{"IntNeedsNoRange", dtInt, 2, 3e9, "3000000000"},
                    // Beyond 64 bits there is no integer to round to.
                    TextCase{"IntBeyond64Bits", dtInt, 2, 1e19, kOverflow},
                    TextCase{"IntHugeNegative", dtInt, 2, -1e300, kOverflow},
                    // -2^63 is the lowest 64-bit integer; the next double below is not one.
                    TextCase{"IntLowest64BitInteger", dtInt, 2, -9223372036854775808.0,
                             "-9223372036854775808"},
                    TextCase{"IntJustBelow64Bits", dtInt, 2, -9223372036854777856.0, kOverflow},
                    TextCase{"IntTwoToThe63", dtInt, 2, 9223372036854775808.0, kOverflow},
                    TextCase{"Bin", dtBin, 8, 5, "00000101"},
                    TextCase{"BinPrecisionZeroIsEmpty", dtBin, 0, 5, ""},
                    TextCase{"BinLowestBits", dtBin, 3, 255, "111"},
                    TextCase{"BinMinusOne", dtBin, 15, -1, "111111111111111"},
                    TextCase{"BinAboveRange", dtBin, 8, 5e9, kOverflow},
                    TextCase{"Oct", dtOct, 3, 8, "010"},
                    TextCase{"OctTwelveGivesElevenDigits", dtOct, 12, 8, "00000000010"},
                    TextCase{"OctMinusOneIsThe32Bits", dtOct, 12, -1, "37777777777"},
                    TextCase{"OctPrecisionFifteenGivesEleven", dtOct, 15, 511, "00000000777"},
                    TextCase{"OctPrecisionZeroIsEmpty", dtOct, 0, 8, ""},
                    TextCase{"OctPlus", dtOct, 3, 8, "+010", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Angles, NumLabText,
    testing::Values(
        TextCase{"Degrees", dtDeg, 2, 12.3456, "12.35" + kDeg},
        TextCase{"DegreesPrecisionLimitedToEight", dtDeg, 12, 1.5, "1.50000000" + kDeg},
        TextCase{"DegreesComma", dtDeg, 1, -1.25, "-1,3" + kDeg, true},
        TextCase{"DegreesMinutes", dtDegMin, 1, 12.5, "12" + kDeg + " 30.0'"},
        TextCase{"DegreesMinutesPadded", dtDegMin, 0, 12.25, "12" + kDeg + "  15'"},
        TextCase{"SmallNegativeAngleKeepsItsSign", dtDegMin, 0, -0.5, "-0" + kDeg + "  30'"},
        TextCase{"NegativeDegreesMinutes", dtDegMin, 0, -1.5, "-1" + kDeg + "  30'"},
        // Only an angle below zero gets the "-0" start.
        TextCase{"ZeroDegreesMinutesHasNoSign", dtDegMin, 0, 0, "0" + kDeg + "   0'"},
        TextCase{"ZeroDegreesMinutesSecondsHasNoSign", dtDegMinSec, 0, 0,
                 "0" + kDeg + "  0'   0\""},
        // Half a minute (0.375 degrees is 22.5') and half a second (1/32 degree is
        // 1' 52.5") round upwards.
        TextCase{"HalfMinuteRoundsUp", dtDegMin, 0, 0.375, "0" + kDeg + "  23'"},
        TextCase{"HalfMinuteBelowZeroRoundsUp", dtDegMin, 0, -0.375, "-0" + kDeg + "  22'"},
        TextCase{"HalfSecondRoundsUp", dtDegMinSec, 0, 1.0 / 32, "0" + kDeg + "  1'  53\""},
        // 59.99 minutes round to a whole degree at no decimals.
        TextCase{"MinutesRoundUpToADegree", dtDegMin, 0, 12.9999, "13" + kDeg + "   0'"},
        TextCase{"DegreesMinutesSeconds", dtDegMinSec, 1, 12.5, "12" + kDeg + " 30'  0.0\""},
        TextCase{"SecondsOfAQuarterDegreeBelowZero", dtDegMinSec, 0, -0.25,
                 "-0" + kDeg + " 15'   0\""},
        // 1/3600 degree is one second, not 0.99999...
        TextCase{"OneSecond", dtDegMinSec, 2, 10 + 1.0 / 3600, "10" + kDeg + "  0'  1.00\""},
        TextCase{"SecondsComma", dtDegMinSec, 1, 1.2345, "1" + kDeg + " 14'  4,2\"", true}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Engineering, NumLabText,
    testing::Values(TextCase{"Engineering", dtEEng, 3, 12345, "12.3k"},
                    TextCase{"EngineeringComma", dtEEng, 3, 12345, "12,3k", true},
                    TextCase{"EngineeringNoPoint", dtEEngNoDP, 3, 12345, "12k3"},
                    TextCase{"EngineeringPlus", dtEEng, 2, 0.0015, "+1.5m", false, true},
                    TextCase{"EngineeringNegative", dtEEng, 2, -1500, "-1.5k"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumLabTextDate, DateTimeUsesThePatternAndKeepsItsSeparators) {
    TNumLabFormat format;
    format.displayType = dtDateTime;
    // A date is a count of days held in a double, so a whole number means midnight.
    const double date = vcl::EncodeDate(2009, 3, 7);
    // The default pattern keeps its comma although Comma is not set.
    EXPECT_EQ(FormatNumLabValue(format, date), "Mar-07, 2009");
    // The date is a positive number, yet the plus sign must not appear in front of it.
    format.forcePlusSign = true;
    EXPECT_EQ(FormatNumLabValue(format, date), "Mar-07, 2009");
    format.dtFormat = "yyyy.mm.dd hh:nn";
    // With the comma set, the points in the pattern must still come out as points.
    format.comma = true;
    // Half a day added to midnight gives 12:00.
    EXPECT_EQ(FormatNumLabValue(format, date + 0.5), "2009.03.07 12:00");
    // Outside the calendar there is no date to show.
    EXPECT_EQ(FormatNumLabValue(format, 1e7), kOverflow);
    EXPECT_EQ(FormatNumLabValue(format, -1e7), kOverflow);
}

TEST(NumLabTextState, StateTextWhateverTheValue) {
    TNumLabFormat format;
    format.displayType = dtState;
    // The text holds both a comma and a point, so a separator replacement applied to it would
    // show.
    format.stateText = "ready, 1.5";
    format.comma = true;
    format.forcePlusSign = true;
    // NaN and infinity are included because the state text must win over the overflow indicator
    // too.
    for (double v : {0.0, 5.0, kNaN, kInf})
        EXPECT_EQ(FormatNumLabValue(format, v), "ready, 1.5") << v;
}

TEST(NumLabTextOverflow, NaNAndInfinitiesInEveryNumberFormat) {
    TNumLabFormat format;
    format.overflowIndicator = "###";
    // The loop relies on the TDisplay values being consecutive; a format placed outside these two
    // ends would not be tested.
    for (int type = dtFloat; type <= dtEEngNoDP; ++type) {
        // The state format shows its own text for NaN and infinities, so the indicator is not
        // expected there.
        if (type == dtState) continue;
        format.displayType = static_cast<TDisplay>(type);
        for (double v : {kNaN, -kNaN, -kInf})
            EXPECT_EQ(FormatNumLabValue(format, v), "###") << "type " << type << " " << v;
        // The plus sign of a positive value goes in front of any text, the indicator's
        // too, except for the formats that keep their text as it is.
        const bool keeps = type == dtHex || type == dtDateTime || type == dtBin;
        format.forcePlusSign = true;
        EXPECT_EQ(FormatNumLabValue(format, kInf), keeps ? "###" : "+###") << "type " << type;
        // Must be reset before the next check, which expects the bare indicator for positive
        // infinity.
        format.forcePlusSign = false;
        EXPECT_EQ(FormatNumLabValue(format, kInf), "###") << "type " << type;
    }
}

TEST(NumLabTextPrecision, OutsideItsRangeCountsAsTheNearerLimit) {
    TNumLabFormat format;
    // The display type stays at its default, which writes fixed decimals. -3 counts as 0, so 2.25
    // gives "2"; 1000 counts as 15.
    format.precision = -3;
    EXPECT_EQ(FormatNumLabValue(format, 2.25), "2");
    format.precision = 1000;
    EXPECT_EQ(FormatNumLabValue(format, 0.5), "0.500000000000000");
    // The precision is still 1000 here, and the limit of 15 now shows as the number of digits.
    format.displayType = dtZeroInt;
    EXPECT_EQ(FormatNumLabValue(format, 7), "000000000000007");
}

TEST(NumLabTextPrecision, ZeroInEveryFormatGivesADefinedText) {
    TNumLabFormat format;
    format.precision = 0;
    for (int type = dtFloat; type <= dtEEngNoDP; ++type) {
        format.displayType = static_cast<TDisplay>(type);
        // The values cover zero, both signs, a size far beyond 64 bits, a negative too small to
        // show in fixed decimals, and the largest unsigned 32-bit number.
        for (double v : {0.0, 1.0, -123.456, 1e300, -1e-300, 4294967295.0}) {
            const std::string text = FormatNumLabValue(format, v);
            // Only the length is checked, as the texts differ by format. 1e300 written out in full
            // takes 301 digits, which the bound leaves room for.
            EXPECT_LT(text.size(), 400u) << "type " << type << " " << v;
        }
    }
    // At precision 0 the exponential format still writes one significant digit.
    format.displayType = dtExp;
    EXPECT_EQ(FormatNumLabValue(format, 3.14159), "3E+000");
}

} // namespace
