#include "components/scale/KVT_Scale.h"

#include "platform/host.h"
#include "platform/printers.h"
#include "platform/rtl_datetime.h"
#include "tests/support/host_support.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace kvt;
using vcl::TBitmap;
using vcl::TRect;

using test_support::InkBox;
using test_support::InkPixels;
using test_support::PixelSet;
using test_support::Px;
using test_support::ReferenceTextBox;
using test_support::TextSize;

// A standalone scale with its window, painted at once by its setters.
std::unique_ptr<TScale> MakeScale(int width, int height, TScaleType type) {
    auto scale = std::make_unique<TScale>(nullptr);
    scale->SetBounds(0, 0, width, height);
    scale->SetScaleType(type);
    // Comes last, because it lifts the start suppression of painting. Size and type are then set
    // without a picture being drawn for each of them.
    scale->HandleNeeded();
    return scale;
}

// A small plain scale whose every pixel is predictable: white, no frame, no labels.
std::unique_ptr<TScale> PlainScale(int width, int height, TScaleType type) {
    auto scale = MakeScale(width, height, type);
    scale->SetColorBackGnd(vcl::clWhite);
    scale->SetFrameStyle(fsNone);
    // Without labels the ink is just base line and ticks, which do not depend on the font.
    scale->SetLabelType(ftNoFigs);
    scale->SetMarginLeft(5);
    scale->SetMarginRight(5);
    scale->SetMarginTop(5);
    scale->SetMarginBottom(5);
    scale->SetMinTicks(2);
    // The width divided by MinTicks is 5, for which the scale takes main steps of 2 and short
    // steps of 0.5. With margins of 5, a length of 60 maps the range to pixels 5 to 54.
    scale->SetRangeLowHigh(0, 10);
    return scale;
}

// The pixels of a tick from the base line b at pixel p, `length` long, by the platform's
// line rule (the end point is left out).
void AddTick(PixelSet& set, TScaleType type, int p, int b, int length) {
    // The tick includes the pixel on the base line, k = 0. Ticks run from the base line into the
    // control: up, down, right and left in the order of the cases. Overlaps with the base line or
    // other ticks do no harm, as the set holds a pixel once.
    for (int k = 0; k < length; ++k) {
        switch (type) {
        case sctXB:
            set.insert({p, b - k});
            break;
        case sctXT:
            set.insert({p, b + k});
            break;
        case sctYL:
            set.insert({b + k, p});
            break;
        case sctYR:
            set.insert({b - k, p});
            break;
        }
    }
}

// Counts the rendered events and keeps the canvases they were given.
struct PaintCounter {
    int before = 0;
    int after = 0;
    vcl::TCanvas* beforeCanvas = nullptr;
    vcl::TCanvas* afterCanvas = nullptr;
    // The handlers capture this, so the counter must stay in place as long as the scale may paint.
    // Attaching replaces handlers set before.
    void Attach(TScale& scale) {
        scale.SetOnBeforeScaleRendered([this](vcl::TObject*, vcl::TCanvas* c) {
            ++before;
            beforeCanvas = c;
        });
        scale.SetOnAfterScaleRendered([this](vcl::TObject*, vcl::TCanvas* c) {
            ++after;
            afterCanvas = c;
        });
    }
};

// ===================================================================================
// Construction and setters
// ===================================================================================

// The start values of every property that ResetDefaults sets.
void ExpectStartValues(const TScale& scale) {
    // Used both on a new scale and after ResetDefaults, so a start value changed in one place only
    // makes a test fail.
    EXPECT_EQ(scale.Caption(), "");
    EXPECT_EQ(scale.CaptionPosX(), 4);
    EXPECT_EQ(scale.CaptionPosY(), 4);
    EXPECT_EQ(scale.CaptionAlignment(), vcl::taCenter);
    EXPECT_EQ(scale.CaptionAnchor(), uaSclTopLft);
    EXPECT_EQ(scale.ColorBackGnd(), vcl::clBtnFace);
    EXPECT_EQ(scale.ColorScale(), vcl::clBlack);
    EXPECT_EQ(scale.ColorScheme(), csBWG);
    EXPECT_EQ(scale.DecPlaces(), -2);
    EXPECT_EQ(scale.FrameStyle(), fsLowered);
    EXPECT_EQ(scale.LabelType(), ftNum);
    EXPECT_FALSE(scale.Logarithmic());
    EXPECT_EQ(scale.MarginTop(), 20);
    EXPECT_EQ(scale.MarginBottom(), 20);
    EXPECT_EQ(scale.MarginLeft(), 20);
    EXPECT_EQ(scale.MarginRight(), 20);
    EXPECT_EQ(scale.MinTicks(), 3);
    // The tick list is filled by painting, and nothing has been painted in this state.
    EXPECT_EQ(scale.NumTicks(), 0);
    EXPECT_EQ(scale.RangeLow(), 0.0);
    EXPECT_EQ(scale.RangeHigh(), 100.0);
    EXPECT_TRUE(scale.ShortTicks());
    EXPECT_TRUE(scale.ShowBaseLine());
    EXPECT_EQ(scale.ScaleType(), sctXB);
    EXPECT_FALSE(scale.Transparent());
    // The start state suppresses painting and has the loading flag set. While the flag is set,
    // setters such as SetLogarithmic accept values that they refuse later.
    EXPECT_TRUE(scale.PaintSuppressed());
    EXPECT_FALSE(scale.Embedded());
    EXPECT_TRUE(scale.LoadingFlag());
    EXPECT_EQ(scale.DateFormat()->DateSeparator(), '-');
    EXPECT_EQ(scale.DateFormat()->DateOrder(), doDDMMYY);
    EXPECT_EQ(scale.DateFormat()->DateForTime(), dtOnePerDay);
    EXPECT_EQ(scale.DateFormat()->TimeFormat(), tfHHMMSS);
    EXPECT_EQ(scale.DateFormat()->TimeSeparator(), ':');
    EXPECT_EQ(scale.DateFormat()->YearLength(), ylYYYY);
    EXPECT_TRUE(scale.DateFormat()->MonthName());
}

TEST(ScaleControl, StartValues) {
    TScale scale(nullptr);
    EXPECT_EQ(scale.Width(), 400);
    EXPECT_EQ(scale.Height(), 400);
    ExpectStartValues(scale);
    // The mapping: 0 on x = 20, 100 on x = 379.
    EXPECT_EQ(scale.ValueToPixel(0), 20);
    // The axis spans 400 - 20 - 20 - 1 = 359 pixels, so its end lies at 20 + 359 = 379.
    EXPECT_EQ(scale.ValueToPixel(100), 379);
}

TEST(ScaleControl, AConstScaleHandsOutItsDateFormatReadOnly) {
    TScale scale(nullptr);
    const TScale& view = scale;
    // Checked at compile time: only a scale that is not const gives out options that can be
    // changed. Both calls return the same object, as the last line shows.
    static_assert(std::is_same_v<decltype(view.DateFormat()), const TDTLabel*>);
    static_assert(std::is_same_v<decltype(scale.DateFormat()), TDTLabel*>);
    EXPECT_EQ(view.DateFormat(), scale.DateFormat());
}

TEST(ScaleControl, ResetDefaultsRestoresTheStartValuesButNotTheSize) {
    auto scale = MakeScale(200, 50, sctYR);
    // This pair clears the loading flag, so the reset has something to restore when the flag is
    // checked below.
    scale->BeginLoading();
    scale->EndLoading();
    scale->SetCaption("c");
    scale->SetCaptionPosX(1);
    scale->SetCaptionAlignment(vcl::taLeftJustify);
    scale->SetCaptionAnchor(uaSclBotRgt);
    scale->SetColorBackGnd(vcl::clYellow);
    scale->SetColorScale(vcl::clRed);
    scale->SetColorScheme(csSystem);
    scale->DateFormat()->SetDateSeparator('/');
    scale->DateFormat()->SetTimeFormat(tfAMPM);
    scale->SetDecPlaces(5);
    scale->SetFrameStyle(fsRaised);
    scale->SetLabelType(ftUserText);
    scale->SetMarginLeft(3);
    scale->SetMarginBottom(4);
    scale->SetMinTicks(7);
    scale->SetRangeLowHigh(-3, 3);
    scale->SetShortTicks(false);
    scale->SetShowBaseLine(false);
    scale->SetScaleInscript("$");
    scale->SetTransparent(true);
    scale->SetUserTickText("a");
    PaintCounter paints;
    // Attached after the changes above. From here the counter sees the reset and what follows it.
    paints.Attach(*scale);

    // The reset suppresses painting again, which is why no event is expected although the window
    // exists and many properties change.
    scale->ResetDefaults();
    ExpectStartValues(*scale);
    EXPECT_EQ(scale->Width(), 200);
    EXPECT_EQ(scale->Height(), 50);
    EXPECT_TRUE(scale->PaintSuppressed());
    EXPECT_TRUE(scale->LoadingFlag());
    EXPECT_EQ(paints.before, 0);
    // The mapping of the start range on the kept size: 0 at x = 20, 100 at x = 179.
    EXPECT_EQ(scale->ValueToPixel(0), 20);
    // The width stays 200, so the axis spans 200 - 41 = 159 pixels and ends at 179.
    EXPECT_EQ(scale->ValueToPixel(100), 179);
    // The frame colours follow the restored scheme.
    scale->SuppressPaint(false);
    EXPECT_EQ(paints.before, 1);
    // The grey shadow of the start scheme. The csSystem colours set before must not survive in the
    // frame.
    EXPECT_EQ(scale->Surface()->ScanLine(0)[0], Px(0x808080));
    // The options' change notification still reaches the repaint request.
    scale->DateFormat()->SetDateOrder(doMMDDYY);
    // The count would stay at 1 if the reset left the scale with an options object that is no
    // longer connected to it.
    EXPECT_EQ(paints.before, 2);
}

