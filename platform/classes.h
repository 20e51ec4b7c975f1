#pragma once
// Objects, persistent objects and components: the base classes every component of the
// library derives from.
//
//   TObject      virtual destructor and the class name
//   TPersistent  value copying through Assign/AssignTo
//   TComponent   name, owner and the components it owns, component state

#include "platform/flag_set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The unqualified C++ class name of the dynamic type, for example "TBitmap".
    std::string ClassName() const;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TPersistent : public TObject {
public:
    // Copies the values of source into this object. The default hands the work to
    // source->AssignTo(this); a null source or an unsupported pair raises the
    // assignment error, an EConvertError "Cannot assign a TSource to a TDest".
    virtual void Assign(const TPersistent* source);

protected:
    // Copies this object into dest. The default raises the assignment error.
    virtual void AssignTo(TPersistent* dest) const;
    // Raises the assignment error for copying source (may be null) into dest.
    [[noreturn]] static void AssignError(const TPersistent* source, const TPersistent* dest);
};

// Component state flags.
enum TComponentStateFlag : std::uint8_t {
    csLoading,
    csDesigning,
    csDestroying,
};
using TComponentState = TFlagSet<TComponentStateFlag>;

// What Notification reports about the component it names.
enum TOperation : std::uint8_t {
    opRemove, // the component is being destroyed; drop every reference to it
};

// A component has a name and an optional owner. The owner destroys the components it
// owns when it is destroyed itself, the youngest first; a component destroyed earlier
// leaves its owner's list. Components are created with new (or as plain objects without
// an owner) and never copied.
//
// References between components that do not own each other are kept safe through
// Notification: a component about to be destroyed tells its owner (which passes the
// news on to everything it owns) and every component that asked for it with
// FreeNotification.
class TComponent : public TPersistent {
public:
    // --- construction ---------------------------------------------------------------
    // A component created by a designing owner is designing too.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    // --- properties -----------------------------------------------------------------
    const std::string& Name() const { return name_; } // default empty
    void SetName(const std::string& value) { name_ = value; }
    TComponent* Owner() const { return owner_; }
    int Tag() const { return tag_; } // default 0; free for the application's use
    void SetTag(int value) { tag_ = value; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // The owned component at 0-based index, in creation order; nullptr outside
    // 0..ComponentCount()-1.
    TComponent* Components(int index) const;
    // The owned component with this name (exact match), or nullptr. An empty name
    // finds nothing.
    TComponent* FindComponent(const std::string& name) const;

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return state_.Contains(csLoading); }
    bool IsDesigning() const { return state_.Contains(csDesigning); }
    bool IsDestroying() const { return state_.Contains(csDestroying); }

    // --- operations -----------------------------------------------------------------
    // Marks the start and the end of loading a stored description; EndLoading clears
    // the loading state and calls Loaded. EndLoading without BeginLoading does nothing.
    void BeginLoading();
    void EndLoading();
    // Sets or clears the designing state of this component and of everything it owns.
    void SetDesigning(bool value);

    // Links this component and component: whichever of the two is destroyed first
    // calls Notification(itself, opRemove) on the other, and the link is gone, so
    // neither is ever told about a component that no longer exists. A component that
    // keeps a reference to another calls other->FreeNotification(this). Null and this
    // component itself are ignored; linking twice links once.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

protected:
    // Called once the stored properties have been applied.
    virtual void Loaded() {}
    // component is about to be destroyed. The default passes the news on to every
    // owned component; overrides clear their references and then call the default.
    virtual void Notification(TComponent* component, TOperation operation);

private:
    void RemoveComponent(TComponent* component);
    void Unlink(TComponent* component);

    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    TComponentState state_;
    int tag_ = 0;
};

} // namespace vcl
