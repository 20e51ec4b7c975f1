// TContourPlot: the pivot grid and its setters, the estimation pass (progress, masks,
// Enabled, DataDirty), copying, and the pixels of every plot mode on small grids,
// worked out from the rules by hand.

#include "components/chart/KVT_contourplot.h"
#include "components/indicators/KVT_ProgBar.h"
#include "platform/forms.h"
#include "platform/host.h"
#include "tests/chart/small_contour_plot.h"
#include "tests/support/const_access.h"
#include "tests/support/host_support.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kvt;
using test_support::Px;

using ZFunction = std::function<double(double, double)>;

// The small plot (small_contour_plot.h): world (x, y) is bitmap pixel (10 x, 80 - 10 y).
struct SmallPlot {
    explicit SmallPlot(int nx = 2, int ny = 2, bool window = true) {
        plot = std::make_unique<TContourPlot>(nullptr);
        test_support::SetSmallPlotGeometry(*plot);
        plot->SetNumPivotsX(nx);
        plot->SetNumPivotsY(ny);
        plot->SetOnEstimateZVal(
            [this](vcl::TObject*, double x, double y, int i, int j, double& z, std::uint8_t& mask) {
                ++estimates;
                if (f) z = f(x, y);
                if (onPivot) onPivot(i, j, mask);
            });
        plot->SetOnDataRendered([this](vcl::TObject*, vcl::TCanvas*, int, int) { ++paints; });
        if (window) plot->HandleNeeded();
    }
    // Five distinct colours: entry k is Entry(k).
    void FiveColours() {
        plot->ColorArray()->SetSize(5);
        for (int k = 1; k <= 5; ++k)
            plot->ColorArray()->SetColor(k, Entry(k));
    }
    static TColor Entry(int k) { return static_cast<TColor>(0x102030 * k); }
    std::uint32_t At(int bx, int by) const { return plot->DataBitmap()->ScanLine(by)[bx]; }
    void Render() {
        plot->Recalculate();
        ASSERT_FALSE(plot->DataDirty());
    }

    std::unique_ptr<TContourPlot> plot;
    ZFunction f;
    std::function<void(int, int, std::uint8_t&)> onPivot;
    int estimates = 0;
    int paints = 0;
};

// ===================================================================================
// Pivot grid
// ===================================================================================

TEST(ContourPivots, CountsFromPivotResolution) {
    struct Case {
        int width, height; // control size; margins 40, 16, 25, 28
        int resolution;
        int nx, ny, readBack;
    };
    const Case cases[] = {
        {582, 386, 60, 13, 9, 65},         // the demo: 526 x 333 pixels
        {582, 386, 2000, 401, 254, 2005},  // round(400 * 333 / 526) = round(253.2)
        {582, 386, 5, 3, 2, 15},           // below 10: 10, and round(2 * 333 / 526) + 1 = 2
        {582, 386, 6000, 1001, 634, 5005}, // above 5000: 5000, counts not limited
        {200, 500, 60, 5, 13, 65},         // taller than wide: round(12 * 144 / 447) + 1 = 5
    };
    for (const Case& c : cases) {
        TContourPlot plot(nullptr);
        plot.SetBounds(0, 0, c.width, c.height);
        plot.SetMarginLeft(40);
        plot.SetMarginRight(16);
        plot.SetMarginTop(25);
        plot.SetMarginBottom(28);
        plot.SetPivotResolution(c.resolution);
        EXPECT_EQ(plot.NumPivotsX(), c.nx) << c.width << " x " << c.height << ", " << c.resolution;
        EXPECT_EQ(plot.NumPivotsY(), c.ny) << c.width << " x " << c.height << ", " << c.resolution;
        EXPECT_EQ(plot.PivotResolution(), c.readBack);
        EXPECT_EQ(plot.ZMatrix()->NrOfColumns(), c.nx);
        EXPECT_EQ(plot.ZMatrix()->NrOfRows(), c.ny);
        EXPECT_EQ(plot.MaskMatrix()->NrOfColumns(), c.nx);
        EXPECT_EQ(plot.MaskMatrix()->NrOfRows(), c.ny);
    }
}

TEST(ContourPivots, CountSettersLimitAndRecreateTheGrid) {
    const struct {
        int value, stored;
    } cases[] = {{1, 2}, {-7, 2}, {2, 2}, {37, 37}, {1000, 1000}, {5000, 1000}};
    for (const auto& c : cases) {
        SmallPlot p(5, 5);
        p.plot->MaskMatrix()->SetElem(2, 2, 7);
        p.plot->SetNumPivotsX(c.value);
        EXPECT_EQ(p.plot->NumPivotsX(), c.stored);
        EXPECT_EQ(p.plot->ZMatrix()->NrOfColumns(), c.stored);
        EXPECT_EQ(p.plot->MaskMatrix()->Elem(2, 2), 0) << "masks reset with the grid";
        p.plot->SetNumPivotsY(c.value);
        EXPECT_EQ(p.plot->NumPivotsY(), c.stored);
        EXPECT_EQ(p.plot->MaskMatrix()->NrOfRows(), c.stored);
    }
}

