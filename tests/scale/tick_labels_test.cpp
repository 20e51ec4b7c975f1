/*
 * Checks how scale ticks become label texts and where these are placed. The first tests take the
 * steps singly: choosing a decimal count, formatting a number, picking a user text, adding the
 * inscript. Labels then chains them over a whole scale: the kind of walk selects the decimals and
 * label functions, WalkTicks delivers the ticks and DecorateTickLabel makes the final text. The
 * last tests place a text box with TickLabelTopLeft. As a decimal setting, -2 means automatic, -1
 * exponential and 0 or more a fixed count; -3 asks for bare exponents on logarithmic scales.
 */
#include "components/scale/tick_labels.h"

#include "platform/rtl_math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kvt {
namespace {

using testing::ElementsAre;

// ----------------------------------------------------------------------------------
// Number texts and decimals
// ----------------------------------------------------------------------------------

struct FormatCase {
    long double value;
    int decimals;
    const char* text;
};

TEST(FormatTickValueTest, FixedAndExponentialTexts) {
    // The exponential form is eight characters wide: a minus or blank, two digits around the
    // point, and a signed two-digit exponent. A three-digit exponent doesn't fit, so 1e100 turns
    // into asterisks while 1e99 still prints. The fixed form has no leading blank.
    const FormatCase cases[] = {
        {20, 0, "20"},
        {-4, 0, "-4"},
        {0.5, 2, "0.50"},
        {1234.5, 1, "1234.5"},
        {2.5, 0, "3"}, // halves away from zero
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {12345, -1, " 1.2E+04"},
        {-0.00000035L, -1, "-3.5E-07"},
        {0, -1, " 0.0E+00"},
        {9.96, -1, " 1.0E+01"}, // rounding carries into the exponent
        {1e99L, -1, " 1.0E+99"},
        {1e100L, -1, "********"},
        {-1e-100L, -1, "********"},
        {12345, -3, " 1.2E+04"}, // every negative count asks for the exponential form
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatTickValue(c.value, c.decimals), c.text)
            << static_cast<double>(c.value) << " with " << c.decimals;
    }
}

TEST(FormatTickValueTest, BadValuesAndHugeDecimalCountsGiveDefinedTexts) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FormatTickValue(nan, 2), "NAN");
    EXPECT_EQ(FormatTickValue(-inf, 0), "-INF");
    // In the exponential form infinity is padded on the left to the same eight characters.
    EXPECT_EQ(FormatTickValue(inf, -1), "     INF");
    EXPECT_EQ(FormatTickValue(1e300L, -1), "********");
    // A denormal range end asks for hundreds of decimals; the label is cut later.
    const std::string tiny = FormatTickValue(5e-324L, 330);
    EXPECT_EQ(tiny.substr(0, 4), "0.00");
    // Of the 330 decimals asked for, 14 characters remain: "0." and twelve zeros.
    EXPECT_EQ(LinearTickLabel(1e-300L, 0, 1e-299, 330, -2).text, "0.000000000000");
    // Written without an exponent, 1e300 has 301 digits and is cut to the limit.
    EXPECT_EQ(LinearTickLabel(1e300L, 0, 2e300, 0, 0).text.size(), kMaxTickLabelLength);
}

struct DecimalsCase {
    // The setting handed in, while decimals below is the count expected back, with -1 for
    // exponential labels.
    int decPlaces;
    long double a;
    long double b;
    int decimals;
};

