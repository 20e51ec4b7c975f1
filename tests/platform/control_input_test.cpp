// The wheel, keys, focus, context menus, hints and anchors of the platform's controls,
// driven through the null host as a window system would deliver them.

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/host.h"
#include "platform/menus.h"
#include "tests/support/host_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

class ControlInputTest : public ::testing::Test {
protected:
    TNullHost& host = test_support::FreshNullHost();
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);

    TForm* NewForm(int clientWidth = 400, int clientHeight = 300) {
        auto* form = new TForm(owner.get());
        form->SetClientSize(clientWidth, clientHeight);
        form->Show();
        return form;
    }
    template <typename T = TCustomControl>
    T* NewChild(TWinControl* parent, int left, int top, int width, int height) {
        auto* control = new T(owner.get());
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }
};

// A control that wants the arrow keys, as a chart does.
class TArrowControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int DialogCode() const override { return DLGC_WANTARROWS; }
};

// --- the wheel -----------------------------------------------------------------------

TEST_F(ControlInputTest, WheelRaisesTheGeneralEventWithDeltaShiftAndPosition) {
    TForm* form = NewForm();
    auto* control = NewChild(form, 10, 20, 100, 50);
    std::vector<std::string> log;
    control->SetOnMouseWheel(
        [&](TObject* sender, TShiftState shift, int delta, TPoint at, bool& handled) {
            EXPECT_EQ(sender, control);
            log.push_back("wheel " + std::to_string(delta) + " " + std::to_string(at.X) + "," +
                          std::to_string(at.Y) + (shift.Contains(ssCtrl) ? " ctrl" : ""));
            handled = true;
        });
    control->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool&) { log.push_back("up"); });
    EXPECT_TRUE(control->MouseWheelMessage(TShiftState{ssCtrl}, 240, 5, 6));
    EXPECT_EQ(log, (std::vector<std::string>{"wheel 240 5,6 ctrl"}));
}

TEST_F(ControlInputTest, UnhandledWheelRaisesOneNotchEventPerNotchAndAddsUpParts) {
    TForm* form = NewForm();
    auto* control = NewChild(form, 0, 0, 100, 50);
    std::vector<std::string> log;
    control->SetOnMouseWheel([&](TObject*, TShiftState, int delta, TPoint, bool&) {
        log.push_back("wheel " + std::to_string(delta));
    });
    control->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint at, bool& handled) {
        log.push_back("up " + std::to_string(at.X));
        handled = true;
    });
    control->SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool& handled) {
        log.push_back("down");
        handled = true;
    });
    struct Case {
        int delta;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {240, {"wheel 240", "up 7", "up 7"}},
        {-120, {"wheel -120", "down"}},
        // Half a notch turns nothing yet; the second half completes it.
        {60, {"wheel 60"}},
        {60, {"wheel 60", "up 7"}},
        {-60, {"wheel -60"}},
        {-90, {"wheel -90", "down"}}, // -150: one notch, -30 stays
        {30, {"wheel 30"}},           // back to 0
    };
    for (const Case& c : cases) {
        log.clear();
        control->MouseWheelMessage({}, c.delta, 7, 8);
        EXPECT_EQ(log, c.expected) << "delta " << c.delta;
    }
}

TEST_F(ControlInputTest, UnhandledWheelGoesToTheParentInItsPixels) {
    TForm* form = NewForm();
    auto* panel = NewChild(form, 30, 40, 200, 100);
    auto* control = NewChild(panel, 10, 20, 50, 50);
    TPoint seen{-1, -1};
    panel->SetOnMouseWheel([&](TObject*, TShiftState, int, TPoint at, bool& handled) {
        seen = at;
        handled = true;
    });
    EXPECT_TRUE(control->MouseWheelMessage({}, -120, 5, 6));
    EXPECT_EQ(seen, (TPoint{15, 26}));
    // Nobody handles it: the answer says so.
    panel->SetOnMouseWheel({});
    EXPECT_FALSE(control->MouseWheelMessage({}, -120, 5, 6));
}

