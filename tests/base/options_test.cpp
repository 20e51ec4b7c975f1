/*
 * Checks the option objects of the chart: start values, what each setter stores, when it notifies,
 * and what Assign copies. A counter hooked to OnChange makes notifications visible, and it is
 * attached after any setup writes that must not count. The classes differ in their rules: some
 * setters notify on each write, others on a real change, and an invalid layer is either clamped or
 * ignored. Assign copies the values silently, leaves the target's handler in place and raises a
 * conversion error for an unrelated class.
 */
#include "components/base/KVT_kvtbase.h"

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using kvt::TCrossHair;
using kvt::TCustomTextLabel;
using kvt::TDTLabel;

// Counts OnChange calls and checks that the sender is the object itself.
template <typename T>
struct ChangeCounter {
    // The handler keeps the counter's address and a reference to the object, so the counter must
    // not be copied or moved and must live as long as the object can notify.
    explicit ChangeCounter(T& object) {
        object.SetOnChange([this, &object](vcl::TObject* sender) {
            EXPECT_EQ(sender, &object);
            ++count;
        });
    }
    int count = 0;
};

// Pins enumerators to their numbers, so inserting or reordering members ahead of them fails here.
// The size check holds the mouse mode to one byte.
TEST(Enumerations, OrdinalsFollowTheDeclaredOrder) {
    EXPECT_EQ(kvt::fsEngraved, 5);
    EXPECT_EQ(kvt::maZoomPanColors, 18);
    EXPECT_EQ(kvt::chBox, 5);
    EXPECT_EQ(kvt::sctYR, 3);
    EXPECT_EQ(kvt::dtAllTicks, 3);
    EXPECT_EQ(kvt::tlShadow, 4);
    EXPECT_EQ(sizeof(kvt::TMouseActMode), 1u);
}

TEST(ColorScheme, ShadowAndHighlightColours) {
    EXPECT_EQ(kvt::SchemeShadowColor(kvt::csBWG), 0x808080);
    EXPECT_EQ(kvt::SchemeHighlightColor(kvt::csBWG), 0xFFFFFF);
    // The system colours have the top bit set, so the cast compares bit patterns and the result
    // does not depend on whether the colour type is signed.
    EXPECT_EQ(static_cast<std::uint32_t>(kvt::SchemeShadowColor(kvt::csSystem)), 0x80000010u);
    EXPECT_EQ(static_cast<std::uint32_t>(kvt::SchemeHighlightColor(kvt::csSystem)), 0x80000014u);
}

// --- TCrossHair ------------------------------------------------------------------------

TEST(TCrossHair, StartsAllZero) {
    TCrossHair c;
    EXPECT_EQ(c.PosX(), 0.0);
    EXPECT_EQ(c.PosY(), 0.0);
    EXPECT_EQ(c.Color(), vcl::clBlack);
    EXPECT_EQ(c.Mode(), kvt::chOff);
    EXPECT_EQ(c.LineType(), vcl::psSolid);
    EXPECT_EQ(c.LineWid(), 0);
    EXPECT_EQ(c.Layer(), 0);
    // An event without a handler converts to false.
    EXPECT_FALSE(c.OnChange());
}

// The repeated SetPosX counts twice, which makes eight notifications for eight writes to seven
// properties.
TEST(TCrossHair, EveryWriteNotifiesEvenWithoutChange) {
    TCrossHair c;
    ChangeCounter counter(c);
    c.SetPosX(1.5);
    c.SetPosX(1.5);
    c.SetPosY(-2.0);
    c.SetColor(vcl::clRed);
    c.SetMode(kvt::chBoth);
    c.SetLineType(vcl::psDot);
    c.SetLineWid(3);
    c.SetLayer(4);
    EXPECT_EQ(counter.count, 8);
    EXPECT_EQ(c.PosX(), 1.5);
    EXPECT_EQ(c.PosY(), -2.0);
    EXPECT_EQ(c.Color(), vcl::clRed);
    EXPECT_EQ(c.Mode(), kvt::chBoth);
    EXPECT_EQ(c.LineType(), vcl::psDot);
    EXPECT_EQ(c.LineWid(), 3);
    EXPECT_EQ(c.Layer(), 4);
}