TEST(ContourPivots, AConstPlotHandsOutItsGridAndColoursReadOnly) {
    TContourPlot plot(nullptr);
    using test_support::ExpectReadOnlyThroughConst;
    ExpectReadOnlyThroughConst(plot, [](auto& p) { return p.ZMatrix(); });
    ExpectReadOnlyThroughConst(plot, [](auto& p) { return p.MaskMatrix(); });
    ExpectReadOnlyThroughConst(plot, [](auto& p) { return p.ColorArray(); });
    ExpectReadOnlyThroughConst(plot, [](auto& p) { return p.MaskColors(); });
    ExpectReadOnlyThroughConst(plot, [](auto& p) { return p.ContourLinePen(); });
}

TEST(ContourPivots, StartValuesAndTinyControl) {
    TContourPlot plot(nullptr);
    // 280 x 200 with margins 50, 20, 20, 40: 210 x 140 pixels, a pivot every 5.
    EXPECT_EQ(plot.NumPivotsX(), 42);
    EXPECT_EQ(plot.NumPivotsY(), 28);
    EXPECT_EQ(plot.PlotMode(), cpmColorSurface);
    EXPECT_EQ(plot.IsoLow(), -1.0);
    EXPECT_EQ(plot.IsoHigh(), 1.0);
    EXPECT_EQ(plot.IsoDist(), 0.1);
    EXPECT_EQ(plot.ColorArray()->Size(), 1000);
    EXPECT_EQ(plot.ScaleX()->RangeLow(), -5.2);
    EXPECT_EQ(plot.ScaleY()->RangeHigh(), 5.2);
    EXPECT_TRUE(plot.DataDirty());
    ASSERT_EQ(plot.MaskColors()->Size(), 255);
    EXPECT_EQ(plot.MaskColors()->Color(3), vcl::clMaroon);
    EXPECT_EQ(plot.MaskColors()->Color(17), vcl::clWhite);
    EXPECT_EQ(plot.MaskColors()->Color(255), 0xFFFFFF);
    EXPECT_FALSE(plot.ScalePropsX(2)->Visible());
    EXPECT_EQ(plot.AttachedColorScale(), nullptr);
    EXPECT_FALSE(plot.ShowContourLines());
    EXPECT_EQ(plot.ContourLineColorMode(), clcPen);
    EXPECT_TRUE(plot.ContourLineLevels().empty());
    EXPECT_FALSE(plot.ContourLabels());
    EXPECT_EQ(plot.ContourLabelDecPlaces(), -2);
    // A control at its minimum size still paints a grid of at least 2 x 2 pivots.
    plot.SetMarginLeft(0);
    plot.SetMarginRight(0);
    plot.SetBounds(0, 0, 1, 1);
    plot.SetPivotResolution(10);
    plot.HandleNeeded();
    plot.Paint();
    EXPECT_GE(plot.NumPivotsX(), 2);
    EXPECT_FALSE(plot.DataDirty());
}

// ===================================================================================
// Setters
// ===================================================================================

TEST(ContourSetters, EqualValuesDoNothing) {
    SmallPlot p;
    p.Render();
    TColorScale legend(nullptr);
    p.plot->SetAttachedColorScale(&legend);
    legend.SetRanges(-3, 3);
    const int paints = p.paints;
    p.plot->SetIsoLow(p.plot->IsoLow());
    p.plot->SetIsoHigh(p.plot->IsoHigh());
    p.plot->SetIsoDist(p.plot->IsoDist());
    p.plot->SetPlotMode(p.plot->PlotMode());
    p.plot->SetChartColor(p.plot->ChartColor());
    p.plot->SetChartFrameColor(p.plot->ChartFrameColor());
    p.plot->SetMarginLeft(p.plot->MarginLeft());
    p.plot->SetMarginTop(p.plot->MarginTop());
    p.plot->SetShadowWidth(p.plot->ShadowWidth());
    p.plot->SetEnabled(true);
    EXPECT_EQ(p.paints, paints);
    EXPECT_FALSE(p.plot->DataDirty());
    EXPECT_EQ(legend.ScaleRangeLow(), -3) << "no legend update";
}

TEST(ContourSetters, ChangesMarkTheDataDirtyAndPaint) {
    struct Case {
        const char* name;
        std::function<void(TContourPlot&)> change;
        bool reestimates;
    };
    const Case cases[] = {
        {"PlotMode", [](TContourPlot& c) { c.SetPlotMode(cpmDots); }, true},
        {"IsoLow", [](TContourPlot& c) { c.SetIsoLow(-2); }, true},
        {"IsoHigh", [](TContourPlot& c) { c.SetIsoHigh(2); }, true},
        {"IsoDist", [](TContourPlot& c) { c.SetIsoDist(0.2); }, true},
        {"ChartColor", [](TContourPlot& c) { c.SetChartColor(vcl::clYellow); }, true},
        {"ChartFrameColor", [](TContourPlot& c) { c.SetChartFrameColor(vcl::clRed); }, true},
        {"MarginRight", [](TContourPlot& c) { c.SetMarginRight(12); }, true},
        {"ShadowWidth", [](TContourPlot& c) { c.SetShadowWidth(2); }, true},
        {"NumPivotsX", [](TContourPlot& c) { c.SetNumPivotsX(3); }, true},
        {"ColorArray", [](TContourPlot& c) { c.ColorArray()->SetColor(1, vcl::clRed); }, true},
        {"TextLabel", [](TContourPlot& c) { c.TextLabels(3)->SetCaption("x"); }, true},
        {"SetRange", [](TContourPlot& c) { c.SetRange(0, 0, 4, 4); }, true},
        {"Recalculate", [](TContourPlot& c) { c.Recalculate(); }, true},
        {"Enabled", [](TContourPlot& c) { c.SetEnabled(false); }, false},
        {"CrossHair", [](TContourPlot& c) { c.CrossHair()->SetMode(chBoth); }, false},
    };
    for (const Case& c : cases) {
        SmallPlot p;
        p.Render();
        const int paints = p.paints, estimates = p.estimates;
        c.change(*p.plot);
        EXPECT_GT(p.paints, paints) << c.name;
        EXPECT_EQ(p.estimates > estimates, c.reestimates) << c.name;
        EXPECT_FALSE(p.plot->DataDirty()) << c.name;
    }
}

