/*
 * Exercises assignment, class names, ownership, loading and designing state, and free notification
 * of the vcl base classes. Small local subclasses override the hooks and leave a trace in public
 * fields or a shared log, which the tests compare after making the calls. Assignment takes two
 * steps: the destination's Assign tries first, then the base hands over to the source's AssignTo,
 * so either side can supply a conversion. A component created under an owner is freed by that
 * owner, unless a test deletes it earlier.
 */
#include "platform/classes.h"
#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vcl::TComponent;
using vcl::TPersistent;

// --- assignment ----------------------------------------------------------------------

class TFoo : public TPersistent {
public:
    int value = 0;
};

class TBar : public TPersistent {
public:
    int value = 0;
    // Copies from its own class and from TBaz (through TBaz::AssignTo); everything else
    // goes to the default.
    void Assign(const TPersistent* source) override {
        // A null source makes this cast give null too, so nil takes the same path as an
        // unsupported class and ends in the base's error.
        if (const auto* bar = dynamic_cast<const TBar*>(source)) {
            value = bar->value;
            return;
        }
        // The base asks the source's AssignTo, which is how a TBaz gets its value in here. Without
        // this call unsupported sources would be ignored silently instead of raising
        // EConvertError.
        TPersistent::Assign(source);
    }
};

class TBaz : public TPersistent {
public:
    int value = 0;

protected:
    void AssignTo(TPersistent* dest) const override {
        // The destination decides whether this side can help: a TBar gets the value, while a TFoo
        // falls through to the base, which raises the error.
        if (auto* bar = dynamic_cast<TBar*>(dest)) {
            bar->value = value;
            return;
        }
        TPersistent::AssignTo(dest);
    }
};

// Turns the outcome into text, so a pair that wrongly succeeds shows up as "no error" against the
// expected message.
std::string AssignErrorOf(TPersistent& dest, const TPersistent* source) {
    try {
        dest.Assign(source);
    } catch (const vcl::EConvertError& e) {
        return e.what();
    }
    return "no error";
}

TEST(PersistentAssign, UnsupportedPairsRaiseTheAssignmentError) {
    TFoo foo;
    TBar bar;
    TBaz baz;
    struct Case {
        TPersistent* dest;
        const TPersistent* source;
        const char* message;
    } cases[] = {
        {&bar, &foo, "Cannot assign a TFoo to a TBar"},
        {&foo, &bar, "Cannot assign a TBar to a TFoo"},
        {&foo, &baz, "Cannot assign a TBaz to a TFoo"},
        {&bar, nullptr, "Cannot assign a nil to a TBar"},
        {&foo, nullptr, "Cannot assign a nil to a TFoo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssignErrorOf(*c.dest, c.source), c.message);
}

TEST(PersistentAssign, SupportedPairsCopyValues) {
    TBar source;
    source.value = 7;
    TBar dest;
    dest.Assign(&source);
    EXPECT_EQ(dest.value, 7);

    TBaz other;
    other.value = 11;
    dest.Assign(&other); // through TBaz::AssignTo
    EXPECT_EQ(dest.value, 11);
}

TEST(PersistentAssign, FailedAssignLeavesTheTargetUnchanged) {
    TBar dest;
    dest.value = 3;
    TFoo foo;
    foo.value = 99;
    EXPECT_THROW(dest.Assign(&foo), vcl::EConvertError);
    EXPECT_EQ(dest.value, 3);
}

TEST(ObjectClassName, IsTheUnqualifiedDynamicTypeName) {
    TBar bar;
    // Seen through the base, the static type is TPersistent, so the name has to come from the
    // object itself.
    const TPersistent& asBase = bar;
    EXPECT_EQ(asBase.ClassName(), "TBar");
    TComponent component(nullptr);
    EXPECT_EQ(component.ClassName(), "TComponent");
}

// --- ownership -----------------------------------------------------------------------

// Records its destruction in a shared log.
class TLogged : public TComponent {
public:
    TLogged(TComponent* owner, std::string name, std::vector<std::string>* log)
        : TComponent(owner), log_(log) {
        SetName(std::move(name));
    }
    // Name() is still readable here because the base destructor has not run yet. That one frees
    // the owned components afterwards, so an owner logs its name before theirs.
    ~TLogged() override { log_->push_back(Name()); }

private:
    std::vector<std::string>* log_;
};

TEST(ComponentOwnership, OwnerDestroysOwnedComponentsYoungestFirst) {
    std::vector<std::string> log;
    auto* owner = new TLogged(nullptr, "owner", &log);
    new TLogged(owner, "a", &log);
    auto* b = new TLogged(owner, "b", &log);
    new TLogged(b, "b1", &log);
    new TLogged(owner, "c", &log);
    ASSERT_EQ(owner->ComponentCount(), 3);
    delete owner;
    // The owner's own destructor body runs first, then its components, youngest first,
    // each with its own components.
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "c", "b", "b1", "a"}));
}

