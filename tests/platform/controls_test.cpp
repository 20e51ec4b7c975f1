#include "platform/controls.h"
#include "platform/host.h"
#include "tests/support/host_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Every test runs against a fresh null host, so nothing leaks between tests.
class ControlsTest : public ::testing::Test {
protected:
    TNullHost& host = test_support::FreshNullHost();
};

// A windowed control that fills itself with one colour and logs what reaches it.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

    TColor fill = clRed;
    int paints = 0;
    int resizes = 0;
    int createWnds = 0;
    bool invalidateInPaint = false;
    std::vector<std::string> log;

    void Paint() override {
        ++paints;
        Canvas()->Brush()->SetColor(fill);
        Canvas()->FillRect(ClientRect());
        if (invalidateInPaint) Invalidate();
        HandOver();
    }
    int DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTTAB; }

protected:
    void CreateWnd() override {
        TCustomControl::CreateWnd();
        ++createWnds;
    }
    void Resize() override {
        ++resizes;
        TCustomControl::Resize();
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        log.push_back("down " + Describe(button, shift, x, y));
        // The base call is what raises OnMouseDown. The other handlers pass on in the same way,
        // and without that the event tests would see nothing.
        TCustomControl::MouseDown(button, shift, x, y);
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        // A move has no button of its own; mbLeft only fills the slot, so each move entry reads L,
        // whatever is held.
        log.push_back("move " + Describe(mbLeft, shift, x, y));
        TCustomControl::MouseMove(shift, x, y);
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        log.push_back("up " + Describe(button, shift, x, y));
        TCustomControl::MouseUp(button, shift, x, y);
    }
    void Click() override {
        log.push_back("click");
        TCustomControl::Click();
    }
    void DblClick() override {
        log.push_back("dblclick");
        TCustomControl::DblClick();
    }

private:
    // Writes button letter, shift letters and position: a left press with Shift held at 3,4 gives
    // "L sl 3,4". An empty shift state leaves two spaces in a row. The letters follow the table's
    // order, not the order in which flags were set.
    static std::string Describe(TMouseButton button, TShiftState shift, int x, int y) {
        std::string s = button == mbLeft ? "L" : button == mbRight ? "R" : "M";
        s += " ";
        // Naming std::pair in the first entry fixes the element type of the list; the bare braces
        // after it convert to that type.
        for (auto [flag, letter] : {std::pair{ssShift, 's'},
                                    {ssAlt, 'a'},
                                    {ssCtrl, 'c'},
                                    {ssLeft, 'l'},
                                    {ssRight, 'r'},
                                    {ssMiddle, 'm'},
                                    {ssDouble, 'd'}})
            if (shift.Contains(flag)) s += letter;
        return s + " " + std::to_string(x) + "," + std::to_string(y);
    }
};

// --- bounds and surface --------------------------------------------------------------

TEST_F(ControlsTest, NewControlIsEmptyVisibleAndEnabled) {
    TProbe probe(nullptr);
    EXPECT_EQ(probe.BoundsRect(), Rect(0, 0, 0, 0));
    EXPECT_TRUE(probe.Visible());
    EXPECT_TRUE(probe.Enabled());
    EXPECT_EQ(probe.Cursor(), crDefault);
    EXPECT_EQ(probe.Parent(), nullptr);
    EXPECT_FALSE(probe.SurfaceAllocated());
}

TEST_F(ControlsTest, SetBoundsResizesTheSurfaceAndNotifiesOnce) {
    TProbe probe(nullptr);
    int onResize = 0;
    probe.SetOnResize([&](TObject* sender) {
        EXPECT_EQ(sender, &probe);
        ++onResize;
    });
    probe.Canvas(); // surface allocated at 0 x 0
    probe.SetBounds(5, 6, 30, 20);
    // Rect takes the right and bottom edges, not a size: 5 + 30 = 35 and 6 + 20 = 26.
    EXPECT_EQ(probe.BoundsRect(), Rect(5, 6, 35, 26));
    EXPECT_EQ(probe.Surface()->Width(), 30);
    EXPECT_EQ(probe.Surface()->Height(), 20);
    EXPECT_EQ(probe.resizes, 1);
    EXPECT_EQ(onResize, 1);

    probe.SetBounds(5, 6, 30, 20); // unchanged
    probe.SetLeft(9);              // a move is no resize
    EXPECT_EQ(probe.resizes, 1);
    EXPECT_EQ(probe.Left(), 9);

    probe.SetHeight(21);
    EXPECT_EQ(probe.resizes, 2);
    EXPECT_EQ(probe.Surface()->Height(), 21);
    EXPECT_GE(host.ChangeCount(&probe), 3);
}

