#include "components/chart/scale_props.h"

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace kvt;

// Counts OnChange calls and remembers the last sender.
struct ChangeCounter {
    // Runs up until a test sets it back to 0, which tests do after their setup calls so that only
    // the call under test is counted.
    int count = 0;
    const vcl::TObject* lastSender = nullptr;
    // The handler captures this counter by address, so the counter must stay in place and alive
    // for as long as the props object can still notify.
    void Attach(TScaleProps& props) {
        props.SetOnChange([this](vcl::TObject* sender) {
            ++count;
            lastSender = sender;
        });
    }
};

// A props object that has finished loading, as the chart leaves it.
struct LoadedProps : ::testing::Test {
    TScalePropsHoriz props;
    ChangeCounter changes;
    void SetUp() override {
        // With the flag still set, SetLogarithmic would accept a range starting at 0, so the
        // refusal tests need it cleared. Attaching the counter afterwards makes the count start at
        // 0 whatever the clearing does.
        props.ClearLoadingFlag();
        changes.Attach(props);
    }
};

TEST(ScalePropsDefaults, StartValues) {
    TScalePropsHoriz h;
    TScalePropsVert v;
    // The casts give both addresses one common type, which the braced list needs. Reading through
    // the base pointer checks that the two descendants share the same start values.
    for (TScaleProps* p : {static_cast<TScaleProps*>(&h), static_cast<TScaleProps*>(&v)}) {
        EXPECT_EQ(p->Caption(), "");
        EXPECT_EQ(p->CaptionPosX(), 0);
        EXPECT_EQ(p->CaptionPosY(), 0);
        EXPECT_EQ(p->CaptionAlignment(), vcl::taCenter);
        EXPECT_EQ(p->CaptionAnchor(), uaSclTopLft);
        EXPECT_EQ(p->ColorScale(), vcl::clBlack);
        EXPECT_EQ(p->DecPlaces(), -2);
        EXPECT_FALSE(p->Logarithmic());
        EXPECT_EQ(p->LabelType(), ftNum);
        EXPECT_EQ(p->MinTicks(), 3);
        // A new object counts as loading until ClearLoadingFlag is called, so a test that skips
        // that call runs under the loading rules.
        EXPECT_TRUE(p->LoadingFlag());
        EXPECT_EQ(p->RangeLow(), 0.0);
        EXPECT_EQ(p->RangeHigh(), 1.0);
        EXPECT_TRUE(p->ShortTicks());
        EXPECT_EQ(p->ScaleType(), sctXT); // both descendants start with sctXT
        EXPECT_EQ(p->ScalePos(), 0);
        EXPECT_EQ(p->MinRange(), 1e-10);
        EXPECT_FALSE(p->Visible());
        EXPECT_FALSE(p->OnChange());
        const TDTLabel* df = p->DateFormat();
        EXPECT_EQ(df->TimeFormat(), tfHHMMSS);
        EXPECT_EQ(df->DateSeparator(), '-');
        EXPECT_EQ(df->TimeSeparator(), ':');
        EXPECT_EQ(df->YearLength(), ylYYYY);
        EXPECT_TRUE(df->MonthName());
        EXPECT_EQ(df->DateForTime(), dtOnePerDay);
        EXPECT_EQ(df->DateOrder(), doDDMMYY);
        EXPECT_FALSE(df->OnChange());
    }
    // The location is checked outside the loop because here the two descendants differ. The type
    // does not follow from it yet: the vertical object starts at slLeft but with sctXT.
    EXPECT_EQ(h.ScaleLocation(), slBottom);
    EXPECT_EQ(v.ScaleLocation(), slLeft);
}

// The end being set wins and the other one gives way. From 0..1, a RangeHigh of 0 leaves a
// distance of 0, less than the minimum 1e-10, so RangeLow moves to 0 - 1e-10. Moving both ends
// still gives a single notification.
TEST_F(LoadedProps, RangeHighTooCloseMovesLowBelow) {
    props.SetRangeHigh(0.0);
    EXPECT_DOUBLE_EQ(props.RangeLow(), -1e-10);
    EXPECT_EQ(props.RangeHigh(), 0.0);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(changes.lastSender, &props);
}

