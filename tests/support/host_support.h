#pragma once
// The null host as a test meets it.
//
// Controls on no form, and the application while no host is set, reach the default null
// host, which lives as long as the test program. A test that watches what they ask of a
// host starts that host afresh (FreshNullHost), and after every test the host is
// cleared again, so that nothing a test leaves there (a message handler that refers to
// the test's locals, say) reaches a later test in the same process.

#include "platform/forms.h"
#include "platform/host.h"

#include <gtest/gtest.h>

namespace test_support {

// The default null host, cleared, and the application's host again.
inline vcl::TNullHost& FreshNullHost() {
    vcl::Application()->SetHost(nullptr);
    vcl::TNullHost& host = *vcl::DefaultNullHost();
    host.Clear();
    return host;
}

namespace detail {

class NullHostReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { FreshNullHost(); }
};

// Installed once in every test program that includes this header.
inline const bool kNullHostResetInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new NullHostReset);
    return true;
}();

} // namespace detail

} // namespace test_support
