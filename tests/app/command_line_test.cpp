#include "app/command_line.h"
#include "app/picture_file.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using demo::EDemoUsage;
using demo::ParseDemoOptions;
using demo::TDemoAction;

TEST(DemoCommandLine, NoArgumentsOpensTheWindow) {
    const auto options = ParseDemoOptions({});
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.screenshot.has_value());
    EXPECT_TRUE(options.actions.empty());
}

// Seven options give six actions, because --screenshot is stored on its own; the --select after it
// therefore lands at index 5.
TEST(DemoCommandLine, ActionsKeepTheirOrderAndValues) {
    const auto options =
        ParseDemoOptions({"--select", "RGFunction=2", "--scroll", "SBarIsoStart=-50", "--click",
                          "SpeedButton1", "--drag", "10,20,-30,40", "--size", "800x600",
                          "--screenshot", "out.png", "--select", "RGColorMap=Geo 1"});
    // Ends the test on a wrong count, since a[0] to a[5] are indexed below without a check.
    ASSERT_EQ(options.actions.size(), 6u);
    EXPECT_EQ(options.screenshot.value(), "out.png");
    const auto& a = options.actions;
    EXPECT_EQ(a[0].kind, TDemoAction::akSelect);
    EXPECT_EQ(a[0].target, "RGFunction");
    EXPECT_EQ(a[0].item, "2");
    EXPECT_EQ(a[1].kind, TDemoAction::akScroll);
    EXPECT_EQ(a[1].target, "SBarIsoStart");
    EXPECT_EQ(a[1].values[0], -50);
    EXPECT_EQ(a[2].kind, TDemoAction::akClick);
    EXPECT_EQ(a[2].target, "SpeedButton1");
    EXPECT_EQ(a[3].kind, TDemoAction::akDrag);
    EXPECT_EQ((std::vector<int>{a[3].values, a[3].values + 4}),
              (std::vector<int>{10, 20, -30, 40}));
    EXPECT_EQ(a[4].kind, TDemoAction::akSize);
    EXPECT_EQ(a[4].values[0], 800);
    EXPECT_EQ(a[4].values[1], 600);
    EXPECT_EQ(a[5].item, "Geo 1");
}

// Each side may be anything from 1 to 8192 pixels, both ends included.
TEST(DemoCommandLine, SizeAcceptsTheEndsOfItsRange) {
    for (const auto& [text, width, height] :
         {std::tuple{"8192x8192", 8192, 8192}, {"1x1", 1, 1}, {"1x8192", 1, 8192}}) {
        const auto options = ParseDemoOptions({"--size", text});
        ASSERT_EQ(options.actions.size(), 1u) << text;
        EXPECT_EQ(options.actions[0].values[0], width) << text;
        EXPECT_EQ(options.actions[0].values[1], height) << text;
    }
    EXPECT_THROW(ParseDemoOptions({"--size", "8193x600"}), EDemoUsage);
    EXPECT_THROW(ParseDemoOptions({"--size", "800x8193"}), EDemoUsage);
}

TEST(DemoCommandLine, ContourLinesToggleTakesNoValue) {
    const auto options =
        ParseDemoOptions({"--contour-lines", "--select", "RadioGroup1=Dots", "--contour-lines"});
    ASSERT_EQ(options.actions.size(), 3u);
    EXPECT_EQ(options.actions[0].kind, TDemoAction::akContourLines);
    EXPECT_EQ(options.actions[1].kind, TDemoAction::akSelect);
    EXPECT_EQ(options.actions[2].kind, TDemoAction::akContourLines);
    EXPECT_NE(demo::DemoUsage().find("--contour-lines"), std::string::npos);
}

TEST(DemoCommandLine, ExportsNameTheirFilesAndNeedNoWindow) {
    const auto options = ParseDemoOptions(
        {"--export", "plot.SVG", "--select", "RGFunction=1", "--export-window", "w.pdf"});
    EXPECT_EQ(options.exportPlot.value(), "plot.SVG");
    EXPECT_EQ(options.exportWindow.value(), "w.pdf");
    EXPECT_EQ(options.actions.size(), 1u);
    EXPECT_TRUE(options.Offscreen());
    EXPECT_FALSE(ParseDemoOptions({"--select", "RGFunction=1"}).Offscreen());
}

TEST(DemoCommandLine, HelpIsRecognised) {
    EXPECT_TRUE(ParseDemoOptions({"--help"}).help);
    for (const char* option : {"--select", "--scroll", "--click", "--drag", "--size",
                               "--screenshot", "--export", "--export-window"})
        EXPECT_NE(demo::DemoUsage().find(option), std::string::npos) << option;
}

struct BadCase {
    std::vector<std::string> arguments;
    const char* message; // part of the message
};

class DemoCommandLineErrors : public testing::TestWithParam<BadCase> {};

TEST_P(DemoCommandLineErrors, RaiseAClearMessage) {
    const BadCase& c = GetParam();
    try {
        ParseDemoOptions(c.arguments);
        // Reached only when the parser accepted the arguments. An exception of another type is not
        // caught here, so it fails the test as well.
        FAIL() << "no error";
    } catch (const EDemoUsage& error) {
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoCommandLineErrors,
    testing::Values(BadCase{{"--bogus"}, "unknown option '--bogus'"},
                    BadCase{{"--select"}, "--select needs a value"},
                    BadCase{{"--select", "RGFunction"}, "expects NAME=VALUE"},
                    BadCase{{"--select", "=2"}, "expects NAME=VALUE"},
                    BadCase{{"--scroll", "SBarIsoHigh=abc"}, "not a whole number"},
                    BadCase{{"--scroll", "SBarIsoHigh=99999999999"}, "not a whole number"},
                    BadCase{{"--drag", "1,2,3"}, "X0,Y0,X1,Y1"},
                    BadCase{{"--drag", "1,2,3,x"}, "not a whole number"},
                    BadCase{{"--size", "800"}, "WxH"}, BadCase{{"--size", "0x600"}, "1 to 8192"},
                    BadCase{{"--screenshot", ""}, "needs a file name"},
                    BadCase{{"--export", "plot.png"}, "ending in .svg or .pdf"},
                    BadCase{{"--export-window", ""}, "ending in .svg or .pdf"},
                    BadCase{{"--export"}, "--export needs a value"}),
    [](const testing::TestParamInfo<BadCase>& info) {
        return "Case" + std::to_string(info.index);
    });

} // namespace

namespace {

TEST(DemoPictureFile, FormatFollowsTheExtension) {
    struct Case {
        const char* path;
        const char* format; // nullptr: refused
    };
    const Case cases[] = {
        {"window.png", "PNG"}, {"dir/window.PNG", "PNG"},
        {"a.jpg", "JPEG"},     {"a.Jpeg", "JPEG"},
        {"a.bmp", "BMP"},      {"a.gif", nullptr},
        {"window", nullptr},   {"dir.png/window", nullptr},
        {".png.txt", nullptr}, {"a.png.", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> format = demo::PictureFormatOf(c.path);
        if (c.format == nullptr)
            EXPECT_FALSE(format) << c.path;
        else
            EXPECT_EQ(format.value_or("none"), c.format) << c.path;
    }
}

TEST(DemoCommandLine, ScreenshotRefusesANameWithoutAPictureFormat) {
    EXPECT_THROW(demo::ParseDemoOptions({"--screenshot", "shot.gif"}), demo::EDemoUsage);
    EXPECT_EQ(*demo::ParseDemoOptions({"--screenshot", "shot.jpg"}).screenshot, "shot.jpg");
}

} // namespace
