#include "platform/host.h"

#include "platform/timers.h"

#include <algorithm>
#include <map>
#include <utility>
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

THost::~THost() {
    const std::set<TControl*> served = std::move(served_);
    for (TControl* top : served)
        top->ForgetHost(this);
}

TNullHost* DefaultNullHost() {
    static TNullHost host;
    return &host;
}

// --- messages ------------------------------------------------------------------------

void TNullHost::ProcessMessages() {
    ++r_.processMessagesCount_;
    ShowWaitingPictures();
    if (r_.onProcessMessages_) {
        // A copy, so that the handler may replace itself.
        const auto handler = r_.onProcessMessages_;
        handler();
    }
}

// --- exceptions ----------------------------------------------------------------------

void TNullHost::HandleException(TObject* sender, std::exception_ptr error) {
    if (r_.exceptionMode_ == emRethrow) std::rethrow_exception(error);
    r_.exceptionMessages_.push_back(ExceptionMessage(error));
    r_.lastExceptionSender_ = sender;
}

void TNullHost::ClearExceptions() {
    r_.exceptionMessages_.clear();
    r_.lastExceptionSender_ = nullptr;
}

// --- cursors -------------------------------------------------------------------------

void TNullHost::SetCursor(TCursor cursor, HCURSOR custom) {
    r_.cursor_ = cursor;
    r_.cursorHandle_ = custom;
    ++r_.setCursorCount_;
}

HCURSOR TNullHost::LoadCursorResource(const std::string& name) {
    r_.loadedCursorNames_.push_back(name);
    if (name.empty()) return 0;
    auto [it, inserted] = r_.cursorResources_.try_emplace(name, 0);
    if (inserted) it->second = static_cast<HCURSOR>(r_.cursorResources_.size());
    return it->second;
}

// --- timers --------------------------------------------------------------------------

bool TNullHost::StartTimer(TTimer* timer, int intervalMs) {
    if (!r_.timersAvailable_ || timer == nullptr || intervalMs <= 0) return false;
    r_.timers_[timer] = intervalMs;
    return true;
}

void TNullHost::StopTimer(TTimer* timer) {
    r_.timers_.erase(timer);
}

int TNullHost::TimerInterval(const TTimer* timer) const {
    const auto it = r_.timers_.find(timer);
    return it == r_.timers_.end() ? 0 : it->second;
}

bool TNullHost::FireTimer(TTimer* timer) {
    if (!TimerRunning(timer)) return false;
    timer->Tick();
    return true;
}

int TNullHost::FireAllTimers() {
    std::vector<TTimer*> round;
    round.reserve(r_.timers_.size());
    for (const auto& entry : r_.timers_)
        round.push_back(const_cast<TTimer*>(entry.first));
    int fired = 0;
    // A tick may stop or destroy other timers: each one is looked up again first.
    for (TTimer* timer : round)
        if (FireTimer(timer)) ++fired;
    return fired;
}

// --- windows and surfaces ------------------------------------------------------------

HWND TNullHost::CreateWindowHandle(TWinControl* control) {
    if (!r_.windowsAvailable_ || control == nullptr) return 0;
    const HWND handle = r_.nextHandle_++;
    r_.windows_[control] = handle;
    return handle;
}

void TNullHost::DestroyWindowHandle(TWinControl* control, HWND) {
    r_.windows_.erase(control);
}

void TNullHost::InvalidateControl(TControl* control) {
    if (control == nullptr) return;
    // A control still waiting in the round being painted gets that repaint.
    if (r_.repaintRound_ != nullptr && r_.repaintRound_->count(control) != 0) return;
    r_.pending_.insert(control);
}

namespace {

int ParentDepth(const TControl* control) {
    int depth = 0;
    for (const TControl* p = control->Parent(); p != nullptr; p = p->Parent())
        ++depth;
    return depth;
}

} // namespace

int TNullHost::RunPendingRepaints() {
    // Requests made while this round paints wait for the next round, so a control that
    // invalidates itself in Paint cannot keep the loop going. A control destroyed by an
    // earlier repaint leaves the round through ControlDestroyed. Parents paint before
    // their children, as under a window system, so that a transparent child finds the
    // new picture behind it.
    std::set<TControl*, std::less<>> round;
    round.swap(r_.pending_);
    std::vector<std::pair<int, TControl*>> order;
    order.reserve(round.size());
    for (TControl* control : round)
        order.emplace_back(ParentDepth(control), control);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    r_.repaintRound_ = &round;
    int repainted = 0;
    try {
        for (const auto& entry : order) {
            TControl* control = entry.second;
            if (round.erase(control) == 0) continue; // destroyed or withdrawn meanwhile
            control->Repaint();
            ++repainted;
        }
    } catch (...) {
        r_.pending_.insert(round.begin(), round.end());
        r_.repaintRound_ = nullptr;
        throw;
    }
    r_.repaintRound_ = nullptr;
    ShowWaitingPictures();
    return repainted;
}

void TNullHost::PresentControl(TControl* control) {
    ++r_.presentCounts_[control];
    r_.waiting_.insert(control);
}

void TNullHost::ShowWaitingPictures() {
    for (const TControl* control : r_.waiting_)
        ++r_.showCounts_[control];
    r_.waiting_.clear();
}

int TNullHost::PresentCount(const TControl* control) const {
    const auto it = r_.presentCounts_.find(control);
    return it == r_.presentCounts_.end() ? 0 : it->second;
}

int TNullHost::ShowCount(const TControl* control) const {
    const auto it = r_.showCounts_.find(control);
    return it == r_.showCounts_.end() ? 0 : it->second;
}

int TNullHost::ChangeCount(const TControl* control) const {
    const auto it = r_.changeCounts_.find(control);
    return it == r_.changeCounts_.end() ? 0 : it->second;
}

void TNullHost::ControlDestroyed(TControl* control) {
    r_.pending_.erase(control);
    if (r_.repaintRound_) r_.repaintRound_->erase(control);
    r_.presentCounts_.erase(control);
    r_.showCounts_.erase(control);
    r_.waiting_.erase(control);
    r_.changeCounts_.erase(control);
    if (r_.lastExceptionSender_ == control) r_.lastExceptionSender_ = nullptr;
    if (r_.lastPopupControl_ == control) r_.lastPopupControl_ = nullptr;
    if (r_.lastFocused_ == control) r_.lastFocused_ = nullptr;
}

void TNullHost::ControlWithdrawn(TControl* control) {
    r_.pending_.erase(control);
    r_.waiting_.erase(control);
    if (r_.repaintRound_) r_.repaintRound_->erase(control);
}

// --- input: the defaults of every host ----------------------------------------------

void THost::ShowPopupMenu(TPopupMenu*, TControl*, int, int) {}

void THost::FocusControl(TWinControl*) {}

TPoint THost::MousePosition(const TControl*) {
    return {0, 0};
}

// --- input: the null host's records ---------------------------------------------------

void TNullHost::ShowPopupMenu(TPopupMenu* menu, TControl* control, int x, int y) {
    ++r_.popupCount_;
    r_.lastPopupMenu_ = menu;
    r_.lastPopupControl_ = control;
    r_.lastPopupPoint_ = {x, y};
}

void TNullHost::FocusControl(TWinControl* control) {
    ++r_.focusCount_;
    r_.lastFocused_ = control;
}

TPoint TNullHost::MousePosition(const TControl*) {
    return r_.mousePosition_;
}

} // namespace vcl
