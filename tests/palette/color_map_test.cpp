#include "components/palette/KVT_kvtcolors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace kvt {
namespace {

struct BlendCase {
    TColor c1;
    TColor c2;
    double frac;
    TColor expected;
};

TEST(BlendColorsTest, ChannelsAreTruncatedBlends) {
    const BlendCase cases[] = {
        {0x000000, 0xFFFFFF, 0.0, 0x000000},
        {0x000000, 0xFFFFFF, 1.0, 0xFFFFFF},
        {0x000000, 0xFFFFFF, 0.1, 0x191919}, // 25.5 -> 25
        {0x000000, 0xFFFFFF, 0.5, 0x7F7F7F}, // 127.5 -> 127
        {0x400020, 0x800060, 0.01, 0x400020},
        {0x400020, 0x800060, 0.02, 0x410021},
        {0xFFFFFF, 0x000000, 0.5, 0x7F7F7F}, // -127.5 + 255 = 127.5 -> 127
        {0x00000A, 0x000000, 0.3, 0x000007}, // -3 + 10
        {0x000000, 0x00000A, 0.7, 0x000007}, // 0.7 x 10 rounds to 7 in double precision
        {0x000000, 0x0000FF, 0.6, 0x000099}, // 255 x 0.6 likewise rounds to 153
        {0x000000, 0xFFFFFF, 2.0, 0xFFFFFF}, // frac clamped
        {0x000000, 0xFFFFFF, -1.0, 0x000000},
        {0x000000, 0xFFFFFF, std::numeric_limits<double>::quiet_NaN(), 0x000000},
        {0x7F123456, 0x7F123456, 0.5, 0x123456}, // the high byte is dropped
    };
    for (const BlendCase& c : cases) {
        EXPECT_EQ(BlendColors(c.c1, c.c2, c.frac), c.expected)
            << std::hex << c.c1 << " to " << c.c2 << " at " << c.frac;
    }
}

// The entries of a new 1000-entry array after BuildColorMap.
std::vector<TColor> Build(int numSteps, std::span<const TColor> keys, int size = 1000) {
    TColorArray array(nullptr);
    array.SetSize(size);
    array.BuildColorMap(numSteps, keys);
    std::vector<TColor> out;
    for (int i = 1; i <= array.Size(); ++i)
        out.push_back(array.Color(i));
    return out;
}

struct Band {
    int first;
    int last;
    TColor color;
};

void ExpectBands(const std::vector<TColor>& entries, std::span<const Band> bands) {
    for (const Band& band : bands) {
        for (int i = band.first; i <= band.last; ++i) {
            ASSERT_EQ(entries[static_cast<std::size_t>(i - 1)], band.color)
                << "entry " << i << " of band " << band.first << ".." << band.last;
        }
    }
}

TEST(BuildColorMapTest, TenStepsOfBlackToWhiteGiveElevenGreyBands) {
    const TColor keys[] = {vcl::clBlack, vcl::clWhite};
    const Band bands[] = {
        {1, 50, 0x000000},    {51, 149, 0x191919},  {150, 250, 0x333333},  {251, 349, 0x4C4C4C},
        {350, 450, 0x666666}, {451, 549, 0x7F7F7F}, {550, 650, 0x999999},  {651, 749, 0xB2B2B2},
        {750, 850, 0xCCCCCC}, {851, 949, 0xE5E5E5}, {950, 1000, 0xFFFFFF},
    };
    ExpectBands(Build(10, keys), bands);
}

TEST(BuildColorMapTest, TenStepsOfTheRainbowGiveItsKeysInTheSameBands) {
    const int starts[] = {1, 51, 150, 251, 350, 451, 550, 651, 750, 851, 950, 1001};
    std::vector<Band> bands;
    for (int k = 0; k < 11; ++k)
        bands.push_back({starts[k], starts[k + 1] - 1, ColorMapRainbow[k]});
    ExpectBands(Build(10, ColorMapRainbow), bands);
}

TEST(BuildColorMapTest, ContinuousRainbowStartsOneStepAfterTheFirstKey) {
    const std::vector<TColor> entries = Build(0, ColorMapRainbow);
    EXPECT_EQ(entries[0], 0x400020);
    EXPECT_EQ(entries[1], 0x410021);
    EXPECT_EQ(entries[499], 0x00FF18);
    EXPECT_EQ(entries[999], 0x000040);
}

TEST(BuildColorMapTest, NewArrayHoldsTheContinuousRainbow) {
    TColorArray array(nullptr);
    EXPECT_EQ(array.Size(), 1000);
    EXPECT_EQ(array.Color(1), 0x400020);
    EXPECT_EQ(array.Color(2), 0x410021);
    EXPECT_EQ(array.Color(500), 0x00FF18);
    EXPECT_EQ(array.Color(1000), 0x000040);
}

TEST(BuildColorMapTest, GeoMapsWithAStepPerKeyUseOnlyTheKeys) {
    for (std::span<const TColor> keys :
         {std::span<const TColor>(ColorMapGeo1), std::span<const TColor>(ColorMapGeo2)}) {
        const std::vector<TColor> entries = Build(10, keys);
        for (TColor c : entries)
            EXPECT_NE(std::find(keys.begin(), keys.end(), c), keys.end()) << std::hex << c;
        EXPECT_EQ(entries.front(), keys.front());
        EXPECT_EQ(entries.back(), keys.back());
    }
}

TEST(BuildColorMapTest, OddKeyListsAndSizesStayInsideTheKeys) {
    // One key: every entry is that key.
    const TColor single[] = {0x123456};
    for (TColor c : Build(0, single, 7))
        EXPECT_EQ(c, 0x123456);
    for (TColor c : Build(3, single, 7))
        EXPECT_EQ(c, 0x123456);
    // More keys than entries: no key outside the list is read (the sanitizer build
    // checks it), the first band is key 0 and the key intervals are as computed (the
    // last entry falls in the interval 8..9, blended to its end).
    const std::vector<TColor> tiny = Build(1, ColorMapRainbow, 5);
    EXPECT_EQ(tiny.front(), ColorMapRainbow[0]);
    EXPECT_EQ(tiny.back(), ColorMapRainbow[9]);
    const std::vector<TColor> one = Build(0, ColorMapRainbow, 1);
    EXPECT_EQ(one.size(), 1u);
    // A huge step count on few entries.
    const TColor keys[] = {vcl::clBlack, vcl::clWhite};
    const std::vector<TColor> fine = Build(2147483647, keys, 4);
    EXPECT_EQ(fine.back(), vcl::clWhite);
}

TEST(BuildColorMapTest, RaisesOnChangeOnceAndIgnoresAnEmptyKeyList) {
    TColorArray array(nullptr);
    int changes = 0;
    array.SetOnChange([&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &array);
        ++changes;
    });
    array.BuildColorMap(10, ColorMapGeo1);
    EXPECT_EQ(changes, 1);
    const TColor before = array.Color(500);
    array.BuildColorMap(10, std::span<const TColor>());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(array.Color(500), before);
}

TEST(ColorTablesTest, BasicColorsRunFromBlackToWhite) {
    EXPECT_EQ(BasicColors.size(), 16u);
    EXPECT_EQ(BasicColors[1], 0x000080);  // maroon
    EXPECT_EQ(BasicColors[4], 0x800000);  // navy
    EXPECT_EQ(BasicColors[9], 0x0000FF);  // red
    EXPECT_EQ(BasicColors[12], 0xFF0000); // blue
    EXPECT_EQ(BasicColors[15], 0xFFFFFF);
    EXPECT_EQ(ColorMapGeo1[10], 0xF0FAFC);
    EXPECT_EQ(ColorMapGeo2[0], 0xDFAE7F);
}

} // namespace
} // namespace kvt
