#pragma once
// Checks of a getter that hands out an object the control owns: read through a const
// control it gives a read-only object, read through a mutable one a writable object,
// and both forms give the same object.

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace test_support {

// get is called with the control as const and as mutable, e.g.
// [](auto& plot) { return plot.ColorArray(); }.
template <class Control, class Getter>
void ExpectReadOnlyThroughConst(Control& control, Getter get) {
    using ThroughConst = std::remove_pointer_t<decltype(get(std::as_const(control)))>;
    using ThroughMutable = std::remove_pointer_t<decltype(get(control))>;
    static_assert(std::is_const_v<ThroughConst>, "a const control hands out a writable object");
    static_assert(!std::is_const_v<ThroughMutable>, "a mutable control hands out a const object");
    EXPECT_EQ(get(std::as_const(control)), get(control));
}

} // namespace test_support