// The distance is judged without its sign, so 5..1 is a legal reversed range of width 4. At 1 +
// 1e-12 the ends are only 1e-12 apart, and RangeHigh is then put above RangeLow, which turns the
// range ascending again.
TEST_F(LoadedProps, RangeLowTooCloseMovesHighAboveAndCanUnreverse) {
    props.SetRangeLow(5.0); // RangeHigh 1: reversed range, far enough apart
    EXPECT_EQ(props.RangeLow(), 5.0);
    EXPECT_EQ(props.RangeHigh(), 1.0);
    props.SetRangeLow(1.0 + 1e-12); // too close: RangeHigh moves above
    EXPECT_EQ(props.RangeLow(), 1.0 + 1e-12);
    EXPECT_DOUBLE_EQ(props.RangeHigh(), 1.0 + 1e-12 + 1e-10);
    EXPECT_EQ(changes.count, 2);
}

// The range -5.2..5.2 is 10.4 wide, less than 20, so it grows to 10 on either side of its midpoint
// 0. A smaller minimum afterwards does not shrink the range back.
TEST_F(LoadedProps, MinRangeRecentresNarrowRange) {
    props.SetRangeLow(-5.2);
    props.SetRangeHigh(5.2);
    changes.count = 0;
    props.SetMinRange(20);
    EXPECT_DOUBLE_EQ(props.RangeLow(), -10.0);
    EXPECT_DOUBLE_EQ(props.RangeHigh(), 10.0);
    EXPECT_EQ(props.MinRange(), 20.0);
    EXPECT_EQ(changes.count, 1);

    props.SetMinRange(5); // the range is wide enough: stored, silent
    EXPECT_EQ(props.MinRange(), 5.0);
    EXPECT_DOUBLE_EQ(props.RangeLow(), -10.0);
    EXPECT_DOUBLE_EQ(props.RangeHigh(), 10.0);
    EXPECT_EQ(changes.count, 1);
}

// A refused minimum range is silent, unlike a refused range end, which still notifies. Being
// positive is not enough: 1e-100 is turned down as well.
TEST_F(LoadedProps, MinRangeRefusesTinyAndNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {1e-100, 0.0, -3.0, std::nan(""), inf}) {
        props.SetMinRange(bad);
        EXPECT_EQ(props.MinRange(), 1e-10) << bad;
    }
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(props.RangeLow(), 0.0);
    EXPECT_EQ(props.RangeHigh(), 1.0);
}

// The midpoint is about 1e308 and half of the new width is 0.85e308, so the upper end would be
// about 1.85e308, beyond the largest double of about 1.8e308. The whole call is dropped, so
// neither the minimum nor the ends change.
TEST_F(LoadedProps, MinRangeThatWouldOverflowTheRangeIsRefused) {
    props.SetRangeHigh(1e308);
    props.SetRangeLow(1e308 - 1e300);
    changes.count = 0;
    props.SetMinRange(1.7e308);
    EXPECT_EQ(props.MinRange(), 1e-10);
    EXPECT_TRUE(std::isfinite(props.RangeHigh()));
    EXPECT_EQ(changes.count, 0);
}

