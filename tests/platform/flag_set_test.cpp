/*
 * Checks TFlagSet as a set of enum values that ignores a value it has no bit for. A sample enum
 * with values around the byte border and the top bit drives the run-time tests, the static_asserts
 * tie three library types to the same template, and the last test builds a set during compilation.
 * No state passes from one test to the next.
 */
#include "platform/flag_set.h"

#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

using vcl::TFlagSet;

enum TSampleFlag : std::uint8_t {
    sfFirst = 0,
    sfSecond = 1,
    sfEighth = 7,
    sfNinth = 8, // beyond one byte
    sfLast = 31,
    sfOutside = 32, // has no bit
};
using TSampleSet = TFlagSet<TSampleFlag>;

// The shift state, the font styles and the component state are the one template.
static_assert(std::is_same_v<vcl::TShiftState, TFlagSet<vcl::TShiftStateFlag>>);
static_assert(std::is_same_v<vcl::TFontStyles, TFlagSet<vcl::TFontStyle>>);
static_assert(std::is_same_v<vcl::TComponentState, TFlagSet<vcl::TComponentStateFlag>>);

TEST(FlagSet, HoldsExactlyTheValuesPutIn) {
    const std::vector<TSampleFlag> all = {sfFirst, sfSecond, sfEighth, sfNinth, sfLast};
    struct Case {
        TSampleSet set;
        std::vector<TSampleFlag> members;
    };
    // Each row pairs a set with the values it must report. A repeated value counts once, and
    // {sfOutside} must still be empty.
    const std::vector<Case> cases = {
        {{}, {}},
        {{sfFirst}, {sfFirst}},
        {{sfEighth, sfNinth}, {sfEighth, sfNinth}},
        {{sfLast, sfLast}, {sfLast}},
        {{sfFirst, sfSecond, sfEighth, sfNinth, sfLast}, all},
        {{sfOutside}, {}},
        {{sfOutside, sfSecond}, {sfSecond}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.set.Empty(), c.members.empty()) << "case " << i;
        // Asking for non-members too catches stray bits: for {sfEighth, sfNinth} the answers are
        // true for 7 and 8, false for 0, 1 and 31.
        for (TSampleFlag f : all) {
            const bool member = std::find(c.members.begin(), c.members.end(), f) != c.members.end();
            EXPECT_EQ(c.set.Contains(f), member) << "case " << i << ", flag " << int{f};
        }
        EXPECT_FALSE(c.set.Contains(sfOutside)) << "case " << i;
    }
}

TEST(FlagSet, IncludeExcludeAndEquality) {
    TSampleSet set;
    set.Include(sfNinth);
    set.Include(sfFirst);
    set.Include(sfFirst);
    EXPECT_EQ(set, (TSampleSet{sfFirst, sfNinth}));
    EXPECT_NE(set, (TSampleSet{sfFirst}));
    set.Exclude(sfSecond); // not a member: no change
    EXPECT_EQ(set, (TSampleSet{sfNinth, sfFirst}));
    set.Exclude(sfNinth);
    EXPECT_EQ(set, TSampleSet{sfFirst});
    // If 32 wrapped round to bit 0, the Exclude would remove sfFirst and the next comparison would
    // fail.
    set.Include(sfOutside);
    set.Exclude(sfOutside);
    EXPECT_EQ(set, TSampleSet{sfFirst});
    set.Exclude(sfFirst);
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(set, TSampleSet{});
}

TEST(FlagSet, WorksInConstantExpressions) {
    // Compiles only while the list constructor and Exclude stay constexpr.
    constexpr TSampleSet set = [] {
        TSampleSet s{sfSecond, sfLast};
        s.Exclude(sfSecond);
        return s;
    }();
    static_assert(set.Contains(sfLast) && !set.Contains(sfSecond));
    EXPECT_EQ(set, TSampleSet{sfLast});
}

} // namespace
