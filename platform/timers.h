#pragma once
// A timer that delivers ticks on the GUI thread through the current host.

#include "platform/classes.h"
#include "platform/sysutils.h"

namespace vcl {

class THost;

// Runs while Enabled is true, Interval is above 0 and OnTimer is assigned; each change
// of one of them restarts the interval. Ticks arrive as messages on the GUI thread
// (with the null host, when a test fires them). A timer owned by a control is
// destroyed with it, which ends its ticks.
class TTimer : public TComponent {
public:
    // --- construction -----------------------------------------------------------------
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    // --- properties -------------------------------------------------------------------
    // Enabling a timer that the host cannot start raises EOutOfResources "Not enough
    // timers available"; Enabled then reads false again. The same failure raised by a
    // change of Interval or OnTimer leaves those values stored and disables the timer.
    bool Enabled() const { return enabled_; } // default true
    void SetEnabled(bool value);
    // Milliseconds between ticks; default 1000. Negative values become 0, which stops
    // the timer.
    int Interval() const { return interval_; }
    void SetInterval(int value);
    // Whether the host is delivering ticks now.
    bool Running() const { return host_ != nullptr; }

    // --- events -----------------------------------------------------------------------
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

    // --- messages (called by the host) ---------------------------------------------------
    // One tick: calls OnTimer when the timer is running. An exception raised by the
    // handler goes to the application's exception handling and does not leave Tick
    // (unless that handling rethrows it). The handler may change or destroy the timer.
    void Tick();

private:
    void UpdateTimer();
    void Stop();

    bool enabled_ = true;
    int interval_ = 1000;
    TNotifyEvent onTimer_;
    THost* host_ = nullptr; // the host delivering the ticks, while running
};

} // namespace vcl
