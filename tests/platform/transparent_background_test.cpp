// The transparent model: a transparent control's Paint starts from what lies behind it
// (its parent's picture or colour), and is repainted when that background changes.

#include "platform/controls.h"
#include "platform/host.h"
#include "tests/support/host_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vcl;

class TransparentTest : public ::testing::Test {
protected:
    TNullHost& host = test_support::FreshNullHost();
};

std::uint32_t Px(TColor color) {
    return ColorToPixel(ColorToRGB(color));
}

// A distinct pixel value for every position of a picture.
std::uint32_t PatternPixel(int x, int y) {
    return static_cast<std::uint32_t>(0x010000 * (x + 1) + 0x000100 * (y + 1) + 0x40);
}

// A container that paints a pattern of distinct pixels.
class TPatterned : public TWinControl {
public:
    using TWinControl::TWinControl;
    void Paint() override {
        TBitmap* s = Canvas()->Target();
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                s->ScanLine(y)[x] = PatternPixel(x, y);
        HandOver();
    }
};

// A transparent control that draws one black pixel at `dot` over its background.
class TDot : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    TPoint dot{0, 0};
    int paints = 0;
    void Paint() override {
        ++paints;
        PaintParentBackground();
        Canvas()->Pen()->SetColor(clBlack);
        Canvas()->SetPixel(dot.X, dot.Y, clBlack);
        HandOver();
    }
};

std::vector<std::uint32_t> Pixels(TBitmap& b) {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            all.push_back(b.ScanLine(y)[x]);
    return all;
}

// What the dot control must show at (x, y) of itself: the dot, the parent's pattern
// where the parent's picture lies, the parent's colour elsewhere.
struct Case {
    std::string name;
    TRect bounds;      // of the dot control in its parent
    bool parentPaints; // whether the parent has a picture
};

TEST_F(TransparentTest, BackgroundIsTheParentsPictureOrColourUnderTheControl) {
    const std::vector<Case> cases = {
        {"inside the picture", {2, 1, 5, 4}, true},
        {"over the left and top edges", {-2, -1, 3, 2}, true},
        {"over the right and bottom edges", {6, 4, 10, 8}, true},
        {"wholly outside", {20, 20, 23, 22}, true},
        {"parent without a picture", {2, 1, 5, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPatterned parent(nullptr);
        parent.SetBounds(0, 0, 8, 6);
        parent.SetColor(0x336699);
        if (c.parentPaints) parent.Repaint();
        TDot child(nullptr);
        child.SetParent(&parent);
        child.SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Right - c.bounds.Left,
                        c.bounds.Bottom - c.bounds.Top);
        child.dot = {1, 1};
        child.Repaint();
        EXPECT_EQ(parent.SurfaceAllocated(), c.parentPaints); // not made by the child
        TBitmap* s = child.Surface();
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) {
                const int px = c.bounds.Left + x;
                const int py = c.bounds.Top + y;
                std::uint32_t expected = Px(0x336699);
                if (x == 1 && y == 1)
                    expected = 0;
                else if (c.parentPaints && px >= 0 && py >= 0 && px < 8 && py < 6)
                    expected = PatternPixel(px, py);
                EXPECT_EQ(s->ScanLine(y)[x], expected) << "at " << x << "," << y;
            }
    }
}

TEST_F(TransparentTest, WithoutAParentTheControlsOwnColour) {
    TDot alone(nullptr);
    alone.SetBounds(0, 0, 3, 2);
    alone.dot = {-5, -5}; // nothing drawn over the background
    alone.Repaint();
    EXPECT_EQ(Pixels(*alone.Surface()), std::vector<std::uint32_t>(6, Px(clBtnFace)));
    alone.SetColor(clYellow);
    alone.Repaint();
    EXPECT_EQ(Pixels(*alone.Surface()), std::vector<std::uint32_t>(6, Px(clYellow)));
}

TEST_F(TransparentTest, PreviousPictureGivesWayOnTheNextPaint) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 10, 10);
    parent.SetColor(clWhite);
    TDot child(nullptr);
    child.SetParent(&parent);
    child.SetBounds(0, 0, 4, 4);
    child.dot = {0, 0};
    child.Repaint();
    child.dot = {3, 3};
    child.Repaint();
    std::vector<std::uint32_t> expected(16, Px(clWhite));
    expected[15] = 0;
    EXPECT_EQ(Pixels(*child.Surface()), expected);
}

TEST_F(TransparentTest, ChangedBackgroundRepaintsTheTransparentChildrenOnly) {
    TPatterned parent(nullptr);
    parent.SetBounds(0, 0, 8, 6);
    TDot transparent(nullptr);
    transparent.SetParent(&parent);
    transparent.SetBounds(1, 1, 3, 3);
    TGraphicControl opaque(nullptr); // never asks for its background
    opaque.SetParent(&parent);
    transparent.Repaint();
    host.RunPendingRepaints();
    ASSERT_FALSE(host.RepaintPending(&transparent));

    parent.Repaint(); // a new picture behind the child
    EXPECT_TRUE(host.RepaintPending(&transparent));
    EXPECT_FALSE(host.RepaintPending(&opaque));
    host.RunPendingRepaints();
    EXPECT_EQ(transparent.Surface()->ScanLine(1)[2], PatternPixel(3, 2));

    parent.SetColor(clAqua); // a new colour behind it
    EXPECT_TRUE(host.RepaintPending(&transparent));
    parent.SetColor(clAqua); // unchanged: nothing more
    // The parent first, then the child once: nothing is left for another round.
    const int paints = transparent.paints;
    EXPECT_EQ(host.RunPendingRepaints(), 2);
    EXPECT_EQ(transparent.paints, paints + 1);
    EXPECT_EQ(host.PendingRepaintCount(), 0);
}

} // namespace
