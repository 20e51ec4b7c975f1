// Forms, panels, aligned children and size constraints: the layout a window gets from
// its stored description, headless and in a window alike.

#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/host.h"
#include "tests/support/host_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

class FormLayoutTest : public ::testing::Test {
protected:
    TNullHost& host = test_support::FreshNullHost();
};

// A rectangle by its left, top, width and height.
TRect Bounds(int left, int top, int width, int height) {
    // TRect stores edges, not extents: Bounds(582, 169, 150, 386) has its Right at 732 and its
    // Bottom at 555.
    return {left, top, left + width, top + height};
}

// --- the demo window ---------------------------------------------------------------

// The demo's window: a panel across the top, the plot filling the rest beside a panel
// on the right that holds a top panel, the legend and a bottom panel. Every control
// starts at a place of no meaning; only the extents that alignment keeps are set.
struct DemoWindow {
    // The form has to be the first member, because the others take its address in their
    // initializers. Members are destroyed in reverse order, so the controls go before the form.
    TForm form{nullptr};
    TPanel panel1{&form};
    TCustomControl cp1{&form};
    TPanel panel2{&form};
    TPanel panel3{&form};
    TCustomControl colScl{&form};
    TPanel panel4{&form};

    // With loading set, the whole build lies between BeginLoading and EndLoading; without it, each
    // SetAlign below lays out a tree that is still incomplete. Both ways have to end in the same
    // positions.
    explicit DemoWindow(bool loading) {
        if (loading) form.BeginLoading();
        form.SetBounds(368, 221, 750, 600);
        form.Constraints()->SetMinWidth(750);
        form.Constraints()->SetMinHeight(600);
        // The last two numbers are a width and a height. A top panel keeps only its height, 169;
        // the width of 100 is replaced by the client width of the form.
        Place(panel1, &form, alTop, {3, 40, 100, 169});
        Place(cp1, &form, alClient, {7, 7, 10, 10});
        Place(panel2, &form, alRight, {5, 300, 150, 20});
        Place(panel3, &panel2, alTop, {2, 9, 30, 64});
        panel3.SetBevelOuter(bvNone);
        Place(colScl, &panel2, alClient, {0, 0, 5, 5});
        Place(panel4, &panel2, alBottom, {4, 4, 30, 64});
        panel4.SetBevelOuter(bvNone);
        if (loading) form.EndLoading();
    }
    // The bounds are set while the control is still unaligned, so they are taken as given;
    // SetAlign comes last and uses them as the starting place and extent. The parent is set first
    // so that there is something to align in.
    static void Place(TControl& c, TWinControl* parent, TAlign align, TRect b) {
        c.SetParent(parent);
        c.SetBounds(b.Left, b.Top, b.Right, b.Bottom); // Right, Bottom: width, height
        c.SetAlign(align);
    }
};

// The same numbers are expected for both values of loading, which ties the live layout to the
// loaded one.
TEST_F(FormLayoutTest, DemoWindowGetsItsStoredPositions) {
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loaded" : "built live");
        DemoWindow w(loading);
        // 750 less the frame's 18, and 600 less its 45.
        EXPECT_EQ(w.form.ClientWidth(), 732);
        EXPECT_EQ(w.form.ClientHeight(), 555);
        EXPECT_EQ(w.panel1.BoundsRect(), Bounds(0, 0, 732, 169));
        // Panel1 takes 169 from the top and panel2 150 from the right, which leaves 732 - 150 =
        // 582 by 555 - 169 = 386.
        EXPECT_EQ(w.cp1.BoundsRect(), Bounds(0, 169, 582, 386));
        EXPECT_EQ(w.panel2.BoundsRect(), Bounds(582, 169, 150, 386));
        // Children of panel2 are placed relative to it and inside its bevel of 1, so 150 x 386
        // offers them 148 x 384. Panel3 takes 64 at the top, panel4 the 64 that end at 385, and
        // colScl the 256 between.
        EXPECT_EQ(w.panel3.BoundsRect(), Bounds(1, 1, 148, 64));
        EXPECT_EQ(w.colScl.BoundsRect(), Bounds(1, 65, 148, 256));
        EXPECT_EQ(w.panel4.BoundsRect(), Bounds(1, 321, 148, 64));
    }
}