// Widening a logarithmic axis to MinRange used to re-centre it on the arithmetic
// midpoint, which put RangeLow below zero with Logarithmic still on (1..10 widened to
// 1000 gave -494.5..505.5). It now widens about the geometric midpoint, the centre of
// the axis as drawn: RangeLow x RangeHigh stays, the width becomes MinRange, and an end
// that would fall below 1e-100 stays at 1e-100.
TEST_F(LoadedProps, MinRangeWidensALogarithmicAxisKeepingItsEndsPositive) {
    // The expected ends solve low x high = old product and high - low = minRange. For 2..8 widened
    // to 12 the product is 16, so the ends are sqrt(6 x 6 + 16) -/+ 6, which is 7.211 - 6 = 1.211
    // and 7.211 + 6 = 13.211.
    struct Case {
        double low, high, minRange;
        double expectLow, expectHigh;
    };
    const std::vector<Case> cases = {
        {1, 10, 1000, 0.00999990000199995, 1000.009999900002},
        {10, 1, 1000, 0.00999990000199995, 1000.009999900002}, // reversed: ascending after
        {2, 8, 12, 1.2111025509279784, 13.211102550927978},
        {1e-60, 1, 1e60, 1e-100, 1e60}, // the geometric low end would be 1e-120
    };
    for (const Case& c : cases) {
        TScalePropsHoriz log;
        log.ClearLoadingFlag();
        log.SetRangeLow(c.low);
        log.SetRangeHigh(c.high);
        // Must come after the ends: the flag is cleared, so with the start value RangeLow 0 the
        // switch would be refused.
        log.SetLogarithmic(true);
        ASSERT_TRUE(log.Logarithmic());
        ChangeCounter counter;
        counter.Attach(log);
        log.SetMinRange(c.minRange);
        // std::to_string prints six decimals, so the 1e-60 case shows up as 0.000000 in a failure
        // message.
        const std::string label = std::to_string(c.low) + ".." + std::to_string(c.high);
        EXPECT_TRUE(log.Logarithmic()) << label;
        EXPECT_EQ(log.MinRange(), c.minRange) << label;
        EXPECT_DOUBLE_EQ(log.RangeLow(), c.expectLow) << label;
        EXPECT_DOUBLE_EQ(log.RangeHigh(), c.expectHigh) << label;
        // The relative slack of 1e-15 allows for rounding in the computed ends; without it a width
        // one rounding step short of the minimum would fail.
        EXPECT_GE(log.RangeHigh() - log.RangeLow(), c.minRange * (1 - 1e-15)) << label;
        EXPECT_EQ(counter.count, 1) << label;
    }

    // A linear axis is still re-centred on its arithmetic midpoint.
    props.SetRangeLow(1);
    // Needed after RangeLow: setting that to 1 met the start value RangeHigh 1 and pushed it to 1
    // + 1e-10. From 1..10 the midpoint is 5.5, and 500 on either side gives the ends expected
    // below.
    props.SetRangeHigh(10);
    props.SetMinRange(1000);
    EXPECT_DOUBLE_EQ(props.RangeLow(), -494.5);
    EXPECT_DOUBLE_EQ(props.RangeHigh(), 505.5);
}

// Setting one end of a logarithmic axis too close to the other used to move the other
// end to MinRange away even where that end, or the new one, was not positive. Such a
// value is now refused like any non-positive end of a logarithmic axis.
TEST_F(LoadedProps, RangeEndTooCloseOnALogarithmicAxisNeverLeavesANonPositiveEnd) {
    // In the refused cases expectLow and expectHigh repeat low and high, since both ends must stay
    // as they were.
    struct Case {
        double low, high, minRange;
        bool setHigh; // which end is set
        double value;
        double expectLow, expectHigh;
    };
    const std::vector<Case> cases = {
        // RangeLow would become 3 - 5 = -2.
        {1, 100, 5, true, 3, 1, 100},
        // Reversed range with a tiny RangeHigh: RangeLow 0 would be "too close" to it.
        {100, 1e-11, 1e-10, false, 0, 100, 1e-11},
        // Positive results are still accepted: RangeHigh 5.5 moves RangeLow to 0.5.
        {1, 100, 5, true, 5.5, 0.5, 5.5},
        {1, 100, 5, false, 98, 98, 103},
    };
    for (const Case& c : cases) {
        TScalePropsVert log;
        log.ClearLoadingFlag();
        // The minimum goes in before the ends, because it may widen the start range: 5 turns 0..1
        // into -2..3. The ends set afterwards replace that, and the assertions below confirm that
        // the case really starts from its own numbers.
        log.SetMinRange(c.minRange);
        log.SetRangeLow(c.low);
        log.SetRangeHigh(c.high);
        log.SetLogarithmic(true);
        ASSERT_TRUE(log.Logarithmic());
        ASSERT_EQ(log.RangeLow(), c.low);
        ASSERT_EQ(log.RangeHigh(), c.high);
        ChangeCounter counter;
        counter.Attach(log);
        if (c.setHigh)
            log.SetRangeHigh(c.value);
        else
            log.SetRangeLow(c.value);
        const std::string label =
            (c.setHigh ? "RangeHigh " : "RangeLow ") + std::to_string(c.value);
        EXPECT_DOUBLE_EQ(log.RangeLow(), c.expectLow) << label;
        EXPECT_DOUBLE_EQ(log.RangeHigh(), c.expectHigh) << label;
        EXPECT_TRUE(log.Logarithmic()) << label;
        // One notification is expected whether the value was accepted or refused.
        EXPECT_EQ(counter.count, 1) << label;
    }
}