TEST(ScaleControl, RangeEndsNeverMeet) {
    TScale scale(nullptr);
    scale.SetRangeHigh(100);
    // The end named in the call keeps its value and the other gives way by 1. Equal ends would
    // leave the mapping a width of zero to divide by.
    scale.SetRangeLow(100);
    EXPECT_EQ(scale.RangeLow(), 100.0);
    EXPECT_EQ(scale.RangeHigh(), 101.0);
    scale.SetRangeLowHigh(5, 5);
    EXPECT_EQ(scale.RangeLow(), 5.0);
    EXPECT_EQ(scale.RangeHigh(), 6.0);
    scale.SetRangeHigh(5); // equal to RangeLow: RangeLow moves to 6 (a reversed range)
    EXPECT_EQ(scale.RangeHigh(), 5.0);
    EXPECT_EQ(scale.RangeLow(), 6.0);
    // Where + 1 is lost in rounding the ends still differ.
    scale.SetRangeLowHigh(1e300, 1e300);
    // Neighbouring doubles near 1e300 are much further apart than 1, so adding 1 returns the same
    // number. The end has to move by a step that counts at this size.
    EXPECT_NE(scale.RangeLow(), scale.RangeHigh());
    // The lowest finite double. The other end must move away from it without becoming infinite.
    scale.SetRangeHigh(-1.7976931348623157e308);
    scale.SetRangeLow(-1.7976931348623157e308);
    EXPECT_NE(scale.RangeLow(), scale.RangeHigh());
    EXPECT_TRUE(std::isfinite(scale.RangeHigh()));
}

TEST(ScaleControl, NonFiniteRangeEndsAreStoredAndMapAsBefore) {
    auto scale = MakeScale(400, 60, sctXT);
    const int low = scale->ValueToPixel(0);
    const int high = scale->ValueToPixel(100);
    const double inf = std::numeric_limits<double>::infinity();
    scale->SetRangeLow(std::nan(""));
    EXPECT_TRUE(std::isnan(scale->RangeLow()));
    EXPECT_EQ(scale->RangeHigh(), 100.0);
    scale->SetRangeHigh(inf);
    EXPECT_EQ(scale->RangeHigh(), inf);
    // The map keeps the last coefficients of a range that had them.
    EXPECT_EQ(scale->ValueToPixel(0), low);
    EXPECT_EQ(scale->ValueToPixel(100), high);
    scale->SetRangeLowHigh(-inf, 3);
    EXPECT_EQ(scale->RangeLow(), -inf);
    EXPECT_EQ(scale->RangeHigh(), 3.0);
    scale->SetRangeLowHigh(inf, inf); // equal: the high end becomes the largest double
    EXPECT_EQ(scale->RangeLow(), inf);
    EXPECT_EQ(scale->RangeHigh(), std::numeric_limits<double>::max());
    scale->PaintNow(); // no ticks for such ranges, and the walk ends
    EXPECT_EQ(scale->NumTicks(), 0);
}

TEST(ScaleControl, FarValuesMapToTheIntRangeWithoutItsLowestValue) {
    constexpr int kMax = 2147483647;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        const char* what;
        TScaleType type;
        double low, high;
        bool log;
        double value;
        int pixel;
    };
    // A new scale is 400 x 400 with margins 20: 0 .. 100 spans pixels 20 .. 379.
    const Case cases[] = {
        {"far right", sctXB, 0, 100, false, 1e300, kMax},
        {"far left", sctXB, 0, 100, false, -1e300, -kMax},
        {"infinity", sctXB, 0, 100, false, inf, kMax},
        {"minus infinity", sctXB, 0, 100, false, -inf, -kMax},
        {"not a number", sctXB, 0, 100, false, nan, 0},
        {"beyond a billion, not limited", sctXB, 0, 100, false, 5e8, 1795000020},
        {"reversed range", sctXB, 100, 0, false, 1e300, -kMax},
        {"vertical: up is lower", sctYL, 0, 100, false, 1e300, -kMax},
        {"vertical reversed", sctYR, 100, 0, false, 1e300, kMax},
        {"logarithmic infinity", sctXT, 1, 1000, true, inf, kMax},
        {"logarithmic far but finite", sctXT, 1, 1000, true, 1e300, 20 + 100 * 359},
        {"logarithmic zero", sctXT, 1, 1000, true, 0, 0},
        {"logarithmic reversed zero", sctXT, 1000, 1, true, 0, 400},
    };
    for (const Case& c : cases) {
        auto scale = MakeScale(400, 400, c.type);
        scale->SetRangeLowHigh(c.low, c.high);
        scale->SetLogarithmic(c.log);
        EXPECT_EQ(scale->ValueToPixel(c.value), c.pixel) << c.what;
    }
}

TEST(ScaleControl, ClampingSetters) {
    TScale scale(nullptr);
    // 0 is kept as a value of its own, and 1 and negative numbers become 2. The upper limit is 10.
    const struct { int in, out; } minTicks[] = {{1, 2}, {50, 10}, {0, 0}, {-5, 2}, {7, 7}};
    for (const auto& c : minTicks) {
        scale.SetMinTicks(c.in);
        EXPECT_EQ(scale.MinTicks(), c.out) << c.in;
    }
    scale.SetDecPlaces(20);
    EXPECT_EQ(scale.DecPlaces(), 12);
    scale.SetDecPlaces(-9);
    // Negative places down to -3 are accepted as settings of their own; the start value is -2.
    EXPECT_EQ(scale.DecPlaces(), -3);
    scale.SetMarginLeft(-4);
    scale.SetMarginTop(-1);
    EXPECT_EQ(scale.MarginLeft(), 0);
    EXPECT_EQ(scale.MarginTop(), 0);
}

TEST(ScaleControl, LabelTypeAndLogarithmic) {
    TScale scale(nullptr);
    scale.SetLogarithmic(true); // the loading flag is set: accepted even with RangeLow 0
    EXPECT_TRUE(scale.Logarithmic());
    scale.SetRangeLowHigh(1, 1001);
    // 359 pixels times log(101) / log(1001), about 0.668, gives 240, plus the margin of 20.
    EXPECT_EQ(scale.ValueToPixel(101), 260); // logarithmic mapping
    scale.SetLabelType(ftDateTime);
    // Date-time labels and a logarithmic axis exclude each other. Choosing the label type switches
    // the axis back to linear.
    EXPECT_FALSE(scale.Logarithmic());
    // The mapping is linear again at once.
    EXPECT_EQ(scale.ValueToPixel(101), 56);
    scale.SetLabelType(ftTime);
    // Choosing time labels also sets four decimals, which show when the range is labelled with
    // numbers instead.
    EXPECT_EQ(scale.DecPlaces(), 4);

    // After loading the checks apply.
    TScale loaded(nullptr);
    // Loading has to be begun and ended to clear the flag; a scale created in code keeps it set.
    loaded.BeginLoading();
    loaded.EndLoading();
    EXPECT_FALSE(loaded.LoadingFlag());
    // A logarithmic axis needs a positive RangeLow, as 0 has no logarithm.
    loaded.SetLogarithmic(true); // RangeLow is 0
    EXPECT_FALSE(loaded.Logarithmic());
    loaded.SetRangeLowHigh(1, 1000);
    // The range is now valid, so the refusal that follows is due to the label type alone. With
    // ftNum the same call succeeds.
    loaded.SetLabelType(ftDateTime);
    loaded.SetLogarithmic(true);
    EXPECT_FALSE(loaded.Logarithmic());
    loaded.SetLabelType(ftNum);
    loaded.SetLogarithmic(true);
    EXPECT_TRUE(loaded.Logarithmic());
}

TEST(ScaleControl, ColorSchemeSetsFrameColours) {
    auto scale = MakeScale(20, 20, sctXB);
    scale->SetColorScheme(csSystem);
    scale->Paint();
    // fsLowered: outer top-left in the shadow colour, outer bottom-right in the highlight.
    const TBitmap& s = *scale->Surface();
    EXPECT_EQ(s.ScanLine(0)[0], Px(vcl::clBtnShadow));
    EXPECT_EQ(s.ScanLine(19)[19], Px(vcl::clBtnHighlight));
}

// ===================================================================================
// Painting order, suppression, repaint requests
// ===================================================================================

TEST(ScalePainting, SuppressedUntilTheWindowExists) {
    TScale scale(nullptr);
    PaintCounter paints;
    paints.Attach(scale);
    // A setter's repaint request and a direct Paint are both without effect as long as the
    // suppression holds.
    scale.SetCaption("x");
    scale.Paint();
    EXPECT_EQ(paints.before, 0);
    scale.HandleNeeded();
    EXPECT_FALSE(scale.PaintSuppressed());
    EXPECT_EQ(paints.before, 0); // CreateWnd does not paint by itself
    scale.SetCaption("y");
    EXPECT_EQ(paints.before, 1);
    EXPECT_EQ(paints.after, 1);
    // Opaque painting hands the bitmap's canvas to the after-event, not the target.
    EXPECT_EQ(paints.beforeCanvas, scale.Canvas());
    EXPECT_NE(paints.afterCanvas, scale.Canvas());

    // A change made while painting is suppressed is not lost: it appears with the repaint that
    // lifting the suppression causes.
    scale.SuppressPaint(true);
    scale.SetCaption("z");
    EXPECT_EQ(paints.before, 1);
    scale.SuppressPaint(false); // lifting the suppression repaints
    EXPECT_EQ(paints.before, 2);
    scale.SuppressPaint(false); // unchanged: nothing
    EXPECT_EQ(paints.before, 2);
}

