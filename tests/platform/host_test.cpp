#include "platform/forms.h"
#include "platform/host.h"
#include "platform/timers.h"
#include "tests/support/host_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vcl;

class HostTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the resets still reach `host`. Slots 1
    // to 4 cover those the tests register.
    ~HostTest() override {
        // The screen is one for the whole program: leave it as it was found.
        for (int index = 1; index <= 4; ++index)
            Screen()->SetCursors(index, 0);
        Screen()->SetCursor(crDefault);
    }

    TNullHost& host = test_support::FreshNullHost();
};

// --- host selection ------------------------------------------------------------------

// A control reaches the host of the form it lies on, through its parents; on no form,
// or on a form without a host, the default null host. The application's host serves
// the application-wide services and is no control's host.
TEST(HostSelection, ControlsReachTheirFormsHostAndTheApplicationItsOwn) {
    TNullHost shown;
    TForm form(nullptr);
    TWinControl panel(nullptr);
    TControl inner(nullptr);
    inner.SetParent(&panel);
    EXPECT_EQ(inner.Host(), DefaultNullHost());
    panel.SetParent(&form);
    EXPECT_EQ(inner.Host(), DefaultNullHost()); // the form has no host yet
    form.SetHost(&shown);
    EXPECT_EQ(form.Host(), &shown);
    EXPECT_EQ(panel.Host(), &shown);
    EXPECT_EQ(inner.Host(), &shown);
    EXPECT_EQ(Application()->Host(), DefaultNullHost());
    {
        TApplicationHostScope scope(&shown);
        EXPECT_EQ(Application()->Host(), &shown);
        TNullHost other;
        TControl alone(nullptr);
        EXPECT_EQ(alone.Host(), DefaultNullHost());
    }
    EXPECT_EQ(Application()->Host(), DefaultNullHost());
    form.SetHost(nullptr);
    EXPECT_EQ(inner.Host(), DefaultNullHost());
}

// A host destroyed before the forms it serves is forgotten by them, windows included
// (the sanitizer build reports any later use of the freed host).
TEST(HostSelection, FormsForgetAHostDestroyedBeforeThem) {
    TForm form(nullptr);
    TWinControl panel(nullptr);
    panel.SetParent(&form);
    {
        TNullHost shortLived;
        form.SetHost(&shortLived);
        panel.HandleNeeded();
        panel.Invalidate();
        EXPECT_TRUE(shortLived.RepaintPending(&panel));
    }
    EXPECT_EQ(panel.Host(), DefaultNullHost());
    EXPECT_FALSE(panel.HandleAllocated());
    panel.Invalidate();
    panel.SetParent(nullptr);
}

// --- message processing --------------------------------------------------------------

TEST_F(HostTest, ProcessMessagesReachesTheHost) {
    int userInput = 0;
    host.SetOnProcessMessages([&] { ++userInput; });
    Application()->ProcessMessages();
    Application()->ProcessMessages();
    EXPECT_EQ(host.ProcessMessagesCount(), 2);
    EXPECT_EQ(userInput, 2);
}

// --- exceptions ----------------------------------------------------------------------

TEST_F(HostTest, HandledExceptionsKeepTheirMessages) {
    // Three kinds of thrown value: a library exception, a standard one and an int, which carries
    // no text and is recorded as "Unknown exception". HandleException is given only the sender and
    // finds the exception itself, so it has to be called inside the catch block.
    TComponent sender(nullptr);
    try {
        throw EMathError("Invalid floating point operation");
    } catch (...) {
        Application()->HandleException(&sender);
    }
    try {
        throw std::runtime_error("plain standard error");
    } catch (...) {
        Application()->HandleException(nullptr);
    }
    try {
        throw 42;
    } catch (...) {
        Application()->HandleException(&sender);
    }
    EXPECT_EQ(host.ExceptionMessages(),
              (std::vector<std::string>{"Invalid floating point operation", "plain standard error",
                                        "Unknown exception"}));
    // The second call passed a null sender, so this shows that the third call replaced it.
    EXPECT_EQ(host.LastExceptionSender(), &sender);
    host.ClearExceptions();
    EXPECT_EQ(host.ExceptionCount(), 0);
}

TEST_F(HostTest, HandleExceptionOutsideACatchDoesNothing) {
    // With no exception being handled there is nothing to record, in the short form or in the one
    // that takes a second argument.
    Application()->HandleException(nullptr);
    Application()->HandleException(nullptr, nullptr);
    EXPECT_EQ(host.ExceptionCount(), 0);
}

TEST_F(HostTest, RethrowModeHandsTheExceptionBack) {
    // In this mode HandleException throws out of the inner catch block. The outer one names
    // EInvalidGraphic, so the exception must come back with its own type, and the count of 0 shows
    // that it was not recorded as well.
    host.SetExceptionMode(TNullHost::emRethrow);
    try {
        try {
            throw EInvalidGraphic("bad picture");
        } catch (...) {
            Application()->HandleException(nullptr);
        }
        FAIL() << "not rethrown";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "bad picture");
    }
    EXPECT_EQ(host.ExceptionCount(), 0);
}

