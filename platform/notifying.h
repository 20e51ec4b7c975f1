#pragma once
// Bases of the library's value objects: copying only from objects of their own class,
// and reporting changes through OnChange.
//
//   TOwnClassAssign<Derived, Base>  Assign accepts any Derived (descendants included);
//                                   AssignTo hands the copy to a Derived destination;
//                                   everything else raises the assignment error
//   TNotifying<Derived, Base>       the above plus OnChange and Changed()
//
// Base is TPersistent for plain option objects, TComponent (or a control class) for
// components. Derived implements AssignFrom, which copies the values; what it does not
// copy (its change handler, its owner, its name) stays as it was, and it notifies
// nothing unless the class says so.

#include "platform/classes.h"

#include <utility>

namespace vcl {

template <class Derived, class Base = TPersistent>
class TOwnClassAssign : public Base {
public:
    using Base::Base;

    // From another Derived: AssignFrom copies its values; assigning an object to itself
    // does nothing. Any other source (null included) goes to Base's Assign, which
    // raises "Cannot assign a TSource to a TDest" unless Base knows the source.
    void Assign(const TPersistent* source) override {
        if (const auto* other = dynamic_cast<const Derived*>(source)) {
            if (other != this) AssignFrom(*other);
            return;
        }
        Base::Assign(source);
    }

protected:
    // Copies the values of source, which is never this object.
    virtual void AssignFrom(const Derived& source) = 0;

    // Whether AssignTo may hand the copy to dest: by default when dest is a Derived.
    // A class whose copies must stay within its own branch narrows this.
    virtual bool AcceptsAssignTo(const TPersistent* dest) const {
        return dynamic_cast<const Derived*>(dest) != nullptr;
    }

    void AssignTo(TPersistent* dest) const override {
        if (dest != nullptr && AcceptsAssignTo(dest))
            dest->Assign(this);
        else
            Base::AssignTo(dest);
    }
};

template <class Derived, class Base = TPersistent>
class TNotifying : public TOwnClassAssign<Derived, Base> {
public:
    using TOwnClassAssign<Derived, Base>::TOwnClassAssign;

    // Called with this object as the sender after a change; which writes count as a
    // change is each class's rule. Assign never changes the handler unless the class's
    // AssignFrom copies it.
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

protected:
    // Calls OnChange(this) when a handler is assigned.
    void Changed() {
        if (onChange_) onChange_(this);
    }

private:
    TNotifyEvent onChange_;
};

} // namespace vcl
