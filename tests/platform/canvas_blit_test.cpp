// Bitmap copies of the canvas (Draw, StretchDraw, CopyRect) with the copy modes,
// against pixels recorded with the GDI oracle's blit command.

#include "platform/graphics.h"
#include "tests/platform/canvas_test_support.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using canvas_test::MakeBitmap;
using canvas_test::PixelMap;
using Map = std::vector<std::string>;

void DrawWith(TCanvas& canvas, TCopyMode mode, int x, int y, const TBitmap& source) {
    canvas.SetCopyMode(mode);
    canvas.Draw(x, y, source);
}

TEST(Blit, CopyAndOrXorMatchOracle) {
    auto b = MakeBitmap(8, 6, 0x336699);
    auto source = MakeBitmap(3, 2, 0xF0F00F);
    TCanvas* c = b->Canvas();
    DrawWith(*c, cmSrcCopy, 1, 1, *source);
    DrawWith(*c, cmSrcAnd, 5, 1, *source);
    DrawWith(*c, cmSrcPaint, 1, 3, *source);
    DrawWith(*c, cmSrcInvert, 5, 3, *source);
    const std::map<std::uint32_t, char> legend = {
        {0xF0F00F, 'o'}, {0x306009, '*'}, {0xF3F69F, '+'}, {0xC39696, 'x'}};
    EXPECT_EQ(PixelMap(*b, 0x336699, legend),
              (Map{"........", ".ooo.***", ".ooo.***", ".+++.xxx", ".+++.xxx", "........"}));
}

TEST(Blit, ModesCombineAllThirtyTwoBits) {
    // Destination top byte AA, source top byte 0F: the oracle's raw 32-bit results.
    struct Case {
        TCopyMode mode;
        std::uint32_t expected;
    };
    const Case cases[] = {{cmSrcCopy, 0x0FF0F00F},    {cmSrcAnd, 0x0A306009},
                          {cmSrcPaint, 0xAFF3F69F},   {cmSrcInvert, 0xA5C39696},
                          {cmNotSrcCopy, 0xF00F0FF0}, {cmDstInvert, 0x55CC9966},
                          {cmBlackness, 0x00000000},  {cmWhiteness, 0xFFFFFFFF}};
    auto source = MakeBitmap(1, 1, 0x0FF0F00F);
    for (const Case& k : cases) {
        auto b = MakeBitmap(1, 1, 0xAA336699);
        DrawWith(*b->Canvas(), k.mode, 0, 0, *source);
        EXPECT_EQ(b->ScanLine(0)[0], k.expected) << std::hex << k.mode;
    }
}

TEST(Blit, PartlyOutsideIsClipped) {
    auto b = MakeBitmap(6, 4, 0x000000);
    DrawWith(*b->Canvas(), cmSrcCopy, -2, -1, *MakeBitmap(4, 3, 0xFF0000));
    DrawWith(*b->Canvas(), cmSrcInvert, 4, 2, *MakeBitmap(4, 3, 0xFFFFFF));
    EXPECT_EQ(PixelMap(*b, 0x000000), (Map{"RR....", "RR....", "....WW", "....WW"}));
}

TEST(Blit, FarAwayAndEmptySourcesDrawNothing) {
    auto b = MakeBitmap(4, 4, 0x000000);
    auto source = MakeBitmap(3, 3, 0xFFFFFF);
    TCanvas* c = b->Canvas();
    c->Draw(INT32_MAX, INT32_MAX, *source);
    c->Draw(INT32_MIN, INT32_MIN, *source);
    c->Draw(-3, 0, *source);
    c->Draw(0, 0, TBitmap());
    c->StretchDraw({0, 0, 0, 4}, *source);
    c->StretchDraw({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN + 1}, *source);
    EXPECT_EQ(PixelMap(*b, 0x000000), Map(4, "...."));
}

TEST(Blit, StretchDrawRepeatsPixelsWhenEnlarging) {
    auto source = MakeBitmap(2, 2, 0xFF0000);
    source->ScanLine(0)[1] = 0x00FF00;
    source->ScanLine(1)[0] = 0x0000FF;
    auto b = MakeBitmap(5, 5, 0xFFFFFF);
    b->Canvas()->StretchDraw({1, 1, 5, 5}, *source);
    EXPECT_EQ(PixelMap(*b, 0xFFFFFF), (Map{".....", ".RRGG", ".RRGG", ".BBRR", ".BBRR"}));
}

