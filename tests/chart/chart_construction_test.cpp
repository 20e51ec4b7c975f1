// Construction of the chart: start values, owned objects, loading and copying.

#include "components/chart/KVT_rchart.h"
#include "components/palette/KVT_kvtcolors.h"
#include "platform/host.h"
#include "platform/sysutils.h"
#include "tests/support/const_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvt;

// The getters are read straight after construction, before any setter or window handle. Other
// tests lean on several of these values, such as the margins 50, 20, 20 and 40 and the size 280 by
// 200.
TEST(ChartConstructionTest, ANewChartHasItsStartValues) {
    TCustomRChart chart(nullptr);
    EXPECT_EQ(chart.Width(), 280);
    EXPECT_EQ(chart.Height(), 200);
    EXPECT_EQ(chart.MarginLeft(), 50);
    EXPECT_EQ(chart.MarginRight(), 20);
    EXPECT_EQ(chart.MarginTop(), 20);
    EXPECT_EQ(chart.MarginBottom(), 40);
    EXPECT_EQ(chart.ShadowWidth(), 0);
    EXPECT_EQ(chart.ShadowStyle(), ssFlying);
    EXPECT_EQ(chart.ShadowColor(), vcl::clGrayText);
    EXPECT_EQ(chart.ShadowBakColor(), vcl::clBtnFace);
    EXPECT_EQ(chart.ChartColor(), vcl::clWhite);
    EXPECT_EQ(chart.ChartFrameColor(), vcl::clBlack);
    EXPECT_EQ(chart.WindColor(), vcl::clBtnFace);
    EXPECT_EQ(chart.Caption(), "");
    EXPECT_EQ(chart.CaptionPosX(), 0);
    EXPECT_EQ(chart.CaptionPosY(), -16);
    EXPECT_EQ(chart.CaptionTrim(), 100);
    EXPECT_EQ(chart.CaptionAlignment(), vcl::taRightJustify);
    EXPECT_EQ(chart.CaptionAnchorHoriz(), cahChartRight);
    EXPECT_EQ(chart.CaptionAnchorVert(), cavChartTop);
    EXPECT_EQ(chart.TextBkStyle(), tbClear);
    EXPECT_EQ(chart.TextBkColor(), 0xC0C0C0);
    EXPECT_EQ(chart.TextAlignment(), vcl::taCenter);
    EXPECT_EQ(chart.ClassDefault(), 0);
    EXPECT_EQ(chart.GridStyle(), 0);
    EXPECT_EQ(chart.GridColor(), 0);
    EXPECT_EQ(chart.ActiveLayer(), 1);
    EXPECT_FALSE(chart.Isometric());
    EXPECT_EQ(chart.MouseAction(), maNone);
    EXPECT_TRUE(chart.MouseCursorFixed());
    EXPECT_EQ(chart.MouseTraceColor(), vcl::clWhite);
    EXPECT_TRUE(chart.MouseTraceInvert());
    EXPECT_EQ(chart.PanGridDx(), 1.0);
    EXPECT_EQ(chart.PanGridDy(), 1.0);
    EXPECT_FALSE(chart.DataOnTop());
    EXPECT_TRUE(chart.TextOnTop());
    EXPECT_TRUE(chart.AnnotationsVisible());
    EXPECT_EQ(chart.ItemPenWidth(), 1);
    EXPECT_FALSE(chart.MarkerThinning());
    EXPECT_EQ(chart.MarkerThinRadius(), 1);
    EXPECT_EQ(chart.DataItemCount(), 0);
    EXPECT_EQ(chart.AnnotationCount(), 0);
    EXPECT_TRUE(chart.RepaintOnChange());
    EXPECT_TRUE(chart.PaintSuppressed());
    EXPECT_EQ(chart.MouseTraceCount(), 0);
    EXPECT_EQ(chart.BackgroundBitmap()->Width(), 10);
    EXPECT_EQ(chart.BackgroundBitmap()->Height(), 10);
    EXPECT_EQ(chart.DialogCode(), 3);
    EXPECT_EQ(chart.BackGroundImg()->Name(), "");
    EXPECT_EQ(chart.TextFont()->Name(), chart.Font()->Name());
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        EXPECT_TRUE(chart.LayerVisible(layer));
        EXPECT_EQ(chart.MouseLayers(layer), layer == 1);
        // Each layer starts as its own controller on both axes, so no layer follows another until
        // SetXControlledBy or SetYControlledBy says so.
        EXPECT_EQ(chart.JointLayers()->XControlledBy(layer), layer);
        EXPECT_EQ(chart.JointLayers()->YControlledBy(layer), layer);
    }
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end; the cast loses nothing for 0 to 255.
    for (int c = 0; c < 256; ++c) {
        EXPECT_TRUE(chart.DataClassVisible(static_cast<std::uint8_t>(c)));
        EXPECT_TRUE(chart.AnnotationClassVisible(static_cast<std::uint8_t>(c)));
    }
}