TEST(ContourSetters, IsoRangeStaysOrderedAndRefusesNaN) {
    const struct {
        double low, high; // the change: low first when set
        bool setLow;
        double value, wantLow, wantHigh;
    } cases[] = {
        {-10, 10, true, 12, 12, 13},
        {-10, 10, false, -12, -13, -12},
        {-10, 10, true, 10, 10, 11},
        {-10, 10, true, 5, 5, 10},
        {-10, 10, true, NAN, -10, 10},
        {-10, 10, false, INFINITY, -10, 10},
        // Beyond 2^53 a step of 1 is lost: the other end goes to the next double.
        {-10, 10, false, -0x1p63, std::nextafter(-0x1p63, -INFINITY), -0x1p63},
        {-10, 10, true, 0x1p60, 0x1p60, std::nextafter(0x1p60, INFINITY)},
        // At the ends of the double range the written end steps back instead.
        {-10, 10, true, DBL_MAX, std::nextafter(DBL_MAX, 0), DBL_MAX},
        {-10, 10, false, -DBL_MAX, -DBL_MAX, std::nextafter(-DBL_MAX, 0)},
    };
    for (const auto& c : cases) {
        SmallPlot p;
        p.plot->SetIsoLow(c.low);
        p.plot->SetIsoHigh(c.high);
        if (c.setLow)
            p.plot->SetIsoLow(c.value);
        else
            p.plot->SetIsoHigh(c.value);
        EXPECT_EQ(p.plot->IsoLow(), c.wantLow) << c.value;
        EXPECT_EQ(p.plot->IsoHigh(), c.wantHigh) << c.value;
        EXPECT_LT(p.plot->IsoLow(), p.plot->IsoHigh()) << c.value;
    }
}

TEST(ContourSetters, LegendFollowsIsoRangeAndColours) {
    SmallPlot p;
    auto legend = std::make_unique<TColorScale>(nullptr);
    p.plot->SetAttachedColorScale(legend.get());
    p.plot->SetIsoLow(-4);
    EXPECT_EQ(legend->ScaleRangeLow(), -4);
    EXPECT_EQ(legend->ScaleRangeHigh(), 1);
    p.plot->ColorArray()->SetColor(1, vcl::clRed);
    EXPECT_EQ(legend->ColorArray()->Color(1), vcl::clRed);
    // A destroyed legend is forgotten.
    legend.reset();
    EXPECT_EQ(p.plot->AttachedColorScale(), nullptr);
    p.plot->SetIsoHigh(7);
    EXPECT_EQ(p.plot->IsoHigh(), 7);
}

// ===================================================================================
// Estimation pass
// ===================================================================================

TEST(ContourEstimation, PivotPositionsAndProgressSequence) {
    SmallPlot p(150, 3);
    std::vector<int> progress;
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) { progress.push_back(percent); });
    std::vector<double> xs;
    p.f = [&](double x, double) {
        xs.push_back(x);
        return 0.0;
    };
    p.Render();
    // x(i) = 8 (i - 1) / 149, both ends exact.
    ASSERT_EQ(xs.size(), 450u);
    EXPECT_EQ(xs.front(), 0.0);
    EXPECT_EQ(xs.back(), 8.0);
    // Every column reported (step 1): estimation 0..100, cells 70..85 over columns
    // 1..149, masks 85..100 over columns 1..150.
    std::vector<int> want;
    auto share = [](int i, int n, int scale) {
        return static_cast<int>(std::nearbyint(static_cast<double>(i) * scale / n));
    };
    for (int i = 1; i <= 150; ++i)
        want.push_back(share(i, 150, 100));
    for (int i = 1; i <= 149; ++i)
        want.push_back(70 + share(i, 150, 15));
    for (int i = 1; i <= 150; ++i)
        want.push_back(85 + share(i, 150, 15));
    EXPECT_EQ(progress, want);
}

