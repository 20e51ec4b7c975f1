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

namespace {

THost* currentHost = nullptr;

// The hosts that exist now with their serial numbers. Never freed, so that hosts and
// controls destroyed at program exit can still look into it.
std::map<const THost*, std::uint64_t>& LiveHosts() {
    static auto* hosts = new std::map<const THost*, std::uint64_t>;
    return *hosts;
}

std::uint64_t lastHostSerial = 0;

} // namespace

THost::THost() : serial_(++lastHostSerial) {
    LiveHosts()[this] = serial_;
}

THost::~THost() {
    LiveHosts().erase(this);
}

bool THost::Exists(const THost* host, std::uint64_t serial) {
    const auto it = LiveHosts().find(host);
    return it != LiveHosts().end() && it->second == serial;
}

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
    ShowWaitingPictures();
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
    if (control == nullptr) return;
    // A control still waiting in the round being painted gets that repaint.
    if (repaintRound_ != nullptr && repaintRound_->count(control) != 0) return;
    pending_.insert(control);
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
    round.swap(pending_);
    std::vector<std::pair<int, TControl*>> order;
    order.reserve(round.size());
    for (TControl* control : round)
        order.emplace_back(ParentDepth(control), control);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    repaintRound_ = &round;
    int repainted = 0;
    try {
        for (const auto& entry : order) {
            TControl* control = entry.second;
            if (round.erase(control) == 0) continue; // destroyed or withdrawn meanwhile
            control->Repaint();
            ++repainted;
        }
    } catch (...) {
        pending_.insert(round.begin(), round.end());
        repaintRound_ = nullptr;
        throw;
    }
    repaintRound_ = nullptr;
    ShowWaitingPictures();
    return repainted;
}

void TNullHost::PresentControl(TControl* control) {
    ++presentCounts_[control];
    waiting_.insert(control);
}

void TNullHost::ShowWaitingPictures() {
    for (const TControl* control : waiting_)
        ++showCounts_[control];
    waiting_.clear();
}

int TNullHost::PresentCount(const TControl* control) const {
    const auto it = presentCounts_.find(control);
    return it == presentCounts_.end() ? 0 : it->second;
}

int TNullHost::ShowCount(const TControl* control) const {
    const auto it = showCounts_.find(control);
    return it == showCounts_.end() ? 0 : it->second;
}

int TNullHost::ChangeCount(const TControl* control) const {
    const auto it = changeCounts_.find(control);
    return it == changeCounts_.end() ? 0 : it->second;
}

void TNullHost::ControlDestroyed(TControl* control) {
    pending_.erase(control);
    if (repaintRound_) repaintRound_->erase(control);
    presentCounts_.erase(control);
    showCounts_.erase(control);
    waiting_.erase(control);
    changeCounts_.erase(control);
    if (lastExceptionSender_ == control) lastExceptionSender_ = nullptr;
    if (lastPopupControl_ == control) lastPopupControl_ = nullptr;
    if (lastFocused_ == control) lastFocused_ = nullptr;
}

void TNullHost::ControlWithdrawn(TControl* control) {
    pending_.erase(control);
    waiting_.erase(control);
    if (repaintRound_) repaintRound_->erase(control);
}

// --- input: the defaults of every host ----------------------------------------------

void THost::ShowPopupMenu(TPopupMenu*, TControl*, int, int) {}

void THost::FocusControl(TWinControl*) {}

TPoint THost::MousePosition(const TControl*) {
    return {0, 0};
}

// --- input: the null host's records ---------------------------------------------------

void TNullHost::ShowPopupMenu(TPopupMenu* menu, TControl* control, int x, int y) {
    ++popupCount_;
    lastPopupMenu_ = menu;
    lastPopupControl_ = control;
    lastPopupPoint_ = {x, y};
}

void TNullHost::FocusControl(TWinControl* control) {
    ++focusCount_;
    lastFocused_ = control;
}

TPoint TNullHost::MousePosition(const TControl*) {
    return mousePosition_;
}

} // namespace vcl