struct ShrinkCase {
    int sourceHeight;
    std::vector<int> rows; // the source row of each destination row, top down
};

std::ostream& operator<<(std::ostream& os, const ShrinkCase& c) {
    return os << c.sourceHeight << " rows to " << c.rows.size();
}

class StretchDrawShrink : public testing::TestWithParam<ShrinkCase> {};

// Rows recorded with the GDI oracle: a 1-pixel wide bitmap whose row i holds i, stretched
// with StretchBlt in COLORONCOLOR mode (the mode bitmaps are stretched in) to rows 1..n of
// a column filled with 0xEE. Every destination row samples the source at its centre.
// For some other sizes the oracle picks different rows (4 rows to 2 gives rows 0 and 2
// there, against 1 and 3 here), so only sizes on which the two agree are pinned.
TEST_P(StretchDrawShrink, TakesTheOraclesRows) {
    const ShrinkCase& c = GetParam();
    auto source = MakeBitmap(1, c.sourceHeight, 0);
    for (int y = 0; y < c.sourceHeight; ++y)
        source->ScanLine(y)[0] = static_cast<std::uint32_t>(y);
    const int n = static_cast<int>(c.rows.size());
    auto b = MakeBitmap(1, n + 2, 0xEE);
    b->Canvas()->StretchDraw({0, 1, 1, 1 + n}, *source);
    std::vector<std::uint32_t> expected{0xEE};
    for (int row : c.rows)
        expected.push_back(static_cast<std::uint32_t>(row));
    expected.push_back(0xEE);
    std::vector<std::uint32_t> actual;
    for (int y = 0; y < n + 2; ++y)
        actual.push_back(b->ScanLine(y)[0]);
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Blit, StretchDrawShrink,
                         testing::Values(ShrinkCase{3, {0, 2}}, ShrinkCase{5, {0, 1, 3, 4}},
                                         ShrinkCase{6, {0, 2, 3, 5}},
                                         ShrinkCase{7, {0, 1, 2, 4, 5, 6}},
                                         ShrinkCase{12, {0, 2, 3, 5, 6, 8, 9, 11}}),
                         test_support::PrintedParamName());

TEST(Blit, StretchDrawAtNaturalSizeEqualsDraw) {
    auto source = MakeBitmap(3, 2, 0x123456);
    source->ScanLine(1)[2] = 0x654321;
    auto drawn = MakeBitmap(6, 4, 0);
    auto stretched = MakeBitmap(6, 4, 0);
    drawn->Canvas()->Draw(2, 1, *source);
    stretched->Canvas()->StretchDraw({2, 1, 5, 3}, *source);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(drawn->ScanLine(y)[x], stretched->ScanLine(y)[x]);
}

TEST(Blit, CopyRectWithinOneBitmapUsesTheOriginalPixels) {
    // An overlapping copy to the right must not smear the first column along.
    auto b = MakeBitmap(4, 1, 0);
    for (int x = 0; x < 4; ++x)
        b->ScanLine(0)[x] = 0x10u * (x + 1);
    b->Canvas()->CopyRect({1, 0, 4, 1}, *b->Canvas(), {0, 0, 3, 1});
    EXPECT_EQ(b->ScanLine(0)[0], 0x10u);
    EXPECT_EQ(b->ScanLine(0)[1], 0x10u);
    EXPECT_EQ(b->ScanLine(0)[2], 0x20u);
    EXPECT_EQ(b->ScanLine(0)[3], 0x30u);
}

TEST(Blit, CopyRectSkipsSourcePixelsOutsideTheSource) {
    auto source = MakeBitmap(2, 2, 0xFF0000);
    auto b = MakeBitmap(4, 2, 0x000000);
    b->Canvas()->SetCopyMode(cmSrcCopy);
    b->Canvas()->CopyRect({0, 0, 4, 2}, *source->Canvas(), {-1, 0, 3, 2});
    EXPECT_EQ(PixelMap(*b, 0x000000), (Map{".RR.", ".RR."}));
}

} // namespace