TEST(TickDecimalsTest, LinearDecimalsFollowTheRangeWidth) {
    // Only the distance between the ends counts: 5.2 and -5.2 are 10.4 apart and get 1 decimal,
    // just like 10.4 and 0. A width of 1e6, or of 0.0001 and less, switches to exponential.
    // Settings of -1 and above come back unchanged, even 3 decimals for a width of 1e9, while -3
    // acts like -2 here.
    const DecimalsCase cases[] = {
        {-2, 0.00015, 0, 6}, {-2, 0.001, 0, 5},    {-2, 0.01, 0, 4},     {-2, 0.1, 0, 3},
        {-2, 1, 0, 2},       {-2, 3.4, 0, 2},      {-2, 3.6, 0, 1},      {-2, 10.4, 0, 1},
        {-2, 42, 0, 1},      {-2, 43, 0, 0},       {-2, 100, 0, 0},      {-2, 999999, 0, 0},
        {-2, 1e6, 0, -1},    {-2, 0.0001L, 0, -1}, {-2, 0, 0.00005, -1}, {-3, 5.2, -5.2, 1},
        {-2, 20, -5.2, 1},   {3, 1e9, 0, 3},       {-1, 1, 0, -1},       {0, 0.1, 0, 0},
    };
    for (const DecimalsCase& c : cases) {
        EXPECT_EQ(LinearDecPlaces(c.decPlaces, c.a, c.b), c.decimals)
            << c.decPlaces << ": " << static_cast<double>(c.a) << " .. "
            << static_cast<double>(c.b);
    }
    // The thresholds are extended constants: the double 0.0001 lies just above its own
    // threshold and takes the formula (6 decimals).
    EXPECT_EQ(LinearDecPlaces(-2, 0.0001, 0), 6);
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    // A width that isn't finite gives no usable count, so the result falls back to exponential.
    EXPECT_EQ(LinearDecPlaces(-2, nan, 0), -1);
    EXPECT_EQ(LinearDecPlaces(-2, inf, 0), -1);
}

TEST(TickDecimalsTest, LogarithmicDecimalsFollowTheSmallerEnd) {
    // The smaller end sets the count, in either argument order: 0.5 gets 1 decimal, 0.2 gets 2 and
    // 0.01 gets 3. The larger end still matters, since 1 to 1e7 goes exponential where 1 to 1000
    // has 0 decimals. Unlike the linear function, this one passes -3 through, because logarithmic
    // labels have their own form for it.
    const DecimalsCase cases[] = {
        {-2, 100, 0.5, 1},  {-2, 100, 0.2, 2},    {-2, 100, 0.01, 3},   {-2, 0.01, 100, 3},
        {-2, 1000, 1, 0},   {-2, 1e7, 1, -1},     {-2, 1e-5, 1e-6, -1}, {-3, 1000, 1, -3},
        {4, 1000, 0.01, 4}, {-1, 1000, 0.01, -1},
    };
    for (const DecimalsCase& c : cases) {
        EXPECT_EQ(LogDecPlaces(c.decPlaces, c.a, c.b), c.decimals)
            << c.decPlaces << ": " << static_cast<double>(c.a) << ", " << static_cast<double>(c.b);
    }
    // No logarithm of the smaller end: exponential labels.
    EXPECT_EQ(LogDecPlaces(-2, 100, 0), -1);
    EXPECT_EQ(LogDecPlaces(-2, 100, std::numeric_limits<long double>::quiet_NaN()), -1);
}

TEST(UserTextFieldTest, FieldsRepeatTheLastOneUnlessTheTextEndsWithASeparator) {
    std::vector<std::string> plain;
    std::vector<std::string> trailing;
    // Fields are counted from 1. The loop runs past the three names to show what gets repeated.
    for (int n = 1; n <= 5; ++n) {
        plain.push_back(UserTextField("Jan|Feb|Mar", n));
        trailing.push_back(UserTextField("Jan|Feb|Mar|", n));
    }
    EXPECT_THAT(plain, ElementsAre("Jan", "Feb", "Mar", "Mar", "Mar"));
    // The trailing separator opens an empty fourth field, and that is now the last one to be
    // repeated. A text can end the labelling this way.
    EXPECT_THAT(trailing, ElementsAre("Jan", "Feb", "Mar", "", ""));
    EXPECT_EQ(UserTextField("a||b", 2), "");
    EXPECT_EQ(UserTextField("a||b", 3), "b");
    EXPECT_EQ(UserTextField("|b", 1), "");
    EXPECT_EQ(UserTextField("only", 7), "only");
    // Numbers below 1 name no field and give an empty text, not the first field.
    EXPECT_EQ(UserTextField("Jan|Feb", 0), "");
    EXPECT_EQ(UserTextField("Jan|Feb", -3), "");
    EXPECT_EQ(UserTextField("", 1), "");
}