TEST(ScalePainting, WhichSettersCompareBeforeRepainting) {
    // Each setter applied with the value the scale already holds: the comparing setters
    // do nothing, all others repaint.
    auto scale = MakeScale(120, 60, sctXB);
    PaintCounter paints;
    paints.Attach(*scale);
    TScale& s = *scale;
    // A separate object with equal contents. SetDateFormat repaints for it, which shows that the
    // contents are not compared.
    TDTLabel sameOptions;
    sameOptions.Assign(s.DateFormat());
    // The last member is the number of paints expected from one call. Compound setters count as
    // well: SetRangeLowHigh sets two values and copying a scale onto itself sets many, but each
    // must paint once.
    const struct {
        const char* name;
        std::function<void()> apply;
        int paints;
    } cases[] = {
        {"ColorBackGnd", [&] { s.SetColorBackGnd(s.ColorBackGnd()); }, 0},
        {"ColorScale", [&] { s.SetColorScale(s.ColorScale()); }, 0},
        {"ColorScheme", [&] { s.SetColorScheme(s.ColorScheme()); }, 0},
        {"FrameStyle", [&] { s.SetFrameStyle(s.FrameStyle()); }, 0},
        {"ShortTicks", [&] { s.SetShortTicks(s.ShortTicks()); }, 0},
        {"ScaleType", [&] { s.SetScaleType(s.ScaleType()); }, 0},
        {"Embedded", [&] { s.SetEmbedded(s.Embedded()); }, 0},
        {"SuppressPaint", [&] { s.SuppressPaint(s.PaintSuppressed()); }, 0},
        {"SetDrawTarget", [&] { s.SetDrawTarget(nullptr, 0, 0); }, 0},
        {"Caption", [&] { s.SetCaption(s.Caption()); }, 1},
        {"CaptionPosX", [&] { s.SetCaptionPosX(s.CaptionPosX()); }, 1},
        {"CaptionPosY", [&] { s.SetCaptionPosY(s.CaptionPosY()); }, 1},
        {"CaptionAlignment", [&] { s.SetCaptionAlignment(s.CaptionAlignment()); }, 1},
        {"CaptionAnchor", [&] { s.SetCaptionAnchor(s.CaptionAnchor()); }, 1},
        {"DateFormat", [&] { s.SetDateFormat(&sameOptions); }, 1},
        {"DecPlaces", [&] { s.SetDecPlaces(s.DecPlaces()); }, 1},
        {"LabelType", [&] { s.SetLabelType(s.LabelType()); }, 1},
        {"Logarithmic", [&] { s.SetLogarithmic(s.Logarithmic()); }, 1},
        {"MarginTop", [&] { s.SetMarginTop(s.MarginTop()); }, 1},
        {"MarginBottom", [&] { s.SetMarginBottom(s.MarginBottom()); }, 1},
        {"MarginLeft", [&] { s.SetMarginLeft(s.MarginLeft()); }, 1},
        {"MarginRight", [&] { s.SetMarginRight(s.MarginRight()); }, 1},
        {"MinTicks", [&] { s.SetMinTicks(s.MinTicks()); }, 1},
        {"RangeLow", [&] { s.SetRangeLow(s.RangeLow()); }, 1},
        {"RangeHigh", [&] { s.SetRangeHigh(s.RangeHigh()); }, 1},
        {"RangeLowHigh", [&] { s.SetRangeLowHigh(s.RangeLow(), s.RangeHigh()); }, 1},
        {"ShowBaseLine", [&] { s.SetShowBaseLine(s.ShowBaseLine()); }, 1},
        {"ScaleInscript", [&] { s.SetScaleInscript(s.ScaleInscript()); }, 1},
        {"Transparent", [&] { s.SetTransparent(s.Transparent()); }, 1},
        {"UserTickText", [&] { s.SetUserTickText(s.UserTickText()); }, 1},
        {"a DateFormat option", [&] { s.DateFormat()->SetDateOrder(doMMDDYY); }, 1},
        {"Assign", [&] { s.Assign(&s); }, 1},
    };
    for (const auto& c : cases) {
        // The difference is measured, so a case does not depend on how often the earlier ones
        // painted.
        const int before = paints.before;
        c.apply();
        EXPECT_EQ(paints.before - before, c.paints) << c.name;
    }
    // The comparing setters repaint once the value differs.
    const struct {
        const char* name;
        std::function<void()> apply;
    } changes[] = {
        {"ColorBackGnd", [&] { s.SetColorBackGnd(vcl::clYellow); }},
        {"ColorScale", [&] { s.SetColorScale(vcl::clRed); }},
        {"ColorScheme", [&] { s.SetColorScheme(csSystem); }},
        {"FrameStyle", [&] { s.SetFrameStyle(fsRaised); }},
        {"ShortTicks", [&] { s.SetShortTicks(false); }},
        {"ScaleType", [&] { s.SetScaleType(sctXT); }},
    };
    for (const auto& c : changes) {
        const int before = paints.before;
        c.apply();
        EXPECT_EQ(paints.before - before, 1) << c.name;
    }
}

TEST(ScalePainting, PaintNowLiftsTheSuppressionOnce) {
    TScale scale(nullptr);
    PaintCounter paints;
    paints.Attach(scale);
    // The scale has no window and stays suppressed, so without PaintNow it would not paint here.
    scale.SetEmbedded(true);
    scale.PaintNow();
    EXPECT_EQ(paints.before, 1);
    // The suppression is put back after the one paint, so later setters stay silent.
    EXPECT_TRUE(scale.PaintSuppressed());
    scale.SetCaption("still suppressed");
    EXPECT_EQ(paints.before, 1);
}

TEST(ScalePainting, TransparentStandaloneInvalidatesEmbeddedPaints) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    auto scale = MakeScale(100, 50, sctXB);
    PaintCounter paints;
    paints.Attach(*scale);
    scale->SetTransparent(true);
    EXPECT_EQ(paints.before, 0);
    EXPECT_TRUE(host.RepaintPending(scale.get()));
    host.RunPendingRepaints();
    EXPECT_EQ(paints.before, 1);
    scale->SetEmbedded(true); // embedded: at once
    EXPECT_EQ(paints.before, 2);
    scale->SetCaption("c");
    EXPECT_EQ(paints.before, 3);
    EXPECT_FALSE(host.RepaintPending(scale.get()));
}

// A transparent standalone scale used to keep its previous picture: after a range change
// the old ticks stayed beside the new ones.
TEST(ScalePainting, TransparentStandaloneScaleDropsTheOldTicksOnARangeChange) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    vcl::TWinControl form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    form.SetColor(vcl::clYellow);
    auto transparentScale = [&](double high) {
        auto scale = PlainScale(100, 40, sctXB);
        scale->SetParent(&form);
        scale->SetLeft(10);
        scale->SetRangeHigh(high);
        scale->SetTransparent(true);
        host.RunPendingRepaints();
        return scale;
    };
    auto scale = transparentScale(10);
    const PixelSet before = InkPixels(*scale->Surface(), Px(vcl::clYellow));
    scale->SetRangeHigh(7);
    host.RunPendingRepaints();
    const PixelSet after = InkPixels(*scale->Surface(), Px(vcl::clYellow));

    auto fresh = transparentScale(7);
    const PixelSet expected = InkPixels(*fresh->Surface(), Px(vcl::clYellow));
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(before, expected); // the ticks did move
    EXPECT_EQ(after, expected);
    EXPECT_EQ(scale->Surface()->ScanLine(0)[0], Px(vcl::clYellow)); // the form shows
}

TEST(ScalePainting, TransparentStandaloneScaleShowsThePictureBehindIt) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    vcl::TWinControl form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    vcl::TCanvas* behind = form.Canvas(); // a picture: left half navy, right half olive
    behind->Brush()->SetColor(vcl::clNavy);
    behind->FillRect({0, 0, 60, 100});
    behind->Brush()->SetColor(vcl::clOlive);
    behind->FillRect({60, 0, 200, 100});
    auto scale = PlainScale(100, 40, sctXB);
    scale->SetParent(&form);
    scale->SetBounds(10, 20, 100, 40);
    scale->SetShowBaseLine(false);
    scale->SetTransparent(true);
    host.RunPendingRepaints();
    const TBitmap* s = scale->Surface();
    EXPECT_EQ(s->ScanLine(0)[0], Px(vcl::clNavy));   // form x 10
    EXPECT_EQ(s->ScanLine(0)[49], Px(vcl::clNavy));  // form x 59
    EXPECT_EQ(s->ScanLine(0)[50], Px(vcl::clOlive)); // form x 60
    EXPECT_EQ(s->ScanLine(39)[99], Px(vcl::clOlive));
}

// A chart copies its font into each of its embedded scales on every paint and moves,
// hides and shows them: none of that may reach the host, which shows no window of theirs.
TEST(ScalePainting, EmbeddedScaleLeavesTheHostCountersAtZero) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    TBitmap target(300, 200);
    TScale scale(nullptr); // its construction sizes it while not yet embedded
    scale.SetEmbedded(true);
    scale.SetDrawTarget(target.Canvas(), 0, 0);
    const int changesBefore = host.ChangeCount(&scale);
    const int presentsBefore = host.PresentCount(&scale);
    vcl::TFont chartFont;
    chartFont.SetName("Arial");
    for (int paint = 0; paint < 32; ++paint) {
        chartFont.SetHeight(-11 - paint % 3);
        scale.Font()->Assign(&chartFont);
        scale.SetFont(&chartFont);
        scale.SetVisible(paint % 2 == 0);
        scale.SetBounds(paint, 0, 300 - paint, 200);
        scale.SetTransparent(paint % 4 == 0);
        scale.PaintNow();
    }
    EXPECT_EQ(host.ChangeCount(&scale) - changesBefore, 0);
    EXPECT_EQ(host.PresentCount(&scale) - presentsBefore, 0);
    EXPECT_FALSE(host.RepaintPending(&scale));
    EXPECT_EQ(host.PendingRepaintCount(), 0);
    EXPECT_FALSE(scale.SurfaceAllocated()); // it drew into the target only
}