TEST_F(ControlInputTest, DisabledControlGetsNoWheelAndAWildDeltaEnds) {
    TForm* form = NewForm();
    auto* control = NewChild(form, 0, 0, 50, 50);
    int notches = 0;
    control->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool& handled) {
        ++notches;
        handled = true;
    });
    control->SetEnabled(false);
    EXPECT_FALSE(control->MouseWheelMessage({}, 120, 1, 1));
    EXPECT_EQ(notches, 0);
    control->SetEnabled(true);
    control->MouseWheelMessage({}, 2147483647, 1, 1);
    EXPECT_EQ(notches, 100);
}

// --- context menus -------------------------------------------------------------------

TEST_F(ControlInputTest, RightReleaseShowsThePopupMenuAtTheMouse) {
    TForm* form = NewForm();
    auto* control = NewChild(form, 10, 10, 100, 100);
    auto* menu = new TPopupMenu(owner.get());
    int clicks = 0, popups = 0;
    TMenuItem* save = menu->Add("Save", [&](TObject* sender) {
        EXPECT_EQ(sender, menu->Items(0));
        ++clicks;
    });
    menu->AddSeparator();
    menu->SetOnPopup([&](TObject* sender) {
        EXPECT_EQ(sender, menu);
        EXPECT_EQ(menu->PopupComponent(), control);
        ++popups;
    });
    control->SetPopupMenu(menu);

    control->MouseButtonDown(mbRight, {}, 30, 40);
    EXPECT_EQ(host.PopupCount(), 0) << "the press shows nothing yet";
    control->MouseButtonUp(mbRight, {}, 30, 40);
    EXPECT_EQ(host.PopupCount(), 1);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(host.LastPopupMenu(), menu);
    EXPECT_EQ(host.LastPopupControl(), control);
    EXPECT_EQ(host.LastPopupPoint(), (TPoint{30, 40}));
    // A left release shows nothing.
    control->MouseButtonDown(mbLeft, {}, 30, 40);
    control->MouseButtonUp(mbLeft, {}, 30, 40);
    EXPECT_EQ(host.PopupCount(), 1);

    save->Click();
    EXPECT_EQ(clicks, 1);
    save->SetEnabled(false);
    save->Click();
    EXPECT_EQ(clicks, 1) << "a disabled item does nothing";
    EXPECT_TRUE(menu->Items(1)->IsLine());
}

TEST_F(ControlInputTest, MenuKeyShowsTheMenuWhereTheHostSaysTheMouseIs) {
    TForm* form = NewForm();
    auto* control = NewChild(form, 10, 10, 100, 100);
    auto* menu = new TPopupMenu(owner.get());
    control->SetPopupMenu(menu);
    host.SetMousePosition(12, 34);
    control->KeyDownMessage(VK_APPS, {});
    EXPECT_EQ(host.PopupCount(), 1);
    EXPECT_EQ(host.LastPopupPoint(), (TPoint{12, 34}));
    control->KeyDownMessage(VK_F10, TShiftState{ssShift});
    EXPECT_EQ(host.PopupCount(), 2);
    control->KeyDownMessage(VK_F10, {});
    EXPECT_EQ(host.PopupCount(), 2) << "F10 alone is no menu key";
    // A handler that consumes the key keeps the menu closed.
    control->SetOnKeyDown([](TObject*, TKeyCode& key, TShiftState) { key = 0; });
    control->KeyDownMessage(VK_APPS, {});
    EXPECT_EQ(host.PopupCount(), 2);
}