TEST(ApplyInscriptTest, AmpersandMarksThePlaceOfTheNumber) {
    EXPECT_EQ(ApplyInscript("20", "& m"), "20 m");
    EXPECT_EQ(ApplyInscript("20", "& kg"), "20 kg");
    // Without an ampersand the inscript goes in front of the number.
    EXPECT_EQ(ApplyInscript("20", "$"), "$20");
    EXPECT_EQ(ApplyInscript("20", "x = &!"), "x = 20!");
    EXPECT_EQ(ApplyInscript("20", "a&b&c"), "a20b&c"); // only the first "&" is replaced
    EXPECT_EQ(ApplyInscript("20", ""), "20");
    // An empty number stays empty, so a tick without a label doesn't show a lone unit.
    EXPECT_EQ(ApplyInscript("", "& kg"), "");
    EXPECT_EQ(ApplyInscript("", "$"), "");
}

// ----------------------------------------------------------------------------------
// Label texts of whole walks
// ----------------------------------------------------------------------------------

struct LabelOptions {
    // Automatic, so tests that leave it alone see the count derived from the range.
    int decPlaces = -2;
    TFigType labelType = ftNum;
    std::string userTickText;
    std::string scaleInscript;
};

// The labels of every main tick, made the way the scale makes them.
std::vector<std::string> Labels(const TickWalkParams& params, const LabelOptions& options = {},
                                std::vector<double>* reported = nullptr) {
    // The walk, not params.logarithmic, has to pick the functions below: a logarithmic range of
    // less than a decade is walked linearly and needs linear labels.
    const TickWalk walk = SelectTickWalk(params);
    const double minV = std::min(params.rangeLow, params.rangeHigh);
    const double maxV = std::max(params.rangeLow, params.rangeHigh);
    // Worked out once from the range ends and then used for all labels of the scale.
    const int decimals =
        walk == TickWalk::Logarithmic
            ? LogDecPlaces(options.decPlaces, maxV, minV)
            : LinearDecPlaces(options.decPlaces, params.rangeHigh, params.rangeLow);
    std::vector<std::string> labels;
    WalkTicks(params, [&](const TickVisit& v) {
        // The walk also reports the short ticks, which carry no label.
        if (!v.isMain) return;
        // The label functions need the setting as well as the resolved count, because the count
        // alone doesn't show where it came from: on logarithmic scales trailing zeros are stripped
        // for an automatic count but kept for one chosen by hand.
        const TickLabel label = walk == TickWalk::Logarithmic
                                    ? LogTickLabel(v, decimals, options.decPlaces)
                                    : LinearTickLabel(v.value, params.rangeLow, params.rangeHigh,
                                                      decimals, options.decPlaces);
        // Runs on the text already cut to length. mainNumber picks the field when user texts are
        // shown.
        labels.push_back(DecorateTickLabel(label.text, options.labelType, options.userTickText,
                                           v.mainNumber, options.scaleInscript));
        if (reported) reported->push_back(static_cast<double>(label.value));
    });
    return labels;
}

// A larger minTicks makes the walk denser: 0 to 1 is labelled in steps of 0.2 with 3 and in steps
// of 0.1 with 10.
TickWalkParams Range(double low, double high, int minTicks = 3, bool logarithmic = false) {
    return TickWalkParams{.rangeLow = low,
                          .rangeHigh = high,
                          .minTicks = minTicks,
                          .shortTicks = true,
                          .logarithmic = logarithmic,
                          .scaleType = sctXB};
}