TEST(ScalePainting, InvisibleScales) {
    auto scale = MakeScale(50, 50, sctXB);
    PaintCounter paints;
    paints.Attach(*scale);
    scale->SetVisible(false);
    scale->Paint();
    EXPECT_EQ(paints.before, 0);
    // In design mode an invisible standalone control still has to be seen, so the flag overrides
    // Visible. The last part shows that this does not hold for embedded scales.
    scale->SetDesigning(true); // a standalone scale still paints in design mode
    scale->Paint();
    EXPECT_EQ(paints.before, 1);
    scale->SetEmbedded(true); // an embedded one does not
    // Read after SetEmbedded, so only the direct Paint that follows is judged.
    const int before = paints.before;
    scale->Paint();
    EXPECT_EQ(paints.before, before);
}

TEST(ScalePainting, NothingWhileThePlatformLoads) {
    auto scale = MakeScale(50, 50, sctXB);
    PaintCounter paints;
    paints.Attach(*scale);
    // Separate from the suppression: the window exists and painting is allowed, but while the
    // platform loads, setters just store their values.
    scale->BeginLoading();
    const double ppu = scale->PixPerUnit();
    scale->SetRangeLowHigh(0, 10); // mapping not recomputed while loading
    EXPECT_EQ(scale->PixPerUnit(), ppu);
    EXPECT_EQ(paints.before, 0);
    scale->EndLoading(); // Loaded: mapping, loading flag cleared, repaint
    // The axis spans 50 - 41 = 9 pixels, first for 100 units and now for 10, so the factor must
    // change once the mapping is computed.
    EXPECT_NE(scale->PixPerUnit(), ppu);
    EXPECT_FALSE(scale->LoadingFlag());
    EXPECT_EQ(paints.before, 1);
}

// ===================================================================================
// Pixels: base line, ticks, frame
// ===================================================================================

TEST(ScalePixels, NewScaleBaseLineAndTicks) {
    auto scale = MakeScale(400, 400, sctXB);
    // Changing the label type repaints, so the surface is complete without a call of Paint.
    scale->SetLabelType(ftNoFigs);
    const TBitmap& s = *scale->Surface();
    const std::uint32_t black = Px(vcl::clBlack);
    const std::uint32_t face = Px(vcl::clBtnFace);
    // Base line at y = 379 from x = 20 up to (not including) 379.
    for (int x = 20; x < 379; ++x)
        EXPECT_EQ(s.ScanLine(379)[x], black) << x;
    // The neighbours to the left of the line and below it prove that it starts at 20 and is one
    // pixel thick.
    EXPECT_EQ(s.ScanLine(379)[19], face);
    EXPECT_EQ(s.ScanLine(380)[100], face);
    // Main ticks every 20 point upwards, 7 pixels including the base line.
    for (double v : {0.0, 20.0, 40.0, 60.0, 80.0, 100.0}) {
        // The position is taken from the mapping, not worked out again, so the test checks that
        // ticks are drawn where ValueToPixel says.
        const int p = scale->ValueToPixel(v);
        for (int y = 373; y <= 379; ++y)
            EXPECT_EQ(s.ScanLine(y)[p], black) << v << " " << y;
        // The pixel above the tick is background, which fixes its length at 7: rows 373 to 379.
        EXPECT_EQ(s.ScanLine(372)[p], face) << v;
    }
    // Short ticks every 5, 4 pixels.
    const int p5 = scale->ValueToPixel(5);
    // Rows 376 to 379 make the 4 pixels of a short tick.
    EXPECT_EQ(s.ScanLine(376)[p5], black);
    EXPECT_EQ(s.ScanLine(375)[p5], face);
    // The lowered frame: shadow, highlight, dark and light.
    EXPECT_EQ(s.ScanLine(0)[0], Px(0x808080));
    // The corners that two edges share: top right belongs to the shadow and bottom left to the
    // highlight, so the order in which the edges are drawn matters.
    EXPECT_EQ(s.ScanLine(0)[399], Px(0x808080));
    EXPECT_EQ(s.ScanLine(399)[399], Px(0xFFFFFF));
    EXPECT_EQ(s.ScanLine(399)[0], Px(0xFFFFFF));
    EXPECT_EQ(s.ScanLine(1)[1], Px(0x000000));
    EXPECT_EQ(s.ScanLine(398)[398], Px(0xC0C0C0));
    EXPECT_EQ(s.ScanLine(200)[200], face);
}

// Every ink pixel of a small scale of each type: base line and ticks, nothing else.
TEST(ScalePixels, EveryPixelOfSmallScales) {
    for (TScaleType type : {sctXB, sctXT, sctYL, sctYR}) {
        const bool vertical = type == sctYL || type == sctYR;
        auto scale = vertical ? PlainScale(30, 60, type) : PlainScale(60, 30, type);
        const int w = scale->Width(), h = scale->Height();
        // Bottom and right base lines lie one pixel inside the margin, 30 - 5 - 1 = 24. Top and
        // left ones lie on the margin itself, at 5.
        const int b = type == sctXB ? h - 5 - 1 : type == sctXT ? 5 : type == sctYL ? 5 : w - 5 - 1;
        // The set holds the whole ink of the picture, so a surplus pixel fails the test just as a
        // missing one does.
        PixelSet expected;
        if (vertical)
            for (int y = 5; y < h - 5 - 1; ++y)
                expected.insert({b, y});
        else
            for (int x = 5; x < w - 5 - 1; ++x)
                expected.insert({x, b});
        // 0..10 with MinTicks 2: step 2 (a quotient of 5 takes the smaller mantissa),
        // short ticks every 0.5.
        for (int i = 0; i <= 20; ++i)
            AddTick(expected, type, scale->ValueToPixel(i * 0.5), b, 4);
        // Main ticks are one pixel shorter on vertical scales. They cover the short ticks at the
        // same positions.
        for (int i = 0; i <= 5; ++i)
            AddTick(expected, type, scale->ValueToPixel(i * 2.0), b, vertical ? 6 : 7);
        EXPECT_EQ(InkPixels(*scale->Surface(), Px(vcl::clWhite)), expected) << type;
        // The 21 short positions are recorded on each type. A vertical scale records its 6 main
        // ticks as well, so those values stand twice in its list.
        EXPECT_EQ(scale->NumTicks(), vertical ? 21 + 6 : 21);
    }
}

TEST(ScalePixels, BaseLineCanBeSwitchedOff) {
    auto scale = PlainScale(60, 30, sctXB);
    scale->SetShowBaseLine(false);
    scale->SetShortTicks(false);
    // Without the base line the ticks keep their full length, including the pixel at y = 24.
    PixelSet expected;
    for (int i = 0; i <= 5; ++i)
        AddTick(expected, sctXB, scale->ValueToPixel(i * 2.0), 24, 7);
    EXPECT_EQ(InkPixels(*scale->Surface(), Px(vcl::clWhite)), expected);
}

TEST(ScalePixels, ReversedRangeStartsAtTheLeftMargin) {
    auto scale = PlainScale(60, 30, sctXB);
    scale->SetRangeLowHigh(10, 0);
    EXPECT_EQ(scale->ValueToPixel(10), 5);
    // The axis spans 60 - 11 = 49 pixels, so the second end lies at 5 + 49 = 54.
    EXPECT_EQ(scale->ValueToPixel(0), 54);
    // Tick positions are counted from 1, in the order of the walk.
    EXPECT_EQ(scale->TickPos(1), 10.0); // short ticks from 10 down
    const TBitmap& s = *scale->Surface();
    // Row 18 is the last of the 7 pixels counted up from y = 24. A short tick ends at row 21, so
    // this pixel belongs to a main tick.
    EXPECT_EQ(s.ScanLine(18)[5], Px(vcl::clBlack)); // long tick at 10
}

TEST(ScalePixels, LogarithmicDecades) {
    auto scale = PlainScale(65, 30, sctXB);
    scale->SetRangeLowHigh(1, 1000);
    scale->SetLogarithmic(true);
    ASSERT_TRUE(scale->Logarithmic());
    // One tick for each power of ten from 1 to 1000. Short ticks are switched on in a plain scale,
    // but none are drawn here.
    ASSERT_EQ(scale->NumTicks(), 4);
    EXPECT_EQ(scale->TickPos(1), 1.0);
    // Compared with a tolerance, while the first tick must equal RangeLow exactly.
    EXPECT_DOUBLE_EQ(scale->TickPos(4), 1000.0);
    // n = 65 - 10 - 1 = 54 pixels over three decades: 18 per decade.
    PixelSet expected;
    for (int x = 5; x < 59; ++x)
        expected.insert({x, 24});
    for (int x : {5, 23, 41, 59})
        AddTick(expected, sctXB, x, 24, 7);
    EXPECT_EQ(InkPixels(*scale->Surface(), Px(vcl::clWhite)), expected);
}

TEST(ScalePixels, ColourOfTicksAndBaseLine) {
    auto scale = PlainScale(60, 30, sctXT);
    scale->SetColorScale(vcl::clRed);
    const auto ink = InkPixels(*scale->Surface(), Px(vcl::clWhite));
    ASSERT_FALSE(ink.empty());
    // Checks the ink itself, so neither base line nor ticks may keep the start colour.
    for (const auto& [x, y] : ink)
        EXPECT_EQ(scale->Surface()->ScanLine(y)[x], Px(vcl::clRed));
}

// ===================================================================================
// Labels
// ===================================================================================

struct LabelPlacement : ::testing::Test {
    // Labels 0 .. 100 in steps of 20 on a 200 x 60 scale.
    std::unique_ptr<TScale> Scale(TScaleType type, int marginLeft, int marginRight) {
        // The axis has a length of 200 for each type, so the labels are equally far apart; top and
        // bottom margins stay at 20.
        const bool vertical = type == sctYL || type == sctYR;
        auto scale = vertical ? MakeScale(80, 200, type) : MakeScale(200, 80, type);
        scale->SetColorBackGnd(vcl::clWhite);
        scale->SetFrameStyle(fsNone);
        // Base line and frame are off, so their ink cannot reach the windows in which the labels
        // are measured.
        scale->SetShowBaseLine(false);
        scale->SetMarginLeft(marginLeft);
        scale->SetMarginRight(marginRight);
        return scale;
    }
};