TEST_F(ControlInputTest, ContextPopupHandlerOrMissingMenuPassesOrKeeps) {
    TForm* form = NewForm();
    auto* panel = NewChild(form, 20, 30, 200, 200);
    auto* control = NewChild(panel, 5, 6, 50, 50);
    auto* menu = new TPopupMenu(owner.get());
    panel->SetPopupMenu(menu);
    // Without a menu of its own, the control's parent shows its menu, in its pixels.
    EXPECT_TRUE(control->ContextPopupMessage(1, 2));
    EXPECT_EQ(host.LastPopupControl(), panel);
    EXPECT_EQ(host.LastPopupPoint(), (TPoint{6, 8}));
    // OnContextPopup that handles the request keeps every menu closed.
    control->SetOnContextPopup([](TObject*, TPoint at, bool& handled) {
        EXPECT_EQ(at, (TPoint{1, 2}));
        handled = true;
    });
    EXPECT_TRUE(control->ContextPopupMessage(1, 2));
    EXPECT_EQ(host.PopupCount(), 1);
    // A menu that does not pop up by itself is passed over.
    control->SetOnContextPopup({});
    menu->SetAutoPopup(false);
    EXPECT_FALSE(control->ContextPopupMessage(1, 2));
    EXPECT_EQ(host.PopupCount(), 1);
}

TEST_F(ControlInputTest, DestroyedMenuIsClearedFromItsControlAndViceVersa) {
    TForm* form = NewForm();
    auto* control = NewChild(form, 0, 0, 50, 50);
    auto* menu = new TPopupMenu(owner.get());
    control->SetPopupMenu(menu);
    menu->Popup(control, 1, 1);
    EXPECT_EQ(menu->PopupComponent(), control);
    delete control;
    EXPECT_EQ(menu->PopupComponent(), nullptr);
    auto* other = NewChild(form, 0, 0, 50, 50);
    other->SetPopupMenu(menu);
    delete menu;
    EXPECT_EQ(other->PopupMenu(), nullptr);
    EXPECT_FALSE(other->ContextPopupMessage(1, 1));
}

TEST_F(ControlInputTest, MenuItemsInsertFindAndIndex) {
    TPopupMenu menu(nullptr);
    TMenuItem* b = menu.Add("B");
    TMenuItem* a = menu.Insert(0, "A");
    TMenuItem* c = menu.Insert(99, "C");
    EXPECT_EQ(menu.Count(), 3);
    EXPECT_EQ(menu.Items(0), a);
    EXPECT_EQ(menu.Items(2), c);
    EXPECT_EQ(menu.Items(3), nullptr);
    EXPECT_EQ(menu.Find("B"), b);
    EXPECT_EQ(menu.Find("D"), nullptr);
    EXPECT_EQ(menu.IndexOf(c), 2);
    delete b;
    EXPECT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.IndexOf(c), 1);
}

// --- hints ---------------------------------------------------------------------------

TEST_F(ControlInputTest, HintsFollowTheParentUntilSetAndTellTheHost) {
    TForm* form = NewForm();
    auto* panel = NewChild(form, 0, 0, 200, 200);
    auto* control = NewChild(panel, 0, 0, 50, 50);
    EXPECT_FALSE(control->ShowHint());
    EXPECT_TRUE(control->ParentShowHint());
    const int changes = host.ChangeCount(control);
    control->SetHint("Plot|The contour plot of f(x, y)");
    EXPECT_EQ(control->ShortHint(), "Plot");
    EXPECT_EQ(host.ChangeCount(control), changes + 1);
    EXPECT_FALSE(control->HintShown());

    panel->SetShowHint(true);
    EXPECT_TRUE(control->ShowHint()) << "follows its parent";
    EXPECT_TRUE(control->ParentShowHint());
    EXPECT_TRUE(control->HintShown());
    control->SetShowHint(false);
    EXPECT_FALSE(control->ParentShowHint());
    panel->SetShowHint(false);
    panel->SetShowHint(true);
    EXPECT_FALSE(control->ShowHint()) << "keeps its own value";
    control->SetParentShowHint(true);
    EXPECT_TRUE(control->ShowHint()) << "takes the parent's value at once";
    // A new parent's value is taken on the move.
    auto* other = NewChild(form, 0, 0, 10, 10);
    control->SetParent(other);
    EXPECT_FALSE(control->ShowHint());
    control->SetHint("");
    control->SetShowHint(true);
    EXPECT_FALSE(control->HintShown()) << "nothing to show";
}

// --- keys and focus ------------------------------------------------------------------