TEST_F(ControlsTest, SurfaceAllocatedLaterHasTheControlsSize) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 12, 7);
    EXPECT_FALSE(probe.SurfaceAllocated());
    EXPECT_EQ(probe.Surface()->Width(), 12);
    EXPECT_EQ(probe.Surface()->Height(), 7);
    EXPECT_EQ(probe.Canvas(), probe.Surface()->Canvas());
}

TEST_F(ControlsTest, BoundsAreClampedToTheDocumentedRange) {
    const int maxSize = TControl::MaxControlSize;
    const int maxCoord = TControl::MaxControlCoord;
    // Sizes are held between 0 and maxSize, positions between -maxCoord and maxCoord. The far
    // edges are worked out from the held values, so a left of INT_MAX with width 4 gives a right
    // edge of maxCoord + 4 instead of overflowing.
    struct Case {
        int left, top, width, height;
        TRect expected;
    } cases[] = {
        {0, 0, -1, -50, Rect(0, 0, 0, 0)},
        {0, 0, INT_MIN, INT_MIN, Rect(0, 0, 0, 0)},
        {0, 0, maxSize + 1, 100000, Rect(0, 0, maxSize, maxSize)},
        {0, 0, INT_MAX, 3, Rect(0, 0, maxSize, 3)},
        {INT_MAX, INT_MIN, 4, 4, Rect(maxCoord, -maxCoord, maxCoord + 4, -maxCoord + 4)},
        {-7, 8, 1, 1, Rect(-7, 8, -6, 9)},
    };
    for (const Case& c : cases) {
        TProbe probe(nullptr);
        probe.Canvas();
        probe.SetBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(probe.BoundsRect(), c.expected) << c.left << " " << c.width;
        EXPECT_EQ(probe.Surface()->Width(), probe.Width());
        EXPECT_EQ(probe.Surface()->Height(), probe.Height());
    }
}

TEST_F(ControlsTest, SetWidthGoesThroughTheVirtualSetBounds) {
    // A control that keeps a minimum width, as the chart does.
    class TMinWidth : public TCustomControl {
    public:
        using TCustomControl::TCustomControl;
        // A width of 10 becomes 81 before the base sees it. SetWidth ends up here only because it
        // calls SetBounds virtually; changing the size directly would bypass the minimum.
        void SetBounds(int left, int top, int width, int height) override {
            TCustomControl::SetBounds(left, top, std::max(width, 81), height);
        }
    } control(nullptr);
    control.SetWidth(10);
    EXPECT_EQ(control.Width(), 81);
}

// --- painting ------------------------------------------------------------------------

TEST_F(ControlsTest, PaintReachesTheSurfaceAndTheHostIsTold) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 4, 3);
    EXPECT_EQ(host.PresentCount(&probe), 0);
    probe.Paint(); // directly, as the components' setters do
    EXPECT_EQ(probe.paints, 1);
    const int presented = host.PresentCount(&probe);
    EXPECT_EQ(presented, 1); // one hand-over at the end of the paint
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(probe.Surface()->ScanLine(y)[x], ColorToPixel(clRed)) << x << "," << y;
    EXPECT_EQ(host.PresentCount(&probe), presented); // reading the pixels tells nobody

    probe.fill = clBlue;
    probe.Repaint();
    EXPECT_EQ(probe.paints, 2);
    EXPECT_EQ(host.PresentCount(&probe), presented + 1);
    EXPECT_EQ(probe.Surface()->ScanLine(2)[3], ColorToPixel(clBlue));
}