// A refusal leaves the old value in place but still calls the handler, so a notification does not
// prove that anything changed.
TEST_F(LoadedProps, LogarithmicRefusesNonPositiveEndsButNotifies) {
    props.SetLogarithmic(true); // RangeLow is 0
    EXPECT_FALSE(props.Logarithmic());
    EXPECT_EQ(changes.count, 1);

    props.SetRangeLow(1);
    props.SetRangeHigh(1000);
    props.SetLogarithmic(true);
    EXPECT_TRUE(props.Logarithmic());
    changes.count = 0;
    props.SetRangeLow(-5); // refused on a logarithmic axis, still notifies
    EXPECT_EQ(props.RangeLow(), 1.0);
    EXPECT_EQ(changes.count, 1);
    // 1e-200 is above zero and far enough from RangeLow 1, yet it is refused: it lies below
    // 1e-100, the smallest end a logarithmic axis takes.
    props.SetRangeHigh(1e-200);
    EXPECT_EQ(props.RangeHigh(), 1000.0);
    EXPECT_EQ(changes.count, 2);
}

// Both ends are positive here, so the date and time labels are the only reason left for the
// refusal.
TEST_F(LoadedProps, LogarithmicRefusedWithDateTimeLabels) {
    props.SetRangeLow(1);
    props.SetRangeHigh(10);
    props.SetLabelType(ftDateTime);
    props.SetLogarithmic(true);
    EXPECT_FALSE(props.Logarithmic());
    props.SetLogarithmic(false);
    EXPECT_FALSE(props.Logarithmic());
}

// The stored RangeLow may arrive after the logarithmic switch, so a range still starting at 0 must
// not turn the switch down during loading.
TEST(ScalePropsLoading, LogarithmicAcceptedWithoutChecksWhileLoading) {
    TScalePropsVert props; // loading flag set, RangeLow 0
    props.SetLogarithmic(true);
    EXPECT_TRUE(props.Logarithmic());
    props.ClearLoadingFlag();
    EXPECT_FALSE(props.LoadingFlag());
}

TEST(ScalePropsLoading, StoredLogarithmicAxisLoadsInStreamOrder) {
    // Logarithmic arrives before MinRange and the ends, while the range is still 0..1:
    // MinRange re-centres that range arithmetically, and the stored ends then apply.
    TScalePropsHoriz props;
    // Although the axis is already logarithmic, the loading range 0..1 has no geometric midpoint
    // to use. It is widened about 0.5 by 2.5 on either side, and the negative RangeLow is
    // tolerated until the stored one arrives.
    props.SetLogarithmic(true);
    props.SetMinRange(5);
    EXPECT_DOUBLE_EQ(props.RangeLow(), -2.0);
    EXPECT_DOUBLE_EQ(props.RangeHigh(), 3.0);
    props.SetRangeLow(1);
    props.SetRangeHigh(100);
    props.ClearLoadingFlag();
    EXPECT_TRUE(props.Logarithmic());
    EXPECT_EQ(props.RangeLow(), 1.0);
    EXPECT_EQ(props.RangeHigh(), 100.0);
    EXPECT_EQ(props.MinRange(), 5.0);
}

// Choosing ftTime overwrites DecPlaces, here -2, with 4 and leaves the logarithmic switch alone.
// Choosing ftDateTime turns the switch off, so the two settings exclude each other in whichever
// order they are made.
TEST_F(LoadedProps, LabelTypeSideEffects) {
    props.SetRangeLow(1);
    props.SetRangeHigh(100);
    props.SetLogarithmic(true);
    ASSERT_TRUE(props.Logarithmic());
    props.SetLabelType(ftTime);
    EXPECT_EQ(props.DecPlaces(), 4);
    EXPECT_TRUE(props.Logarithmic());
    props.SetLabelType(ftDateTime);
    EXPECT_FALSE(props.Logarithmic());
    EXPECT_EQ(props.LabelType(), ftDateTime);
}

// Values outside -3..12 are moved to the nearest limit rather than refused, so 20 becomes 12 and
// -7 becomes -3. The six calls give six notifications.
TEST_F(LoadedProps, DecPlacesIsLimited) {
    const struct {
        int in, out;
    } cases[] = {{20, 12}, {-7, -3}, {12, 12}, {-3, -3}, {0, 0}, {INT32_MIN, -3}};
    for (const auto& c : cases) {
        props.SetDecPlaces(c.in);
        EXPECT_EQ(props.DecPlaces(), c.out) << c.in;
    }
    EXPECT_EQ(changes.count, 6);
}