// A value out of range is moved to the nearer end of 1..16 and still notifies, so the count equals
// the number of cases. Rows such as 16 and 9 show that valid values pass unchanged.
TEST(TCrossHair, LayerIsClampedAndNotifies) {
    struct Case {
        int value;
        int stored;
    };
    TCrossHair c;
    ChangeCounter counter(c);
    const std::vector<Case> cases = {{0, 1}, {-5, 1},      {17, 16},      {16, 16},
                                     {1, 1}, {INT_MIN, 1}, {INT_MAX, 16}, {9, 9}};
    for (const Case& k : cases) {
        c.SetLayer(k.value);
        EXPECT_EQ(c.Layer(), k.stored) << k.value;
    }
    EXPECT_EQ(counter.count, static_cast<int>(cases.size()));
}

TEST(TCrossHair, AssignCopiesValuesButKeepsTheOwnHandler) {
    TCrossHair a;
    a.SetPosX(3.0);
    a.SetPosY(4.0);
    a.SetColor(vcl::clBlue);
    a.SetMode(kvt::chCrossBox);
    a.SetLineType(vcl::psDashDot);
    a.SetLineWid(2);
    a.SetLayer(7);
    // Attached after the setup writes, so a count of zero below means that Assign did not notify
    // through its source.
    ChangeCounter aCounter(a);
    TCrossHair b;
    ChangeCounter bCounter(b);
    b.Assign(&a);
    EXPECT_EQ(aCounter.count, 0);
    EXPECT_EQ(bCounter.count, 0);
    EXPECT_EQ(b.PosX(), 3.0);
    EXPECT_EQ(b.PosY(), 4.0);
    EXPECT_EQ(b.Color(), vcl::clBlue);
    EXPECT_EQ(b.Mode(), kvt::chCrossBox);
    EXPECT_EQ(b.LineType(), vcl::psDashDot);
    EXPECT_EQ(b.LineWid(), 2);
    EXPECT_EQ(b.Layer(), 7);
    b.SetLineWid(5); // still b's own handler
    EXPECT_EQ(bCounter.count, 1);
    EXPECT_EQ(aCounter.count, 0);
}

// The message names the source class first and the target second. The try block is needed to read
// that text, as EXPECT_THROW checks the type alone. A null source raises the same error class.
TEST(TCrossHair, AssignFromOtherClassesRaisesTheAssignmentError) {
    TCrossHair c;
    TDTLabel label;
    try {
        c.Assign(&label);
        ADD_FAILURE() << "no exception";
    } catch (const vcl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TDTLabel to a TCrossHair");
    }
    EXPECT_THROW(label.Assign(&c), vcl::EConvertError);
    EXPECT_THROW(c.Assign(nullptr), vcl::EConvertError);
}

// --- TDTLabel --------------------------------------------------------------------------

TEST(TDTLabel, TimeFormatAndDateOrderAlwaysNotify) {
    TDTLabel d;
    ChangeCounter counter(d);
    d.SetTimeFormat(d.TimeFormat());
    d.SetDateOrder(d.DateOrder());
    EXPECT_EQ(counter.count, 2);
    d.SetTimeFormat(kvt::tfAMPM);
    d.SetDateOrder(kvt::doYYMMDD);
    EXPECT_EQ(counter.count, 4);
    EXPECT_EQ(d.TimeFormat(), kvt::tfAMPM);
    EXPECT_EQ(d.DateOrder(), kvt::doYYMMDD);
}

