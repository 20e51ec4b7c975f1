#include "platform/host.h"

#include "platform/timers.h"

#include <vector>

namespace vcl {

std::string ExceptionMessage(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

namespace {

THost* currentHost = nullptr;

} // namespace

TNullHost* DefaultNullHost() {
    static TNullHost host;
    return &host;
}

THost* Host() {
    return currentHost ? currentHost : DefaultNullHost();
}

void SetHost(THost* host) {
    currentHost = host;
}

// --- messages ------------------------------------------------------------------------

void TNullHost::ProcessMessages() {
    ++processMessagesCount_;
    if (onProcessMessages_) {
        // A copy, so that the handler may replace itself.
        const auto handler = onProcessMessages_;
        handler();
    }
}

// --- exceptions ----------------------------------------------------------------------

void TNullHost::HandleException(TObject* sender, std::exception_ptr error) {
    if (exceptionMode_ == emRethrow) std::rethrow_exception(error);
    exceptionMessages_.push_back(ExceptionMessage(error));
    lastExceptionSender_ = sender;
}

void TNullHost::ClearExceptions() {
    exceptionMessages_.clear();
    lastExceptionSender_ = nullptr;
}

// --- cursors -------------------------------------------------------------------------

void TNullHost::SetCursor(TCursor cursor, HCURSOR custom) {
    cursor_ = cursor;
    cursorHandle_ = custom;
    ++setCursorCount_;
}

HCURSOR TNullHost::LoadCursorResource(const std::string& name) {
    loadedCursorNames_.push_back(name);
    if (name.empty()) return 0;
    auto [it, inserted] = cursorResources_.try_emplace(name, 0);
    if (inserted) it->second = static_cast<HCURSOR>(cursorResources_.size());
    return it->second;
}

// --- timers --------------------------------------------------------------------------

bool TNullHost::StartTimer(TTimer* timer, int intervalMs) {
    if (!timersAvailable_ || timer == nullptr || intervalMs <= 0) return false;
    timers_[timer] = intervalMs;
    return true;
}

void TNullHost::StopTimer(TTimer* timer) {
    timers_.erase(timer);
}

int TNullHost::TimerInterval(const TTimer* timer) const {
    const auto it = timers_.find(timer);
    return it == timers_.end() ? 0 : it->second;
}

bool TNullHost::FireTimer(TTimer* timer) {
    if (!TimerRunning(timer)) return false;
    timer->Tick();
    return true;
}

int TNullHost::FireAllTimers() {
    std::vector<TTimer*> round;
    round.reserve(timers_.size());
    for (const auto& entry : timers_)
        round.push_back(const_cast<TTimer*>(entry.first));
    int fired = 0;
    // A tick may stop or destroy other timers: each one is looked up again first.
    for (TTimer* timer : round)
        if (FireTimer(timer)) ++fired;
    return fired;
}

// --- windows and surfaces ------------------------------------------------------------

HWND TNullHost::CreateWindowHandle(TWinControl* control) {
    if (!windowsAvailable_ || control == nullptr) return 0;
    const HWND handle = nextHandle_++;
    windows_[control] = handle;
    return handle;
}

void TNullHost::DestroyWindowHandle(TWinControl* control, HWND) {
    windows_.erase(control);
}

void TNullHost::InvalidateControl(TControl* control) {
    if (control != nullptr) pending_.insert(control);
}

int TNullHost::RunPendingRepaints() {
    // Requests made while this round paints wait for the next round, so a control that
    // invalidates itself in Paint cannot keep the loop going. A control destroyed by an
    // earlier repaint leaves the round through ControlDestroyed.
    std::set<TControl*, std::less<>> round;
    round.swap(pending_);
    repaintRound_ = &round;
    int repainted = 0;
    try {
        while (!round.empty()) {
            TControl* control = *round.begin();
            round.erase(round.begin());
            control->Repaint();
            ++repainted;
        }
    } catch (...) {
        pending_.insert(round.begin(), round.end());
        repaintRound_ = nullptr;
        throw;
    }
    repaintRound_ = nullptr;
    return repainted;
}

int TNullHost::PresentCount(const TControl* control) const {
    const auto it = presentCounts_.find(control);
    return it == presentCounts_.end() ? 0 : it->second;
}

int TNullHost::ChangeCount(const TControl* control) const {
    const auto it = changeCounts_.find(control);
    return it == changeCounts_.end() ? 0 : it->second;
}

void TNullHost::ControlDestroyed(TControl* control) {
    pending_.erase(control);
    if (repaintRound_) repaintRound_->erase(control);
    presentCounts_.erase(control);
    changeCounts_.erase(control);
    if (lastExceptionSender_ == control) lastExceptionSender_ = nullptr;
}

} // namespace vcl
