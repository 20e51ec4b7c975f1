// The data-area background: the highlighted area of every area mode, the picture drawn
// plain, stretched or tiled, and missing or malformed picture files, which leave the
// plain background and an empty Name. Also the file-name rule of Name.

#include "components/chart/KVT_rchart.h"
#include "tests/support/pixel_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace kvt;
using test_support::Px;

// 180 x 160 with margins 50, 50, 20, 60: a data area of 81 x 81 pixels. Layer 1 spans
// -2 .. 2 both ways, 20 pixels per unit, so world -1 and 1 lie at data pixels 20 and 60.
std::unique_ptr<TCustomRChart> MakeChart() {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetBounds(0, 0, 180, 160);
    chart->SetMarginLeft(50);
    chart->SetMarginRight(50);
    chart->SetMarginTop(20);
    chart->SetMarginBottom(60);
    chart->SetLayerRange(1, -2, -2, 2, 2);
    return chart;
}

constexpr int kSide = 81;
constexpr TColor kArea = 0x00FFFF;

// Whether data pixel (x, y) lies on the data-area frame, drawn over everything else.
bool OnFrame(int x, int y) {
    return x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
}

// Checks every pixel of the data bitmap: the frame black, the rest `expected`.
void ExpectData(const TCustomRChart& chart, const std::function<TColor(int, int)>& expected,
                const std::string& what) {
    const vcl::TBitmap& data = *chart.DataBitmap();
    ASSERT_EQ(data.Width(), kSide);
    ASSERT_EQ(data.Height(), kSide);
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const TColor want = OnFrame(x, y) ? vcl::clBlack : expected(x, y);
            if (data.ScanLine(y)[x] != Px(want) && wrong++ < 3)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ")";
        }
}

struct AreaCase {
    TBGAreaMode mode;
    // Inside the highlighted part, edges 20 and 60 (xa, xb, ya, yb), R = B = 81.
    std::function<bool(int x, int y)> inside;
};

class ChartBackgroundArea : public testing::TestWithParam<AreaCase> {};

TEST_P(ChartBackgroundArea, HighlightsItsRectangles) {
    const AreaCase& c = GetParam();
    auto chart = MakeChart();
    chart->BackGroundImg()->SetAreaColor(kArea);
    chart->BackGroundImg()->SetAreaMode(c.mode);
    chart->Paint();
    ExpectData(
        *chart, [&](int x, int y) { return c.inside(x, y) ? kArea : vcl::clWhite; },
        "mode " + std::to_string(c.mode));
}

// The test name of a case: its mode.
std::string AreaModeName(const testing::TestParamInfo<AreaCase>& info) {
    // In the order of the enumeration.
    constexpr const char* kModeNames[] = {"None",    "Left",       "Right",     "Top",
                                          "Bottom",  "VStripe",    "HStripe",   "Rect",
                                          "RectInv", "VStripeInv", "HStripeInv"};
    return kModeNames[info.param.mode];
}

bool In(int v, int low, int high) {
    return v >= low && v < high;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ChartBackgroundArea,
    testing::Values(AreaCase{bamNone, [](int, int) { return false; }},
                    AreaCase{bamLeft, [](int x, int) { return x < 20; }},
                    AreaCase{bamRight, [](int x, int) { return x >= 60; }},
                    AreaCase{bamTop, [](int, int y) { return y < 20; }},
                    AreaCase{bamBottom, [](int, int y) { return y >= 60; }},
                    AreaCase{bamVStripe, [](int x, int) { return In(x, 20, 60); }},
                    AreaCase{bamHStripe, [](int, int y) { return In(y, 20, 60); }},
                    // The middle half of the data area each way.
                    AreaCase{bamRect, [](int x, int y) { return In(x, 20, 60) && In(y, 20, 60); }},
                    AreaCase{bamRectInv,
                             [](int x, int y) { return !(In(x, 20, 60) && In(y, 20, 60)); }},
                    AreaCase{bamVStripeInv, [](int x, int) { return !In(x, 20, 60); }},
                    AreaCase{bamHStripeInv, [](int, int y) { return !In(y, 20, 60); }}),
    AreaModeName);

