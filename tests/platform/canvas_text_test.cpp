#include "platform/graphics.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace vcl;

constexpr TColor Ink = clBlue;
constexpr TColor Cell = clYellow;
constexpr TColor Paper = clWhite;

struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN; // inclusive
    bool empty() const { return left > right; }
    friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "x " << b.left << ".." << b.right << " y " << b.top << ".." << b.bottom;
}

using PixelSet = std::set<std::pair<int, int>>;

// A white bitmap with a canvas set up for a fixed font: Liberation Sans at 11 pixels
// per em in blue, on a solid yellow brush.
class CanvasText : public testing::Test {
protected:
    CanvasText() : bitmap_(60, 60) { Reset(); }

    void Reset() {
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x)
                canvas()->SetPixel(x, y, Paper);
        canvas()->Font()->SetName("Liberation Sans");
        canvas()->Font()->SetHeight(-11);
        canvas()->Font()->SetColor(Ink);
        canvas()->Font()->SetOrientation(0);
        canvas()->Font()->SetStyle({});
        canvas()->Brush()->SetColor(Cell);
        canvas()->Brush()->SetStyle(bsSolid);
        canvas()->SetTextAlign(TA_LEFT | TA_TOP);
    }

    TCanvas* canvas() { return bitmap_.Canvas(); }

    Box BoundsOf(bool (*keep)(TColor)) {
        Box b;
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x)
                if (keep(canvas()->Pixel(x, y))) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    Box Changed() {
        return BoundsOf([](TColor c) { return c != Paper; });
    }
    Box InkBounds() {
        return BoundsOf([](TColor c) { return c == Ink; });
    }
    PixelSet InkRelativeTo(int x0, int y0) {
        PixelSet s;
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x)
                if (canvas()->Pixel(x, y) == Ink) s.insert({x - x0, y - y0});
        return s;
    }
    int Count(TColor color) {
        int n = 0;
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x)
                n += canvas()->Pixel(x, y) == color;
        return n;
    }
    bool OnlyColors(std::initializer_list<TColor> allowed) {
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x)
                if (std::find(allowed.begin(), allowed.end(), canvas()->Pixel(x, y)) ==
                    allowed.end())
                    return false;
        return true;
    }

    TBitmap bitmap_;
};

// --- measuring ---------------------------------------------------------------------------

TEST_F(CanvasText, MeasuresLikeTheOracle) {
    // `font "Liberation Sans" -11`: textextent 13 12 "Ab", 118 for the long sample.
    EXPECT_EQ(canvas()->TextExtent("Ab"), (TSize{13, 12}));
    EXPECT_EQ(canvas()->TextWidth("Hello World 0123456789"), 118);
    EXPECT_EQ(canvas()->TextWidth("25\xC2\xB0"
                                  "C"),
              24);
    canvas()->Font()->SetHeight(16);
    EXPECT_EQ(canvas()->TextExtent("Hello World 0123456789"), (TSize{157, 16}));
    canvas()->Font()->SetHeight(-13);
    canvas()->Font()->SetStyle({fsBold});
    EXPECT_EQ(canvas()->TextExtent("Hello World 0123456789"), (TSize{147, 15}));
    canvas()->Font()->SetName("Liberation Mono");
    canvas()->Font()->SetStyle({});
    EXPECT_EQ(canvas()->TextExtent("Hello World 0123456789"), (TSize{176, 15}));
}

TEST_F(CanvasText, TextHeightIsTheCellHeightWhateverTheCharacters) {
    for (const char* s : {"", "x", "g", "\xC3\x84\xC3\x96", "|", "..."}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(canvas()->TextHeight(s), 12);
    }
    EXPECT_EQ(canvas()->TextWidth(""), 0);
}

TEST_F(CanvasText, DefaultFontFallsBackToLiberationSans) {
    // The default font is "MS Sans Serif" at height -11. The platform's bitmap font
    // measures TextHeight 13 there and 16 at -13; the metric-compatible substitute gives
    // the oracle's values for the same request.
    TBitmap fresh(4, 4);
    TCanvas* c = fresh.Canvas();
    ASSERT_EQ(c->Font()->Name(), "MS Sans Serif");
    ASSERT_EQ(c->Font()->Height(), -11);
    EXPECT_EQ(c->TextHeight("0"), 12);
    EXPECT_EQ(c->TextWidth("Hello"), 24);
    c->Font()->SetHeight(-13);
    EXPECT_EQ(c->TextHeight("0"), 15);
    EXPECT_EQ(c->TextWidth("Hello"), 29);
}