// Reading or drawing the surface is no presentation: only the hand-over at the end of
// a paint reaches the host, so a picture can be composed without showing it.
TEST_F(ControlsTest, DrawingIntoTheCanvasTellsNoHost) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 4, 3);
    probe.Canvas()->Brush()->SetColor(clLime);
    probe.Canvas()->FillRect(probe.ClientRect());
    EXPECT_EQ(host.PresentCount(&probe), 0);
    EXPECT_FALSE(host.PictureWaiting(&probe));
    EXPECT_EQ(probe.Surface()->ScanLine(0)[0], ColorToPixel(clLime));
}

// Many paints in one message hand over many pictures; the host shows the last one once
// when the messages are handled, and nothing more until the next paint.
TEST_F(ControlsTest, HandOversWaitingToBeShownAreCoalesced) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 2, 2);
    for (int k = 0; k < 130; ++k)
        probe.Paint();
    EXPECT_EQ(host.PresentCount(&probe), 130);
    EXPECT_EQ(host.ShowCount(&probe), 0);
    EXPECT_TRUE(host.PictureWaiting(&probe));
    host.ProcessMessages();
    EXPECT_EQ(host.ShowCount(&probe), 1);
    EXPECT_FALSE(host.PictureWaiting(&probe));
    host.ProcessMessages();
    host.RunPendingRepaints();
    EXPECT_EQ(host.ShowCount(&probe), 1);
    probe.Invalidate();
    host.RunPendingRepaints(); // the deferred repaint's picture is shown in its round
    EXPECT_EQ(host.ShowCount(&probe), 2);
}

TEST_F(ControlsTest, ResizeKeepsTheOverlapAndMakesNewPixelsWhite) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 2, 2);
    probe.Repaint();
    // Growing from 2 to 3 columns paints nothing by itself: the old 2 by 2 pixels stay red, and
    // column 2 shows the surface's white instead of the red fill.
    probe.SetBounds(0, 0, 3, 2);
    EXPECT_EQ(probe.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(probe.Canvas()->Pixel(2, 0), clWhite);
}

TEST_F(ControlsTest, InvalidateDefersThePaintUntilTheHostRepaints) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 2, 2);
    probe.Invalidate();
    // A second request before the host gets round to it is merged with the first, so one round
    // paints once.
    probe.Invalidate();
    EXPECT_EQ(probe.paints, 0);
    EXPECT_TRUE(host.RepaintPending(&probe));
    EXPECT_EQ(host.RunPendingRepaints(), 1);
    EXPECT_EQ(probe.paints, 1);
    EXPECT_GT(host.PresentCount(&probe), 0);
    EXPECT_FALSE(host.RepaintPending(&probe));
}

TEST_F(ControlsTest, ControlThatInvalidatesInPaintDoesNotLoopTheHost) {
    TProbe probe(nullptr);
    probe.invalidateInPaint = true;
    probe.Invalidate();
    // The round serves the requests that were waiting when it began; the one Paint makes meanwhile
    // stays pending.
    EXPECT_EQ(host.RunPendingRepaints(), 1);
    EXPECT_EQ(probe.paints, 1);
    EXPECT_TRUE(host.RepaintPending(&probe)); // waits for the next round
}

TEST_F(ControlsTest, DestroyedControlLeavesThePendingRepaints) {
    auto* probe = new TProbe(nullptr);
    probe->Invalidate();
    delete probe;
    EXPECT_EQ(host.PendingRepaintCount(), 0);
    EXPECT_EQ(host.RunPendingRepaints(), 0);
}

TEST_F(ControlsTest, FontChangeInvalidates) {
    TProbe probe(nullptr);
    probe.Font()->SetHeight(-20);
    EXPECT_TRUE(host.RepaintPending(&probe));
    TFont font;
    font.SetName("Arial");
    probe.SetFont(&font);
    EXPECT_EQ(probe.Font()->Name(), "Arial");
    probe.SetFont(nullptr); // ignored
    EXPECT_EQ(probe.Font()->Name(), "Arial");
}