TEST_F(FormLayoutTest, ResizingTheWindowLaysItOutAgain) {
    DemoWindow w(false);
    // Sets the inside of the form; the frame is added on top, giving 818 x 645. The extra 68 x 45
    // of client area goes to cp1, while the panels keep their fixed extents.
    w.form.SetClientSize(800, 600);
    EXPECT_EQ(w.form.BoundsRect(), Bounds(368, 221, 818, 645));
    EXPECT_EQ(w.panel1.BoundsRect(), Bounds(0, 0, 800, 169));
    EXPECT_EQ(w.cp1.BoundsRect(), Bounds(0, 169, 650, 431));
    EXPECT_EQ(w.panel2.BoundsRect(), Bounds(650, 169, 150, 431));
    EXPECT_EQ(w.colScl.BoundsRect(), Bounds(1, 65, 148, 301));
    EXPECT_EQ(w.panel4.BoundsRect(), Bounds(1, 366, 148, 64));

    // Below its minimum size the window stays at the minimum.
    w.form.SetBounds(0, 0, 500, 400);
    // The position asked for is taken and only the size is raised, so the children return to the
    // places they had at 750 x 600.
    EXPECT_EQ(w.form.BoundsRect(), Bounds(0, 0, 750, 600));
    EXPECT_EQ(w.cp1.BoundsRect(), Bounds(0, 169, 582, 386));
    EXPECT_EQ(w.panel4.BoundsRect(), Bounds(1, 321, 148, 64));
}

TEST_F(FormLayoutTest, HiddenControlsTakeNoSpace) {
    DemoWindow w(false);
    w.colScl.SetVisible(false); // the legend hidden: nothing else moves
    EXPECT_EQ(w.panel4.BoundsRect(), Bounds(1, 321, 148, 64));
    w.panel2.SetVisible(false);
    // Hiding panel2 gives its 150 to the client control, 582 + 150 = 732, and showing it again
    // takes them back.
    EXPECT_EQ(w.cp1.BoundsRect(), Bounds(0, 169, 732, 386));
    w.panel2.SetVisible(true);
    EXPECT_EQ(w.cp1.BoundsRect(), Bounds(0, 169, 582, 386));
    w.panel1.SetParent(nullptr); // removed: its space is free
    // Without panel1 the client control starts at 0 and gets the full client height, 386 + 169 =
    // 555.
    EXPECT_EQ(w.cp1.BoundsRect(), Bounds(0, 0, 582, 555));
}

// --- alignment order -------------------------------------------------------------------

struct Child {
    TAlign align;
    TRect bounds; // Left, Top, width, height
    bool visible = true;
};

// One row of the table: children[i] has to end at expected[i], so both vectors need the same
// length.
struct OrderCase {
    std::string name;
    std::vector<Child> children; // in z-order
    std::vector<TRect> expected; // Bounds(...) after the layout, in the same order
};