TEST_F(LabelPlacement, HorizontalCentredAndKeptInside) {
    // Margins of 0 and 1 put the end ticks so close to the edge that a centred label would be cut
    // off.
    const struct {
        TScaleType type;
        int marginLeft, marginRight;
    } cases[] = {{sctXB, 20, 20}, {sctXT, 20, 20}, {sctXB, 0, 0}, {sctXT, 1, 0}};
    for (const auto& c : cases) {
        auto scale = Scale(c.type, c.marginLeft, c.marginRight);
        const int b = c.type == sctXB ? 80 - 20 - 1 : 20;
        const std::uint32_t white = Px(vcl::clWhite);
        const TBitmap& s = *scale->Surface();
        for (double v : {0.0, 40.0, 100.0}) {
            const std::string text = v == 0 ? "0" : v == 40 ? "40" : "100";
            const vcl::TSize size = TextSize(*scale->Font(), text);
            const int p = scale->ValueToPixel(v);
            // Half the width rounded down, as the placement uses it. With a margin of 0 the tick
            // at value 0 has p = 0: min(hw, -2) is -2 and left becomes 2. The tick at 100 has p =
            // 199, so its label is moved back to 200 - 2 * hw - 2.
            const int hw = size.cx / 2;
            // Centred on the tick but never left of x = 2; ending at about W - 2 at the
            // right edge.
            const int left = p + hw < 200 - 2 ? p - std::min(hw, p - 2) : 200 - 2 * hw - 2;
            // The 7 pixels keep the label off the tick, which takes up the base line row and 6
            // more.
            const int top = c.type == sctXT ? b + 7 : b - size.cy - 7;
            // A few columns wider than the text, so a label shifted sideways is noticed, but
            // narrow enough to leave out its neighbours.
            const TRect window{left - 3, top, left + size.cx + 3, top + size.cy};
            EXPECT_EQ(InkBox(s, window, white), ReferenceTextBox(*scale->Font(), left, top, text))
                << c.type << " " << v << " margins " << c.marginLeft;
        }
    }
}

TEST_F(LabelPlacement, VerticalBesideTheBaseLine) {
    for (TScaleType type : {sctYL, sctYR}) {
        auto scale = Scale(type, 20, 20);
        // Takes the short ticks out of the picture, so the windows beside the main ticks hold
        // label ink alone.
        scale->SetShortTicks(false);
        const int b = type == sctYL ? 20 : 80 - 20 - 1;
        // One height serves all labels, since figures are equally tall in one font.
        const int h0 = TextSize(*scale->Font(), "0").cy;
        for (double v : {0.0, 60.0, 100.0}) {
            const std::string text = v == 0 ? "0" : v == 60 ? "60" : "100";
            const int w = TextSize(*scale->Font(), text).cx;
            const int p = scale->ValueToPixel(v);
            // A main tick takes 6 pixels from the base line, so a distance of 8 leaves a gap of
            // two. On sctYR the text ends at that distance and its width has to be subtracted.
            const int left = type == sctYL ? b + 8 : b - w - 8;
            const int top = p - h0 / 2;
            const TRect window{left - 2, top - 1, left + w + 2, top + h0 + 1};
            EXPECT_EQ(InkBox(*scale->Surface(), window, Px(vcl::clWhite)),
                      ReferenceTextBox(*scale->Font(), left, top, text))
                << type << " " << v;
        }
    }
}

TEST(ScaleLabels, EventsOrderAndLabelChanges) {
    auto scale = MakeScale(200, 60, sctXB);
    scale->SetShortTicks(false);
    std::vector<std::string> log;
    // The event gets the tick's point on the base line: along the axis the mapped value, across it
    // the fixed coordinate of the line. The type is read from the scale because the test changes
    // it later.
    scale->SetOnScaleTickDrawn(
        [&](vcl::TObject* sender, vcl::TCanvas*, TScaleType type, double v, int x, int y) {
            EXPECT_EQ(sender, scale.get());
            EXPECT_EQ(type, scale->ScaleType());
            const bool vertical = type == sctYL || type == sctYR;
            EXPECT_EQ(vertical ? y : x, scale->ValueToPixel(v));
            EXPECT_EQ(vertical ? x : y, vertical ? 20 : 60 - 20 - 1);
            log.push_back("tick " + std::to_string(static_cast<int>(v)));
        });
    scale->SetOnBeforeTickLabel([&](vcl::TObject*, TScaleType, double v, std::string& text) {
        // The text arrives by reference, and what the handler leaves in it is drawn. It is logged
        // before it is cleared, so the log holds the original label.
        log.push_back("label " + text);
        if (v > 50) text.clear(); // an empty label draws nothing
    });
    // Leaves just the Paint call that follows in the log.
    log.clear();
    scale->Paint();
    // Horizontal linear scales write the label first.
    ASSERT_EQ(log.size(), 12u);
    // Six main ticks with a label and a tick event each make the 12 entries.
    EXPECT_EQ(log[0], "label 0");
    EXPECT_EQ(log[1], "tick 0");
    EXPECT_EQ(log[10], "label 100");
    // Nothing is written above the ticks right of the middle.
    const TRect rightHalf{scale->ValueToPixel(55), 2, 198, 60 - 20 - 8};
    // The window starts inside the frame and ends above the ticks. An empty rectangle means that
    // no ink was found, although the tick events for these values did occur.
    EXPECT_EQ(InkBox(*scale->Surface(), rightHalf, Px(vcl::clBtnFace)), TRect{});

    // Vertical scales fire the event first.
    scale->SetScaleType(sctYL);
    // SetScaleType has repainted and filled the log already.
    log.clear();
    scale->Paint();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 4), "tick");
}

TEST(ScaleLabels, OrderOfLabelAndTickEventPerWalk) {
    // Short ticks off. Horizontal linear scales write the label before the tick event;
    // vertical linear scales and the logarithmic walk fire the event first; the time and
    // date-time walks write the label (and the date) first on every orientation.
    const struct {
        TScaleType type;
        TFigType labels;
        bool log;
        double low, high;
        int minTicks;
        std::vector<std::string> start;
    } cases[] = {
        {sctXB, ftNum, false, 0, 100, 3, {"label 0", "tick 0", "label 20", "tick 20"}},
        {sctYL, ftNum, false, 0, 100, 3, {"tick 0", "label 0", "tick 20", "label 20"}},
        {sctXT, ftNum, true, 1, 100, 3, {"tick 1", "label 1", "tick 2", "label 2"}},
        {sctYR, ftNum, true, 1, 100, 3, {"tick 1", "label 1", "tick 2", "label 2"}},
        {sctYL, ftTime, false, 0, 300, 3, {"label  00:00:00", "tick 0", "label  00:01:00"}},
        {sctYR,
         ftDateTime,
         false,
         38353,
         38354,
         4,
         {"label 00:00", "label 01-Jan-2005", "tick 38353", "label 06:00", "tick 38353.25"}},
        {sctXB,
         ftDateTime,
         false,
         38353,
         38354,
         4,
         {"label 00:00", "label 01-Jan-2005", "tick 38353", "label 06:00", "tick 38353.25"}},
    };
    for (const auto& c : cases) {
        const bool vertical = c.type == sctYL || c.type == sctYR;
        auto scale = vertical ? MakeScale(100, 300, c.type) : MakeScale(300, 100, c.type);
        scale->SetShortTicks(false);
        scale->SetMinTicks(c.minTicks);
        scale->SetLabelType(c.labels);
        scale->SetRangeLowHigh(c.low, c.high);
        // Comes after the range, whose positive low end a logarithmic axis needs.
        scale->SetLogarithmic(c.log);
        std::vector<std::string> log;
        // Writes 38353.25 without trailing zeros and whole numbers without a point, so the
        // expected texts stay short.
        auto number = [](double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.10g", v);
            return std::string(buf);
        };
        // Attached after the setters, so the first entries of the log come from the Paint call
        // below.
        scale->SetOnScaleTickDrawn([&](vcl::TObject*, vcl::TCanvas*, TScaleType, double v, int,
                                       int) { log.push_back("tick " + number(v)); });
        // A tick with a date calls this handler twice, first for the time and then for the date.
        // That is why two label entries stand before the first tick of the date-time rows.
        scale->SetOnBeforeTickLabel([&](vcl::TObject*, TScaleType, double, std::string& text) {
            log.push_back("label " + text);
        });
        scale->Paint();
        // The comparison below copies this many entries from the log, so a shorter log has to end
        // the test here.
        ASSERT_GE(log.size(), c.start.size()) << c.type << " " << c.labels;
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.start.size()), c.start)
            << c.type << " " << c.labels << " log " << c.log;
    }
}

TEST(ScaleLabels, TickListAndCapacity) {
    auto scale = MakeScale(600, 60, sctXB);
    scale->SetLabelType(ftNoFigs);
    scale->SetShortTicks(false);
    // With MinTicks 0 this range gets one tick per unit, 1001 in total, many more than the list
    // holds.
    scale->SetMinTicks(0);
    scale->SetRangeLowHigh(0, 1000);
    int events = 0;
    // The generic handler takes whatever arguments the event passes, as only the count matters.
    scale->SetOnScaleTickDrawn([&](auto...) { ++events; });
    scale->Paint();
    EXPECT_EQ(events, 1001); // every tick drawn and reported
    // The list stops at 250 entries while drawing and events go on. Code that reads the list must
    // not take its length for the number of ticks drawn.
    EXPECT_EQ(scale->NumTicks(), 250);
    EXPECT_EQ(scale->TickPos(1), 0.0);
    EXPECT_EQ(scale->TickPos(250), 249.0);
    // An index outside 1 to NumTicks gives 0.0, which cannot be told from a real tick at 0; entry
    // 1 has the same value here.
    EXPECT_EQ(scale->TickPos(0), 0.0);
    EXPECT_EQ(scale->TickPos(251), 0.0);
}

// ===================================================================================
// Date-time labels on the scale
// ===================================================================================