TEST_F(ControlsTest, ParentFontFollowsTheParentUntilTheControlGetsItsOwn) {
    TWinControl form(nullptr);
    form.Font()->SetHeight(-13);
    TProbe chart(nullptr);
    TProbe legend(nullptr);
    EXPECT_TRUE(chart.ParentFont());
    chart.SetParent(&form);
    legend.SetParent(&form);
    EXPECT_EQ(chart.Font()->Height(), -13); // adopted on getting a parent
    EXPECT_TRUE(chart.ParentFont());

    // Touching the name alone ends the following for the whole font, so the height stays at the
    // -13 adopted earlier when the form changes to -16.
    legend.Font()->SetName("Arial"); // a font of its own
    EXPECT_FALSE(legend.ParentFont());

    form.Font()->SetHeight(-16);
    EXPECT_EQ(chart.Font()->Height(), -16);  // still following
    EXPECT_EQ(legend.Font()->Height(), -13); // not any more
    EXPECT_EQ(legend.Font()->Name(), "Arial");

    // Going back to the parent's font takes effect at once and replaces the whole font, so the
    // name Arial is lost as well.
    legend.SetParentFont(true);
    EXPECT_EQ(legend.Font()->Height(), -16);
    EXPECT_EQ(legend.Font()->Name(), form.Font()->Name());
}

// --- mouse -----------------------------------------------------------------------------

TEST_F(ControlsTest, PressAndReleaseInsideClickBetweenDownAndUp) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 10, 10);
    probe.MouseButtonDown(mbLeft, TShiftState{ssShift}, 3, 4);
    probe.MouseMoveMessage(TShiftState{ssLeft}, 5, 5);
    // ssLeft goes in but the handler sees an empty shift state, hence the two spaces in its entry.
    // Click is called before MouseUp, so an up handler runs after the click's effects.
    probe.MouseButtonUp(mbLeft, TShiftState{ssLeft}, 5, 5);
    // The pressed button is in the shift state of the press, not in that of the
    // release.
    EXPECT_EQ(probe.log,
              (std::vector<std::string>{"down L sl 3,4", "move L l 5,5", "click", "up L  5,5"}));
}

TEST_F(ControlsTest, ReleaseOutsideOrOfAnotherButtonIsNoClick) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 10, 10);
    // A click needs a left press and a left release, both inside. The release at 10 is one past
    // the last column, 9; the right button gives no click even when both are inside.
    probe.MouseButtonDown(mbLeft, {}, 3, 4);
    probe.MouseButtonUp(mbLeft, {}, 10, 4); // x = Width lies outside
    probe.MouseButtonDown(mbRight, {}, 3, 4);
    probe.MouseButtonUp(mbRight, {}, 3, 4);
    probe.MouseButtonUp(mbLeft, {}, 3, 4); // no press before it
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down L l 3,4", "up L  10,4", "down R r 3,4",
                                                   "up R  3,4", "up L  3,4"}));
}

TEST_F(ControlsTest, DoubleClickCallsDblClickThenDownWithDouble) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 10, 10);
    int onDblClick = 0;
    probe.SetOnDblClick([&](TObject*) { ++onDblClick; });
    probe.MouseButtonDown(mbLeft, {}, 1, 1);
    probe.MouseButtonUp(mbLeft, {}, 1, 1);
    // The second press arrives as a double click in place of a plain down. The control turns it
    // into DblClick followed by MouseDown with ssDouble, and the release after it makes no second
    // click.
    probe.MouseButtonDoubleClick(mbLeft, {}, 1, 1);
    probe.MouseButtonUp(mbLeft, {}, 1, 1);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down L l 1,1", "click", "up L  1,1", "dblclick",
                                                   "down L ld 1,1", "up L  1,1"}));
    EXPECT_EQ(onDblClick, 1);
}

