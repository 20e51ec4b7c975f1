#include "platform/timers.h"

#include "platform/forms.h"
#include "platform/host.h"

#include <algorithm>

namespace vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
    Stop();
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

void TTimer::SetInterval(int value) {
    value = std::max(value, 0);
    if (value == interval_) return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::Stop() {
    if (host_ == nullptr) return;
    host_->StopTimer(this);
    host_ = nullptr;
}

void TTimer::UpdateTimer() {
    Stop();
    if (!enabled_ || interval_ <= 0 || !onTimer_) return;
    THost* host = Application()->Host();
    if (!host->StartTimer(this, interval_)) {
        // A timer that says it is enabled but never ticks would hide the failure.
        enabled_ = false;
        throw EOutOfResources("Not enough timers available");
    }
    host_ = host;
}

void TTimer::Tick() {
    if (!Running()) return;
    // A copy: the handler may replace itself or destroy this timer.
    const TNotifyEvent handler = onTimer_;
    try {
        handler(this);
    } catch (...) {
        Application()->HandleException(this);
    }
}

} // namespace vcl