TEST(ContourEstimation, ProgressEveryFourthColumnOf401AndEveryTenthOf1001) {
    // Step NX div 100: columns 4, 8, .. 400 of 401 and 10, 20, .. 1000 of 1001 (the
    // count PivotResolution 5000 gives), 100 reports in each of the three runs.
    const struct {
        int columns;
        int firstEstimate, lastCell;
    } cases[] = {
        {401, 1, 85},  // round(4 * 100 / 401) = 1; cells end at 70 + round(400 * 15 / 401)
        {1001, 1, 85}, // round(10 * 100 / 1001) = 1; 70 + round(1000 * 15 / 1001) = 85
    };
    for (const auto& c : cases) {
        SmallPlot p(c.columns == 401 ? 401 : 2, 2);
        if (c.columns == 1001) p.plot->SetPivotResolution(5000);
        ASSERT_EQ(p.plot->NumPivotsX(), c.columns);
        std::vector<int> progress;
        p.plot->SetOnProgress([&](vcl::TObject*, int percent) { progress.push_back(percent); });
        p.Render();
        ASSERT_EQ(progress.size(), 100u + 100u + 100u) << c.columns;
        EXPECT_EQ(progress[0], c.firstEstimate) << c.columns;
        EXPECT_EQ(progress[99], 100) << c.columns; // round(400 * 100 / 401), round(99.9)
        EXPECT_EQ(progress[100], 70) << c.columns; // 70 + round(0.15) or + round(0.1499)
        EXPECT_EQ(progress[199], c.lastCell) << c.columns;
        EXPECT_EQ(progress[200], 85) << c.columns;
        EXPECT_EQ(progress.back(), 100) << c.columns;
    }
}

TEST(ContourEstimation, MasksPersistUntilTheGridIsRecreated) {
    SmallPlot p(3, 3);
    std::vector<int> seen;
    p.onPivot = [&](int i, int j, std::uint8_t& mask) {
        if (i == 2 && j == 3) {
            seen.push_back(mask);
            mask = 42;
        }
    };
    p.Render();
    p.Render();
    p.plot->SetNumPivotsX(3); // re-created even with the same count
    EXPECT_EQ(seen, (std::vector<int>{0, 42, 0}));
}

TEST(ContourEstimation, DisabledGivesZeroWithoutCallingAndTogglingRepaintsTheOldData) {
    SmallPlot p(3, 3);
    p.f = [](double, double) { return 5.0; };
    p.Render();
    EXPECT_EQ(p.plot->ZMatrix()->Elem(2, 2), 5.0);
    const int estimates = p.estimates;
    p.plot->SetEnabled(false); // repaints the old picture, no pass
    EXPECT_EQ(p.estimates, estimates);
    EXPECT_EQ(p.plot->ZMatrix()->Elem(2, 2), 5.0);
    p.Render();
    EXPECT_EQ(p.estimates, estimates);
    EXPECT_EQ(p.plot->ZMatrix()->Elem(2, 2), 0.0);
}

TEST(ContourEstimation, CrosshairMovesDoNotReestimate) {
    SmallPlot p;
    p.Render();
    const int estimates = p.estimates;
    p.plot->CrossHair()->SetMode(chBoth);
    p.plot->CrossHair()->SetPosX(3);
    p.plot->Paint();
    EXPECT_EQ(p.estimates, estimates);
    p.plot->OnZoomPan()(p.plot.get()); // the plot's own handler: dirty, no paint
    EXPECT_TRUE(p.plot->DataDirty());
    EXPECT_EQ(p.estimates, estimates);
    p.plot->Paint();
    EXPECT_GT(p.estimates, estimates);
}

// ===================================================================================
// The chart's paint pipeline
// ===================================================================================

// A 3 x 2 picture of six colours, saved as PNG; returns its path.
std::string WritePicture(const std::string& name) {
    vcl::TBitmap picture(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.Canvas()->SetPixel(x, y, SmallPlot::Entry(1 + x + 3 * y));
    const std::string path = std::string(KVT_TEST_OUTPUT) + "/" + name;
    picture.SaveToFile(path);
    return path;
}

// The background lies under the data: a new picture shows at the paint its change
// makes, without waiting for the next estimation, and a name that cannot be read is
// dropped by that paint, as on the chart.
TEST(ContourPipeline, NewBackgroundPictureShowsAtOnceAndAnUnreadableNameIsDropped) {
    SmallPlot p;
    p.f = [](double, double) { return -5.0; }; // below IsoLow: transparent pivots
    p.plot->SetPlotMode(cpmColorSurfNoIpTransp);
    p.Render();
    ASSERT_EQ(p.At(1, 1), Px(vcl::clWhite));
    const int estimates = p.estimates;

    TBakGndImg& image = *p.plot->BackGroundImg();
    image.SetIncludePath(true);
    image.SetFillMode(bfTile);
    const std::string path = WritePicture("contour_background_3x2.png");
    image.SetName(path);
    EXPECT_GT(p.estimates, estimates); // the data area was rendered anew
    EXPECT_FALSE(p.plot->DataDirty());
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {4, 2}, {40, 40}})
        EXPECT_EQ(p.At(x, y), Px(SmallPlot::Entry(1 + x % 3 + 3 * (y % 2)))) << x << ", " << y;
    EXPECT_EQ(image.Name(), path);

    image.SetName(std::string(KVT_TEST_OUTPUT) + "/no_such_contour_background.png");
    EXPECT_EQ(image.Name(), "");
    EXPECT_FALSE(p.plot->DataDirty()); // dropping the name needs no second pass
    EXPECT_EQ(p.At(1, 1), Px(vcl::clWhite));
}

