/*
 * Checks change notification and assignment in TNotifying with a few small classes. Assign, called
 * on any TPersistent, leads to the typed AssignFrom when the source is of the target's class or a
 * descendant, and raises EConvertError otherwise. Writing a value reports to the object's own
 * OnChange handler, while assigning leaves that handler in place and does not call it.
 */
#include "platform/notifying.h"

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vcl::TComponent;
using vcl::TObject;
using vcl::TPersistent;

// An option object: Value notifies on every write, Assign copies Value only.
class TSample : public vcl::TNotifying<TSample> {
public:
    int Value() const { return value_; }
    void SetValue(int value) {
        value_ = value;
        Changed();
    }
    int copies = 0; // AssignFrom calls

protected:
    // Writes the field directly, since going through SetValue would call Changed and make the copy
    // notify. The counter lets a test tell a skipped copy from one that copied an equal value.
    void AssignFrom(const TSample& source) override {
        value_ = source.value_;
        ++copies;
    }

private:
    int value_ = 0;
};

// Adds nothing of its own, so TSample's AssignFrom serves it both as source and as target.
class TSampleChild : public TSample {};

// Shares only the template with TSample, not a common TNotifying base, so neither can be assigned
// to the other.
class TStranger : public vcl::TNotifying<TStranger> {
protected:
    void AssignFrom(const TStranger&) override {}
};

// A component: its name and owner are not values and stay with the object.
class TSampleComponent : public vcl::TNotifying<TSampleComponent, TComponent> {
public:
    using TNotifying::TNotifying;
    int value = 0;

protected:
    void AssignFrom(const TSampleComponent& source) override { value = source.value; }
};

TEST(Notifying, ChangedCallsTheHandlerWithTheObjectAsSender) {
    TSample sample;
    sample.SetValue(1); // no handler: nothing to call
    std::vector<TObject*> senders;
    sample.SetOnChange([&](TObject* sender) { senders.push_back(sender); });
    sample.SetValue(2);
    // Writes the same value again: notification follows the write, not a difference, so two
    // entries are expected.
    sample.SetValue(2);
    EXPECT_EQ(senders, (std::vector<TObject*>{&sample, &sample}));
}

TEST(Notifying, AssignCopiesFromItsOwnClassSilentlyAndKeepsTheHandler) {
    TSample source;
    source.SetValue(7);
    bool sourceHandlerCalled = false;
    source.SetOnChange([&](TObject*) { sourceHandlerCalled = true; });
    TSample target;
    int targetCalls = 0;
    target.SetOnChange([&](TObject*) { ++targetCalls; });

    target.Assign(&source);
    EXPECT_EQ(target.Value(), 7);
    EXPECT_EQ(targetCalls, 0); // the copy notifies nothing
    target.SetValue(8);        // the target still reports to its own handler
    EXPECT_EQ(targetCalls, 1);
    EXPECT_FALSE(sourceHandlerCalled);

    TSampleChild child; // a descendant is a valid source, and a valid target
    child.SetValue(3);
    target.Assign(&child);
    EXPECT_EQ(target.Value(), 3);
    child.Assign(&source);
    EXPECT_EQ(child.Value(), 7);

    const int copies = target.copies;
    target.Assign(&target); // assigning an object to itself copies nothing
    EXPECT_EQ(target.copies, copies);
}

TEST(Notifying, OtherSourcesRaiseTheAssignmentError) {
    TSample sample;
    TStranger stranger;
    struct Case {
        TPersistent* dest;
        const TPersistent* source;
        std::string message;
    };
    // The message names the source first and then the target, by their actual classes; a null
    // source is called "nil".
    const std::vector<Case> cases = {
        {&sample, &stranger, "Cannot assign a TStranger to a TSample"},
        {&stranger, &sample, "Cannot assign a TSample to a TStranger"},
        {&sample, nullptr, "Cannot assign a nil to a TSample"},
    };
    for (const Case& c : cases) {
        try {
            c.dest->Assign(c.source);
            // Not a fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "no error, expected: " << c.message;
        } catch (const vcl::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(sample.copies, 0);
}

TEST(Notifying, ComponentsKeepTheirNameAndOwner) {
    TComponent ownerA(nullptr);
    TComponent ownerB(nullptr);
    // Different owners make a copied owner visible: `target` would leave ownerB and the two counts
    // would no longer be 1 and 1.
    auto* source = new TSampleComponent(&ownerA);
    source->SetName("Source");
    source->value = 5;
    auto* target = new TSampleComponent(&ownerB);
    target->SetName("Target");

    target->Assign(source);
    EXPECT_EQ(target->value, 5);
    EXPECT_EQ(target->Name(), "Target");
    EXPECT_EQ(target->Owner(), &ownerB);
    EXPECT_EQ(ownerB.ComponentCount(), 1);
    EXPECT_EQ(ownerA.ComponentCount(), 1);
}

} // namespace
