// What a control tells its hosts: every host it has told about itself hears of its
// destruction, an embedded control tells no host anything, and the platform setters
// that components redefine are virtual.

#include "platform/controls.h"
#include "platform/host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

class HostPresenceTest : public ::testing::Test {
protected:
    TNullHost host;
    TScopedHost scope{&host};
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

// --- destruction under another host -----------------------------------------------------

// The repaint queued while the first host was current used to stay there after the
// control was destroyed under a second host; running it called Repaint on freed memory.
TEST_F(HostPresenceTest, PendingRepaintIsWithdrawnFromTheHostItWasQueuedOn) {
    TNullHost other;
    auto* control = new TFilled(nullptr);
    control->SetBounds(0, 0, 4, 4);
    control->Invalidate();
    {
        TScopedHost switched(&other);
        delete control;
    }
    ASSERT_EQ(host.PendingRepaintCount(), 0);
    EXPECT_EQ(host.RunPendingRepaints(), 0);
}

TEST_F(HostPresenceTest, EveryHostToldForgetsTheDestroyedControl) {
    TNullHost second;
    TNullHost third;
    auto* control = new TFilled(nullptr);
    control->Invalidate(); // the first host
    {
        TScopedHost switched(&second);
        control->Invalidate();
    }
    {
        TScopedHost switched(&third); // never told anything, current at the end
        delete control;
    }
    ASSERT_EQ(host.PendingRepaintCount(), 0);
    ASSERT_EQ(second.PendingRepaintCount(), 0);
    EXPECT_EQ(second.RunPendingRepaints(), 0);
}

// A host destroyed before the control is not called (the sanitizer build would report
// the use of the freed host).
TEST_F(HostPresenceTest, HostDestroyedBeforeTheControlIsSkipped) {
    TFilled control(nullptr);
    control.SetBounds(0, 0, 3, 3);
    {
        auto gone = std::make_unique<TNullHost>();
        TScopedHost switched(gone.get());
        control.Invalidate();
        EXPECT_TRUE(gone->RepaintPending(&control));
    }
    control.Invalidate();
    EXPECT_EQ(host.RunPendingRepaints(), 1);
    EXPECT_EQ(control.paints, 1);
}

TEST(HostSerials, DistinguishALaterHostAtTheSameAddress) {
    auto first = std::make_unique<TNullHost>();
    const THost* address = first.get();
    const std::uint64_t serial = first->Serial();
    EXPECT_TRUE(THost::Exists(address, serial));
    TNullHost later;
    EXPECT_GT(later.Serial(), serial);
    EXPECT_FALSE(THost::Exists(address, serial + 1000));
    first.reset();
    EXPECT_FALSE(THost::Exists(address, serial));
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

TEST_F(HostPresenceTest, BecomingEmbeddedWithdrawsFromEveryHostToldAndBackAgain) {
    TNullHost other;
    TFilled control(nullptr);
    control.Invalidate();
    {
        TScopedHost switched(&other);
        control.Invalidate();
    }
    control.SetEmbedded(true);
    EXPECT_TRUE(control.Embedded());
    EXPECT_FALSE(host.RepaintPending(&control));
    EXPECT_FALSE(other.RepaintPending(&control));
    EXPECT_EQ(other.RunPendingRepaints(), 0);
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