// --- placement ---------------------------------------------------------------------------

TEST_F(CanvasText, ReferencePointFollowsTheAlignment) {
    struct Case {
        unsigned align;
        Box cell; // the oracle's opaque box for "Ab" at (20, 15)
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, {20, 15, 32, 26}},       {TA_CENTER | TA_TOP, {14, 15, 26, 26}},
        {TA_RIGHT | TA_TOP, {7, 15, 19, 26}},       {TA_LEFT | TA_BASELINE, {20, 5, 32, 16}},
        {TA_CENTER | TA_BASELINE, {14, 5, 26, 16}}, {TA_RIGHT | TA_BASELINE, {7, 5, 19, 16}},
        {TA_LEFT | TA_BOTTOM, {20, 3, 32, 14}},     {TA_CENTER | TA_BOTTOM, {14, 3, 26, 14}},
        {TA_RIGHT | TA_BOTTOM, {7, 3, 19, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Reset();
        canvas()->SetTextAlign(c.align);
        canvas()->TextOut(20, 15, "Ab");
        EXPECT_EQ(Changed(), c.cell);
        const Box ink = InkBounds();
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.left, c.cell.left);
        EXPECT_LE(ink.right, c.cell.right);
        EXPECT_GE(ink.top, c.cell.top);
        EXPECT_LE(ink.bottom, c.cell.bottom);
        // The cell is filled completely: every pixel of it is brush or font colour.
        const int area = (c.cell.right - c.cell.left + 1) * (c.cell.bottom - c.cell.top + 1);
        EXPECT_EQ(Count(Cell) + Count(Ink), area);
    }
}

TEST_F(CanvasText, ClearBrushDrawsOnlyTheGlyphs) {
    canvas()->TextOut(5, 5, "Hello");
    const PixelSet opaqueInk = InkRelativeTo(5, 5);
    Reset();
    canvas()->Brush()->SetStyle(bsClear);
    canvas()->TextOut(5, 5, "Hello");
    EXPECT_EQ(InkRelativeTo(5, 5), opaqueInk);
    EXPECT_EQ(Count(Cell), 0);
    EXPECT_TRUE(OnlyColors({Paper, Ink}));
}

TEST_F(CanvasText, GlyphsAreMonochromeInTheFontColour) {
    for (int height : {-8, -11, -17, -30}) {
        SCOPED_TRACE(height);
        Reset();
        canvas()->Font()->SetHeight(height);
        canvas()->Font()->SetColor(clWindowText); // a system colour: black
        canvas()->Brush()->SetStyle(bsClear);
        canvas()->TextOut(1, 1, "Wg&@%8");
        EXPECT_TRUE(OnlyColors({Paper, clBlack}));
        EXPECT_GT(Count(clBlack), 10);
    }
}

TEST_F(CanvasText, BoldDrawsHeavierStrokes) {
    canvas()->Font()->SetHeight(-20);
    canvas()->TextOut(2, 2, "HIH");
    const int regular = Count(Ink);
    Reset();
    canvas()->Font()->SetHeight(-20);
    canvas()->Font()->SetStyle({fsBold});
    canvas()->TextOut(2, 2, "HIH");
    EXPECT_GT(Count(Ink), regular + 10);
}

TEST_F(CanvasText, UnderlineAndStrikeOutSpanTheWholeText) {
    canvas()->Brush()->SetStyle(bsClear);
    canvas()->TextOut(4, 4, "i i");
    const int plain = Count(Ink);
    const int width = canvas()->TextWidth("i i");
    for (TFontStyle style : {fsUnderline, fsStrikeOut}) {
        SCOPED_TRACE(style);
        Reset();
        canvas()->Brush()->SetStyle(bsClear);
        canvas()->Font()->SetStyle({style});
        canvas()->TextOut(4, 4, "i i");
        // Some row carries ink across the whole width of the text, including the space.
        bool fullRow = false;
        for (int y = 4; y < 4 + 12; ++y) {
            bool all = true;
            for (int x = 4; x < 4 + width; ++x)
                all = all && canvas()->Pixel(x, y) == Ink;
            fullRow = fullRow || all;
        }
        EXPECT_TRUE(fullRow);
        EXPECT_GE(Count(Ink), plain + width - 2);
        const Box ink = InkBounds();
        EXPECT_GE(ink.top, 4);
        EXPECT_LE(ink.bottom, 4 + 11);
    }
}