// Each option is written twice with the same value, so its count must rise by one and not two.
TEST(TDTLabel, OtherOptionsNotifyOnlyOnChange) {
    TDTLabel d;
    ChangeCounter counter(d);
    d.SetDateSeparator('/');
    d.SetDateSeparator('/');
    EXPECT_EQ(counter.count, 1);
    d.SetTimeSeparator(':');
    d.SetTimeSeparator(':');
    EXPECT_EQ(counter.count, 2);
    d.SetYearLength(kvt::ylYYYY);
    d.SetYearLength(kvt::ylYYYY);
    EXPECT_EQ(counter.count, 3);
    d.SetMonthName(true);
    d.SetMonthName(true);
    EXPECT_EQ(counter.count, 4);
    d.SetDateForTime(kvt::dtOnePerDay);
    d.SetDateForTime(kvt::dtOnePerDay);
    EXPECT_EQ(counter.count, 5);
    // A value equal to the zero start value does nothing either.
    TDTLabel fresh;
    // A separate object is needed because the options of the first one no longer hold their start
    // values.
    ChangeCounter freshCounter(fresh);
    fresh.SetYearLength(kvt::ylNone);
    fresh.SetMonthName(false);
    fresh.SetDateSeparator('\0');
    EXPECT_EQ(freshCounter.count, 0);
    EXPECT_EQ(d.DateSeparator(), '/');
    EXPECT_EQ(d.TimeSeparator(), ':');
    EXPECT_EQ(d.YearLength(), kvt::ylYYYY);
    EXPECT_TRUE(d.MonthName());
    EXPECT_EQ(d.DateForTime(), kvt::dtOnePerDay);
}

// The source values all differ from the zero start values wherever the setters skip equal writes,
// so an option that Assign left out would show up as a mismatch.
TEST(TDTLabel, AssignCopiesTheSevenOptions) {
    TDTLabel a;
    a.SetTimeFormat(kvt::tfHHhMM);
    a.SetDateSeparator('.');
    a.SetTimeSeparator('h');
    a.SetYearLength(kvt::ylYY);
    a.SetMonthName(true);
    a.SetDateOrder(kvt::doDDMMYY);
    a.SetDateForTime(kvt::dtAllTicks);
    TDTLabel b;
    ChangeCounter bCounter(b);
    b.Assign(&a);
    EXPECT_EQ(bCounter.count, 0);
    EXPECT_EQ(b.TimeFormat(), kvt::tfHHhMM);
    EXPECT_EQ(b.DateSeparator(), '.');
    EXPECT_EQ(b.TimeSeparator(), 'h');
    EXPECT_EQ(b.YearLength(), kvt::ylYY);
    EXPECT_TRUE(b.MonthName());
    EXPECT_EQ(b.DateOrder(), kvt::doDDMMYY);
    EXPECT_EQ(b.DateForTime(), kvt::dtAllTicks);
    // This write counts because true was copied before; on an untouched label, false would equal
    // the start value and stay silent.
    b.SetMonthName(false);
    EXPECT_EQ(bCounter.count, 1);
}

// --- TCustomTextLabel -------------------------------------------------------------------

TEST(TCustomTextLabel, InitialValues) {
    TCustomTextLabel t;
    EXPECT_EQ(t.PosX(), 100.0);
    EXPECT_EQ(t.PosY(), 10.0);
    EXPECT_EQ(t.Layer(), 1);
    EXPECT_EQ(t.ShadowDx(), 0);
    EXPECT_EQ(t.ShadowDy(), 0);
    EXPECT_EQ(t.ColorShadow(), 0x808080);
    EXPECT_EQ(t.Alignment(), vcl::taCenter);
    EXPECT_EQ(t.VerticalAlignment(), kvt::vaBottom);
    EXPECT_EQ(t.AttachToData(), kvt::tlamNone);
    EXPECT_EQ(t.ColorBkg(), 0xC0C0C0);
    EXPECT_EQ(t.ColorBorder(), 0x000000);
    EXPECT_FALSE(t.Transparent());
    // ASSERT stops the test before the font pointer is used below. The font is compared with a
    // newly built one, so the test does not fix the name or height of the default font.
    ASSERT_NE(t.Font(), nullptr);
    vcl::TFont defaults;
    EXPECT_EQ(t.Font()->Name(), defaults.Name());
    EXPECT_EQ(t.Font()->Height(), defaults.Height());
    EXPECT_EQ(t.Caption(), "");
    EXPECT_EQ(t.Mode(), kvt::tlsimple);
    EXPECT_TRUE(t.Visible());
}

