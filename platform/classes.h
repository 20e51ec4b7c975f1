#pragma once
// Objects, persistent objects and components: the base classes every component of the
// library derives from.
//
//   TObject      virtual destructor and the class name
//   TPersistent  value copying through Assign/AssignTo
//   TComponent   name, owner and the components it owns, component state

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
    csLoading = 1 << 0,
    csDesigning = 1 << 1,
    csDestroying = 1 << 2,
};
using TComponentState = std::uint8_t;

// A component has a name and an optional owner. The owner destroys the components it
// owns when it is destroyed itself; a component destroyed earlier leaves its owner's
// list. Components are created with new and never copied.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& value) { name_ = value; }
    TComponent* Owner() const { return owner_; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return (state_ & csLoading) != 0; }
    bool IsDesigning() const { return (state_ & csDesigning) != 0; }
    bool IsDestroying() const { return (state_ & csDestroying) != 0; }

    // Marks the start and the end of loading a stored description; EndLoading clears
    // the loading state and calls Loaded.
    void BeginLoading();
    void EndLoading();
    void SetDesigning(bool value);

protected:
    // Called once the stored properties have been applied.
    virtual void Loaded() {}

private:
    void RemoveComponent(TComponent* component);

    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    TComponentState state_ = 0;
};

} // namespace vcl