TEST(ScaleDateTime, HoursWithDatesBelowTheTimes) {
    auto scale = MakeScale(400, 80, sctXT);
    scale->SetColorBackGnd(vcl::clWhite);
    scale->SetFrameStyle(fsNone);
    scale->SetShortTicks(false);
    scale->SetMinTicks(4);
    scale->SetLabelType(ftDateTime);
    scale->SetRangeLowHigh(38353, 38354);
    std::vector<std::pair<double, std::string>> labels;
    // Collects times and dates alike, since both pass through the same event.
    scale->SetOnBeforeTickLabel([&](vcl::TObject*, TScaleType, double v, std::string& text) {
        labels.push_back({v, text});
    });
    scale->Paint();
    const std::vector<std::string> expected{"00:00", "01-Jan-2005", "06:00",      "12:00",
                                            "18:00", "00:00",       "02-Jan-2005"};
    ASSERT_EQ(labels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(labels[i].second, expected[i]);
    // Ticks are counted, not texts: five ticks carry seven labels.
    EXPECT_EQ(scale->NumTicks(), 5);
    // The date lies one text line below the time at the first tick.
    const int b = 20;
    const int p = scale->ValueToPixel(38353);
    const vcl::TSize date = TextSize(*scale->Font(), "01-Jan-2005");
    const int hw = date.cx / 2;
    // The same limit at the left edge as for tick labels. The tick is at p = 20, so half of a long
    // date would not fit; the text then starts at x = 2.
    const int left = p - std::min(hw, p - 2);
    // The time starts at b + 7 and the date one text height below it.
    const int top = b + date.cy + 7;
    EXPECT_EQ(InkBox(*scale->Surface(), {left - 2, top, left + date.cx + 2, top + date.cy},
                     Px(vcl::clWhite)),
              ReferenceTextBox(*scale->Font(), left, top, "01-Jan-2005"));
}

TEST(ScaleDateTime, VerticalDatesOneLineAboveTheTimes) {
    for (TScaleType type : {sctYL, sctYR}) {
        auto scale = MakeScale(150, 300, type);
        scale->SetColorBackGnd(vcl::clWhite);
        scale->SetFrameStyle(fsNone);
        scale->SetShortTicks(false);
        scale->SetMinTicks(4);
        scale->SetLabelType(ftDateTime);
        scale->SetRangeLowHigh(38353, 38354);
        const int b = type == sctYL ? 20 : 150 - 20 - 1;
        const int p = scale->ValueToPixel(38353);
        const std::string date = "01-Jan-2005";
        const vcl::TSize size = TextSize(*scale->Font(), date);
        const int left = type == sctYL ? b + 8 : b - size.cx - 8;
        // Half a line is halved first and then taken three times. With a height of 14 the date
        // covers p - 21 to p - 8, and the time, centred on the tick, starts at p - 7.
        const int top = p - 3 * (size.cy / 2);
        EXPECT_EQ(InkBox(*scale->Surface(), {left - 2, top, left + size.cx + 2, top + size.cy},
                         Px(vcl::clWhite)),
                  ReferenceTextBox(*scale->Font(), left, top, date))
            << type;
        // The time label below it, centred on the tick with its own height.
        const vcl::TSize time = TextSize(*scale->Font(), "00:00");
        const int timeLeft = type == sctYL ? b + 8 : b - time.cx - 8;
        const int timeTop = p - time.cy / 2;
        EXPECT_EQ(InkBox(*scale->Surface(),
                         {timeLeft - 1, timeTop, timeLeft + time.cx + 1, timeTop + time.cy},
                         Px(vcl::clWhite)),
                  ReferenceTextBox(*scale->Font(), timeLeft, timeTop, "00:00"))
            << type;
    }
}

TEST(ScaleDateTime, InvalidRangeMessage) {
    for (TScaleType type : {sctXB, sctYL, sctYR}) {
        const bool vertical = type != sctXB;
        auto scale = vertical ? MakeScale(120, 200, type) : MakeScale(300, 60, type);
        scale->SetColorBackGnd(vcl::clWhite);
        scale->SetFrameStyle(fsNone);
        scale->SetShowBaseLine(false);
        scale->SetLabelType(ftDateTime);
        int ticks = 0;
        // Attached before the range is set, so it would catch ticks drawn by the repaint that
        // SetRangeLowHigh causes.
        scale->SetOnScaleTickDrawn([&](auto...) { ++ticks; });
        scale->SetRangeLowHigh(10, 5); // reversed: invalid
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(scale->NumTicks(), 0);
        // The middle of the range, where the message is centred. The mapping works for the
        // reversed range even though the date walk refuses it.
        const int p0 = scale->ValueToPixel(7.5);
        const TBitmap& s = *scale->Surface();
        if (!vertical) {
            const std::string text = "invalid DateTime scale";
            const vcl::TSize size = TextSize(*scale->Font(), text);
            // The message stands below the base line position, at y = 39 + 7 = 46, although sctXB
            // writes its tick labels above the line.
            const int b = 60 - 20 - 1;
            const int left = p0 - size.cx / 2;
            // The whole control is searched, so the message must be its only ink.
            EXPECT_EQ(InkBox(s, {0, 0, 300, 60}, Px(vcl::clWhite)),
                      ReferenceTextBox(*scale->Font(), left, b + 7, text));
        } else {
            const int b = type == sctYL ? 20 : 120 - 20 - 1;
            // One line height for the three words, independent of the letters in them.
            const int h = TextSize(*scale->Font(), "T").cy;
            const std::vector<std::string> words{"invalid", "DateTime", "scale"};
            for (size_t i = 0; i < words.size(); ++i) {
                const int w = TextSize(*scale->Font(), words[i]).cx;
                // The distance from the base line position is 2 pixels, against 8 for tick labels;
                // there are no ticks to keep clear of.
                const int left = type == sctYL ? b + 2 : b - w - 2;
                // The first word stands one line above the middle, the second starts at the middle
                // and the third follows below.
                const int top = p0 - h + static_cast<int>(i) * h;
                EXPECT_EQ(InkBox(s, {left - 1, top, left + w + 1, top + h}, Px(vcl::clWhite)),
                          ReferenceTextBox(*scale->Font(), left, top, words[i]))
                    << words[i];
            }
        }
    }
}

TEST(ScaleDateTime, TimeLabelsAndNumericFallback) {
    auto scale = MakeScale(300, 60, sctXB);
    scale->SetLabelType(ftTime);
    scale->SetRangeLowHigh(0, 300);
    std::vector<std::string> labels;
    scale->SetOnBeforeTickLabel(
        [&](vcl::TObject*, TScaleType, double, std::string& text) { labels.push_back(text); });
    scale->Paint();
    EXPECT_EQ(labels.front(), " 00:00:00");
    EXPECT_EQ(labels.back(), " 00:05:00");
    // Cleared before the range changes, because the setter itself repaints and produces the labels
    // examined next.
    labels.clear();
    scale->SetRangeLowHigh(0, 1000000); // beyond the table: numbers with 4 decimals
    // 1000000 / 3 s is far more than a day, so the time walk declines and the linear walk labels
    // the range, with main steps of 200000.
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "0.0"); // zero on a range wider than 100000
    EXPECT_EQ(labels[1], "200000.0000");
}

// ===================================================================================
// Caption
// ===================================================================================

TEST(ScaleCaption, AnchorsAndAlignments) {
    // 400 x 100 horizontal and 100 x 400 vertical scales, margins 20, CaptionPosX 4.
    const struct {
        TScaleType type;
        TScaleUnitAnchor anchor;
        vcl::TAlignment alignment;
        int posY;
        int anchorX, anchorY;
    } cases[] = {
        // Horizontal: x = 4 + (20; 20 + 360 div 2; 400 - 20), y = CaptionPosY + b.
        {sctXT, uaSclCenter, vcl::taCenter, 40, 4 + 20 + 180, 40 + 20},
        {sctXT, uaSclTopLft, vcl::taLeftJustify, 40, 4 + 20, 40 + 20},
        {sctXB, uaSclBotRgt, vcl::taRightJustify, -40, 4 + 380, -40 + 79},
        // Vertical: x = 4 + b, y = CaptionPosY + (20; 20 + 360 div 2; 400 - 20).
        {sctYL, uaSclCenter, vcl::taLeftJustify, 40, 4 + 20, 40 + 200},
        {sctYR, uaSclBotRgt, vcl::taRightJustify, -40, 4 + 79, -40 + 380},
        {sctYL, uaSclTopLft, vcl::taCenter, 40, 4 + 20, 40 + 20},
    };
    for (const auto& c : cases) {
        const bool vertical = c.type == sctYL || c.type == sctYR;
        auto scale = vertical ? MakeScale(100, 400, c.type) : MakeScale(400, 100, c.type);
        scale->SetColorBackGnd(vcl::clWhite);
        // The caption can still be found as ink afterwards, so its colour does not come from
        // ColorScale.
        scale->SetColorScale(vcl::clWhite); // ticks and base line out of sight
        scale->SetFrameStyle(fsNone);
        scale->SetLabelType(ftNoFigs);
        scale->SetCaptionPosY(c.posY);
        scale->SetCaptionAnchor(c.anchor);
        scale->SetCaptionAlignment(c.alignment);
        scale->SetCaption("Volt");
        const int w = TextSize(*scale->Font(), "Volt").cx;
        // The alignment says which part of the text sits on the anchor: its left edge, its right
        // edge or its middle. Vertically the anchor is the top of the text in each case.
        const int left = c.alignment == vcl::taLeftJustify    ? c.anchorX
                         : c.alignment == vcl::taRightJustify ? c.anchorX - w
                                                              : c.anchorX - w / 2;
        EXPECT_EQ(
            InkBox(*scale->Surface(), {0, 0, scale->Width(), scale->Height()}, Px(vcl::clWhite)),
            ReferenceTextBox(*scale->Font(), left, c.anchorY, "Volt"))
            << c.type << " " << c.anchor << " " << c.alignment;
    }
}