// No limit applies here, in contrast to DecPlaces: even -1 is kept, so code that reads MinTicks
// has to cope with such values.
TEST_F(LoadedProps, MinTicksStoredAsGiven) {
    props.SetMinTicks(57);
    EXPECT_EQ(props.MinTicks(), 57);
    props.SetMinTicks(-1);
    EXPECT_EQ(props.MinTicks(), -1);
}

// Where x + MinRange rounds back to x the other end goes to the next double beyond.
TEST_F(LoadedProps, RangeEndsFarFromZeroStayAtLeastMinRangeApart) {
    props.SetRangeHigh(5e299);
    props.SetRangeLow(5e299);
    EXPECT_EQ(props.RangeLow(), 5e299);
    EXPECT_EQ(props.RangeHigh(), std::nextafter(5e299, 1e308));
    props.SetRangeLow(-5e299);
    props.SetRangeHigh(-5e299);
    EXPECT_EQ(props.RangeHigh(), -5e299);
    EXPECT_EQ(props.RangeLow(), std::nextafter(-5e299, -1e308));
    props.SetRangeLow(1e20);
    props.SetRangeHigh(1e20 + 16384);
    props.SetMinRange(20000); // re-centred: the ends fall on doubles 16384 apart
    EXPECT_GE(props.RangeHigh() - props.RangeLow(), 20000);
}

TEST_F(LoadedProps, NonFiniteRangeEndsAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {std::nan(""), inf, -inf}) {
        props.SetRangeLow(bad);
        props.SetRangeHigh(bad);
    }
    EXPECT_EQ(props.RangeLow(), 0.0);
    EXPECT_EQ(props.RangeHigh(), 1.0);
    // Three bad values passed to two setters make six calls, and a refused end notifies too.
    EXPECT_EQ(changes.count, 6);
}

TEST_F(LoadedProps, RangeEndNearTheDoubleLimitIsNotPushedToInfinity) {
    // The large minimum makes the overflow real. Near the largest double, neighbouring values lie
    // about 2e292 apart, so adding the start value 1e-10 would vanish in rounding, while adding
    // 1e300 goes to infinity.
    props.SetMinRange(1e300);
    props.SetRangeHigh(1.7976931348623157e308); // RangeLow would have to move: fine
    EXPECT_TRUE(std::isfinite(props.RangeLow()));
    props.SetRangeLow(1.7976931348623157e308); // RangeHigh would overflow: refused
    EXPECT_TRUE(std::isfinite(props.RangeHigh()));
    EXPECT_GE(std::fabs(props.RangeHigh() - props.RangeLow()), props.MinRange());
}

// The scale type selects which position field SetScalePos and ScalePos use. The 17 is written
// under sctXB and the 4 under sctYL, so returning to sctXB brings back 17.
TEST(ScalePropsLocation, HorizontalTopIsXBAndPositionFollowsType) {
    TScalePropsHoriz props;
    ChangeCounter changes;
    changes.Attach(props);
    props.SetScaleLocation(slTop);
    EXPECT_EQ(props.ScaleType(), sctXB);
    EXPECT_EQ(changes.count, 1);
    props.SetScalePos(17);
    EXPECT_EQ(props.ScalePos(), 17);
    props.ChangeScaleType(sctYL); // the vertical position is a separate field
    EXPECT_EQ(props.ScalePos(), 0);
    EXPECT_EQ(props.ScaleLocation(), slTop); // not touched by ChangeScaleType
    props.SetScalePos(4);
    props.ChangeScaleType(sctXB);
    EXPECT_EQ(props.ScalePos(), 17);
    props.SetScaleLocation(slBottom);
    EXPECT_EQ(props.ScaleType(), sctXT);
}

// The type is only derived when the location is set. Setting slLeft, which is also the start
// location, is therefore not a no-op for an object whose type is still something else.
TEST(ScalePropsLocation, VerticalLeftIsYR) {
    TScalePropsVert props;
    props.SetScaleLocation(slRight);
    EXPECT_EQ(props.ScaleType(), sctYL);
    props.SetScaleLocation(slLeft);
    EXPECT_EQ(props.ScaleType(), sctYR);
}