TEST_F(FormLayoutTest, AlignedChildrenFollowThePlatformsOrder) {
    // Each case is laid out in a parent of 100 x 100. In the case of three right-aligned children
    // the right edges are 10, 60 and 60: the third child wins the tie and takes 80 to 100, the
    // second 70 to 80, the first 60 to 70. In the case without space left, the top child's 120
    // leaves a height of -20, so the client control keeps its own 6 but still gets the full width.
    const std::vector<OrderCase> cases = {
        {"top by Top",
         {{alTop, {0, 50, 5, 10}}, {alTop, {0, 0, 5, 20}}},
         {Bounds(0, 20, 100, 10), Bounds(0, 0, 100, 20)}},
        {"top ties by z-order",
         {{alTop, {0, 5, 5, 10}}, {alTop, {0, 5, 5, 20}}},
         {Bounds(0, 0, 100, 10), Bounds(0, 10, 100, 20)}},
        {"bottom by bottom edge, lowest first",
         {{alBottom, {0, 10, 5, 10}}, {alBottom, {0, 70, 5, 10}}},
         {Bounds(0, 80, 100, 10), Bounds(0, 90, 100, 10)}},
        {"bottom ties: the later one nearer the edge",
         {{alBottom, {0, 10, 5, 10}}, {alBottom, {0, 0, 5, 20}}},
         {Bounds(0, 70, 100, 10), Bounds(0, 80, 100, 20)}},
        {"left by Left",
         {{alLeft, {40, 0, 10, 5}}, {alLeft, {20, 0, 30, 5}}},
         {Bounds(30, 0, 10, 100), Bounds(0, 0, 30, 100)}},
        {"right by right edge, rightmost first; ties: the later one nearer",
         {{alRight, {0, 0, 10, 5}}, {alRight, {50, 0, 10, 5}}, {alRight, {40, 0, 20, 5}}},
         {Bounds(60, 0, 10, 100), Bounds(70, 0, 10, 100), Bounds(80, 0, 20, 100)}},
        {"top, bottom, left, right, then client in what is left",
         {{alClient, {0, 0, 1, 1}},
          {alRight, {0, 0, 15, 1}},
          {alLeft, {0, 0, 10, 1}},
          {alBottom, {0, 0, 1, 30}},
          {alTop, {0, 0, 1, 20}}},
         {Bounds(10, 20, 75, 50), Bounds(85, 20, 15, 50), Bounds(0, 20, 10, 50),
          Bounds(0, 70, 100, 30), Bounds(0, 0, 100, 20)}},
        {"hidden controls take no space and keep their bounds",
         {{alTop, {3, 4, 5, 50}, false}, {alTop, {0, 9, 5, 10}}, {alClient, {0, 0, 1, 1}}},
         {Bounds(3, 4, 5, 50), Bounds(0, 0, 100, 10), Bounds(0, 10, 100, 90)}},
        {"unaligned controls stay",
         {{alNone, {7, 8, 9, 10}}, {alClient, {0, 0, 1, 1}}},
         {Bounds(7, 8, 9, 10), Bounds(0, 0, 100, 100)}},
        {"no space left: the client control keeps its own extent",
         {{alTop, {0, 0, 1, 120}}, {alClient, {0, 0, 7, 6}}},
         {Bounds(0, 0, 100, 120), Bounds(0, 120, 100, 6)}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWinControl parent(nullptr);
        parent.SetBounds(0, 0, 100, 100);
        // With the layout running, the first child of "left by Left" would move from 40 to 0 at
        // once, and the second, placed at 20, would then sort after it instead of before.
        parent.DisableAlign(); // the children's starting places are set first
        // Declared after the parent, so the children are destroyed first. The unique_ptr keeps
        // each control at one address while the vector grows, which matters because the parent is
        // already linked to it.
        std::vector<std::unique_ptr<TControl>> children;
        for (const Child& child : c.children) {
            auto control = std::make_unique<TControl>(nullptr);
            control->SetParent(&parent);
            control->SetBounds(child.bounds.Left, child.bounds.Top, child.bounds.Right,
                               child.bounds.Bottom);
            control->SetVisible(child.visible);
            control->SetAlign(child.align);
            children.push_back(std::move(control));
        }
        // The layout happens here, once, from the starting places of all the children together.
        parent.EnableAlign();
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->BoundsRect(), c.expected[i]) << "child " << i;
    }
}

TEST_F(FormLayoutTest, ConstrainedChildTakesTheSpaceItHas) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 100, 100);
    TControl top(nullptr);
    // Set before the bounds, so the 10 asked for below is raised to 30 and alignment starts from a
    // height of 30.
    top.Constraints()->SetMinHeight(30);
    top.SetParent(&parent);
    top.SetBounds(0, 0, 10, 10); // kept at 30 high
    top.SetAlign(alTop);
    TControl client(nullptr);
    client.Constraints()->SetMaxWidth(40);
    client.SetParent(&parent);
    client.SetAlign(alClient);
    EXPECT_EQ(top.BoundsRect(), Bounds(0, 0, 100, 30));
    // The client control starts below the 30 that top really occupies. Its share is 100 x 70, but
    // the maximum cuts the width to 40, and it stays at the left edge.
    EXPECT_EQ(client.BoundsRect(), Bounds(0, 30, 40, 70));
}