TEST(ChartConstructionTest, CrosshairsAndTextLabelsStartOff) {
    TCustomRChart chart(nullptr);
    for (int k = 1; k <= kChartCrossHairs; ++k) {
        const TCrossHair& c = *chart.CrossHairs(k);
        EXPECT_EQ(c.PosX(), 0.0);
        EXPECT_EQ(c.PosY(), 0.0);
        // Crosshair k starts on layer k, while the text labels below start on layer 1; a test that
        // wants two crosshairs on one layer has to set it.
        EXPECT_EQ(c.Layer(), k);
        EXPECT_EQ(c.Color(), vcl::clRed);
        EXPECT_EQ(c.Mode(), chOff);
        EXPECT_EQ(c.LineType(), vcl::psDashDotDot);
        EXPECT_EQ(c.LineWid(), 1);
    }
    EXPECT_EQ(chart.CrossHair(), chart.CrossHairs(1));
    // Crosshair numbers count from 1, and a number outside the range yields crosshair 1 rather
    // than null. Both ends are tried, 0 and 5, and comparing pointers proves that it is the same
    // object and not an equal one.
    EXPECT_EQ(chart.CrossHairs(0), chart.CrossHairs(1));
    EXPECT_EQ(chart.CrossHairs(5), chart.CrossHairs(1));
    for (int k = 1; k <= kChartTextLabels; ++k) {
        const TTextLabel& l = *chart.TextLabels(k);
        EXPECT_EQ(l.PosX(), 0.0);
        EXPECT_EQ(l.PosY(), 0.0);
        EXPECT_EQ(l.Layer(), 1);
        EXPECT_EQ(l.AttachToData(), tlamBoth);
        EXPECT_EQ(l.Alignment(), vcl::taCenter);
        EXPECT_EQ(l.VerticalAlignment(), vaBottom);
        EXPECT_EQ(l.ColorBkg(), vcl::clWhite);
        EXPECT_EQ(l.ColorBorder(), vcl::clBlack);
        EXPECT_EQ(l.ShadowDx(), 3);
        EXPECT_EQ(l.ShadowDy(), 3);
        EXPECT_EQ(l.ColorShadow(), 0x808080);
        EXPECT_FALSE(l.Transparent());
        EXPECT_EQ(l.Caption(), "");
        EXPECT_FALSE(l.Visible());
        EXPECT_EQ(l.Mode(), tlOff);
        EXPECT_EQ(l.Font()->Name(), chart.Font()->Name());
        EXPECT_EQ(l.Font()->Size(), chart.Font()->Size());
    }
    EXPECT_EQ(chart.TextLabels(31), chart.TextLabels(1));
}