// Fifteen setter calls give fifteen notifications, so SetFont too must notify exactly once,
// although it copies a whole font. SetLayer is tested separately because it can refuse a value.
TEST(TCustomTextLabel, EveryWriteNotifies) {
    TCustomTextLabel t;
    ChangeCounter counter(t);
    t.SetPosX(100.0); // unchanged value: still notifies
    t.SetPosY(5.0);
    t.SetAttachToData(kvt::tlamBoth);
    t.SetAlignment(vcl::taRightJustify);
    t.SetVerticalAlignment(kvt::vaTop);
    t.SetColorBkg(vcl::clYellow);
    t.SetColorBorder(vcl::clRed);
    t.SetColorShadow(vcl::clGray);
    t.SetShadowDx(2);
    t.SetShadowDy(-3);
    t.SetVisible(false);
    t.SetTransparent(true);
    t.SetMode(kvt::tlBox);
    t.SetCaption("x");
    vcl::TFont f;
    t.SetFont(&f);
    EXPECT_EQ(counter.count, 15);
    EXPECT_EQ(t.PosY(), 5.0);
    EXPECT_EQ(t.AttachToData(), kvt::tlamBoth);
    EXPECT_EQ(t.Alignment(), vcl::taRightJustify);
    EXPECT_EQ(t.VerticalAlignment(), kvt::vaTop);
    EXPECT_EQ(t.ColorBkg(), vcl::clYellow);
    EXPECT_EQ(t.ColorBorder(), vcl::clRed);
    EXPECT_EQ(t.ShadowDx(), 2);
    EXPECT_EQ(t.ShadowDy(), -3);
    EXPECT_FALSE(t.Visible());
    EXPECT_TRUE(t.Transparent());
    EXPECT_EQ(t.Mode(), kvt::tlBox);
}

// Here a layer outside 1..16 leaves the old one in place, where the crosshair would clamp it. A
// refused write changes nothing and so does not notify.
TEST(TCustomTextLabel, InvalidLayerIsIgnoredWithoutNotification) {
    TCustomTextLabel t;
    ChangeCounter counter(t);
    t.SetLayer(5);
    EXPECT_EQ(counter.count, 1);
    for (int bad : {0, 17, -1, INT_MIN, INT_MAX})
        t.SetLayer(bad);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(t.Layer(), 5);
    t.SetLayer(16);
    EXPECT_EQ(t.Layer(), 16);
    EXPECT_EQ(counter.count, 2);
}

// Replacement is one character for one, so the length stays: in the first caption the tab and the
// carriage return become blanks and the line feed survives, six characters before and after.
TEST(TCustomTextLabel, CaptionControlCharactersBecomeSpacesExceptLineFeed) {
    TCustomTextLabel t;
    t.SetCaption(std::string("A\tB\r\nC"));
    EXPECT_EQ(t.Caption(), "A B \nC");
    EXPECT_EQ(t.Caption().size(), 6u);
    // Both control bytes turn into blanks and join the real one, which gives three blanks before
    // "ok".
    t.SetCaption(std::string("\x01\x1F ok", 5));
    EXPECT_EQ(t.Caption(), "   ok");
    // A NUL is a character below 32 too; bytes of UTF-8 sequences stay as they are.
    t.SetCaption(std::string("a\0b \xC2\xB0", 6));
    // The explicit length of 6 above keeps the NUL inside the string; without it the text would
    // end after "a". Where char is signed, the bytes C2 and B0 are negative, so a bare test for
    // less than 32 would wrongly blank them.
    EXPECT_EQ(t.Caption(), "a b \xC2\xB0");
}

// The label keeps one font object and copies values into it, so a pointer from Font() stays valid
// over SetFont and the caller keeps ownership of the font passed in.
TEST(TCustomTextLabel, FontIsCopiedIntoTheOwnFont) {
    TCustomTextLabel t;
    vcl::TFont* own = t.Font();
    vcl::TFont f;
    f.SetName("Liberation Serif");
    f.SetSize(14);
    f.SetColor(vcl::clRed);
    f.SetStyle({vcl::fsBold});
    t.SetFont(&f);
    EXPECT_EQ(t.Font(), own);
    EXPECT_EQ(own->Name(), "Liberation Serif");
    EXPECT_EQ(own->Size(), 14);
    EXPECT_EQ(own->Color(), vcl::clRed);
    EXPECT_TRUE(own->Style().Contains(vcl::fsBold));
    f.SetSize(20); // a later change of the source does not reach the label
    EXPECT_EQ(own->Size(), 14);
    ChangeCounter counter(t);
    // A null font is ignored: no notification, and the earlier size stays.
    t.SetFont(nullptr);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(own->Size(), 14);
}