TEST_F(FormLayoutTest, MovingAnAlignedControlLaysItOutAgain) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 100, 100);
    TControl a(nullptr);
    TControl b(nullptr);
    // The width of 0 does not matter, as top alignment sets it to 100; the height of 10 is what
    // each control keeps.
    for (TControl* c : {&a, &b}) {
        c->SetParent(&parent);
        c->SetBounds(0, 50, 0, 10);
        c->SetAlign(alTop);
    }
    // b asked last from the same Top as a, which has moved up meanwhile: below a.
    EXPECT_EQ(a.Top(), 0);
    EXPECT_EQ(b.Top(), 10);
    TControl c(nullptr); // asking from the Top of a: first among equals
    c.SetParent(&parent);
    c.SetBounds(0, 0, 0, 5);
    c.SetAlign(alTop);
    // Equal Tops are settled in favour of the control that is being moved, so c gets 0 and pushes
    // a down by its height of 5.
    EXPECT_EQ(c.BoundsRect(), Bounds(0, 0, 100, 5));
    EXPECT_EQ(a.BoundsRect(), Bounds(0, 5, 100, 10));
    c.SetParent(nullptr);
    // Removing c has put a back at 0 and b at 10. The -5 only decides the order; the layout then
    // replaces it with 0.
    b.SetTop(-5); // above a now: b goes first
    EXPECT_EQ(b.BoundsRect(), Bounds(0, 0, 100, 10));
    EXPECT_EQ(a.BoundsRect(), Bounds(0, 10, 100, 10));
    a.SetHeight(25);
    // Growing a changes its extent but not its order, so it stays below b at 10.
    EXPECT_EQ(a.BoundsRect(), Bounds(0, 10, 100, 25));
}

TEST_F(FormLayoutTest, SwitchingBetweenHorizontalAndVerticalEdgesSwapsTheExtents) {
    TWinControl parent(nullptr);
    // Width and height differ, so a mix-up of the two directions would show in the numbers.
    parent.SetBounds(0, 0, 100, 80);
    TControl c(nullptr);
    c.SetParent(&parent);
    c.SetBounds(0, 0, 40, 12);
    c.SetAlign(alTop);
    EXPECT_EQ(c.BoundsRect(), Bounds(0, 0, 100, 12));
    c.SetAlign(alLeft); // 100 x 12 becomes 12 wide
    EXPECT_EQ(c.BoundsRect(), Bounds(0, 0, 12, 80));
    c.SetAlign(alRight);
    // Left and right are both vertical edges, so nothing is swapped: the width stays 12 and the
    // control starts at 100 - 12.
    EXPECT_EQ(c.BoundsRect(), Bounds(88, 0, 12, 80));
    c.SetAlign(alNone);
    c.SetBounds(5, 5, 20, 30);
    EXPECT_EQ(c.BoundsRect(), Bounds(5, 5, 20, 30));
}

// --- constraints -----------------------------------------------------------------------