TEST(TickLabelTest, AutomaticDecimalsOnLinearScales) {
    // The ends are not multiples of the step 2, so they get no label themselves. The width of 10.4
    // gives 1 decimal.
    EXPECT_THAT(Labels(Range(-5.2, 5.2)), ElementsAre("-4.0", "-2.0", "0.0", "2.0", "4.0"));
    EXPECT_THAT(Labels(Range(0, 100)), ElementsAre("0", "20", "40", "60", "80", "100"));
    EXPECT_THAT(Labels(Range(-5.2, 20)), ElementsAre("-5.0", "0.0", "5.0", "10.0", "15.0", "20.0"));
    EXPECT_THAT(Labels(Range(0, 1, 10)), ElementsAre("0.00", "0.10", "0.20", "0.30", "0.40", "0.50",
                                                     "0.60", "0.70", "0.80", "0.90", "1.00"));
}

TEST(TickLabelTest, WideRangesHaveExponentialLabelsAndAShortZero) {
    // The width of 2e6 lies beyond the fixed forms, so automatic labels turn exponential.
    EXPECT_THAT(Labels(Range(0, 2000000)),
                ElementsAre("0.0", " 5.0E+05", " 1.0E+06", " 1.5E+06", " 2.0E+06"));
    // With the exponential form chosen by hand on a narrow range, 0 is written in full.
    LabelOptions exponential;
    exponential.decPlaces = -1;
    EXPECT_THAT(
        Labels(Range(0, 100), exponential),
        ElementsAre(" 0.0E+00", " 2.0E+01", " 4.0E+01", " 6.0E+01", " 8.0E+01", " 1.0E+02"));
    LabelOptions noDecimals;
    noDecimals.decPlaces = 0;
    EXPECT_THAT(Labels(Range(-200000, 200000), noDecimals),
                ElementsAre("-200000", "-100000", "0", "100000", "200000"));
}

TEST(TickLabelTest, RoundingResidueNearZeroIsLabelledAndReportedAsZero) {
    // Floating-point steps can arrive at something like 3e-16 where 0 is meant. The residue is
    // replaced in the value as well as in the text, so code that reads label.value gets 0 too.
    const TickLabel snapped = LinearTickLabel(3e-16L, -5.2, 5.2, 1, -2);
    EXPECT_EQ(snapped.text, "0.0");
    EXPECT_EQ(snapped.value, 0.0L);
    // Beyond the residue the tick keeps its value (the text still rounds to 0.0).
    const TickLabel kept = LinearTickLabel(1e-12L, -5.2, 5.2, 1, -2);
    EXPECT_EQ(kept.text, "0.0");
    EXPECT_EQ(kept.value, 1e-12L);
    // The sign has to go along with the residue, or the label would read "-0.0".
    const TickLabel negative = LinearTickLabel(-3e-16L, -5.2, 5.2, 1, -2);
    EXPECT_EQ(negative.text, "0.0");
}

TEST(TickLabelTest, ZeroDecimalsLabelOnlyIntegralTicks) {
    LabelOptions options;
    options.decPlaces = 0;
    // The step is 0.2. Rounded to whole numbers, 0.2 and 0.4 would read 0, and 0.6 and 0.8 would
    // read 1, so ticks between whole numbers stay blank.
    EXPECT_THAT(Labels(Range(0, 1), options), ElementsAre("0", "", "", "", "", "1"));
    options.scaleInscript = "& kg";
    EXPECT_THAT(Labels(Range(0, 1), options), ElementsAre("0 kg", "", "", "", "", "1 kg"));
}

TEST(TickLabelTest, LogarithmicLabelsStripTrailingZeros) {
    // The smaller end of 0.01 gives 3 decimals, so 0.010 loses one zero and 100.000 loses its
    // point as well.
    EXPECT_THAT(Labels(Range(0.01, 100, 3, true)), ElementsAre("0.01", "0.1", "1", "10", "100"));
    LabelOptions fixed;
    // A count chosen by hand is kept exactly, so nothing is stripped.
    fixed.decPlaces = 2;
    EXPECT_THAT(Labels(Range(0.01, 100, 3, true), fixed),
                ElementsAre("0.01", "0.10", "1.00", "10.00", "100.00"));
    // Dense decades: 1, 2, 5 of every decade.
    EXPECT_THAT(Labels(Range(1, 100, 3, true)),
                ElementsAre("1", "2", "5", "10", "20", "50", "100"));
    // 0.5 needs 1 decimal, which the whole numbers drop again. Zeros before the point, as in 10
    // and 100, must survive.
    EXPECT_THAT(Labels(Range(0.5, 100, 5, true)),
                ElementsAre("0.5", "1", "2", "5", "10", "20", "50", "100"));
}