// The frame of the data area at any origin of RenderData: drawn from the origin to the
// data area's last column and row, and computed without overflow near the ends of the
// int range (the sanitizer build fails on a signed overflow).
TEST(ContourPipeline, RenderDataFramesTheAreaAtAnyOriginWithoutOverflow) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr TColor kFrame = 0x0A0B0C; // a colour the plot's colours do not hold
    const struct Case {
        int left, top;
    } cases[] = {{0, 0}, {5, 7}, {kMax - 10, 0}, {0, kMax - 10}, {kMin + 3, kMin + 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top);
        SmallPlot p;
        p.f = [](double x, double) { return x / 4 - 1; };
        p.plot->SetChartFrameColor(kFrame);
        p.plot->SetDataDirty(true);
        vcl::TBitmap target(100, 100);
        p.plot->RenderData(&target, c.left, c.top, false, 0);
        EXPECT_FALSE(p.plot->DataDirty());
        const auto at = [&](std::int64_t x, std::int64_t y) -> std::optional<std::uint32_t> {
            if (x < 0 || y < 0 || x >= 100 || y >= 100) return std::nullopt;
            return target.ScanLine(static_cast<int>(y))[x];
        };
        // The corners of the frame, where they lie in the bitmap: the area is 81 x 81.
        for (const std::int64_t dx : {0, 80}) {
            for (const std::int64_t dy : {0, 80}) {
                if (const auto pixel = at(c.left + dx, c.top + dy)) {
                    EXPECT_EQ(*pixel, Px(kFrame)) << dx << ", " << dy;
                }
            }
        }
        // No frame pixel off the frame's four lines (a wrapped coordinate draws one).
        const auto onFrame = [&](std::int64_t x, std::int64_t y) {
            const std::int64_t dx = x - c.left, dy = y - c.top;
            const bool inX = dx >= 0 && dx <= 80, inY = dy >= 0 && dy <= 80;
            return ((dx == 0 || dx == 80) && inY) || ((dy == 0 || dy == 80) && inX);
        };
        int stray = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (*at(x, y) == Px(kFrame) && !onFrame(x, y)) ++stray;
        EXPECT_EQ(stray, 0);
    }
}

// Painting hands the picture over once at its end; composing it tells the host
// nothing, so many paints in one message are shown once.
TEST(ContourPipeline, APaintHandsItsPictureOverOnce) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    SmallPlot p;
    p.f = [](double x, double) { return x / 4 - 1; };
    p.Render();
    const int before = host.PresentCount(p.plot.get());
    p.plot->Paint();
    EXPECT_EQ(host.PresentCount(p.plot.get()), before + 1);
    p.plot->Recalculate();
    EXPECT_EQ(host.PresentCount(p.plot.get()), before + 2);
}

// The demo's arrangement: the plot reports its progress to a bar on the same form,
// which paints at every report. The host shows the bar's last picture once each time
// the messages are handled, however many pictures the bar handed over in between.
TEST(ContourPipeline, ProgressBarPicturesAreShownOncePerMessageRound) {
    vcl::TNullHost shown;
    vcl::TApplicationHostScope scope(&shown);
    vcl::TForm form(nullptr);
    form.SetHost(&shown);
    SmallPlot p(401, 9);
    p.plot->SetParent(&form);
    p.f = [](double x, double) { return x / 4 - 1; };
    TProgBar bar(nullptr);
    bar.SetParent(&form);
    bar.SetBounds(0, 0, 100, 10);
    int reports = 0;
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) {
        ++reports;
        bar.SetValue(percent);
    });
    const int processed = shown.ProcessMessagesCount();
    p.Render();
    const int rounds = shown.ProcessMessagesCount() - processed;
    ASSERT_GT(rounds, 0);
    EXPECT_GT(reports, rounds);
    EXPECT_GT(shown.PresentCount(&bar), rounds); // many pictures handed over
    EXPECT_LE(shown.ShowCount(&bar), rounds);    // but shown once a round at most
    EXPECT_GT(shown.ShowCount(&bar), 0);
}

// ===================================================================================
// Bad input
// ===================================================================================

TEST(ContourBadInput, ThrowingCallbackKeepsTheDataDirtyAndReachesTheApplication) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    SmallPlot p(4, 4);
    bool fail = true;
    p.f = [&](double, double) -> double {
        if (fail) throw std::runtime_error("no value here");
        return 1.0;
    };
    p.plot->Recalculate();
    EXPECT_TRUE(p.plot->DataDirty());
    ASSERT_EQ(host.ExceptionCount(), 1);
    EXPECT_EQ(host.ExceptionMessages()[0], "no value here");
    EXPECT_FALSE(p.plot->PassRunning());
    fail = false;
    p.plot->Paint(); // the next paint tries again
    EXPECT_FALSE(p.plot->DataDirty());
    EXPECT_EQ(p.plot->ZMatrix()->Elem(4, 4), 1.0);
}