TEST_F(ControlInputTest, KeysReachTheControlWithCodesAndShiftAndCanBeConsumed) {
    TForm* form = NewForm();
    auto* control = NewChild<TArrowControl>(form, 0, 0, 50, 50);
    std::vector<std::string> log;
    control->SetOnKeyDown([&](TObject* sender, TKeyCode& key, TShiftState shift) {
        EXPECT_EQ(sender, control);
        log.push_back("down " + std::to_string(key) + (shift.Contains(ssShift) ? " shift" : ""));
    });
    control->SetOnKeyUp(
        [&](TObject*, TKeyCode& key, TShiftState) { log.push_back("up " + std::to_string(key)); });
    control->SetOnKeyPress(
        [&](TObject*, char& key) { log.push_back(std::string("press ") + key); });
    control->KeyDownMessage(VK_LEFT, TShiftState{ssShift});
    control->KeyPressMessage('+');
    control->KeyUpMessage(VK_LEFT, {});
    EXPECT_EQ(log, (std::vector<std::string>{"down 37 shift", "press +", "up 37"}));
    log.clear();
    control->SetEnabled(false);
    control->KeyDownMessage(VK_HOME, {});
    control->KeyPressMessage('a');
    control->KeyUpMessage(VK_HOME, {});
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlInputTest, TabMovesTheFocusThroughTabStopsInTabOrder) {
    TForm* form = NewForm();
    auto* a = NewChild(form, 0, 0, 10, 10);
    auto* panel = NewChild(form, 0, 20, 100, 100);
    auto* b = NewChild(panel, 0, 0, 10, 10);
    auto* c = NewChild(form, 0, 0, 10, 10);
    for (TWinControl* w :
         {static_cast<TWinControl*>(a), static_cast<TWinControl*>(b), static_cast<TWinControl*>(c)})
        w->SetTabStop(true);
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(panel->TabOrder(), 1);
    EXPECT_EQ(c->TabOrder(), 2);
    std::vector<std::string> log;
    a->SetOnExit([&](TObject*) { log.push_back("exit a"); });
    b->SetOnEnter([&](TObject*) { log.push_back("enter b"); });

    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(host.LastFocusedControl(), a);
    a->KeyDownMessage(VK_TAB, {});
    EXPECT_TRUE(b->Focused()) << "the panel is no Tab stop; its child is";
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter b"}));
    EXPECT_EQ(host.LastFocusedControl(), b);
    b->KeyDownMessage(VK_TAB, {});
    EXPECT_TRUE(c->Focused());
    c->KeyDownMessage(VK_TAB, {});
    EXPECT_TRUE(a->Focused()) << "wraps around";
    a->KeyDownMessage(VK_TAB, TShiftState{ssShift});
    EXPECT_TRUE(c->Focused()) << "Shift+Tab goes back";
    // TabOrder moves a control in the order.
    c->SetTabOrder(0);
    EXPECT_EQ(c->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);
    c->KeyDownMessage(VK_TAB, {});
    EXPECT_TRUE(a->Focused());
    // A hidden control is skipped.
    panel->SetVisible(false);
    a->KeyDownMessage(VK_TAB, {});
    EXPECT_TRUE(c->Focused());
}

TEST_F(ControlInputTest, ArrowsMoveAmongSiblingsUnlessTheControlWantsThem) {
    TForm* form = NewForm();
    auto* a = NewChild(form, 0, 0, 10, 10);
    auto* b = NewChild(form, 0, 0, 10, 10);
    auto* chart = NewChild<TArrowControl>(form, 0, 0, 10, 10);
    int chartKeys = 0;
    chart->SetOnKeyDown([&](TObject*, TKeyCode&, TShiftState) { ++chartKeys; });
    a->SetFocus();
    a->KeyDownMessage(VK_RIGHT, {});
    EXPECT_TRUE(b->Focused()) << "arrows ignore TabStop";
    b->KeyDownMessage(VK_UP, {});
    EXPECT_TRUE(a->Focused());
    chart->SetFocus();
    chart->KeyDownMessage(VK_DOWN, {});
    EXPECT_TRUE(chart->Focused());
    EXPECT_EQ(chartKeys, 1);
}