// The rows of the strokes come from the font's own figures, scaled as the font engine
// scales them. Liberation Sans has 2048 units per em and a winAscent of 1854; FreeType
// gives an underline position of -142 (the post table's -67 less half the thickness) and
// a thickness of 150, and the OS/2 table a strike-out position of 530 and size of 102.
// A stroke of size s centred c pixels above the base line covers the s rows from
// base - c - s/2, and with TA_TOP the base line lies Ascent rows below y.
struct StrokeRowCase {
    int pixelsPerEm;
    TFontStyle style;
    int row; // the only row inked across the whole text, for text at y = 4
};

std::ostream& operator<<(std::ostream& os, const StrokeRowCase& c) {
    return os << c.pixelsPerEm << " ppem, "
              << (c.style == fsUnderline ? "underline" : "strike-out");
}

class StrokeRow : public CanvasText, public testing::WithParamInterface<StrokeRowCase> {};

TEST_P(StrokeRow, FollowsTheFontMetrics) {
    canvas()->Brush()->SetStyle(bsClear);
    canvas()->Font()->SetHeight(-GetParam().pixelsPerEm);
    canvas()->Font()->SetStyle({GetParam().style});
    canvas()->TextOut(4, 4, "i i");
    const int width = canvas()->TextWidth("i i");
    // The space keeps every glyph row from being full, so only the stroke's rows are.
    std::set<int> fullRows;
    for (int y = 0; y < bitmap_.Height(); ++y) {
        bool all = true;
        for (int x = 4; x < 4 + width; ++x)
            all = all && canvas()->Pixel(x, y) == Ink;
        if (all) fullRows.insert(y);
    }
    EXPECT_EQ(fullRows, std::set<int>{GetParam().row});
}

// 11 ppem: scale 11/2048, ascent round(9.96) = 10 (base line at row 14); underline centre
// round(-0.76) = -1, size round(0.81) = 1: row 14 + 1 - 0 = 15; strike-out centre
// round(2.85) = 3, size max(1, round(0.55)) = 1: row 14 - 3 = 11.
// 20 ppem: scale 20/2048, ascent round(18.1) = 18 (base line at row 22); underline centre
// round(-1.39) = -1, size round(1.46) = 1: row 23; strike-out centre round(5.18) = 5,
// size round(1.0) = 1: row 17.
INSTANTIATE_TEST_SUITE_P(CanvasText, StrokeRow,
                         testing::Values(StrokeRowCase{11, fsUnderline, 15},
                                         StrokeRowCase{11, fsStrikeOut, 11},
                                         StrokeRowCase{20, fsUnderline, 23},
                                         StrokeRowCase{20, fsStrikeOut, 17}),
                         test_support::PrintedParamName());

// --- rotation ------------------------------------------------------------------------------

TEST_F(CanvasText, QuarterTurnsRotateTheCellAboutTheReferencePoint) {
    const int w = 13, h = 12; // "Ab"
    struct Case {
        int orientation;
        unsigned align;
        Box cell;
    };
    const Case cases[] = {
        // 90 degrees: reads bottom to top, the top edge of the text to the left.
        {900, TA_LEFT | TA_TOP, {30, 30 - w, 30 + h - 1, 29}},
        {1800, TA_LEFT | TA_TOP, {30 - w, 30 - h, 29, 29}},
        {2700, TA_LEFT | TA_TOP, {30 - h, 30, 29, 30 + w - 1}},
        // The oracle's ink for this case lies in x 10..17, y 21..32 for (20, 20).
        {900, TA_RIGHT | TA_BOTTOM, {30 - h, 30, 29, 30 + w - 1}},
        {1800, TA_CENTER | TA_BASELINE, {30 - w + w / 2, 30 - 2, 30 + w / 2 - 1, 30 + 10 - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " align " << c.align);
        Reset();
        canvas()->Font()->SetOrientation(c.orientation);
        canvas()->SetTextAlign(c.align);
        canvas()->TextOut(30, 30, "Ab");
        EXPECT_EQ(Changed(), c.cell);
        const Box ink = InkBounds();
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.left, c.cell.left);
        EXPECT_LE(ink.right, c.cell.right);
        EXPECT_GE(ink.top, c.cell.top);
        EXPECT_LE(ink.bottom, c.cell.bottom);
    }
}