TEST(ContourBadInput, NaNCellsStayUnrenderedAndInfinitiesTakeTheEndColours) {
    SmallPlot p(3, 3); // cells 40 pixels wide
    p.FiveColours();
    p.plot->SetIsoLow(0);
    p.plot->SetIsoHigh(10);
    p.f = [](double x, double y) {
        if (x == 0 && y == 0) return std::numeric_limits<double>::quiet_NaN();
        if (x >= 8) return std::numeric_limits<double>::infinity();
        if (y >= 8) return -std::numeric_limits<double>::infinity();
        return 20.0;
    };
    p.Render();
    const std::uint32_t background = Px(p.plot->ChartColor());
    EXPECT_EQ(p.At(20, 60), background) << "cell (1, 1) has a NaN corner";
    EXPECT_EQ(p.At(60, 60), Px(SmallPlot::Entry(5))) << "20 and +inf: the last colour";
    // Cell (2, 2) has corners 20, +inf (right) and -inf, +inf (top): its parts
    // interpolate between the bounds, the +inf side in the last colour, the -inf side
    // in the first.
    EXPECT_EQ(p.At(78, 3), Px(SmallPlot::Entry(5)));
    EXPECT_EQ(p.At(44, 3), Px(SmallPlot::Entry(1)));
}

TEST(ContourBadInput, IsoDistanceZeroNegativeOrTinyDrawsBoundedDots) {
    const double dists[] = {0.0, -0.5, 1e-300, std::numeric_limits<double>::quiet_NaN()};
    for (double dist : dists) {
        SmallPlot p(5, 5);
        p.plot->SetPlotMode(cpmMonoDots);
        p.plot->SetIsoLow(0);
        p.plot->SetIsoHigh(10);
        p.plot->SetIsoDist(dist);
        p.f = [](double x, double y) { return x + y; };
        p.Render();
        const auto ink = test_support::InkPixels(*p.plot->DataBitmap(), Px(vcl::clWhite));
        // Frame pixels only, unless the tiny distance drew dots (first 65535 levels).
        if (!(dist > 0)) {
            EXPECT_EQ(ink.size(), 4u * 80u) << dist;
        }
    }
}

TEST(ContourBadInput, ReentrantGridChangeWaitsForTheEndOfThePass) {
    vcl::TNullHost& host = test_support::FreshNullHost();
    SmallPlot p(200, 10);
    int messages = 0;
    host.SetOnProcessMessages([&] {
        // A message handled in the middle of the pass changes grid and range.
        if (++messages == 5) {
            p.plot->SetNumPivotsX(7);
            p.plot->SetRange(1, 1, 5, 5);
            // Kept for the end of the pass: the running pass still has its grid.
            EXPECT_EQ(p.plot->NumPivotsX(), 200);
            EXPECT_EQ(p.plot->ZMatrix()->NrOfColumns(), 200);
            EXPECT_TRUE(p.plot->PassRunning());
        }
    });
    p.plot->Recalculate();
    EXPECT_EQ(p.plot->NumPivotsX(), 7);
    EXPECT_EQ(p.plot->ZMatrix()->NrOfColumns(), 7);
    EXPECT_FALSE(p.plot->DataDirty()) << "estimated again for the new grid and range";
    EXPECT_EQ(p.plot->ScaleX()->RangeLow(), 1);
}

TEST(ContourBadInput, MatrixResizedByAHandlerMidPassIsNeverOverrun) {
    test_support::FreshNullHost();
    SmallPlot p(300, 300);
    p.plot->SetOnProgress([&](vcl::TObject*, int percent) {
        if (percent == 50) p.plot->ZMatrix()->SetSize(3, 3);
        if (percent == 78) p.plot->MaskMatrix()->SetSize(2, 2);
    });
    p.plot->Recalculate();
    EXPECT_TRUE(p.plot->DataDirty()) << "the pass stopped and waits for the next paint";
}

// ===================================================================================
// Pixels of every mode on small grids
// ===================================================================================

TEST(ContourPixels, SurfaceCellSubdividedIntoFiveFlatParts) {
    // One cell 80 pixels wide, z = 10 x / 8: parts a = 0..4 of 16 pixels at z = 2a,
    // colour index round(2a / 10 * 5) = a (0 reads entry 1). Neighbouring parts share
    // their border column and the later one wins.
    SmallPlot p;
    p.FiveColours();
    p.plot->SetIsoLow(0);
    p.plot->SetIsoHigh(10);
    p.f = [](double x, double) { return 10 * x / 8; };
    p.Render();
    for (int bx = 1; bx < 80; ++bx)
        for (int by : {1, 40, 79}) {
            const int a = std::min(4, bx / 16);
            ASSERT_EQ(p.At(bx, by), Px(SmallPlot::Entry(std::max(1, a)))) << bx << ", " << by;
        }
}

TEST(ContourPixels, EverythingBelowIsoLow) {
    const struct {
        TContourPlotMode mode;
        bool painted;
    } cases[] = {{cpmColorSurface, true},
                 {cpmColorSurfNoIp, true},
                 {cpmColorSurfNoIpTransp, false},
                 {cpmDots, false},
                 {cpmMonoDots, false}};
    for (const auto& c : cases) {
        SmallPlot p(4, 4);
        p.FiveColours();
        p.plot->SetPlotMode(c.mode);
        p.plot->SetIsoLow(0);
        p.plot->SetIsoHigh(10);
        p.f = [](double x, double y) { return -1 - x - y; };
        p.Render();
        const std::uint32_t want = c.painted ? Px(SmallPlot::Entry(1)) : Px(vcl::clWhite);
        for (int by = 1; by < 80; ++by)
            for (int bx = 1; bx < 80; ++bx)
                ASSERT_EQ(p.At(bx, by), want) << "mode " << c.mode << " at " << bx << ", " << by;
    }
}

