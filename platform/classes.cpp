/*
 * Gives objects a readable class name, copies values between persistent objects and runs the
 * ownership tree of components. Assign hands a copy to the source's AssignTo, whose default ends
 * in an EConvertError. A component enters its owner's list on construction; on destruction it
 * warns its owner and its linked listeners, deletes what it owns and then leaves that list. The
 * lists hold plain pointers, so the order of these steps matters.
 */
#include "platform/classes.h"

#include "platform/sysutils.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace vcl {

namespace {

// Falls back to the raw type name when demangling fails, then cuts everything through the last
// "::", so "vcl::TBitmap" gives "TBitmap".
std::string UnqualifiedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace

std::string TObject::ClassName() const {
    return UnqualifiedName(typeid(*this));
}

void TPersistent::Assign(const TPersistent* source) {
    // AssignError does not return, so the call below never runs with a null source.
    if (source == nullptr) AssignError(nullptr, this);
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const {
    AssignError(this, dest);
}

void TPersistent::AssignError(const TPersistent* source, const TPersistent* dest) {
    const std::string sourceName = source ? source->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + sourceName + " to a " + dest->ClassName());
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) {
        owner_->components_.push_back(this);
        if (owner_->IsDesigning()) state_.Include(csDesigning);
    }
}

TComponent::~TComponent() {
    state_.Include(csDestroying);
    // Everyone that holds a reference hears about it before anything is freed, so no
    // notification ever names a component that is already gone.
    if (owner_) owner_->Notification(this, opRemove);
    while (!freeNotifies_.empty()) {
        TComponent* listener = freeNotifies_.back();
        // Taken off before the calls, since the listener's handler may change this list. Unlink
        // then drops the listener's own entry for this component.
        freeNotifies_.pop_back();
        listener->Unlink(this);
        // Derived destructors have already run, so a handler may compare this pointer but not use
        // it as its former class. A listener with the same owner may have heard through that owner
        // already and must cope with a second call.
        listener->Notification(this, opRemove);
    }
    // Destroy the youngest first; each one removes itself from the list.
    while (!components_.empty())
        delete components_.back();
    // Shrinking the owner's list here is what ends the owner's deletion loop.
    if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* component : components_)
        if (component->Name() == name) return component;
    return nullptr;
}

void TComponent::RemoveComponent(TComponent* component) {
    components_.erase(std::remove(components_.begin(), components_.end(), component),
                      components_.end());
}

void TComponent::BeginLoading() {
    state_.Include(csLoading);
}

void TComponent::EndLoading() {
    if (!IsLoading()) return;
    state_.Exclude(csLoading);
    Loaded();
}

void TComponent::SetDesigning(bool value) {
    if (value)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    for (TComponent* component : components_)
        component->SetDesigning(value);
}

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) != freeNotifies_.end())
        return;
    freeNotifies_.push_back(component);
    component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (component == nullptr) return;
    Unlink(component);
    component->Unlink(this);
}

void TComponent::Unlink(TComponent* component) {
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component),
                        freeNotifies_.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) Unlink(component);
    // Iterate over a copy: a handler may destroy other components of this owner.
    const std::vector<TComponent*> owned = components_;
    // A child that a handler has deleted is no longer in the live list, so it is skipped without
    // being touched.
    for (TComponent* child : owned)
        if (child != component &&
            std::find(components_.begin(), components_.end(), child) != components_.end())
            child->Notification(component, operation);
}

} // namespace vcl