TEST(TickLabelTest, ExponentOnlyLabelsOnLogarithmicScales) {
    LabelOptions options;
    options.decPlaces = -3;
    // Each label is the power of ten of its tick: 1000 reads 3.
    EXPECT_THAT(Labels(Range(1, 1000, 3, true), options), ElementsAre("0", "1", "2", "3"));
    // Only four powers of ten lie in this range, so asking for 5 ticks brings in 2 and 5 of each
    // decade. Their exponents aren't whole, so they stay blank although they are main ticks.
    EXPECT_THAT(Labels(Range(0.01, 10, 5, true), options),
                ElementsAre("-2", "", "", "-1", "", "", "0", "", "", "1"));
    // On less than a decade the linear walk and its automatic decimals take over.
    EXPECT_THAT(Labels(Range(2, 15, 3, true), options),
                ElementsAre("2.0", "4.0", "6.0", "8.0", "10.0", "12.0", "14.0"));
}

TEST(TickLabelTest, ExponentialLogLabelsKeepTheirZeros) {
    // These texts can end in zeros too, but stripping them from 1.0E+00 would destroy the
    // exponent.
    EXPECT_THAT(Labels(Range(1, 1e8, 3, true)),
                ElementsAre(" 1.0E+00", " 1.0E+01", " 1.0E+02", " 1.0E+03", " 1.0E+04", " 1.0E+05",
                            " 1.0E+06", " 1.0E+07", " 1.0E+08"));
}

TEST(TickLabelTest, UserTextsReplaceTheNumbersByTickNumber) {
    LabelOptions options;
    options.labelType = ftUserText;
    options.userTickText = "low|mid|high";
    options.scaleInscript = "& kg"; // not applied to user texts
    // Five ticks meet three fields, so the last field fills the rest.
    EXPECT_THAT(Labels(Range(0, 4, 0), options), ElementsAre("low", "mid", "high", "high", "high"));
    options.userTickText = "a|b|";
    // There are four ticks, at 1, 10, 100 and 1000; the empty last field blanks the third and
    // fourth.
    EXPECT_THAT(Labels(Range(1, 1000, 3, true), options), ElementsAre("a", "b", "", ""));
}

TEST(TickLabelTest, InscriptDecoratesNumbers) {
    LabelOptions options;
    options.scaleInscript = "& kg";
    // The step is 20, so the range end 50 carries no label.
    EXPECT_THAT(Labels(Range(0, 50, 2), options), ElementsAre("0 kg", "20 kg", "40 kg"));
    options.scaleInscript = "$";
    EXPECT_THAT(Labels(Range(0, 50, 2), options), ElementsAre("$0", "$20", "$40"));
}

TEST(TickLabelTest, LongNumbersAreCutToFourteenCharactersBeforeTheInscript) {
    // Of 20 digits the first 14 remain. The inscript comes after the cut, so a decorated text may
    // be longer than the limit.
    const TickLabel label = LinearTickLabel(12345678901234567890.0L, 0, 2e19, 0, 0);
    EXPECT_EQ(label.text, "12345678901234");
    EXPECT_EQ(DecorateTickLabel(label.text, ftNum, "", 1, "$"), "$12345678901234");
    const TickVisit tick{.value = 0.123456789012345678L, .isMain = true, .logMantissa = 1};
    // 18 decimals are asked for, but 14 characters only hold "0." and twelve of them.
    EXPECT_EQ(LogTickLabel(tick, 18, 4).text, "0.123456789012");
}