TEST_F(FormLayoutTest, ConstraintsLimitTheSizeAndKeepMinimumBelowMaximum) {
    TControl c(nullptr);
    c.SetBounds(0, 0, 50, 50);
    TSizeConstraints* k = c.Constraints();
    k->SetMaxWidth(40); // applies at once
    EXPECT_EQ(c.Width(), 40);
    k->SetMinHeight(60);
    EXPECT_EQ(c.Height(), 60);
    c.SetBounds(0, 0, 10, 100);
    EXPECT_EQ(c.Width(), 10);
    EXPECT_EQ(c.Height(), 100); // no maximum height
    // The minimum of 70 meets a maximum of 40 and raises it to 70; the current width of 10 then
    // grows to 70 as well.
    k->SetMinWidth(70);         // above the maximum: the maximum follows
    EXPECT_EQ(k->MaxWidth(), 70);
    EXPECT_EQ(c.Width(), 70);
    // The limit set last wins: the maximum of 20 pulls the minimum down from 60, and the height
    // falls from 100 to 20.
    k->SetMaxHeight(20); // below the minimum: the minimum follows
    EXPECT_EQ(k->MinHeight(), 20);
    EXPECT_EQ(c.Height(), 20);
    // A negative maximum is stored as 0, which means no limit. The minimum of 70 remains.
    k->SetMaxWidth(-5); // no limit
    EXPECT_EQ(k->MaxWidth(), 0);
    c.SetWidth(500);
    EXPECT_EQ(c.Width(), 500);

    TControl other(nullptr);
    other.SetBounds(0, 0, 1, 1);
    // By now k holds a minimum width of 70 and both height limits at 20, so the 1 x 1 control
    // grows to 70 x 20 as soon as it gets them.
    other.SetConstraints(k);
    EXPECT_EQ(other.Constraints()->MinWidth(), 70);
    EXPECT_EQ(other.BoundsRect(), Bounds(0, 0, 70, 20));
}

// --- forms -------------------------------------------------------------------------------

TEST_F(FormLayoutTest, FormHasAFrameAndShowsItself) {
    TForm form(nullptr);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.Color(), clBtnFace);
    form.SetBounds(0, 0, 750, 600);
    EXPECT_EQ(form.ClientRect(), Rect(0, 0, 732, 555));
    // The surface covers the client area only, without the frame, and follows it when the client
    // height changes.
    EXPECT_EQ(form.Surface()->Width(), 732);
    EXPECT_EQ(form.Surface()->Height(), 555);
    form.SetClientHeight(500);
    EXPECT_EQ(form.Height(), 545);
    EXPECT_EQ(form.Surface()->Height(), 500);

    int shown = 0;
    // The form already counts as visible when the handler runs. It runs on the change from hidden
    // to shown, whether through Show or SetVisible(true), and not when the form is visible
    // already.
    form.SetOnShow([&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        EXPECT_TRUE(form.Visible());
        ++shown;
    });
    form.Show();
    form.Show(); // already visible
    EXPECT_EQ(shown, 1);
    form.Hide();
    form.SetVisible(true);
    EXPECT_EQ(shown, 2);

    // Counted from here because the earlier steps may have reported changes too. The second, equal
    // caption adds none.
    const int changes = host.ChangeCount(&form);
    form.SetCaption("Application of TContourPlot");
    form.SetCaption("Application of TContourPlot");
    EXPECT_EQ(form.Caption(), "Application of TContourPlot");
    EXPECT_EQ(host.ChangeCount(&form), changes + 1);

    form.SetColor(clWhite);
    form.Repaint();
    // The last pixel of the 732 x 500 client area, to show that the fill reaches the far corner.
    EXPECT_EQ(form.Surface()->ScanLine(499)[731], 0x00FFFFFFu);
}

// --- panels ------------------------------------------------------------------------------