TEST_F(CanvasText, QuarterTurnsTurnTheUprightInkExactly) {
    canvas()->Font()->SetHeight(-15);
    canvas()->Brush()->SetStyle(bsClear);
    canvas()->TextOut(30, 30, "Fg7");
    const PixelSet upright = InkRelativeTo(30, 30);
    ASSERT_FALSE(upright.empty());
    for (int quarter : {1, 2, 3}) {
        SCOPED_TRACE(quarter);
        Reset();
        canvas()->Font()->SetHeight(-15);
        canvas()->Brush()->SetStyle(bsClear);
        canvas()->Font()->SetOrientation(quarter * 900);
        canvas()->TextOut(30, 30, "Fg7");
        PixelSet expected;
        for (auto [x, y] : upright) {
            if (quarter == 1) expected.insert({y, -x - 1});
            if (quarter == 2) expected.insert({-x - 1, -y - 1});
            if (quarter == 3) expected.insert({-y - 1, x});
        }
        EXPECT_EQ(InkRelativeTo(30, 30), expected);
    }
}

TEST_F(CanvasText, OtherAnglesFillTheTurnedCell) {
    // 45 degrees: the cell is a diamond-like parallelogram from the reference point up
    // and to the right; its area is about width x height.
    canvas()->Font()->SetOrientation(450);
    canvas()->TextOut(10, 40, "Hello");
    const TSize e = canvas()->TextExtent("Hello");
    const int area = Count(Cell) + Count(Ink);
    EXPECT_NEAR(area, e.cx * e.cy, (e.cx + e.cy) * 2);
    const Box box = Changed();
    // Corners of the turned cell: (10, 40), (10 + w c, 40 - w s), (10 + h s, 40 + h c).
    const double c = 0.7071067811865476;
    EXPECT_NEAR(box.left, 10, 1);
    EXPECT_NEAR(box.right, 10 + (e.cx + e.cy) * c, 2);
    EXPECT_NEAR(box.top, 40 - e.cx * c, 2);
    EXPECT_NEAR(box.bottom, 40 + e.cy * c, 2);
    EXPECT_TRUE(OnlyColors({Paper, Cell, Ink}));
}

// --- pen position, TextRect -------------------------------------------------------------

TEST_F(CanvasText, TextOutMovesThePenPastTheText) {
    const int w = canvas()->TextWidth("Hello");
    canvas()->TextOut(3, 7, "Hello");
    EXPECT_EQ(canvas()->PenPos(), (TPoint{3 + w, 7}));
    // Alignment and rotation do not change where the pen goes.
    canvas()->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    canvas()->Font()->SetOrientation(900);
    canvas()->TextOut(40, 50, "Hello");
    EXPECT_EQ(canvas()->PenPos(), (TPoint{40 + w, 50}));
    canvas()->TextOut(11, 12, "");
    EXPECT_EQ(canvas()->PenPos(), (TPoint{11, 12}));
}

TEST_F(CanvasText, TextRectFillsAndClipsToTheRectangle) {
    const TRect r{5, 6, 20, 14};
    canvas()->SetPenPos({1, 2});
    canvas()->TextRect(r, 8, 4, "Hello World");
    EXPECT_EQ(Changed(), (Box{5, 6, 19, 13}));
    EXPECT_EQ(Count(Cell) + Count(Ink), r.Width() * r.Height());
    EXPECT_GT(Count(Ink), 0);
    EXPECT_EQ(canvas()->PenPos(), (TPoint{1, 2}));

    // The ink inside the rectangle is the ink the unclipped text has there.
    const PixelSet clipped = InkRelativeTo(0, 0);
    Reset();
    canvas()->TextOut(8, 4, "Hello World");
    PixelSet inside;
    for (auto [x, y] : InkRelativeTo(0, 0))
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) inside.insert({x, y});
    EXPECT_EQ(clipped, inside);
}