// ----------------------------------------------------------------------------------
// Placement
// ----------------------------------------------------------------------------------

TEST(TickLabelPlacementTest, VerticalLabelsAreCentredOnTheTick) {
    // Centring uses centreHeight, not textHeight: 100 - 13 / 2 = 94 in integer division, where 16
    // would give 92. The gap to the base line is 8, so the text starts at 20 + 8.
    const TickLabelBox box{.tickPixel = 100,
                           .baseLine = 20,
                           .textWidth = 30,
                           .textHeight = 16,
                           .centreHeight = 13,
                           .controlWidth = 400};
    EXPECT_EQ(TickLabelTopLeft(sctYL, box), vcl::Point(28, 94));
    TickLabelBox right = box;
    // On this side the text lies left of the line, so its width counts: 379 - 8 - 30 = 341.
    right.baseLine = 379;
    EXPECT_EQ(TickLabelTopLeft(sctYR, right), vcl::Point(341, 94)); // ends 8 before 379
}

TEST(TickLabelPlacementTest, HorizontalLabelsStayInsideTheControl) {
    struct Case {
        const char* name;
        TScaleType type;
        int tickPixel;
        int width;
        vcl::TPoint topLeft;
    };
    // Half the width is an integer division, so 20 and 21 both start at 200 - 10. The left stop is
    // 2: tick 3 would start at -7. The right stop is 400 - 2 = 398: tick 389 reaches 389 + 10 =
    // 399 and is moved to 398 - 20 = 378, while 387 reaches 397 and stays. At tick 395 the odd
    // width 21 also gives 378, which is 398 less twice the half width of 10.
    const Case cases[] = {
        {"centred below the line", sctXT, 200, 20, {190, 27}},
        {"centred above the line", sctXB, 200, 20, {190, 357}},
        {"odd width", sctXB, 200, 21, {190, 357}},
        {"tick 3 pixels from the left edge starts at 2", sctXB, 3, 20, {2, 357}},
        {"tick left of the control starts at 2", sctXB, -50, 20, {2, 357}},
        {"reaching W - 2 ends at W - 2", sctXB, 389, 20, {378, 357}},
        {"just inside stays centred", sctXB, 387, 20, {377, 357}},
        {"odd width at the right edge", sctXT, 395, 21, {378, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool below = c.type == sctXT;
        // The vertical gap is 7. Below the line y is 20 + 7 = 27; above it the full textHeight
        // counts, not centreHeight: 379 - 7 - 15 = 357.
        const TickLabelBox box{.tickPixel = c.tickPixel,
                               .baseLine = below ? 20 : 379,
                               .textWidth = c.width,
                               .textHeight = 15,
                               .centreHeight = 13,
                               .controlWidth = 400};
        EXPECT_EQ(TickLabelTopLeft(c.type, box), c.topLeft);
    }
}

TEST(TickLabelPlacementTest, FarPixelsDoNotOverflow) {
    // Adding or subtracting these extents would overflow an int, so positions must be worked out
    // in a wider range and then limited to kPixelCoordLimit.
    const TickLabelBox far{.tickPixel = 2147483647,
                           .baseLine = -2147483647,
                           .textWidth = 2147483647,
                           .textHeight = 2147483647,
                           .centreHeight = 2147483647,
                           .controlWidth = 2147483647};
    for (TScaleType type : {sctXB, sctXT, sctYL, sctYR}) {
        const vcl::TPoint p = TickLabelTopLeft(type, far);
        EXPECT_LE(std::abs(p.X), vcl::kPixelCoordLimit);
        EXPECT_LE(std::abs(p.Y), vcl::kPixelCoordLimit);
    }
    TickLabelBox left = far;
    // The left stop of 2 holds however far outside the control the tick lies.
    left.tickPixel = -2147483647;
    left.textWidth = 10;
    EXPECT_EQ(TickLabelTopLeft(sctXB, left).X, 2);
}

} // namespace
} // namespace kvt