TEST(ChartBackgroundAreaEdges, FollowTheActiveLayerAndSkipNaNEdges) {
    auto chart = MakeChart();
    chart->SetLayerRange(2, 0, 0, 4, 4); // world 1 at data pixel 20 (x) and 60 (y)
    chart->SetActiveLayer(2);
    TBakGndImg& area = *chart->BackGroundImg();
    area.SetAreaColor(kArea);
    area.SetAreaLeft(1);
    area.SetAreaMode(bamLeft);
    chart->Paint();
    ExpectData(
        *chart, [](int x, int) { return x < 20 ? kArea : vcl::clWhite; }, "layer 2");
    area.SetAreaLeft(std::numeric_limits<double>::quiet_NaN());
    chart->Paint();
    ExpectData(
        *chart, [](int, int) { return vcl::clWhite; }, "NaN edge");
    // A NaN edge that the mode does not use leaves the others working.
    area.SetAreaTop(1);
    area.SetAreaMode(bamTop);
    chart->Paint();
    ExpectData(
        *chart, [](int, int y) { return y < 60 ? kArea : vcl::clWhite; }, "top");
}

// ===================================================================================
// Pictures
// ===================================================================================

// A 3 x 2 picture with six colours, saved as PNG; returns its path.
std::string WritePicture(const std::string& name) {
    vcl::TBitmap picture(3, 2);
    const TColor colors[2][3] = {{vcl::clRed, vcl::clLime, vcl::clBlue},
                                 {vcl::clYellow, vcl::clAqua, vcl::clFuchsia}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.Canvas()->SetPixel(x, y, colors[y][x]);
    const std::string path = std::string(KVT_TEST_OUTPUT) + "/" + name;
    picture.SaveToFile(path);
    return path;
}

TColor PictureColor(int x, int y) {
    const TColor colors[2][3] = {{vcl::clRed, vcl::clLime, vcl::clBlue},
                                 {vcl::clYellow, vcl::clAqua, vcl::clFuchsia}};
    return colors[y][x];
}

TEST(ChartBackgroundPicture, PlainTiledAndStretched) {
    const std::string path = WritePicture("background_3x2.png");
    auto chart = MakeChart();
    TBakGndImg& image = *chart->BackGroundImg();
    image.SetIncludePath(true);
    image.SetName(path);
    image.SetAreaMode(bamRect); // ignored while a picture is shown
    image.SetAreaColor(kArea);

    image.SetFillMode(bfSimple);
    chart->Paint();
    ExpectData(
        *chart, [](int x, int y) { return x < 3 && y < 2 ? PictureColor(x, y) : vcl::clWhite; },
        "simple");

    image.SetFillMode(bfTile);
    chart->Paint();
    ExpectData(
        *chart, [](int x, int y) { return PictureColor(x % 3, y % 2); }, "tile");

    image.SetFillMode(bfStretch);
    chart->Paint();
    // Each picture pixel covers 27 columns and 40.5 rows; the middles of the blocks.
    const vcl::TBitmap& data = *chart->DataBitmap();
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < 3; ++px)
            EXPECT_EQ(data.ScanLine(20 + 40 * py)[13 + 27 * px], Px(PictureColor(px, py)))
                << px << ", " << py;
    EXPECT_EQ(image.Name(), path);
}