// The two overloads of Font() differ in the constness of the result. The static_asserts check this
// at compile time, and the last line shows that both return the same object.
TEST(TCustomTextLabel, AConstLabelHandsOutItsFontReadOnly) {
    TCustomTextLabel t;
    const TCustomTextLabel& view = t;
    static_assert(std::is_same_v<decltype(view.Font()), const vcl::TFont*>);
    static_assert(std::is_same_v<decltype(t.Font()), vcl::TFont*>);
    EXPECT_EQ(view.Font(), t.Font());
}

// Most fields get their own number or colour, so a copy that mixed up two of them, such as the
// shadow offsets 4 and 5, would fail. The source's font is changed through its pointer, which
// shows that Assign also carries edits made without SetFont.
TEST(TCustomTextLabel, AssignCopiesEverythingButTheHandler) {
    TCustomTextLabel a;
    a.SetPosX(1);
    a.SetPosY(2);
    a.SetLayer(3);
    a.SetShadowDx(4);
    a.SetShadowDy(5);
    a.SetColorShadow(0x010203);
    a.SetAlignment(vcl::taLeftJustify);
    a.SetVerticalAlignment(kvt::vaCenter);
    a.SetAttachToData(kvt::tlamXOnly);
    a.SetColorBkg(0x040506);
    a.SetColorBorder(0x070809);
    a.SetTransparent(true);
    a.Font()->SetSize(20);
    a.Font()->SetName("Liberation Mono");
    a.SetCaption("two\nlines");
    a.SetMode(kvt::tlUnderline);
    a.SetVisible(false);
    ChangeCounter aCounter(a);

    TCustomTextLabel b;
    ChangeCounter bCounter(b);
    // Taken before Assign to prove that the target keeps its font object and receives the
    // contents. A shared pointer would let a change to one label's font alter the other.
    vcl::TFont* bFont = b.Font();
    b.Assign(&a);
    EXPECT_EQ(aCounter.count, 0);
    EXPECT_EQ(bCounter.count, 0);
    EXPECT_EQ(b.PosX(), 1.0);
    EXPECT_EQ(b.PosY(), 2.0);
    EXPECT_EQ(b.Layer(), 3);
    EXPECT_EQ(b.ShadowDx(), 4);
    EXPECT_EQ(b.ShadowDy(), 5);
    EXPECT_EQ(b.ColorShadow(), 0x010203);
    EXPECT_EQ(b.Alignment(), vcl::taLeftJustify);
    EXPECT_EQ(b.VerticalAlignment(), kvt::vaCenter);
    EXPECT_EQ(b.AttachToData(), kvt::tlamXOnly);
    EXPECT_EQ(b.ColorBkg(), 0x040506);
    EXPECT_EQ(b.ColorBorder(), 0x070809);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.Font(), bFont);
    EXPECT_NE(b.Font(), a.Font());
    EXPECT_EQ(b.Font()->Size(), 20);
    EXPECT_EQ(b.Font()->Name(), "Liberation Mono");
    EXPECT_EQ(b.Caption(), "two\nlines");
    EXPECT_EQ(b.Mode(), kvt::tlUnderline);
    EXPECT_FALSE(b.Visible());
    b.SetPosX(9);
    EXPECT_EQ(bCounter.count, 1);
    EXPECT_EQ(aCounter.count, 0);

    TCrossHair c;
    // Both directions fail, and neither class accepts the other as a source even though they share
    // properties such as position and layer.
    EXPECT_THROW(b.Assign(&c), vcl::EConvertError);
    EXPECT_THROW(c.Assign(&b), vcl::EConvertError);
}

// A class derived from the label, as the chart publishes it, takes part in copying.
class TPublishedLabel : public TCustomTextLabel {};

// Copying from base to derived works although the source is not of the target's class, so what
// counts is that both are text labels, not that their classes match.
TEST(TCustomTextLabel, DerivedLabelsCopyBothWays) {
    TPublishedLabel derived;
    derived.SetCaption("derived");
    TCustomTextLabel base;
    base.Assign(&derived);
    EXPECT_EQ(base.Caption(), "derived");
    base.SetCaption("base");
    derived.Assign(&base);
    EXPECT_EQ(derived.Caption(), "base");
}

} // namespace