TEST(ContourPixels, PivotRectanglesAroundEveryPivot) {
    // 5 x 5 pivots 20 pixels apart; pivot (i, j) at bitmap (20 (i - 1), 80 - 20 (j - 1))
    // covers 10 pixels each way (borders shared, later pivots win).
    SmallPlot p(5, 5);
    p.FiveColours();
    p.plot->SetPlotMode(cpmColorSurfNoIp);
    p.plot->SetIsoLow(0);
    p.plot->SetIsoHigh(5);
    p.f = [](double x, double) { return x / 2; }; // pivot column i at z = i - 1
    p.Render();
    for (int i = 1; i <= 5; ++i) {
        const int cx = 20 * (i - 1);
        // z = i - 1 gives index i - 1: entry max(1, i - 1).
        const std::uint32_t want = Px(SmallPlot::Entry(std::max(1, i - 1)));
        for (int dx = -9; dx <= 9; ++dx) {
            if (cx + dx < 1 || cx + dx > 79) continue;
            EXPECT_EQ(p.At(cx + dx, 37), want) << "pivot column " << i << ", " << dx;
        }
    }
    // Transparent below: pivot column 1 (z = 0, index 0) leaves the background.
    p.plot->SetPlotMode(cpmColorSurfNoIpTransp);
    EXPECT_EQ(p.At(5, 37), Px(vcl::clWhite));
    EXPECT_EQ(p.At(20, 37), Px(SmallPlot::Entry(1)));
}