TEST_F(ControlInputTest, FocusNeedsAVisibleEnabledControlOnAForm) {
    TForm* form = NewForm();
    auto* control = NewChild(form, 0, 0, 10, 10);
    TCustomControl loose(nullptr);
    EXPECT_FALSE(loose.CanFocus());
    EXPECT_THROW(loose.SetFocus(), EInvalidOperation);
    control->SetEnabled(false);
    EXPECT_FALSE(control->CanFocus());
    try {
        control->SetFocus();
        FAIL() << "a disabled control took the focus";
    } catch (const EInvalidOperation& error) {
        EXPECT_STREQ(error.what(), "Cannot focus a disabled or invisible window");
    }
    control->SetEnabled(true);
    control->SetFocus();
    EXPECT_EQ(form->ActiveControl(), control);
    control->SetVisible(false);
    EXPECT_EQ(form->ActiveControl(), nullptr) << "a hidden control has no focus";
    EXPECT_FALSE(control->Focused());
    control->SetVisible(true);
    control->SetFocus();
    delete control;
    EXPECT_EQ(form->ActiveControl(), nullptr) << "a destroyed control has no focus";
    EXPECT_EQ(form->FindNextControl(nullptr, true, true), nullptr);
}

// --- anchors -------------------------------------------------------------------------

TEST_F(ControlInputTest, AnchoredEdgesKeepTheirDistancesOnResize) {
    struct Case {
        const char* name;
        TAnchors anchors;
        TRect expected; // after the parent grows from 400 x 300 to 500 x 360
    };
    const Case cases[] = {
        {"left top", {akLeft, akTop}, {100, 50, 140, 80}},
        {"right bottom", {akRight, akBottom}, {200, 110, 240, 140}},
        {"left right", {akLeft, akTop, akRight}, {100, 50, 240, 80}},
        {"all four", {akLeft, akTop, akRight, akBottom}, {100, 50, 240, 140}},
        // The centre (120, 65) keeps its share: 150, 78.
        {"none", {}, {130, 63, 170, 93}},
    };
    for (const Case& c : cases) {
        TForm* form = NewForm(400, 300);
        auto* control = NewChild(form, 100, 50, 40, 30);
        control->SetAnchors(c.anchors);
        form->SetClientSize(500, 360);
        EXPECT_EQ(control->BoundsRect(), c.expected) << c.name;
        // Back to the first size: back to the first bounds.
        form->SetClientSize(400, 300);
        EXPECT_EQ(control->BoundsRect(), (TRect{100, 50, 140, 80})) << c.name;
    }
}

TEST_F(ControlInputTest, AnchorsActAfterTheAlignedChildrenAndFollowAMove) {
    TForm* form = NewForm(400, 300);
    auto* top = NewChild(form, 0, 0, 400, 40);
    top->SetAlign(alTop);
    auto* button = NewChild(form, 300, 250, 80, 30);
    button->SetAnchors({akRight, akBottom});
    form->SetClientSize(600, 400);
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 600, 40}));
    EXPECT_EQ(button->BoundsRect(), (TRect{500, 350, 580, 380}));
    // Moved by the program: the new place is what the anchors keep.
    button->SetBounds(100, 100, 80, 30);
    form->SetClientSize(500, 300);
    EXPECT_EQ(button->BoundsRect(), (TRect{0, 0, 80, 30}));
    // An aligned control ignores its anchors.
    top->SetAnchors({akRight});
    form->SetClientSize(700, 300);
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 700, 40}));
}

TEST_F(ControlInputTest, AnchorsTakeTheirDistancesFromTheLoadedBounds) {
    auto* form = new TForm(owner.get());
    form->BeginLoading();
    form->SetClientSize(400, 300);
    auto* control = new TCustomControl(owner.get());
    control->BeginLoading();
    control->SetParent(form);
    control->SetBounds(350, 10, 40, 20);
    control->SetAnchors({akTop, akRight});
    form->EndLoading();
    control->EndLoading();
    form->SetClientSize(450, 300);
    EXPECT_EQ(control->BoundsRect(), (TRect{400, 10, 440, 30}));
}

} // namespace