TEST_F(CanvasText, TextRectWithAClearBrushLeavesTheBackground) {
    canvas()->Brush()->SetStyle(bsClear);
    canvas()->TextRect({5, 6, 20, 14}, 8, 4, "Hello World");
    const Box ink = Changed();
    EXPECT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 19);
    EXPECT_GE(ink.top, 6);
    EXPECT_LE(ink.bottom, 13);
    EXPECT_TRUE(OnlyColors({Paper, Ink}));
}

TEST_F(CanvasText, TextRectWithAnEmptyOrReversedRectangleDrawsNothing) {
    for (TRect r : {TRect{10, 10, 10, 20}, TRect{20, 20, 10, 10}, TRect{-50, -50, -10, -10}}) {
        canvas()->TextRect(r, 10, 10, "Hello");
        EXPECT_TRUE(Changed().empty());
    }
}

// --- characters ---------------------------------------------------------------------------

TEST_F(CanvasText, SingleLatin1BytesDrawTheLatin1Character) {
    canvas()->TextOut(5, 5,
                      "25\xB0"
                      "C");
    const PixelSet latin1 = InkRelativeTo(5, 5);
    const TPoint pen = canvas()->PenPos();
    Reset();
    canvas()->TextOut(5, 5,
                      "25\xC2\xB0"
                      "C");
    EXPECT_EQ(InkRelativeTo(5, 5), latin1);
    EXPECT_EQ(canvas()->PenPos(), pen);
    EXPECT_EQ(canvas()->TextWidth("25\xB0"
                                  "C"),
              24); // the oracle's "25°C"
    // The degree sign itself has ink.
    Reset();
    canvas()->TextOut(5, 5, "\xB0");
    EXPECT_GT(Count(Ink), 3);
}

TEST_F(CanvasText, EmptyTextDrawsNothing) {
    canvas()->TextOut(10, 10, "");
    canvas()->TextRect({0, 0, 0, 0}, 10, 10, "");
    EXPECT_TRUE(Changed().empty());
}

// --- bad input ----------------------------------------------------------------------------

TEST_F(CanvasText, FarAwayTextDrawsNothingAndThePenSaturates) {
    const std::string longText(100000, 'W');
    const std::pair<int, int> positions[] = {
        {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX - 3, 10},
        {10, INT_MIN + 1},  {-2000000000, 30},  {30, 2000000000},
    };
    for (int orientation : {0, 900, 450}) {
        canvas()->Font()->SetOrientation(orientation);
        for (auto [x, y] : positions) {
            SCOPED_TRACE(testing::Message() << x << "," << y << " @" << orientation);
            canvas()->TextOut(x, y, longText);
            canvas()->TextRect({0, 0, 60, 60}, x, y, "Hello");
        }
    }
    // TextRect filled its rectangle; nothing else was drawn into it.
    EXPECT_EQ(Count(Cell), 60 * 60);
    canvas()->Font()->SetOrientation(0);
    canvas()->TextOut(INT_MAX - 3, 10, "Hello");
    EXPECT_EQ(canvas()->PenPos(), (TPoint{INT_MAX, 10}));
}

TEST_F(CanvasText, HugeFontsAreClippedToTheBitmap) {
    canvas()->Font()->SetHeight(-1000000);
    canvas()->TextOut(-100, -100, "Wg");
    EXPECT_TRUE(OnlyColors({Cell, Ink}));
    EXPECT_GT(Count(Cell) + Count(Ink), 0);
    EXPECT_GT(canvas()->TextHeight("W"), 1000);
}

TEST_F(CanvasText, TextOnAnEmptyBitmapDoesNothing) {
    TBitmap empty;
    empty.Canvas()->TextOut(0, 0, "Hello");
    empty.Canvas()->TextRect({0, 0, 10, 10}, 0, 0, "Hello");
    EXPECT_EQ(empty.Canvas()->TextHeight("Hello"), 12); // measuring needs no pixels
    EXPECT_TRUE(empty.Empty());
}

} // namespace