TEST(ContourPixels, DotsWhereTheScanLinesCrossTheLevels) {
    // One cell (0 .. 8 both ways, 10 pixels per unit), levels 0, 2, 4, 6 (IsoDist 2 on
    // 0 .. 8). For z = x only the horizontal lines b = 0..5 (y = 1.6 b) change along
    // their length: they cross 2, 4 and 6 (0 is an end value, not strictly inside) at
    // x = level. For z = y only the vertical lines a = 0..4 (x = 1.6 a) do, crossing at
    // y = level. The frame covers bitmap row and column 0 and 80. Dot colours in cpmDots:
    // round(level * 5 / 8), so 2 -> 1, 4 -> 2 (half to even), 6 -> 4; cpmMonoDots always
    // entry 1.
    struct Dot {
        int bx, by, level;
    };
    std::vector<Dot> alongX, alongY;
    for (int level : {2, 4, 6}) {
        for (int by : {64, 48, 32, 16})
            alongX.push_back({10 * level, by, level});
        for (int bx : {16, 32, 48, 64})
            alongY.push_back({bx, 80 - 10 * level, level});
    }
    const struct {
        const char* what;
        TContourPlotMode mode;
        ZFunction f;
        const std::vector<Dot>& dots;
    } cases[] = {
        {"dots, z = x", cpmDots, [](double x, double) { return x; }, alongX},
        {"dots, z = y", cpmDots, [](double, double y) { return y; }, alongY},
        {"mono dots, z = x", cpmMonoDots, [](double x, double) { return x; }, alongX},
        {"mono dots, z = y", cpmMonoDots, [](double, double y) { return y; }, alongY},
    };
    auto levelColour = [](int level) { return level == 2 ? 1 : level == 4 ? 2 : 4; };
    for (const auto& c : cases) {
        SmallPlot p;
        p.FiveColours();
        p.plot->SetPlotMode(c.mode);
        p.plot->SetIsoLow(0);
        p.plot->SetIsoHigh(8);
        p.plot->SetIsoDist(2);
        p.f = c.f;
        p.Render();
        std::map<std::pair<int, int>, std::uint32_t> want;
        for (const Dot& d : c.dots)
            want[{d.bx, d.by}] =
                Px(SmallPlot::Entry(c.mode == cpmMonoDots ? 1 : levelColour(d.level)));
        std::map<std::pair<int, int>, std::uint32_t> got;
        for (int by = 1; by < 80; ++by)
            for (int bx = 1; bx < 80; ++bx)
                if (p.At(bx, by) != Px(vcl::clWhite)) got[{bx, by}] = p.At(bx, by);
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(ContourPixels, SaddleShowsAllFortyLevelsAndNoneFromTen) {
    // z = x y on [-5, 5]^2, levels -10, -9.5, ... 9.5; colour array entry k is the
    // colour k, so a dot's colour names its level: round((level + 10) * 1000 / 20).
    TContourPlot plot(nullptr);
    plot.SetBounds(0, 0, 300, 300);
    plot.SetRange(-5, -5, 5, 5);
    // An even count keeps the zero lines of x y off the pivots: a level met exactly
    // along a whole scan line gets no dots.
    plot.SetNumPivotsX(40);
    plot.SetNumPivotsY(40);
    plot.SetIsoLow(-10);
    plot.SetIsoHigh(10);
    plot.SetIsoDist(0.5);
    plot.SetPlotMode(cpmDots);
    for (int k = 1; k <= 1000; ++k)
        plot.ColorArray()->SetColor(k, static_cast<TColor>(k));
    plot.SetOnEstimateZVal(
        [](vcl::TObject*, double x, double y, int, int, double& z, std::uint8_t&) { z = x * y; });
    plot.HandleNeeded();
    plot.Recalculate();
    std::set<int> levels;
    const vcl::TBitmap& b = *plot.DataBitmap();
    for (int y = 1; y < b.Height() - 1; ++y)
        for (int x = 1; x < b.Width() - 1; ++x) {
            const TColor c = vcl::PixelToColor(b.ScanLine(y)[x]);
            if (c != vcl::clWhite) levels.insert(static_cast<int>(c));
        }
    std::set<int> want;
    for (int k = 1; k <= 40; ++k)
        want.insert(std::max(1, 25 * (k - 1)));
    EXPECT_EQ(levels, want);
}

TEST(ContourPixels, MasksLeaveOutCoverAndInvert) {
    // 5 x 5 pivots, all z in the last colour; one pivot per mask kind.
    SmallPlot p(5, 5);
    p.FiveColours();
    p.plot->SetIsoLow(0);
    p.plot->SetIsoHigh(1);
    p.f = [](double, double) { return 5.0; };
    p.onPivot = [](int i, int j, std::uint8_t& mask) {
        if (i == 1 && j == 1) mask = 1;   // cell (1, 1) left out
        if (i == 3 && j == 3) mask = 3;   // rectangle around (3, 3) in maroon
        if (i == 5 && j == 1) mask = 255; // rendered, then inverted around (5, 1)
        if (i == 2 && j == 5) mask = 254; // the last colour of the base map
    };
    p.Render();
    const std::uint32_t surface = Px(SmallPlot::Entry(5));
    // Cell (1, 1): columns 0..20, rows 60..80; its corners also belong to other cells.
    EXPECT_EQ(p.At(10, 70), Px(vcl::clWhite));
    // Pivot (3, 3) at bitmap (40, 40), rectangle 30..50 each way.
    EXPECT_EQ(p.At(40, 40), Px(vcl::clMaroon));
    EXPECT_EQ(p.At(30, 30), Px(vcl::clMaroon));
    EXPECT_EQ(p.At(51, 40), surface);
    // Pivot (5, 1) at (80, 80): rectangle 70..90 by 70..90, clipped; inverted surface.
    EXPECT_EQ(p.At(75, 75), surface ^ 0xFFFFFFu);
    EXPECT_EQ(p.At(69, 75), surface);
    // Pivot (2, 5) at (20, 0) in MaskColors[254].
    EXPECT_EQ(p.At(20, 5), Px(p.plot->MaskColors()->Color(254)));
}

// ===================================================================================
// Copying
// ===================================================================================

TEST(ContourAssign, CopiesThePlotButNotEnabledOrTheLegend) {
    // a has no window and never paints, so its copy b keeps painting suppressed and
    // shows the copied grid as it was.
    SmallPlot a(4, 3, false), b(6, 6);
    TColorScale legend(nullptr);
    a.plot->SetPlotMode(cpmDots);
    a.plot->SetIsoLow(-3);
    a.plot->SetIsoHigh(4);
    a.plot->SetIsoDist(0.25);
    a.plot->ZMatrix()->SetElem(4, 1, 8.0);
    a.plot->MaskMatrix()->SetElem(2, 2, 9);
    a.plot->ColorArray()->SetColor(7, vcl::clLime);
    a.plot->MaskColors()->SetColor(5, vcl::clAqua);
    a.plot->SetAttachedColorScale(&legend);
    a.plot->SetDataDirty(false);
    b.plot->SetEnabled(false);
    b.plot->Assign(a.plot.get());
    ASSERT_TRUE(b.plot->PaintSuppressed());
    EXPECT_EQ(b.plot->PlotMode(), cpmDots);
    EXPECT_EQ(b.plot->NumPivotsX(), 4);
    EXPECT_EQ(b.plot->NumPivotsY(), 3);
    EXPECT_EQ(b.plot->ZMatrix()->NrOfColumns(), 4);
    EXPECT_EQ(b.plot->ZMatrix()->Elem(4, 1), 8.0);
    EXPECT_EQ(b.plot->MaskMatrix()->Elem(2, 2), 9);
    EXPECT_EQ(b.plot->IsoLow(), -3);
    EXPECT_EQ(b.plot->IsoHigh(), 4);
    EXPECT_EQ(b.plot->IsoDist(), 0.25);
    EXPECT_FALSE(b.plot->DataDirty());
    EXPECT_EQ(b.plot->ColorArray()->Color(7), vcl::clLime);
    EXPECT_EQ(b.plot->MaskColors()->Color(5), vcl::clAqua);
    EXPECT_FALSE(b.plot->Enabled());
    EXPECT_EQ(b.plot->AttachedColorScale(), nullptr);
    // The copied events: the estimation handler is a's (it counts into a).
    const int estimates = a.estimates;
    b.plot->SetEnabled(true);
    b.plot->SuppressPaint(false);
    EXPECT_EQ(a.estimates, estimates + 12);
    // The plot's own zoom handler marks the copy dirty, not the original.
    b.plot->OnZoomPan()(b.plot.get());
    EXPECT_TRUE(b.plot->DataDirty());
    EXPECT_FALSE(a.plot->DataDirty());
}

} // namespace