// H highlight, S shadow, F the panel's colour: the platform's bevels, each a frame whose
// top and left edges are in the first colour and whose right and bottom edges (with
// the bottom-left and top-right corners) are in the second.
TEST_F(FormLayoutTest, PanelBevelsAndBorder) {
    // Each string in rows is one row of pixels, one letter per pixel, so a case needs height
    // strings of width letters.
    struct PanelCase {
        std::string name;
        int width, height;
        TBevelCut outer, inner;
        int border;
        std::vector<std::string> rows;
    };
    const std::vector<PanelCase> cases = {
        {"raised", 6, 4, bvRaised, bvNone, 0, {"HHHHHS", "HFFFFS", "HFFFFS", "SSSSSS"}},
        {"lowered", 4, 3, bvLowered, bvNone, 0, {"SSSH", "SFFH", "HHHH"}},
        {"none", 3, 2, bvNone, bvNone, 0, {"FFF", "FFF"}},
        {"raised, border, lowered inner",
         8,
         8,
         bvRaised,
         bvLowered,
         1,
         {"HHHHHHHS", "HFFFFFFS", "HFSSSHFS", "HFSFFHFS", "HFSFFHFS", "HFHHHHFS", "HFFFFFFS",
          "SSSSSSSS"}},
    };
    // Differs from both bevel colours, so a pixel can match only one of the letters.
    const TColor face = 0x204060;
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPanel panel(nullptr);
        panel.SetBounds(0, 0, c.width, c.height);
        panel.SetColor(face);
        panel.SetBevelOuter(c.outer);
        // From the outside in come the outer bevel, the border in the panel's colour and the inner
        // bevel. In the 8 x 8 case each is 1 wide, which leaves 8 - 2 * 3 = 2 pixels of face each
        // way.
        panel.SetBevelInner(c.inner);
        panel.SetBorderWidth(c.border);
        panel.Repaint();
        for (int y = 0; y < c.height; ++y) {
            std::string row;
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t p = panel.Surface()->ScanLine(y)[x];
                // A pixel of any other colour becomes '?', so a failure prints the row with the
                // stray pixel in its place.
                row += p == ColorToPixel(ColorToRGB(clBtnHighlight)) ? 'H'
                       : p == ColorToPixel(ColorToRGB(clBtnShadow))  ? 'S'
                       : p == ColorToPixel(face)                     ? 'F'
                                                                     : '?';
            }
            EXPECT_EQ(row, c.rows[static_cast<std::size_t>(y)]) << "row " << y;
        }
    }
}

TEST_F(FormLayoutTest, PanelCaptionIsCentredInItsFont) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 120, 40);
    panel.SetColor(clWhite);
    panel.Font()->SetColor(clRed);
    // Empties the queue of repaints left by the set-up, so the one found pending below comes from
    // SetCaption.
    host.RunPendingRepaints();
    panel.SetCaption("Mouse");
    EXPECT_TRUE(host.RepaintPending(&panel));
    host.RunPendingRepaints();
    // Starts as an inside-out box: if no pixel is exactly red, left stays 120 and right -1, and
    // the assertion below stops the test.
    int left = 120, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (panel.Surface()->ScanLine(y)[x] == ColorToPixel(clRed)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left); // some of the text is drawn in the font's colour
    EXPECT_GT(left, 1);     // inside the bevel
    EXPECT_LT(right, 118);
    // The middle of columns 0 to 119 is 59.5, and that of rows 0 to 39 is 19.5. The vertical
    // tolerance is wider because the inked part of the letters need not be centred in the line.
    EXPECT_NEAR((left + right) / 2.0, 59.5, 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, 19.5, 4.0); // ink of capitals and x-height letters
}

TEST_F(FormLayoutTest, PanelChildrenLieInsideItsBevelsAndBorder) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 60);
    TControl inside(nullptr);
    inside.SetParent(&panel);
    inside.SetAlign(alClient);
    // A new panel has an outer bevel of 1 and no inner one, so 1 is lost on each side.
    EXPECT_EQ(inside.BoundsRect(), Bounds(1, 1, 98, 58));
    panel.SetBevelInner(bvLowered);
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(3);
    // The bevel width counts once for each bevel: 2 outer + 3 border + 2 inner = 7 on each side.
    // The child follows without being touched.
    EXPECT_EQ(panel.AlignRect(), Rect(7, 7, 93, 53));
    EXPECT_EQ(inside.BoundsRect(), Rect(7, 7, 93, 53));
    panel.SetBevelOuter(bvNone);
    panel.SetBevelInner(bvNone);
    // A negative border is stored as 0. With both bevels off, the bevel width of 2 no longer takes
    // any space.
    panel.SetBorderWidth(-1);
    EXPECT_EQ(panel.BorderWidth(), 0);
    EXPECT_EQ(inside.BoundsRect(), Rect(0, 0, 100, 60));
}

} // namespace