TEST(ChartConstructionTest, LayersAndTheirInternalScales) {
    TCustomRChart chart(nullptr);
    EXPECT_TRUE(chart.ScaleX()->Visible());
    EXPECT_TRUE(chart.ScaleY()->Visible());
    EXPECT_EQ(chart.ScaleX()->ScaleLocation(), slBottom);
    EXPECT_EQ(chart.ScaleX()->ScaleType(), sctXT);
    EXPECT_EQ(chart.ScaleY()->ScaleLocation(), slLeft);
    EXPECT_EQ(chart.ScaleY()->ScaleType(), sctYR);
    EXPECT_EQ(chart.ScaleX()->CaptionPosY(), 22);
    EXPECT_EQ(chart.ScaleY()->CaptionAlignment(), vcl::taLeftJustify);
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        const TScale& x = *chart.InternalScaleX(layer);
        const TScale& y = *chart.InternalScaleY(layer);
        EXPECT_EQ(x.Name(), "RC_FScale_X_" + std::to_string(layer));
        EXPECT_EQ(y.Name(), "RC_FScale_Y_" + std::to_string(layer));
        EXPECT_EQ(x.Owner(), &chart);
        EXPECT_TRUE(x.Embedded());
        EXPECT_TRUE(x.Transparent());
        EXPECT_TRUE(y.PaintSuppressed());
        // The x and y scales of every layer draw into one shared canvas, that of the chart's
        // bitmap; a scale with another target would be absent from that picture.
        EXPECT_EQ(x.DrawTargetCanvas(), chart.ChartBitmap()->Canvas());
        EXPECT_EQ(y.DrawTargetCanvas(), chart.ChartBitmap()->Canvas());
        EXPECT_EQ(x.Width(), 280);
        EXPECT_EQ(y.Height(), 200);
        // BasicColors counts from 0 and layers from 1, hence the minus one: layer 7 takes
        // BasicColors[6], the teal 0x808000 expected below. The colour is compared in the axis
        // settings and in the internal scale, since the settings have to be carried over to the
        // scale.
        EXPECT_EQ(chart.ScalePropsX(layer)->ColorScale(), BasicColors[layer - 1]);
        EXPECT_EQ(y.ColorScale(), BasicColors[layer - 1]);
        EXPECT_EQ(chart.ScalePropsX(layer)->Visible(), layer == 1);
        EXPECT_EQ(y.Visible(), layer == 1);
    }
    // Layer 7's y axis: teal, three steps of 50 pixels out.
    EXPECT_EQ(chart.InternalScaleY(7)->ColorScale(), 0x808000);
    EXPECT_EQ(chart.ScalePropsY(7)->ScalePos(), 150);
    EXPECT_EQ(chart.ScalePropsX(7)->ScalePos(), 90);
    EXPECT_EQ(chart.ScalePropsX(8)->ScaleType(), sctXB);
    EXPECT_EQ(chart.ScalePropsY(8)->ScaleType(), sctYL);
    // Layer 0 is out of range for this getter and falls back to layer 1, unlike SetLayerRange,
    // where the tests use layer 0 to set all layers at once.
    EXPECT_EQ(chart.InternalScaleX(0), chart.InternalScaleX(1));
}