TEST_F(ControlsTest, DefaultHandlingRaisesTheEvents) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 10, 10);
    std::vector<std::string> events;
    probe.SetOnMouseDown([&](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        EXPECT_EQ(s, &probe);
        // The digits are button, ssRight held, x and y: "down1123" is button 1, with the flag set
        // by the press itself, at 2,3.
        events.push_back("down" + std::to_string(b) + std::to_string(sh.Contains(ssRight)) +
                         std::to_string(x) + std::to_string(y));
    });
    probe.SetOnMouseMove([&](TObject*, TShiftState, int x, int y) {
        events.push_back("move" + std::to_string(x) + std::to_string(y));
    });
    probe.SetOnMouseUp([&](TObject*, TMouseButton b, TShiftState, int, int) {
        events.push_back("up" + std::to_string(b));
    });
    probe.SetOnClick([&](TObject*) { events.push_back("click"); });
    probe.MouseButtonDown(mbRight, {}, 2, 3);
    probe.MouseMoveMessage({}, 4, 5);
    probe.MouseButtonUp(mbRight, {}, 4, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"down1123", "move45", "up1"}));
}

TEST_F(ControlsTest, DisabledOrHiddenControlReceivesNoMouseInput) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 10, 10);
    probe.SetEnabled(false);
    probe.MouseButtonDown(mbLeft, {}, 1, 1);
    probe.MouseMoveMessage({}, 1, 1);
    probe.MouseButtonUp(mbLeft, {}, 1, 1);
    probe.SetEnabled(true);
    probe.SetVisible(false);
    probe.MouseButtonDoubleClick(mbLeft, {}, 1, 1);
    probe.MouseButtonUp(mbLeft, {}, 1, 1);
    EXPECT_TRUE(probe.log.empty());
}

TEST_F(ControlsTest, PressBeforeDisablingIsNoClickAfterwards) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 10, 10);
    probe.MouseButtonDown(mbLeft, {}, 1, 1);
    // Disabling forgets the press, and enabling again does not bring it back. The release still
    // reaches MouseUp; only the click is dropped.
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    probe.MouseButtonUp(mbLeft, {}, 1, 1);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down L l 1,1", "up L  1,1"}));
}

TEST_F(ControlsTest, RawMouseMoveCanBeWrapped) {
    // A guard around the platform's handling, as the chart keeps against re-entry.
    class TGuarded : public TProbe {
    public:
        using TProbe::TProbe;

    protected:
        // Sits between MouseMoveMessage and MouseMove. The base call leads to MouseMove, so what
        // is logged around it brackets the whole handling.
        void WMMouseMove(TShiftState shift, int x, int y) override {
            log.push_back("before");
            TProbe::WMMouseMove(shift, x, y);
            log.push_back("after");
        }
    } control(nullptr);
    control.MouseMoveMessage({}, 2, 2);
    EXPECT_EQ(control.log, (std::vector<std::string>{"before", "move L  2,2", "after"}));
    control.SetEnabled(false); // the wrapper is part of the control's input too
    control.MouseMoveMessage({}, 3, 3);
    // Still the three entries from the first move: the enabled check comes before WMMouseMove, so
    // not even the wrapper runs.
    EXPECT_EQ(control.log.size(), 3u);
}

TEST_F(ControlsTest, DialogCodeDefaultsToNothing) {
    TGraphicControl plain(nullptr);
    EXPECT_EQ(plain.DialogCode(), 0);
    TProbe probe(nullptr);
    // DLGC_WANTARROWS is 1 and DLGC_WANTTAB is 2; the literal pins the combined Windows value
    // instead of comparing the names with themselves.
    EXPECT_EQ(probe.DialogCode(), 3); // arrows and Tab
}

// --- parents -------------------------------------------------------------------------

TEST_F(ControlsTest, ParentListsItsControlsInOrder) {
    TWinControl form(nullptr);
    TProbe a(nullptr);
    TGraphicControl b(nullptr);
    a.SetParent(&form);
    b.SetParent(&form);
    ASSERT_EQ(form.ControlCount(), 2);
    EXPECT_EQ(form.Controls(0), &a);
    EXPECT_EQ(form.Controls(1), &b);
    EXPECT_EQ(form.Controls(2), nullptr);
    EXPECT_EQ(form.Controls(-1), nullptr);
    EXPECT_TRUE(form.ContainsControl(&b));
    a.SetParent(nullptr);
    EXPECT_EQ(form.ControlCount(), 1);
    EXPECT_EQ(form.Controls(0), &b);
}

