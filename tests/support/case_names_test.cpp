// Built into every test executable: the cases of parameterised suites carry names that
// say what they are. CTest registers each case by its GoogleTest name, so a case named
// by its index ("/0") would be known by a number that moves whenever a case is added.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool NamedByIndex(const std::string& name) {
    const std::string last = name.substr(name.rfind('/') + 1);
    return !last.empty() && std::all_of(last.begin(), last.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// KVT_CASE_NAMES_SUITE names the executable, so that CTest sees one such test per
// executable.
TEST(KVT_CASE_NAMES_SUITE, ParameterisedCasesAreNamedNotNumbered) {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        if (suite.type_param() != nullptr) {
            EXPECT_FALSE(NamedByIndex(suite.name())) << "typed suite " << suite.name();
        }
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            if (info.value_param() != nullptr) {
                EXPECT_FALSE(NamedByIndex(info.name()))
                    << suite.name() << "." << info.name() << " (give the suite a name generator)";
            }
        }
    }
}

} // namespace
