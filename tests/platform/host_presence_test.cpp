// What a control tells its host: the host of its form, which it leaves (pending repaints
// withdrawn) when it comes to another one; its destruction reaches the host it has then;
// an embedded control tells no host anything; and the platform setters that components
// redefine are virtual.

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/host.h"
#include "tests/support/host_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

class HostPresenceTest : public ::testing::Test {
protected:
    TNullHost& host = test_support::FreshNullHost();
};

// A windowed control that fills itself with one colour and counts its paints.
class TFilled : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int paints = 0;
    void Paint() override {
        ++paints;
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
        HandOver();
    }
};

// --- moving between hosts -------------------------------------------------------------

// A repaint queued by one form's host used to stay there after the control had moved to
// another host and been destroyed; running it called Repaint on freed memory (the
// sanitizer build reports that use).
TEST_F(HostPresenceTest, PendingRepaintIsWithdrawnWhenTheControlMovesToAnotherHost) {
    TNullHost first;
    TNullHost second;
    TForm a(nullptr);
    TForm b(nullptr);
    a.SetHost(&first);
    b.SetHost(&second);
    auto* control = new TFilled(nullptr);
    control->SetBounds(0, 0, 4, 4);
    control->SetParent(&a);
    control->Invalidate();
    ASSERT_TRUE(first.RepaintPending(control));
    control->SetParent(&b);
    EXPECT_FALSE(first.RepaintPending(control));
    control->Invalidate();
    delete control;
    EXPECT_EQ(first.RunPendingRepaints(), 0);
    EXPECT_EQ(second.RunPendingRepaints(), 0);
    EXPECT_EQ(host.RunPendingRepaints(), 0);
}

// The same when the form's host changes, and when the form goes away under the control
// (its children are then on no form), for a control further down the tree too.
TEST_F(HostPresenceTest, PendingRepaintsLeaveWithTheFormsHostAndWithTheForm) {
    TNullHost first;
    TNullHost second;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetHost(&first);
    TWinControl panel(nullptr);
    panel.SetParent(form.get());
    auto* control = new TFilled(nullptr);
    control->SetParent(&panel);
    control->Invalidate();
    form->SetHost(&second);
    EXPECT_FALSE(first.RepaintPending(control));
    control->Invalidate();
    ASSERT_TRUE(second.RepaintPending(control));
    form.reset();
    EXPECT_FALSE(second.RepaintPending(control));
    EXPECT_EQ(panel.Host(), DefaultNullHost());
    delete control;
    EXPECT_EQ(first.RunPendingRepaints(), 0);
    EXPECT_EQ(second.RunPendingRepaints(), 0);
    EXPECT_EQ(host.RunPendingRepaints(), 0);
}

// A control destroyed on its form tells that form's host, which forgets it.
TEST_F(HostPresenceTest, DestructionReachesTheHostOfTheForm) {
    TNullHost shown;
    TForm form(nullptr);
    form.SetHost(&shown);
    auto* control = new TFilled(nullptr);
    control->SetParent(&form);
    control->Invalidate();
    control->Paint();
    EXPECT_EQ(shown.PresentCount(control), 1);
    EXPECT_EQ(shown.PendingRepaintCount(), 1);
    delete control;
    EXPECT_EQ(shown.PendingRepaintCount(), 0);
    EXPECT_EQ(shown.RunPendingRepaints(), 0);
}

// --- embedded controls -----------------------------------------------------------------

