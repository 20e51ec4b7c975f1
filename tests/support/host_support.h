#pragma once
// The null host as a test meets it.
//
// Controls on no form, and the application while no host is set, reach the default null
// host. A test that watches what they ask of a host starts that host afresh, so that
// nothing recorded by an earlier test in the same process counts.

#include "platform/forms.h"
#include "platform/host.h"

namespace test_support {

// The default null host, cleared, and the application's host again.
inline vcl::TNullHost& FreshNullHost() {
    vcl::Application()->SetHost(nullptr);
    vcl::TNullHost& host = *vcl::DefaultNullHost();
    host.Clear();
    return host;
}

} // namespace test_support