TEST(ChartBackgroundPicture, MissingOrMalformedFilesLeaveThePlainBackgroundAndNoName) {
    const std::string garbage = std::string(KVT_TEST_OUTPUT) + "/background_garbage.png";
    std::ofstream(garbage, std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture at all";
    for (const std::string& name :
         {std::string(KVT_TEST_OUTPUT) + "/no_such_background.png", garbage}) {
        auto chart = MakeChart();
        TBakGndImg& image = *chart->BackGroundImg();
        image.SetIncludePath(true);
        int paints = 0, changes = 0;
        chart->SetOnDataRendered([&](TObject*, vcl::TCanvas*, int, int) { ++paints; });
        const TNotifyEvent chartHandler = image.OnChange();
        image.SetOnChange([&](TObject* sender) {
            ++changes;
            chartHandler(sender);
        });
        // The new name repaints; that paint finds no picture and clears the name, which
        // notifies the chart again without a second paint from inside the first.
        image.SetName(name);
        EXPECT_EQ(image.Name(), "");
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(paints, 1);
        ExpectData(
            *chart, [](int, int) { return vcl::clWhite; }, name);
    }
}

// The picture is decoded once for each write of Name: later paints draw it from memory,
// even after the file is gone; writing Name again reads the file again.
TEST(ChartBackgroundPicture, DecodedOncePerNameAndKeptForLaterPaints) {
    const std::string path = WritePicture("background_once.png");
    auto chart = MakeChart();
    TBakGndImg& image = *chart->BackGroundImg();
    image.SetIncludePath(true);
    image.SetFillMode(bfTile);
    image.SetName(path);
    chart->Paint();
    ASSERT_EQ(chart->DataBitmap()->ScanLine(2)[3], Px(vcl::clRed));
    std::filesystem::remove(path);
    for (int k = 0; k < 3; ++k) {
        chart->SetChartColor(k); // a repainting setter
        chart->Paint();
        EXPECT_EQ(chart->DataBitmap()->ScanLine(3)[5], Px(vcl::clFuchsia)) << k;
        EXPECT_EQ(image.Name(), path) << k;
    }
    // A new picture under the same name shows once Name is written again.
    vcl::TBitmap green(1, 1);
    green.Canvas()->SetPixel(0, 0, vcl::clGreen);
    green.SaveToFile(path);
    chart->Paint();
    EXPECT_EQ(chart->DataBitmap()->ScanLine(2)[3], Px(vcl::clRed));
    image.SetName(path);
    EXPECT_EQ(chart->DataBitmap()->ScanLine(2)[3], Px(vcl::clGreen));
    EXPECT_EQ(chart->DataBitmap()->ScanLine(3)[5], Px(vcl::clGreen));
    // A name that cannot be read is dropped, and the same name written again once the
    // file exists is read.
    std::filesystem::remove(path);
    image.SetName(path);
    EXPECT_EQ(image.Name(), "");
    WritePicture("background_once.png");
    image.SetName(path);
    EXPECT_EQ(image.Name(), path);
    EXPECT_EQ(chart->DataBitmap()->ScanLine(2)[3], Px(vcl::clRed));
}

TEST(ChartBackgroundName, FileNamePartFollowsTheLastDelimiterOrDriveSeparator) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\pics\\pic.bmp", "pic.bmp"},    // a name stored on another system
        {"C:pic.bmp", "pic.bmp"},            // a drive without a folder
        {"/home/u\\odd/sky.png", "sky.png"}, // either slash ends a folder
        {"pics\\", ""},                      // a folder, no file
        {"pic.bmp", "pic.bmp"},              // a bare name
    };
    for (const auto& c : cases) {
        TBakGndImg image;
        image.SetName(c.in);
        EXPECT_EQ(image.Name(), c.out) << c.in;
        image.SetIncludePath(true);
        image.SetName(c.in);
        image.SetIncludePath(false); // switching off cuts the same way
        EXPECT_EQ(image.Name(), c.out) << c.in;
    }
}

TEST(ChartBackgroundName, WithoutIncludePathOnlyTheFileNameIsKept) {
    TBakGndImg image;
    int changes = 0;
    image.SetOnChange([&](TObject*) { ++changes; });
    image.SetName("/pictures/sky/clouds.png");
    EXPECT_EQ(image.Name(), "clouds.png");
    image.SetIncludePath(true);
    EXPECT_EQ(image.Name(), "clouds.png"); // the directory does not come back
    image.SetName("/pictures/sea.bmp");
    EXPECT_EQ(image.Name(), "/pictures/sea.bmp");
    image.SetIncludePath(false);
    EXPECT_EQ(image.Name(), "sea.bmp");
    image.SetName("plain.gif");
    EXPECT_EQ(image.Name(), "plain.gif");
    EXPECT_EQ(changes, 5);
}

} // namespace