// Everything that reaches the host for an ordinary control, done to an embedded one:
// none of it may reach the host (a chart copies fonts into its embedded scales on
// every paint).
TEST_F(HostPresenceTest, EmbeddedControlNeverReachesTheHost) {
    TWinControl form(nullptr);
    TFont arial;
    arial.SetName("Arial");
    const std::vector<std::pair<std::string, std::function<void(TFilled&)>>> changes = {
        {"font value", [](TFilled& c) { c.Font()->SetHeight(-20); }},
        {"font copy", [&](TFilled& c) { c.SetFont(&arial); }},
        {"hidden", [](TFilled& c) { c.SetVisible(false); }},
        {"disabled", [](TFilled& c) { c.SetEnabled(false); }},
        {"moved", [](TFilled& c) { c.SetLeft(7); }},
        {"resized", [](TFilled& c) { c.SetBounds(1, 2, 30, 40); }},
        {"parent", [&](TFilled& c) { c.SetParent(&form); }},
        {"parent font",
         [&](TFilled& c) {
             c.SetParent(&form);
             form.Font()->SetHeight(-17);
         }},
        {"colour", [](TFilled& c) { c.SetColor(clNavy); }},
        {"invalidate", [](TFilled& c) { c.Invalidate(); }},
        {"repaint", [](TFilled& c) { c.Repaint(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TFilled control(nullptr);
        control.SetEmbedded(true);
        // The same change on an ordinary control reaches the host: the case is live.
        TFilled ordinary(nullptr);
        change(ordinary);
        EXPECT_GT(host.ChangeCount(&ordinary) + host.PresentCount(&ordinary) +
                      (host.RepaintPending(&ordinary) ? 1 : 0),
                  0);

        change(control);
        EXPECT_EQ(host.ChangeCount(&control), 0);
        EXPECT_EQ(host.PresentCount(&control), 0);
        EXPECT_FALSE(host.RepaintPending(&control));
        control.SetParent(nullptr);
        ordinary.SetParent(nullptr);
    }
}

TEST_F(HostPresenceTest, BecomingEmbeddedWithdrawsFromTheHostAndBackAgain) {
    TFilled control(nullptr);
    control.Invalidate();
    control.SetEmbedded(true);
    EXPECT_TRUE(control.Embedded());
    EXPECT_FALSE(host.RepaintPending(&control));
    EXPECT_EQ(host.RunPendingRepaints(), 0);
    EXPECT_EQ(control.paints, 0);

    const int changes = host.ChangeCount(&control);
    control.SetEmbedded(false); // the host learns of the control again
    EXPECT_EQ(host.ChangeCount(&control), changes + 1);
    control.Invalidate();
    EXPECT_TRUE(host.RepaintPending(&control));
}

// --- setters that components redefine ------------------------------------------------------

// A component's own rules for the platform's properties, reached through a pointer to
// the platform's control.
class TRedefining : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> log;
    void SetEnabled(bool value) override {
        log.push_back("enabled");
        TCustomControl::SetEnabled(value);
    }
    void SetVisible(bool value) override {
        log.push_back("visible");
        TCustomControl::SetVisible(value);
    }
    void SetColor(TColor value) override {
        log.push_back("color");
        TCustomControl::SetColor(value);
    }
    void SetFont(const TFont* value) override {
        log.push_back("font");
        TCustomControl::SetFont(value);
    }
    void SetCursor(TCursor value) override {
        log.push_back("cursor");
        TCustomControl::SetCursor(value);
    }
    void SetEmbedded(bool value) override {
        log.push_back("embedded");
        TCustomControl::SetEmbedded(value);
    }
};

TEST_F(HostPresenceTest, RedefinedSettersAreReachedThroughThePlatformControl) {
    TRedefining component(nullptr);
    TControl* control = &component;
    TFont font;
    control->SetEnabled(false);
    control->SetVisible(false);
    control->SetColor(clWhite);
    control->SetFont(&font);
    control->SetCursor(crCross);
    control->SetEmbedded(true);
    EXPECT_EQ(component.log, (std::vector<std::string>{"enabled", "visible", "color", "font",
                                                       "cursor", "embedded"}));
    EXPECT_FALSE(control->Enabled());
    EXPECT_FALSE(control->Visible());
    EXPECT_EQ(control->Color(), clWhite);
    EXPECT_EQ(control->Cursor(), crCross);
    EXPECT_TRUE(control->Embedded());
}

} // namespace