TEST_F(ControlsTest, ControlCannotBeItsOwnOrItsChildsChild) {
    TWinControl outer(nullptr);
    TWinControl inner(nullptr);
    inner.SetParent(&outer);
    try {
        // inner already sits in outer, so this would close a ring. The refusal comes before either
        // side changes, as the parent and count at the end show.
        outer.SetParent(&inner);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "A control cannot have itself or one of its children as its parent");
    }
    EXPECT_THROW(outer.SetParent(&outer), EInvalidOperation);
    EXPECT_EQ(outer.Parent(), nullptr);
    EXPECT_EQ(inner.ControlCount(), 0);
}

TEST_F(ControlsTest, DestroyedParentDetachesItsChildrenAndDestroyedChildLeaves) {
    // On the stack and declared before the form, so it outlives it. A parent only clears the link;
    // deleting its children would destroy this one twice.
    TProbe child(nullptr);
    auto* gone = new TProbe(nullptr);
    {
        TWinControl form(nullptr);
        child.SetParent(&form);
        gone->SetParent(&form);
        delete gone;
        EXPECT_EQ(form.ControlCount(), 1);
    }
    EXPECT_EQ(child.Parent(), nullptr);
}

TEST_F(ControlsTest, OwnerDestroysOwnedControlsThatItAlsoParents) {
    auto* form = new TWinControl(nullptr);
    // The constructor argument sets the owner, which frees the chart; SetParent below sets the
    // parent, which only lists it.
    auto* chart = new TProbe(form);
    chart->SetParent(form);
    chart->Invalidate();
    delete form; // parent detaches, owner frees; the host forgets the chart
    EXPECT_EQ(host.PendingRepaintCount(), 0);
}

// --- window handles ------------------------------------------------------------------

TEST_F(ControlsTest, HandleIsCreatedOnceThroughCreateWnd) {
    TProbe probe(nullptr);
    EXPECT_FALSE(probe.HandleAllocated());
    probe.HandleNeeded();
    EXPECT_TRUE(probe.HandleAllocated());
    const HWND handle = probe.Handle();
    EXPECT_NE(handle, 0);
    probe.HandleNeeded();
    EXPECT_EQ(probe.createWnds, 1);
    EXPECT_EQ(host.WindowCount(), 1);
}

TEST_F(ControlsTest, DestroyingTheControlDestroysItsWindow) {
    {
        TProbe probe(nullptr);
        probe.HandleNeeded();
        EXPECT_EQ(host.WindowCount(), 1);
    }
    EXPECT_EQ(host.WindowCount(), 0);
}

TEST_F(ControlsTest, HostWithoutWindowsMakesHandleNeededFail) {
    host.SetWindowsAvailable(false);
    TProbe probe(nullptr);
    try {
        probe.HandleNeeded();
        FAIL() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Error creating window handle");
    }
    // A failed attempt must leave no half-made handle, since HandleNeeded creates only when none
    // is allocated and the retry below depends on that.
    EXPECT_FALSE(probe.HandleAllocated());
    host.SetWindowsAvailable(true);
    probe.HandleNeeded(); // a later attempt may succeed
    EXPECT_TRUE(probe.HandleAllocated());
}

// A window belongs to the host that made it: a control that leaves its form's host
// has its window destroyed there, and gets a new one from the host it reaches now.
TEST_F(ControlsTest, WindowIsDestroyedByTheHostThatCreatedIt) {
    TNullHost other;
    TForm form(nullptr);
    form.SetHost(&other);
    auto* probe = new TProbe(nullptr);
    probe->SetParent(&form);
    probe->HandleNeeded();
    EXPECT_EQ(other.WindowCount(), 1);
    EXPECT_EQ(host.WindowCount(), 0);
    probe->SetParent(nullptr);
    EXPECT_EQ(other.WindowCount(), 0);
    EXPECT_FALSE(probe->HandleAllocated());
    probe->HandleNeeded();
    EXPECT_EQ(host.WindowCount(), 1);
    delete probe;
    EXPECT_EQ(host.WindowCount(), 0);
    EXPECT_EQ(other.WindowCount(), 0);
}

} // namespace