// ===================================================================================
// Embedded drawing
// ===================================================================================

TEST(ScaleEmbedded, TransparentOnAnExternalBitmapAtAnOffset) {
    TBitmap target(120, 200);
    target.Canvas()->Brush()->SetColor(vcl::clWhite);
    // A transparent scale leaves the target's background alone, so the canvas needs a known colour
    // before ink can be told from it.
    target.Canvas()->FillRect({0, 0, 120, 200});
    TScale scale(nullptr);
    scale.SetBounds(0, 0, 120, 60);
    scale.SetEmbedded(true);
    scale.SetTransparent(true);
    scale.SetLabelType(ftNoFigs);
    scale.SetShortTicks(false);
    scale.SetMarginLeft(10);
    scale.SetMarginRight(10);
    scale.SetMarginBottom(5);
    scale.SetMinTicks(2);
    scale.SetRangeLowHigh(0, 10);
    // The offset 30 along the axis does not move the ticks of a horizontal scale; the 100 across
    // it moves the base line.
    scale.SetDrawTarget(target.Canvas(), 30, 100);
    // The first picture drawn: there is no window, so the setters before had painting suppressed.
    scale.PaintNow();
    // b = Y + H - MarginBottom - 1 = 100 + 60 - 5 - 1; x positions are the scale's own.
    PixelSet expected;
    // The axis spans 120 - 10 - 10 - 1 = 99 pixels, from 10 to 109, and the line leaves out its
    // end point.
    for (int x = 10; x < 109; ++x)
        expected.insert({x, 154});
    for (int i = 0; i <= 5; ++i)
        AddTick(expected, sctXB, scale.ValueToPixel(i * 2.0), 154, 7);
    EXPECT_EQ(InkPixels(target, Px(vcl::clWhite)), expected);
    EXPECT_FALSE(scale.SurfaceAllocated()); // nothing went to the own surface
}

TEST(ScaleEmbedded, RenderedEventsOfTransparentAndOpaquePainting) {
    // Before: the drawing target. After: the control's own canvas when transparent (also
    // while drawing into an external canvas), the bitmap's canvas when opaque.
    TBitmap target(60, 40);
    TScale scale(nullptr);
    scale.SetBounds(0, 0, 60, 40);
    scale.SetEmbedded(true);
    scale.SetDrawTarget(target.Canvas(), 0, 0);
    PaintCounter paints;
    paints.Attach(scale);
    // An opaque and a transparent paint are compared on one scale, so the difference in the
    // after-event comes from this property alone.
    scale.SetTransparent(true);
    scale.PaintNow();
    EXPECT_EQ(paints.beforeCanvas, target.Canvas());
    EXPECT_EQ(paints.afterCanvas, scale.Canvas());
    scale.SetTransparent(false);
    scale.PaintNow();
    EXPECT_EQ(paints.beforeCanvas, target.Canvas());
    EXPECT_NE(paints.afterCanvas, target.Canvas());
    EXPECT_NE(paints.afterCanvas, scale.Canvas());
    EXPECT_EQ(paints.before, 2);
    EXPECT_EQ(paints.after, 2);
}

TEST(ScaleEmbedded, VerticalOffsetMovesOnlyTheBaseLineAcrossTheAxis) {
    TBitmap target(200, 100);
    target.Canvas()->Brush()->SetColor(vcl::clWhite);
    target.Canvas()->FillRect({0, 0, 200, 100});
    TScale scale(nullptr);
    scale.SetBounds(0, 0, 40, 100);
    scale.SetEmbedded(true);
    scale.SetTransparent(true);
    scale.SetScaleType(sctYR);
    scale.SetLabelType(ftNoFigs);
    scale.SetShortTicks(false);
    scale.SetMarginTop(10);
    scale.SetMarginBottom(10);
    scale.SetMarginRight(3);
    scale.SetRangeLowHigh(0, 100);
    // Here the offset across the axis is the x value. The positions along y stay those of the
    // scale.
    scale.SetDrawTarget(target.Canvas(), 150, 0);
    scale.PaintNow();
    // The offset plus the width, less the right margin and one pixel: 186.
    const int b = 150 + 40 - 3 - 1;
    PixelSet expected;
    // 100 - 10 - 10 - 1 = 79 pixels from 10 to 89, without the end point.
    for (int y = 10; y < 89; ++y)
        expected.insert({b, y});
    for (double v : {0.0, 20.0, 40.0, 60.0, 80.0, 100.0})
        AddTick(expected, sctYR, scale.ValueToPixel(v), b, 6);
    EXPECT_EQ(InkPixels(target, Px(vcl::clWhite)), expected);
}

TEST(ScaleEmbedded, OpaqueCopiesTheFramedBitmapToTheOffset) {
    TBitmap target(100, 100);
    target.Canvas()->Brush()->SetColor(vcl::clWhite);
    target.Canvas()->FillRect({0, 0, 100, 100});
    TScale scale(nullptr);
    scale.SetBounds(0, 0, 50, 30);
    scale.SetEmbedded(true);
    scale.SetLabelType(ftNoFigs);
    scale.SetColorBackGnd(vcl::clYellow);
    // Opaque painting prepares a bitmap of the control's size and copies it as a whole, so both
    // offsets apply to everything in it, unlike in the transparent case.
    scale.SetDrawTarget(target.Canvas(), 25, 40);
    scale.PaintNow();
    EXPECT_EQ(target.ScanLine(40)[25], Px(0x808080));      // frame shadow at the offset
    // The far corner of a 50 x 30 picture at (25, 40) is (25 + 49, 40 + 29) = (74, 69).
    EXPECT_EQ(target.ScanLine(69)[74], Px(0xFFFFFF));      // frame highlight, far corner
    EXPECT_EQ(target.ScanLine(45)[30], Px(vcl::clYellow)); // background
    EXPECT_EQ(target.ScanLine(39)[25], Px(vcl::clWhite));  // outside untouched
    EXPECT_EQ(target.ScanLine(40)[75], Px(vcl::clWhite));
}

// ===================================================================================
// Printer, copying, bad input
// ===================================================================================

TEST(ScalePrinter, LabelsAtThePrinterResolution) {
    vcl::TPrinter* printer = vcl::Printer();
    printer->SetPageSize(800, 600);
    // The page exists from BeginDoc on, so the document is opened before the canvas is handed to
    // the scale and closed after the page has been examined.
    printer->BeginDoc();
    TScale scale(nullptr);
    scale.SetBounds(0, 0, 800, 300);
    scale.SetEmbedded(true);
    scale.SetTransparent(true);
    scale.SetDrawTarget(printer->Canvas(), 0, 0);
    scale.PaintNow();
    const vcl::TFont* font = printer->Canvas()->Font();
    EXPECT_EQ(font->PixelsPerInch(), printer->PixelsPerInchY());
    EXPECT_EQ(font->Size(), scale.Font()->Size());
    // The point size stays and the height in pixels follows the resolution. As an example, 8
    // points at 600 pixels per inch give MulDiv(8, 600, 72) = 67, negative for a character height.
    EXPECT_EQ(font->Height(), -vcl::MulDiv(scale.Font()->Size(), printer->PixelsPerInchY(), 72));
    // The labels are correspondingly large on the page.
    const TRect ink = InkBox(*printer->Page(), {0, 0, 800, 300 - 20 - 8}, Px(vcl::clWhite));
    // The window ends above the ticks, so the measured height is that of the labels. With the
    // screen font's pixel height on the page they would be too small for this.
    EXPECT_GT(ink.Height(), 3 * TextSize(*scale.Font(), "0").cy);
    printer->EndDoc();
}