TEST(ChartConstructionTest, AConstChartHandsOutItsOwnedObjectsReadOnly) {
    TCustomRChart chart(nullptr);
    using test_support::ExpectReadOnlyThroughConst;
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.ScalePropsX(3); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.ScalePropsY(3); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.ScaleX(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.ScaleY(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.InternalScaleX(2); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.InternalScaleY(2); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.TextFont(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.ChartBitmap(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.DataBitmap(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.BackgroundBitmap(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.CrossHair(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.CrossHairs(4); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.TextLabels(30); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.JointLayers(); });
    ExpectReadOnlyThroughConst(chart, [](auto& c) { return c.BackGroundImg(); });
    // Out of range, the const forms fall back to the first one as the mutable ones do.
    const TCustomRChart& view = chart;
    EXPECT_EQ(view.ScalePropsX(17), chart.ScalePropsX(1));
    EXPECT_EQ(view.InternalScaleY(0), chart.InternalScaleY(1));
    EXPECT_EQ(view.CrossHairs(5), chart.CrossHairs(1));
    EXPECT_EQ(view.TextLabels(0), chart.TextLabels(1));
}

// The chart is built just for what its constructor does. Membership is tested and not the whole
// list, so other loaded cursors and their order do not matter.
TEST(ChartConstructionTest, TheCursorsAreLoadedFromTheProgramsResources) {
    TCustomRChart chart(nullptr);
    const auto& names = vcl::DefaultNullHost()->LoadedCursorNames();
    for (const char* name : {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(ChartConstructionTest, LoadedSynchronisesClearsTheLoadingFlagsAndPaintsOnce) {
    TCustomRChart chart(nullptr);
    chart.HandleNeeded();
    int paints = 0;
    // The handler runs when the scales have been drawn, which makes it a paint counter. It is set
    // after HandleNeeded, so a paint during window creation would not be counted.
    chart.SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++paints; });
    // Between BeginLoading and EndLoading the setters store their values without painting, so the
    // count stays 0; EndLoading then catches up with a single paint for both changes.
    chart.BeginLoading();
    chart.SetCaption("stored");
    chart.SetLayerRange(1, 0, 0, 5, 5);
    EXPECT_EQ(paints, 0);
    chart.EndLoading();
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(chart.ScalePropsX(4)->LoadingFlag());
    EXPECT_FALSE(chart.ScalePropsY(16)->LoadingFlag());
    EXPECT_EQ(chart.InternalScaleX(1)->RangeHigh(), 5);
}

// A chart with many settings changed from their start values.
std::unique_ptr<TCustomRChart> ConfiguredChart() {
    // The chart lives on the heap so that a test can free it with reset while the target of Assign
    // lives on. The values differ from a new chart's wherever a copy is to be noticed.
    auto src = std::make_unique<TCustomRChart>(nullptr);
    src->HandleNeeded();
    src->SetTag(7);
    src->SetMarginLeft(33);
    src->SetShadowWidth(3);
    src->SetShadowStyle(ssBox);
    src->SetChartColor(0x123456);
    src->SetCaption("source");
    src->SetCaptionTrim(40);
    src->SetGridStyle(4);
    src->SetGridDistX(2);
    src->SetActiveLayer(3);
    src->SetLayerVisible(5, false);
    src->SetMouseLayers(2, true);
    src->SetIsometric(false);
    // After the layer come x low, y low, x high and y high, so layer 2 runs from -4 to 4 in x and
    // from -3 to 3 in y.
    src->SetLayerRange(2, -4, -3, 4, 3);
    src->ScalePropsX(2)->SetCaption("x2");
    src->CrossHairs(2)->SetMode(chBox);
    src->CrossHairs(2)->SetPosX(1.5);
    src->TextLabels(4)->SetCaption("label four");
    src->JointLayers()->SetYControlledBy(6, 2);
    src->BackGroundImg()->SetAreaMode(bamRect);
    src->SetDataClassVisible(9, false);
    // The pan grid, the mouse trace colour and the data-on-top flag are settings that Assign
    // leaves alone. They are changed here so that an unwanted copy would show in the target.
    src->SetPanGridDx(5);
    src->SetMouseTraceColor(vcl::clRed);
    src->SetDataOnTop(true);
    src->TextFont()->SetSize(14);
    return src;
}

TEST(ChartAssignTest, CopiesSettingsAxesAndOptionObjectsButNotTheMouseTraceSettings) {
    auto src = ConfiguredChart();
    TCustomRChart dst(nullptr);
    dst.HandleNeeded();
    dst.Assign(src.get());
    EXPECT_EQ(dst.Tag(), 7);
    EXPECT_EQ(dst.MarginLeft(), 33);
    EXPECT_EQ(dst.ShadowWidth(), 3);
    EXPECT_EQ(dst.ShadowStyle(), ssBox);
    EXPECT_EQ(dst.ChartColor(), 0x123456);
    EXPECT_EQ(dst.Caption(), "source");
    EXPECT_EQ(dst.CaptionTrim(), 40);
    EXPECT_EQ(dst.GridStyle(), 4);
    EXPECT_EQ(dst.GridDistX(), 2);
    EXPECT_EQ(dst.ActiveLayer(), 3);
    EXPECT_FALSE(dst.LayerVisible(5));
    EXPECT_TRUE(dst.MouseLayers(2));
    EXPECT_EQ(dst.ScalePropsX(2)->RangeLow(), -4);
    EXPECT_EQ(dst.ScalePropsY(2)->RangeHigh(), 3);
    EXPECT_EQ(dst.ScalePropsX(2)->Caption(), "x2");
    // ScalePropsX holds the axis settings and InternalScaleX the scale that draws them; both are
    // read, because a copy that stopped at the settings would leave the target drawing its old
    // caption.
    EXPECT_EQ(dst.InternalScaleX(2)->Caption(), "x2");
    EXPECT_EQ(dst.LayerMapX(2), src->LayerMapX(2));
    EXPECT_EQ(dst.CrossHairs(2)->Mode(), chBox);
    EXPECT_EQ(dst.CrossHairs(2)->PosX(), 1.5);
    EXPECT_EQ(dst.TextLabels(4)->Caption(), "label four");
    EXPECT_EQ(dst.JointLayers()->YControlledBy(6), 2);
    EXPECT_EQ(dst.BackGroundImg()->AreaMode(), bamRect);
    EXPECT_FALSE(dst.DataClassVisible(9));
    EXPECT_EQ(dst.TextFont()->Size(), 14);
    // Left as they were.
    EXPECT_EQ(dst.PanGridDx(), 1.0);
    EXPECT_EQ(dst.MouseTraceColor(), vcl::clWhite);
    EXPECT_FALSE(dst.DataOnTop());
    // The owned objects stay the target's own.
    EXPECT_NE(dst.CrossHairs(2), src->CrossHairs(2));
    // Had Assign copied the draw target with the other scale settings, the target's axes would be
    // drawn into the source's bitmap.
    EXPECT_EQ(dst.InternalScaleX(1)->DrawTargetCanvas(), dst.ChartBitmap()->Canvas());
}

TEST(ChartAssignTest, OwnedObjectsKeepNotifyingTheTargetAfterTheSourceIsGone) {
    auto src = ConfiguredChart();
    TCustomRChart dst(nullptr);
    dst.HandleNeeded();
    dst.Assign(src.get());
    int srcPaints = 0, dstPaints = 0;
    src->SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++srcPaints; });
    dst.SetOnScalesRendered([&](vcl::TObject*, vcl::TCanvas*, int, int) { ++dstPaints; });
    dst.CrossHair()->SetMode(chVert);
    EXPECT_EQ(dstPaints, 1);
    EXPECT_EQ(srcPaints, 0);
    // From here a notification still bound to the source would reach a destroyed object, so the
    // next two changes show that the label and the scale notify the target.
    src.reset();
    dst.TextLabels(3)->SetVisible(true);
    dst.ScaleX()->SetCaption("after");
    // One paint each for the crosshair mode, the label's visibility and the scale's caption makes
    // 3; a change that painted twice would fail too.
    EXPECT_EQ(dstPaints, 3);
}

// Copying a chart copied its scales' tick relays too, which then reported to the
// source chart (and after the source was freed, to freed memory).
TEST(ChartAssignTest, ScaleTickEventsOfTheTargetReachTheTargetAfterTheSourceIsGone) {
    auto src = ConfiguredChart();
    TCustomRChart dst(nullptr);
    dst.HandleNeeded();
    dst.Assign(src.get());
    src.reset();
    int ticks = 0;
    vcl::TObject* sender = nullptr;
    // A scale raises the tick event and the chart passes it on with itself as sender; the stored
    // pointer is compared with dst at the end.
    dst.SetOnScaleTickDrawn([&](vcl::TObject* s, vcl::TCanvas*, TScaleType, double, int, int) {
        ++ticks;
        sender = s;
    });
    int labels = 0;
    dst.SetOnBeforeTickLabel([&](vcl::TObject*, TScaleType, double, std::string&) { ++labels; });
    dst.Paint();
    EXPECT_GT(ticks, 0);
    EXPECT_GT(labels, 0);
    EXPECT_EQ(sender, &dst);
}

TEST(ChartAssignTest, OtherSourcesRaiseTheAssignmentError) {
    TCustomRChart chart(nullptr);
    vcl::TBitmap bitmap;
    try {
        chart.Assign(&bitmap);
        FAIL() << "no error";
    } catch (const vcl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TBitmap to a TCustomRChart");
    }
    EXPECT_THROW(chart.Assign(nullptr), vcl::EConvertError);
}

TEST(ChartAssignTest, JointLayersAndBackgroundCopyValuesOnly) {
    TCustomRChart a(nullptr), b(nullptr);
    a.JointLayers()->SetXControlledBy(3, 1);
    int notified = 0;
    b.JointLayers()->SetOnChange([&](vcl::TObject*) { ++notified; });
    b.JointLayers()->Assign(a.JointLayers());
    EXPECT_EQ(b.JointLayers()->XControlledBy(3), 1);
    // Assign writes the values silently: no OnChange, although the controller of layer 3 went from
    // 3 to 1. Code that relies on the event has to refresh itself after Assign.
    EXPECT_EQ(notified, 0);
    b.JointLayers()->SetXControlledBy(4, 2); // notifies b's own handler
    EXPECT_EQ(notified, 1);
    EXPECT_THROW(b.JointLayers()->Assign(a.BackGroundImg()), vcl::EConvertError);
    a.BackGroundImg()->SetAreaColor(0x010203);
    a.BackGroundImg()->SetAreaTop(9);
    b.BackGroundImg()->Assign(a.BackGroundImg());
    EXPECT_EQ(b.BackGroundImg()->AreaColor(), 0x010203);
    EXPECT_EQ(b.BackGroundImg()->AreaTop(), 9);
}

} // namespace

namespace {

// What an internal scale took over from its axis, and the layer's transforms.
struct ScaleState {
    double low, high;
    int ml, mr, mt, mb, w, h;
    kvt::TScaleType type;
    bool visible, log;
    std::string caption;
    int capX, capY;
    kvt::TColor colour;
    // The defaulted comparison takes in all members, the doubles exactly and without tolerance, so
    // a member added above is compared without further work.
    friend bool operator==(const ScaleState&, const ScaleState&) = default;
};

// The values are matched to the members of ScaleState by position. Several neighbours have the
// same type, so two swapped margins would still compile; keep both orders in step when adding a
// member.
ScaleState StateOf(const kvt::TScale& s) {
    return {s.RangeLow(),     s.RangeHigh(), s.MarginLeft(),  s.MarginRight(), s.MarginTop(),
            s.MarginBottom(), s.Width(),     s.Height(),      s.ScaleType(),   s.Visible(),
            s.Logarithmic(),  s.Caption(),   s.CaptionPosX(), s.CaptionPosY(), s.ColorScale()};
}

// The defaults synchronise the scales once at their end instead of after every axis
// change; a full synchronisation afterwards finds nothing to change.
TEST(ChartConstructionTest, DefaultsLeaveTheScalesAsAFullSynchronisationDoes) {
    kvt::TCustomRChart chart(nullptr);
    std::vector<ScaleState> before;
    std::vector<kvt::AxisMap> maps;
    for (int layer = 1; layer <= kvt::kChartLayers; ++layer) {
        before.push_back(StateOf(*chart.InternalScaleX(layer)));
        before.push_back(StateOf(*chart.InternalScaleY(layer)));
        maps.push_back(chart.LayerMapX(layer));
        maps.push_back(chart.LayerMapY(layer));
    }
    chart.SyncAllScales();
    for (int layer = 1; layer <= kvt::kChartLayers; ++layer) {
        // Both lists count from 0 and hold two entries per layer, x first and y second: layer 1 is
        // at 0 and 1, layer 16 at 30 and 31.
        const int i = 2 * (layer - 1);
        EXPECT_TRUE(StateOf(*chart.InternalScaleX(layer)) == before[i]) << layer;
        EXPECT_TRUE(StateOf(*chart.InternalScaleY(layer)) == before[i + 1]) << layer;
        EXPECT_EQ(chart.LayerMapX(layer), maps[i]) << layer;
        EXPECT_EQ(chart.LayerMapY(layer), maps[i + 1]) << layer;
    }
    // Layer 1 maps its range 0..1 onto the data area (columns 50..260, rows 160..20).
    int px = 0, py = 0;
    // World (1, 1) is the upper right corner: 280 minus the right margin 20 gives column 260, and
    // since y grows upward its highest value falls on the top margin, row 20. The results come
    // back through px and py.
    chart.WorldToPixel(1, 1, 1, px, py);
    EXPECT_EQ(px, 260);
    EXPECT_EQ(py, 20);
}

} // namespace