TEST(ComponentOwnership, ComponentDestroyedEarlierLeavesItsOwner) {
    // Declared before owner so that it is destroyed after it: a and c still write their names here
    // when the owner frees them at the end of the test.
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* a = new TLogged(&owner, "a", &log);
    auto* b = new TLogged(&owner, "b", &log);
    auto* c = new TLogged(&owner, "c", &log);
    // Leaving the owner's list closes the gap, so c moves from index 2 to 1. If b stayed listed,
    // the owner would delete it a second time.
    delete b;
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(owner.Components(1), c);
    EXPECT_EQ(a->Owner(), &owner);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST(ComponentOwnership, IndexOutsideTheListGivesNull) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    // With one component, 1 is the first index past the end. The last value is the smallest 32-bit
    // int.
    for (int index : {-1, 1, 1000, -2147483647 - 1})
        EXPECT_EQ(owner.Components(index), nullptr);
    EXPECT_EQ(owner.Components(0), a);
}

TEST(ComponentOwnership, FindComponentByName) {
    TComponent owner(nullptr);
    auto* scale = new TComponent(&owner);
    scale->SetName("RC_FScale_X_1");
    auto* unnamed = new TComponent(&owner);
    (void)unnamed;
    EXPECT_EQ(owner.FindComponent("RC_FScale_X_1"), scale);
    EXPECT_EQ(owner.FindComponent("RC_FScale_X_2"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(ComponentProperties, TagDefaultsToZeroAndIsStored) {
    TComponent component(nullptr);
    EXPECT_EQ(component.Tag(), 0);
    component.SetTag(-42);
    EXPECT_EQ(component.Tag(), -42);
}

// --- loading and designing -----------------------------------------------------------

class TLoadRecorder : public TComponent {
public:
    using TComponent::TComponent;
    int loadedCalls = 0;
    // Starts as true so that a false afterwards can only come from Loaded having run with the
    // state already cleared.
    bool loadingDuringLoaded = true;

protected:
    void Loaded() override {
        ++loadedCalls;
        loadingDuringLoaded = IsLoading();
    }
};

TEST(ComponentLoading, EndLoadingClearsTheStateAndCallsLoadedOnce) {
    TLoadRecorder component(nullptr);
    EXPECT_FALSE(component.IsLoading());
    component.BeginLoading();
    EXPECT_TRUE(component.IsLoading());
    EXPECT_TRUE(component.ComponentState().Contains(vcl::csLoading));
    component.EndLoading();
    EXPECT_FALSE(component.IsLoading());
    EXPECT_EQ(component.loadedCalls, 1);
    EXPECT_FALSE(component.loadingDuringLoaded);
    component.EndLoading(); // not loading any more
    EXPECT_EQ(component.loadedCalls, 1);
}

TEST(ComponentLoading, EndLoadingWithoutBeginDoesNotCallLoaded) {
    TLoadRecorder component(nullptr);
    component.EndLoading();
    EXPECT_EQ(component.loadedCalls, 0);
}

TEST(ComponentDesigning, SetDesigningReachesOwnedComponents) {
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    auto* grandChild = new TComponent(child);
    owner.SetDesigning(true);
    EXPECT_TRUE(owner.IsDesigning());
    EXPECT_TRUE(child->IsDesigning());
    EXPECT_TRUE(grandChild->IsDesigning());
    owner.SetDesigning(false);
    EXPECT_FALSE(grandChild->IsDesigning());
}

TEST(ComponentDesigning, ComponentCreatedByADesigningOwnerIsDesigning) {
    TComponent owner(nullptr);
    auto* before = new TComponent(&owner);
    EXPECT_FALSE(before->IsDesigning());
    owner.SetDesigning(true);
    // The state is taken over from the owner at construction; the orphan below has no owner to
    // take it from.
    auto* after = new TComponent(&owner);
    EXPECT_TRUE(after->IsDesigning());
    TComponent orphan(nullptr);
    EXPECT_FALSE(orphan.IsDesigning());
}

// --- free notification ---------------------------------------------------------------

// Keeps a reference to another component and drops it when told.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* watched = nullptr;
    // The entries are kept for counting only: they point to components being destroyed and must
    // not be dereferenced later.
    std::vector<TComponent*> removed;

    void Watch(TComponent* component) {
        watched = component;
        component->FreeNotification(this);
    }

protected:
    void Notification(TComponent* component, vcl::TOperation operation) override {
        if (operation == vcl::opRemove) {
            removed.push_back(component);
            // Removals of other components can arrive here as well, through a shared owner for
            // instance, so only a match clears the reference.
            if (component == watched) watched = nullptr;
        }
        TComponent::Notification(component, operation);
    }
};

TEST(ComponentFreeNotification, WatcherHearsOfTheWatchedComponentsDestruction) {
    TWatcher watcher(nullptr);
    auto* legend = new TComponent(nullptr);
    watcher.Watch(legend);
    watcher.Watch(legend); // linking twice links once
    delete legend;
    EXPECT_EQ(watcher.watched, nullptr);
    EXPECT_EQ(watcher.removed.size(), 1u);
}

TEST(ComponentFreeNotification, WatcherDestroyedFirstUnlinksBothSides) {
    // A TWatcher as well, although it watches nothing, because its removed list shows whether it
    // was told of the watcher's end.
    auto* legend = new TWatcher(nullptr);
    {
        TWatcher watcher(nullptr);
        watcher.Watch(legend);
    }
    // The link works both ways: the legend heard of the watcher's end, so it will not
    // call the dead watcher when it goes (the sanitizer build checks that part).
    EXPECT_EQ(legend->removed.size(), 1u);
    delete legend;
}

TEST(ComponentFreeNotification, RemoveFreeNotificationEndsTheLink) {
    TWatcher watcher(nullptr);
    auto* legend = new TComponent(nullptr);
    watcher.Watch(legend);
    legend->RemoveFreeNotification(&watcher);
    delete legend;
    EXPECT_TRUE(watcher.removed.empty());
    EXPECT_NE(watcher.watched, nullptr); // it was never told: the link was gone
    // The legend is gone, so the pointer left behind is dangling; clearing it keeps it from being
    // used.
    watcher.watched = nullptr;
}

TEST(ComponentFreeNotification, OwnerPassesRemovalToTheOtherOwnedComponents) {
    TComponent form(nullptr);
    auto* watcher = new TWatcher(&form);
    auto* legend = new TComponent(&form);
    watcher->watched = legend; // a sibling needs no FreeNotification
    // The form is the go-between: as owner of both, it hears of the removal and passes it to the
    // watcher.
    delete legend;
    EXPECT_EQ(watcher->watched, nullptr);
    ASSERT_EQ(watcher->removed.size(), 1u);
}

TEST(ComponentFreeNotification, IgnoresNullAndSelf) {
    TWatcher watcher(nullptr);
    watcher.FreeNotification(nullptr);
    watcher.FreeNotification(&watcher);
    watcher.RemoveFreeNotification(nullptr);
    EXPECT_TRUE(watcher.removed.empty());
}

} // namespace