TEST(ScaleAssign, CopiesValuesAndRefusesOtherClasses) {
    TScale source(nullptr);
    source.SetRangeLowHigh(-5, 5);
    source.SetScaleType(sctYR);
    source.SetCaption("cap");
    source.SetCaptionAnchor(uaSclBotRgt);
    source.SetMarginLeft(7);
    source.SetColorScheme(csSystem);
    source.SetLabelType(ftUserText);
    source.SetUserTickText("a|b");
    source.DateFormat()->SetDateOrder(doYYMMDD);
    // No canvas, but offsets that differ from 0 and from each other, so that copying them can be
    // checked.
    source.SetDrawTarget(nullptr, 3, 4);
    source.SetEmbedded(true);
    int sourceTicks = 0;
    source.SetOnScaleTickDrawn([&](auto...) { ++sourceTicks; });

    TScale target(nullptr);
    target.Assign(&source);
    EXPECT_EQ(target.RangeLow(), -5.0);
    EXPECT_EQ(target.RangeHigh(), 5.0);
    EXPECT_EQ(target.ScaleType(), sctYR);
    EXPECT_EQ(target.Caption(), "cap");
    EXPECT_EQ(target.CaptionAnchor(), uaSclBotRgt);
    EXPECT_EQ(target.MarginLeft(), 7);
    EXPECT_EQ(target.ColorScheme(), csSystem);
    EXPECT_EQ(target.UserTickText(), "a|b");
    EXPECT_EQ(target.DateFormat()->DateOrder(), doYYMMDD);
    // The options are copied into the target's own object. Sharing one would make a later change
    // on one scale alter the other.
    EXPECT_NE(target.DateFormat(), source.DateFormat());
    EXPECT_EQ(target.DrawTargetX(), 3);
    EXPECT_EQ(target.DrawTargetY(), 4);
    EXPECT_TRUE(target.Embedded());
    EXPECT_EQ(target.PixPerUnit(), source.PixPerUnit()); // the mapping is copied
    // Event handlers are copied too, so a copy calls the same functions as its source.
    EXPECT_TRUE(static_cast<bool>(target.OnScaleTickDrawn()));

    // The remaining values, copied without the setter rules: Logarithmic on over a range
    // through 0 (the source accepted it while its loading flag was set) reaches a target
    // that has finished loading.
    TScale painted(nullptr);
    painted.SetBounds(0, 0, 300, 60);
    painted.SetFrameStyle(fsRaised);
    painted.SetColorBackGnd(vcl::clYellow);
    painted.SetColorScale(vcl::clRed);
    painted.SetShortTicks(false);
    painted.SetMinTicks(4);
    painted.SetDecPlaces(1);
    painted.SetShowBaseLine(false);
    painted.SetTransparent(true);
    painted.SetScaleInscript("& V");
    painted.SetCaptionPosX(9);
    painted.SetCaptionPosY(-3);
    painted.SetCaptionAlignment(vcl::taRightJustify);
    painted.SetMarginTop(1);
    painted.SetMarginBottom(2);
    painted.SetMarginRight(3);
    painted.SetEmbedded(true);
    painted.PaintNow(); // fills the tick list: 0, 20, ..., 100
    ASSERT_EQ(painted.NumTicks(), 6);
    // Painting is suppressed again after PaintNow, so the list keeps the six ticks of 0 to 100
    // while the range is already another. This lets the test tell a copied list from a recomputed
    // one.
    painted.SetRangeLowHigh(-1, 100);
    painted.SetLogarithmic(true); // loading flag set: accepted
    ASSERT_TRUE(painted.Logarithmic());
    int rendered = 0;
    // Attached after the paint above, so the counter shows whether the assignment itself paints.
    painted.SetOnBeforeScaleRendered([&](vcl::TObject*, vcl::TCanvas*) { ++rendered; });
    painted.SetOnAfterScaleRendered([&](vcl::TObject*, vcl::TCanvas*) { ++rendered; });
    painted.SetOnBeforeTickLabel([](vcl::TObject*, TScaleType, double, std::string&) {});

    TScale loaded(nullptr);
    loaded.BeginLoading();
    loaded.EndLoading();
    ASSERT_FALSE(loaded.LoadingFlag());
    // The value setters would refuse this source, since the target has finished loading and
    // RangeLow is -1. The copy has to take the values as they are, without applying the setter
    // rules.
    loaded.Assign(&painted);
    EXPECT_TRUE(loaded.Logarithmic());
    EXPECT_FALSE(loaded.LoadingFlag()); // the loading flag is not copied
    EXPECT_EQ(loaded.FrameStyle(), fsRaised);
    EXPECT_EQ(loaded.ColorBackGnd(), vcl::clYellow);
    EXPECT_EQ(loaded.ColorScale(), vcl::clRed);
    EXPECT_FALSE(loaded.ShortTicks());
    EXPECT_EQ(loaded.MinTicks(), 4);
    EXPECT_EQ(loaded.DecPlaces(), 1);
    EXPECT_FALSE(loaded.ShowBaseLine());
    EXPECT_TRUE(loaded.Transparent());
    EXPECT_EQ(loaded.ScaleInscript(), "& V");
    EXPECT_EQ(loaded.CaptionPosX(), 9);
    EXPECT_EQ(loaded.CaptionPosY(), -3);
    EXPECT_EQ(loaded.CaptionAlignment(), vcl::taRightJustify);
    EXPECT_EQ(loaded.MarginTop(), 1);
    EXPECT_EQ(loaded.MarginBottom(), 2);
    EXPECT_EQ(loaded.MarginRight(), 3);
    EXPECT_EQ(loaded.RangeLow(), -1.0);
    EXPECT_TRUE(loaded.PaintSuppressed());
    EXPECT_TRUE(static_cast<bool>(loaded.OnBeforeTickLabel()));
    EXPECT_EQ(loaded.NumTicks(), 6);
    // Entry 2 of the old walk in steps of 20, not a tick of the range -1 to 100.
    EXPECT_EQ(loaded.TickPos(2), 20.0);
    EXPECT_EQ(loaded.PixPerUnit(), painted.PixPerUnit());
    // Both numbers of the mapping are compared, as positions depend on factor and offset together.
    EXPECT_EQ(loaded.PixOffset(), painted.PixOffset());
    // The rendered events come along; the copy's repaint request is suppressed like
    // the source, so nothing is painted yet.
    EXPECT_EQ(rendered, 0);
    loaded.PaintNow();
    // One before-event and one after-event from a single paint, both through the copied handlers.
    EXPECT_EQ(rendered, 2);

    vcl::TFont font;
    // Refused in both directions: a scale does not take a font, and a font does not take a scale.
    EXPECT_THROW(target.Assign(&font), vcl::EConvertError);
    EXPECT_THROW(font.Assign(&target), vcl::EConvertError);
}

TEST(ScaleBadInput, ExtremeGeometryAndRangesPaintSafely) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int w, h, margin;
        double low, high;
        bool log;
        TFigType labels;
        int minTicks;
    };
    const Case cases[] = {
        {0, 0, 20, 0, 100, false, ftNum, 3},
        {10, 10, 20, 0, 100, false, ftNum, 3}, // smaller than the margins
        {300, 60, INT_MAX, 0, 100, false, ftNum, 3},
        {300, 60, 20, -1e308, 1e308, false, ftNum, 3},
        {300, 60, 20, 0, 1e-300, false, ftNum, 3},
        {300, 60, 20, 1e-300, 1e300, true, ftNum, 10},
        {300, 60, 20, 1, 1e300, true, ftNum, 0},
        {300, 60, 20, 0, 1e15, false, ftNum, 0},
        {300, 60, 20, -693593, 3000000, false, ftDateTime, 0},
        {300, 60, 20, 2958000, 3000000, false, ftDateTime, 3},
        {300, 60, 20, 0, 1e300, false, ftTime, 2},
        {300, 60, 20, 1e15, 1e15 + 100, false, ftTime, 3},
        {300, 60, 20, 0, inf, false, ftDateTime, 3},
        {300, 60, 20, 100, -100, false, ftNum, 3},
        {300, 60, 20, 1e300, -1e300, false, ftNum, 3},
        {300, 60, 20, 1e300, 1, true, ftNum, 3},
        {300, 60, 20, std::nan(""), 100, false, ftNum, 3},
        {300, 60, 20, -inf, inf, false, ftNum, 3},
        // Invalid (reversed) date-time ranges whose middle maps to either end of the
        // int range: the message is placed from there.
        {300, 60, 20, -std::numeric_limits<double>::max() / 2, -std::numeric_limits<double>::max(),
         false, ftDateTime, 3},
        {300, 60, 20, std::numeric_limits<double>::max(), std::numeric_limits<double>::max() / 2,
         false, ftDateTime, 3},
    };
    for (TScaleType type : {sctXB, sctXT, sctYL, sctYR}) {
        for (const Case& c : cases) {
            auto scale = MakeScale(c.w, c.h, type);
            scale->SetMarginLeft(c.margin);
            scale->SetMarginTop(c.margin);
            scale->SetMinTicks(c.minTicks);
            scale->SetLabelType(c.labels);
            scale->SetRangeLowHigh(c.low, c.high);
            scale->SetLogarithmic(c.log);
            scale->SetCaption("caption");
            scale->SetCaptionPosX(INT_MAX);
            scale->Paint();
            EXPECT_LE(scale->NumTicks(), 250);
        }
    }
}

// ===================================================================================
// Pictures of the four scale types
// ===================================================================================

TEST(ScalePictures, FourScaleTypesOnABitmap) {
    // Does nothing if the folder exists, so the test can be repeated; the files are then written
    // anew.
    std::filesystem::create_directories(KVT_TEST_OUTPUT);
    const struct {
        TScaleType type;
        const char* name;
    } types[] = {{sctXB, "sctXB"}, {sctXT, "sctXT"}, {sctYL, "sctYL"}, {sctYR, "sctYR"}};
    for (const auto& t : types) {
        const bool vertical = t.type == sctYL || t.type == sctYR;
        // 40 pixels larger than the scale in both directions, which leaves a white border of 20
        // around the picture copied to (20, 20).
        TBitmap picture(vertical ? 140 : 420, vertical ? 420 : 140);
        picture.Canvas()->Brush()->SetColor(vcl::clWhite);
        picture.Canvas()->FillRect({0, 0, picture.Width(), picture.Height()});
        TScale scale(nullptr);
        scale.SetBounds(0, 0, vertical ? 100 : 380, vertical ? 380 : 100);
        scale.SetEmbedded(true);
        scale.SetScaleType(t.type);
        // The low end is no multiple of a round step, so the first main tick stands away from the
        // end of the base line.
        scale.SetRangeLowHigh(-5.2, 20);
        scale.SetCaption(std::string(vertical ? "U " : "Voltage ") + t.name);
        scale.SetCaptionAnchor(uaSclCenter);
        // Offsets from the base line that lead into the control: to the right from a left base
        // line and to the left from a right one. The horizontal types do the same with
        // CaptionPosY.
        scale.SetCaptionPosX(vertical ? (t.type == sctYL ? 30 : -30) : 0);
        scale.SetCaptionPosY(vertical ? 0 : (t.type == sctXT ? 30 : -60));
        scale.SetDrawTarget(picture.Canvas(), 20, 20);
        scale.PaintNow();
        // A rough check that something was drawn; the background of the scale differs from white
        // and counts as ink too.
        EXPECT_GT(InkPixels(picture, Px(vcl::clWhite)).size(), 1000u);
        const std::string file = std::string(KVT_TEST_OUTPUT) + "/scale_" + t.name + ".png";
        picture.SaveToFile(file);
        TBitmap reloaded;
        reloaded.LoadFromFile(file);
        // Sizes are compared first and end the test if they differ, since the row comparison reads
        // as many pixels from the reloaded picture as the original is wide.
        ASSERT_EQ(reloaded.Width(), picture.Width());
        ASSERT_EQ(reloaded.Height(), picture.Height());
        // PNG compresses without loss, so the rows must match exactly after saving and loading.
        for (int y = 0; y < picture.Height(); ++y)
            ASSERT_TRUE(std::equal(picture.ScanLine(y), picture.ScanLine(y) + picture.Width(),
                                   reloaded.ScanLine(y)))
                << "row " << y;
    }
}

} // namespace