// The loading flag is still set, so loading does not hold back notifications. SetMinTicks(3)
// repeats the start value and is counted all the same: the setters do not compare old and new.
TEST(ScalePropsNotify, EverySimpleSetterNotifies) {
    TScalePropsHoriz props;
    ChangeCounter changes;
    changes.Attach(props);
    props.SetCaption("x");
    props.SetCaptionPosX(3);
    props.SetCaptionPosY(4);
    props.SetCaptionAlignment(vcl::taLeftJustify);
    props.SetCaptionAnchor(uaSclCenter);
    props.SetColorScale(vcl::clRed);
    props.SetShortTicks(false);
    props.SetScaleInscript("& m");
    props.SetUserTickText("a|b");
    props.SetVisible(true);
    props.SetMinTicks(3);
    EXPECT_EQ(changes.count, 11);
    EXPECT_EQ(props.CaptionAnchor(), uaSclCenter);
    EXPECT_EQ(props.ScaleInscript(), "& m");
}

// The owned font reports its own changes through the props object, so editing it in place reaches
// the same handler as a setter.
TEST(ScalePropsNotify, FontChangesNotify) {
    TScalePropsHoriz props;
    ChangeCounter changes;
    changes.Attach(props);
    props.Font()->SetColor(vcl::clBlue); // a change of the owned font itself
    EXPECT_EQ(changes.count, 1);
    vcl::TFont other;
    other.SetSize(14);
    props.SetFont(&other);
    EXPECT_EQ(props.Font()->Size(), 14);
    EXPECT_GE(changes.count, 2); // the font's own notification, then the setter's
    // Null is an accepted argument; the test asks no more than that the call returns.
    props.SetFont(nullptr);
}

TEST(ScalePropsNotify, DateFormatIsCopiedIntoTheOwnObject) {
    TScalePropsHoriz props;
    ChangeCounter changes;
    changes.Attach(props);
    TDTLabel given;
    given.SetTimeFormat(tfAMPM);
    given.SetDateSeparator('/');
    // Taken before the setter runs, so that the comparison below shows the object itself was kept
    // and pointers handed out earlier still refer to the current format.
    TDTLabel* own = props.DateFormat();
    props.SetDateFormat(&given);
    EXPECT_EQ(props.DateFormat(), own);
    EXPECT_EQ(own->TimeFormat(), tfAMPM);
    EXPECT_EQ(own->DateSeparator(), '/');
    // Two fields differ from the start values, but the handler hears of the assignment once.
    EXPECT_EQ(changes.count, 1);
}

// The type checks run at compile time: a getter that gave a mutable pointer to a const object
// would stop the build. The comparisons at the end show that both forms of the getter return the
// same owned object.
TEST(ScalePropsNotify, AConstObjectHandsOutFontAndDateFormatReadOnly) {
    TScalePropsVert props;
    const TScaleProps& view = props;
    static_assert(std::is_same_v<decltype(view.Font()), const vcl::TFont*>);
    static_assert(std::is_same_v<decltype(view.DateFormat()), const TDTLabel*>);
    static_assert(std::is_same_v<decltype(props.Font()), vcl::TFont*>);
    static_assert(std::is_same_v<decltype(props.DateFormat()), TDTLabel*>);
    EXPECT_EQ(view.Font(), props.Font());
    EXPECT_EQ(view.DateFormat(), props.DateFormat());
}