TEST_F(HostTest, ProtectReportsWhetherTheActionFinished) {
    int runs = 0;
    EXPECT_TRUE(Application()->Protect(nullptr, [&] { ++runs; }));
    // The action counts its run before it throws, hence two runs in total. Protect turns the
    // exception into a false result and passes it to the host, so nothing escapes to the caller.
    EXPECT_FALSE(Application()->Protect(nullptr, [&] {
        ++runs;
        throw Exception("handler failed");
    }));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(host.ExceptionMessages(), std::vector<std::string>{"handler failed"});
}

TEST(ExceptionMessageText, OfEachKind) {
    EXPECT_EQ(ExceptionMessage(nullptr), "");
    EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(EConvertError("x"))), "x");
    EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(std::logic_error("y"))), "y");
    EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(3.5)), "Unknown exception");
}

// --- cursors -------------------------------------------------------------------------

TEST(CursorTable, StandardCursorsHaveThePlatformValues) {
    struct Case {
        TCursor cursor;
        int value;
    } cases[] = {
        {crDefault, 0},     {crNone, -1},     {crArrow, -2},    {crCross, -3},     {crIBeam, -4},
        {crSizeNESW, -6},   {crSizeNS, -7},   {crSizeNWSE, -8}, {crSizeWE, -9},    {crUpArrow, -10},
        {crHourGlass, -11}, {crDrag, -12},    {crNoDrop, -13},  {crHSplit, -14},   {crVSplit, -15},
        {crMultiDrag, -16}, {crSQLWait, -17}, {crNo, -18},      {crAppStart, -19}, {crHelp, -20},
        {crHandPoint, -21}, {crSizeAll, -22},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cursor, c.value);
        EXPECT_TRUE(IsStandardCursor(c.cursor)) << c.value;
        EXPECT_TRUE(Screen()->HasCursor(c.cursor)) << c.value;
    }
    // The value -5 is the gap between crIBeam (-4) and crSizeNESW (-6), and -23 lies just past
    // crSizeAll (-22). Positive numbers belong to custom cursors, and the last two are the 16-bit
    // limits.
    for (int other : {-5, -23, 1, 4, 32767, -32768})
        EXPECT_FALSE(IsStandardCursor(other));
}

TEST_F(HostTest, CustomCursorsAreRegisteredAtPositiveIndices) {
    const char* names[] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};
    // Slots count from 1 but the array from 0: slot 3 gets names[2], "CURZOOMD", which the reload
    // further down relies on.
    for (int index = 1; index <= 4; ++index)
        Screen()->SetCursors(index, LoadCursorResource(names[index - 1]));
    EXPECT_EQ(host.LoadedCursorNames(),
              (std::vector<std::string>{"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"}));
    for (int index = 1; index <= 4; ++index) {
        EXPECT_TRUE(Screen()->HasCursor(index));
        EXPECT_NE(Screen()->Cursors(index), 0);
        // Compares each handle with those of the lower slots, six pairs for four cursors, so that
        // no two names share a handle.
        for (int other = 1; other < index; ++other)
            EXPECT_NE(Screen()->Cursors(index), Screen()->Cursors(other));
    }
    // Loading a name again gives the same cursor.
    EXPECT_EQ(LoadCursorResource("CURZOOMD"), Screen()->Cursors(3));
    EXPECT_FALSE(Screen()->HasCursor(5));
    EXPECT_EQ(Screen()->Cursors(5), 0);
    EXPECT_EQ(LoadCursorResource(""), 0);
}

TEST_F(HostTest, ScreenCursorReachesTheHostWithItsHandle) {
    const HCURSOR hand = LoadCursorResource("CURHAND");
    Screen()->SetCursors(1, hand);

    Screen()->SetCursor(1);
    EXPECT_EQ(Screen()->Cursor(), 1);
    EXPECT_EQ(host.Cursor(), 1);
    EXPECT_EQ(host.CursorHandle(), hand);

    Screen()->SetCursor(crCross);
    EXPECT_EQ(host.Cursor(), crCross);
    EXPECT_EQ(host.CursorHandle(), 0); // standard: shown by index

    // The count is taken after crCross is already shown, so any further call to the host would
    // make the two numbers differ.
    const int calls = host.SetCursorCount();
    Screen()->SetCursor(crCross); // unchanged
    EXPECT_EQ(host.SetCursorCount(), calls);

    // An empty slot is no error: the index is kept and passed on, with handle 0 as for a standard
    // cursor.
    Screen()->SetCursor(9); // nothing registered there
    EXPECT_EQ(host.Cursor(), 9);
    EXPECT_EQ(host.CursorHandle(), 0);
}

TEST_F(HostTest, ReRegisteringTheCurrentCursorShowsTheNewOne) {
    Screen()->SetCursors(2, LoadCursorResource("CURZOOMW"));
    Screen()->SetCursor(2);
    const HCURSOR other = LoadCursorResource("CURZOOMP");
    // There is no SetCursor call after this: changing the slot of the cursor on display must
    // itself reach the host.
    Screen()->SetCursors(2, other);
    EXPECT_EQ(host.CursorHandle(), other);
    Screen()->SetCursors(2, 0); // removed: now unknown
    EXPECT_EQ(host.CursorHandle(), 0);
    EXPECT_FALSE(Screen()->HasCursor(2));
}

