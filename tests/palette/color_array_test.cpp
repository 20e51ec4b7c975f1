#include "components/palette/KVT_kvtcolors.h"

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvt {
namespace {

// An array with a change counter.
class ColorArrayTest : public testing::Test {
protected:
    ColorArrayTest() {
        array.SetName("Colors1");
        array.SetOnChange([this](vcl::TObject*) { ++changes; });
    }
    TColorArray array{nullptr};
    int changes = 0;
};

TEST_F(ColorArrayTest, ReadsClampTheIndex) {
    array.SetColor(1, 0x111111);
    array.SetColor(1000, 0x222222);
    EXPECT_EQ(array.Color(0), 0x111111);
    EXPECT_EQ(array.Color(-5), 0x111111);
    EXPECT_EQ(array.Color(5000), 0x222222);
    EXPECT_EQ(array.Color(1000), 0x222222);
}

TEST_F(ColorArrayTest, WritesOutsideTheEntriesAreIgnoredSilently) {
    const TColor first = array.Color(1);
    const TColor last = array.Color(1000);
    array.SetColor(0, 0xABCDEF);
    array.SetColor(1001, 0xABCDEF);
    array.SetColor(-2147483647 - 1, 0xABCDEF);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(array.Color(1), first);
    EXPECT_EQ(array.Color(1000), last);
    array.SetColor(7, 0xABCDEF);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(array.Color(7), 0xABCDEF);
}

TEST_F(ColorArrayTest, ResizeKeepsTheFirstEntriesAndAddsBlack) {
    const TColor entry10 = array.Color(10);
    array.SetSize(10);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(array.Size(), 10);
    EXPECT_EQ(array.Color(10), entry10);
    array.SetSize(20);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(array.Color(10), entry10);
    EXPECT_EQ(array.Color(11), vcl::clBlack);
    EXPECT_EQ(array.Color(20), vcl::clBlack);
}

TEST_F(ColorArrayTest, InvalidOrUnchangedSizesAreIgnored) {
    for (int size : {0, -3, 1000})
        array.SetSize(size);
    EXPECT_EQ(array.Size(), 1000);
    EXPECT_EQ(changes, 0);
}

TEST_F(ColorArrayTest, SizeThatCannotBeAllocatedRaisesAndLeavesTheArrayAsItWas) {
    const TColor entry500 = array.Color(500);
    try {
        array.SetSize(TColorArray::kMaxSize + 1);
        FAIL() << "no exception";
    } catch (const EKVTColArrayError& e) {
        EXPECT_EQ(std::string(e.what()), "Component \"Colors1\": not enough memory");
    }
    EXPECT_THROW(array.SetSize(2147483647), EKVTError);
    EXPECT_EQ(array.Size(), 1000);
    EXPECT_EQ(array.Color(500), entry500);
    EXPECT_EQ(changes, 0);
    // Still usable afterwards, up to the bound.
    array.SetSize(TColorArray::kMaxSize);
    EXPECT_EQ(array.Size(), TColorArray::kMaxSize);
    EXPECT_EQ(array.Color(500), entry500);
    EXPECT_EQ(array.Color(TColorArray::kMaxSize), vcl::clBlack);
}

TEST_F(ColorArrayTest, CopyIntoASmallerArrayCopiesWhatFits) {
    TColorArray small(nullptr);
    small.SetSize(255);
    int smallChanges = 0;
    small.SetOnChange([&](vcl::TObject*) { ++smallChanges; });
    small.CopyColors(&array, 1, array.Size(), 1);
    EXPECT_EQ(smallChanges, 1);
    for (int i = 1; i <= 255; ++i)
        ASSERT_EQ(small.Color(i), array.Color(i)) << i;
}

TEST_F(ColorArrayTest, CopyClampsAndSwapsTheSourceRange) {
    TColorArray src(nullptr);
    src.SetSize(10);
    for (int i = 1; i <= 10; ++i)
        src.SetColor(i, i);
    array.CopyColors(&src, 8, 3, 100); // swapped: 3..8 to 100..105
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(array.Color(100 + i), 3 + i);
    array.CopyColors(&src, -5, 50, 995); // clamped: 1..10 to 995..1004, the last skipped
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(array.Color(995 + i), 1 + i);
    array.CopyColors(&src, 1, 10, -4); // 1..10 to -4..5: entries 6..10 land on 1..5
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(array.Color(i), 5 + i);
    array.CopyColors(&src, 1, 10, 2147483647); // nothing lands, no overflow
    EXPECT_EQ(changes, 4);
}

TEST_F(ColorArrayTest, CopyFromNoSourceDoesNothing) {
    const TColor entry1 = array.Color(1);
    array.CopyColors(nullptr, 1, 10, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(array.Color(1), entry1);
}

TEST_F(ColorArrayTest, OverlappingCopyWithinTheArrayReadsTheOldEntries) {
    array.SetSize(10);
    for (int i = 1; i <= 10; ++i)
        array.SetColor(i, i);
    array.CopyColors(&array, 1, 5, 3); // 1..5 to 3..7
    const TColor expected[] = {1, 2, 1, 2, 3, 4, 5, 8, 9, 10};
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(array.Color(i), expected[i - 1]) << i;
}

TEST_F(ColorArrayTest, AssignCopiesSizeAndEntriesWithoutNotification) {
    TColorArray src(nullptr);
    src.SetSize(3);
    src.SetColor(1, 0x010203);
    src.SetColor(3, 0x0A0B0C);
    array.Assign(&src);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(array.Size(), 3);
    EXPECT_EQ(array.Color(1), 0x010203);
    EXPECT_EQ(array.Color(3), 0x0A0B0C);
    EXPECT_EQ(array.Name(), "Colors1"); // the receiver keeps its name and handler
    array.SetColor(2, 5);
    EXPECT_EQ(changes, 1);
}

TEST_F(ColorArrayTest, AssignFromAnotherClassRaisesTheAssignmentError) {
    vcl::TComponent other(nullptr);
    try {
        array.Assign(&other);
        FAIL() << "no exception";
    } catch (const vcl::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot assign a TComponent to a TColorArray");
    }
    EXPECT_THROW(array.Assign(nullptr), vcl::EConvertError);
    EXPECT_EQ(array.Size(), 1000);
}

TEST_F(ColorArrayTest, OwnerDestroysTheArray) {
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    auto* owned = new TColorArray(owner.get());
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owned->Owner(), owner.get());
    owner.reset(); // frees the array; the sanitizer build checks for leaks
}

} // namespace
} // namespace kvt