// The source gets values that differ from the start values, so a field left out of the copy shows
// up as a mismatch in the target.
TEST(ScalePropsAssign, CopiesValuesKeepsHandlersAndLocation) {
    TScalePropsHoriz source;
    source.SetCaption("time");
    source.SetCaptionPosX(7);
    source.SetCaptionAnchor(uaSclBotRgt);
    source.SetColorScale(vcl::clGreen);
    source.SetDecPlaces(3);
    source.SetRangeLow(2);
    source.SetRangeHigh(200);
    source.SetLogarithmic(true); // loading: accepted
    source.SetMinTicks(5);
    source.SetShortTicks(false);
    source.SetUserTickText("a|b");
    source.SetVisible(true);
    source.SetCaptionPosY(-6);
    source.SetCaptionAlignment(vcl::taRightJustify);
    source.SetScaleInscript("$");
    source.SetLabelType(ftUserText);
    // The order fills both position fields: 5 is stored while the type is sctYL, then slTop
    // switches the type to sctXB and 12 goes to the horizontal field.
    source.ChangeScaleType(sctYL);
    source.SetScalePos(5); // the vertical position
    source.SetScaleLocation(slTop);
    source.SetScalePos(12);
    source.SetMinRange(0.5);
    source.Font()->SetSize(12);
    source.DateFormat()->SetDateOrder(doYYMMDD);
    source.ClearLoadingFlag();

    TScalePropsHoriz target;
    ChangeCounter targetChanges, sourceChanges, dateChanges;
    targetChanges.Attach(target);
    sourceChanges.Attach(source);
    // The date format has a handler of its own, which starts empty. Setting it here lets the test
    // see both that Assign stays silent and that the handler survives the copy.
    target.DateFormat()->SetOnChange([&](vcl::TObject*) { ++dateChanges.count; });

    target.Assign(&source);
    EXPECT_EQ(targetChanges.count, 0); // silent copy, the font copy included
    EXPECT_EQ(dateChanges.count, 0);
    EXPECT_EQ(target.Caption(), "time");
    EXPECT_EQ(target.CaptionPosX(), 7);
    EXPECT_EQ(target.CaptionAnchor(), uaSclBotRgt);
    EXPECT_EQ(target.ColorScale(), vcl::clGreen);
    EXPECT_EQ(target.DecPlaces(), 3);
    EXPECT_EQ(target.RangeLow(), 2.0);
    EXPECT_EQ(target.RangeHigh(), 200.0);
    EXPECT_TRUE(target.Logarithmic());
    EXPECT_EQ(target.MinTicks(), 5);
    EXPECT_FALSE(target.ShortTicks());
    EXPECT_EQ(target.UserTickText(), "a|b");
    EXPECT_TRUE(target.Visible());
    EXPECT_EQ(target.ScaleType(), sctXB);
    EXPECT_EQ(target.ScalePos(), 12);
    EXPECT_EQ(target.MinRange(), 0.5);
    // The flag is copied too: the target was still loading before Assign and takes over the
    // cleared state of the source.
    EXPECT_FALSE(target.LoadingFlag());
    EXPECT_EQ(target.Font()->Size(), 12);
    EXPECT_EQ(target.DateFormat()->DateOrder(), doYYMMDD);
    // After Assign the type and the location can disagree: the target has sctXB from the source
    // but keeps its own slBottom.
    EXPECT_EQ(target.ScaleLocation(), slBottom); // not copied
    EXPECT_EQ(target.CaptionPosY(), -6);
    EXPECT_EQ(target.CaptionAlignment(), vcl::taRightJustify);
    EXPECT_EQ(target.ScaleInscript(), "$");
    EXPECT_EQ(target.LabelType(), ftUserText);
    // sctYR reads the 5 that was stored under sctYL, so both vertical types share one position
    // field.
    target.ChangeScaleType(sctYR); // both positions were copied
    EXPECT_EQ(target.ScalePos(), 5);
    target.ChangeScaleType(sctXB);
    targetChanges.count = 0;

    // The target keeps notifying its own handler, not the source's.
    target.SetCaption("other");
    EXPECT_EQ(targetChanges.count, 1);
    EXPECT_EQ(sourceChanges.count, 0);
    target.DateFormat()->SetDateSeparator('.');
    EXPECT_EQ(dateChanges.count, 1);
}

// Assign accepts a source by its base class, so horizontal, vertical and plain TScaleProps objects
// can be mixed. An unrelated class raises EConvertError in either direction, and so does null.
TEST(ScalePropsAssign, AcrossDescendantsAndFromOtherClasses) {
    TScalePropsVert vert;
    vert.SetCaption("y");
    TScalePropsHoriz horiz;
    horiz.Assign(&vert); // any TScaleProps is a valid source
    EXPECT_EQ(horiz.Caption(), "y");

    TScaleProps base;
    base.Assign(&horiz);
    EXPECT_EQ(base.Caption(), "y");

    vcl::TFont font;
    EXPECT_THROW(horiz.Assign(&font), vcl::EConvertError);
    EXPECT_THROW(font.Assign(&horiz), vcl::EConvertError);
    EXPECT_THROW(horiz.Assign(nullptr), vcl::EConvertError);
    // EXPECT_THROW checks only the exception type, so the call is repeated here to compare the
    // text, which names the source class first and the target class second.
    try {
        font.Assign(&horiz);
    } catch (const vcl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TScalePropsHoriz to a TFont");
    }
}

} // namespace