TEST(ScreenResolution, IsNinetySixPixelsPerInch) {
    EXPECT_EQ(Screen()->PixelsPerInch(), 96);
}

// --- timers --------------------------------------------------------------------------

TEST_F(HostTest, TimerRunsOnlyWithEnabledIntervalAndHandler) {
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    // Enabled with a positive interval is not enough: the timer starts once a handler is set too.
    EXPECT_FALSE(timer.Running()); // no handler yet

    int ticks = 0;
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    });
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(host.TimerInterval(&timer), 1000);

    EXPECT_TRUE(host.FireTimer(&timer));
    EXPECT_TRUE(host.FireTimer(&timer));
    EXPECT_EQ(ticks, 2);

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    // FireTimer reports whether the timer was running on this host, so a stopped one gives false
    // and its handler is not called.
    EXPECT_FALSE(host.FireTimer(&timer));
    timer.Tick(); // a late tick of a stopped timer does nothing
    EXPECT_EQ(ticks, 2);
}

TEST_F(HostTest, IntervalChangeRestartsAndZeroOrNegativeStops) {
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    timer.SetInterval(1500);
    EXPECT_EQ(host.TimerInterval(&timer), 1500);
    timer.SetInterval(700);
    EXPECT_EQ(host.TimerInterval(&timer), 700);
    // A negative interval is stored as 0, and 0 stops the timer. Enabled is not touched, so the 10
    // set below starts it again without another SetEnabled.
    timer.SetInterval(-5);
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(host.RunningTimerCount(), 0);
    timer.SetInterval(10);
    EXPECT_TRUE(timer.Running());
}

TEST_F(HostTest, TimerThatCannotStartRaisesAndStaysDisabled) {
    host.SetTimersAvailable(false);
    TTimer timer(nullptr);
    // Disabled before the handler is set, because an enabled timer would try to start at that
    // moment and raise outside the try block.
    timer.SetEnabled(false);
    timer.SetOnTimer([](TObject*) {});
    try {
        timer.SetEnabled(true);
        FAIL() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    // The failed start must take Enabled back to false; otherwise the later SetEnabled(true) could
    // look like no change.
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.Running());
    host.SetTimersAvailable(true);
    timer.SetEnabled(true); // a later attempt succeeds
    EXPECT_TRUE(timer.Running());
}

TEST_F(HostTest, ExceptionInATickGoesToTheApplicationHandler) {
    TTimer timer(nullptr);
    timer.SetOnTimer([](TObject*) { throw Exception("tick failed"); });
    EXPECT_NO_THROW(host.FireTimer(&timer));
    EXPECT_EQ(host.ExceptionMessages(), std::vector<std::string>{"tick failed"});
    EXPECT_EQ(host.LastExceptionSender(), &timer);
    EXPECT_TRUE(timer.Running()); // the timer keeps going
}

TEST_F(HostTest, DestroyingATimerEndsItsTicks) {
    // Both are on the heap because the owner deletes the timer; a timer on the stack would be
    // destroyed twice.
    auto* owner = new TComponent(nullptr);
    auto* timer = new TTimer(owner);
    timer->SetOnTimer([](TObject*) {});
    EXPECT_EQ(host.RunningTimerCount(), 1);
    delete owner; // the owner takes its timer along
    EXPECT_EQ(host.RunningTimerCount(), 0);
}

TEST_F(HostTest, HandlerMayDestroyItsOwnTimerOrStopAnother) {
    auto* self = new TTimer(nullptr);
    // The timer disappears while its own tick is running, so the host must not rely on it after
    // the handler returns. Clearing `self` shows that the handler ran to its end.
    self->SetOnTimer([&](TObject*) {
        delete self;
        self = nullptr;
    });
    EXPECT_TRUE(host.FireTimer(self));
    EXPECT_EQ(self, nullptr);

    TTimer first(nullptr);
    TTimer second(nullptr);
    // Whichever fires first stops the other: only one tick in the round.
    first.SetOnTimer([&](TObject*) { second.SetEnabled(false); });
    second.SetOnTimer([&](TObject*) { first.SetEnabled(false); });
    // The round has to check each timer again just before firing it: both run at the start, but
    // the first tick stops the other, leaving one tick and one running timer.
    EXPECT_EQ(host.FireAllTimers(), 1);
    EXPECT_EQ(host.RunningTimerCount(), 1);
}

TEST_F(HostTest, TimerIsStoppedOnTheHostThatStartedIt) {
    TTimer timer(nullptr);
    timer.SetOnTimer([](TObject*) {});
    TNullHost other;
    {
        TApplicationHostScope switched(&other);
        timer.SetEnabled(false);
    }
    EXPECT_EQ(host.RunningTimerCount(), 0);
    EXPECT_EQ(other.RunningTimerCount(), 0);
}

} // namespace
