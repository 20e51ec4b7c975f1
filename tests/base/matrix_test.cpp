/*
 * Checks the two grid components, TMatrix with floating-point cells and TByteMatrix with byte
 * cells, through their public calls. Cells are addressed by column first, then row, both counted
 * from 1. Each test builds its own matrices, so no state passes between tests. Sizing and filling
 * notify as well, so a test that counts notifications attaches its counter or handler after that
 * setup. The classes differ on sizes below one: TMatrix takes them as an empty dimension, while
 * TByteMatrix raises them to one in its single setters and ignores the call in SetSize.
 */
#include "components/base/KVT_dstruct.h"
#include "components/base/KVT_matrix.h"

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

using kvt::TByteMatrix;
using kvt::TMatrix;

// Counts OnChange calls and checks that the sender is the matrix itself.
template <typename M>
struct ChangeCounter {
    // Installs a handler that keeps the address of this counter, so the counter must neither move
    // nor die while the matrix can still notify. Changes made before this point are not counted.
    explicit ChangeCounter(M& matrix) {
        matrix.SetOnChange([this, &matrix](vcl::TObject* sender) {
            EXPECT_EQ(sender, &matrix);
            ++count;
        });
    }
    int count = 0;
};

// Fills cell (c, r) with 10 * c + r so that every cell has its own value.
void FillDistinct(TMatrix& m) {
    // The values stay distinct only up to ten rows: with eleven, cells (1, 11) and (2, 1) would
    // both hold 21. The loops use the current size, so SetSize has to come first.
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            m.SetElem(c, r, 10.0 * c + r);
}

// --- TMatrix ---------------------------------------------------------------------------

TEST(TMatrix, CreatesOneZeroCell) {
    TMatrix m(nullptr);
    EXPECT_EQ(m.NrOfColumns(), 1);
    EXPECT_EQ(m.NrOfRows(), 1);
    EXPECT_EQ(m.Elem(1, 1), 0.0);
    EXPECT_EQ(m.DataID(), "");
}

TEST(TMatrix, ColumnFirstOneBasedAccess) {
    TMatrix m(nullptr);
    m.SetSize(3, 2);
    FillDistinct(m);
    // Swapped indexes would show here: (3, 1) would become (1, 3), outside the 3 x 2 grid, and the
    // 12 at (1, 2) would read as 21.
    EXPECT_EQ(m.Elem(3, 1), 31.0);
    EXPECT_EQ(m.Elem(1, 2), 12.0);
    EXPECT_EQ(m.Elem(3, 2), 32.0);
}

TEST(TMatrix, OutOfRangeReadsGiveZeroAndWritesAreIgnored) {
    TMatrix m(nullptr);
    m.SetSize(2, 3);
    FillDistinct(m);
    ChangeCounter counter(m);
    // One step past each edge of the 2 x 3 grid, then extreme values that could overflow an index
    // computed before the range check.
    const std::vector<std::pair<int, int>> outside = {
        {0, 1}, {3, 1}, {1, 0}, {1, 4}, {-1, -1}, {INT_MIN, INT_MAX}, {INT_MAX, 1}};
    for (const auto& [c, r] : outside) {
        EXPECT_EQ(m.Elem(c, r), 0.0) << c << ", " << r;
        m.SetElem(c, r, 99.0);
    }
    EXPECT_EQ(counter.count, 0);
    // Rereads the whole grid, because a stray write could have landed in a valid cell instead of
    // outside the storage.
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(m.Elem(c, r), 10.0 * c + r);
}

TEST(TMatrix, WritesNotify) {
    TMatrix m(nullptr);
    ChangeCounter counter(m);
    m.SetElem(1, 1, 2.5);
    // The same value again still counts as a change: a write is not compared with the old content.
    m.SetElem(1, 1, 2.5);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(m.Elem(1, 1), 2.5);
}

TEST(TMatrix, GrowingKeepsOldCellsAndZeroesNewOnes) {
    TMatrix m(nullptr);
    m.SetSize(2, 2);
    FillDistinct(m);
    ChangeCounter counter(m);
    m.SetSize(3, 3);
    EXPECT_EQ(counter.count, 1);
    // The former 2 x 2 corner keeps 11, 12, 21 and 22, each under its old column and row; the five
    // added cells read 0.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(m.Elem(c, r), (c <= 2 && r <= 2) ? 10.0 * c + r : 0.0) << c << ", " << r;
}

TEST(TMatrix, ShrinkingKeepsTheOverlap) {
    TMatrix m(nullptr);
    m.SetSize(4, 5);
    FillDistinct(m);
    m.SetSize(2, 3);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(m.Elem(c, r), 10.0 * c + r);
    // This read is out of range now, so it gives 0 whatever became of the old 31. Only growing
    // again shows whether dropped values are gone.
    EXPECT_EQ(m.Elem(3, 1), 0.0);
    m.SetSize(4, 5);
    EXPECT_EQ(m.Elem(4, 5), 0.0); // cells dropped by the shrink do not come back
}

TEST(TMatrix, SameSizeDoesNothing) {
    TMatrix m(nullptr);
    m.SetSize(3, 4);
    m.SetElem(2, 2, 7.0);
    ChangeCounter counter(m);
    m.SetSize(3, 4);
    // The single-dimension setters follow the same rule: naming the current value neither notifies
    // nor touches cells.
    m.SetNrOfColumns(3);
    m.SetNrOfRows(4);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(m.Elem(2, 2), 7.0);
}

TEST(TMatrix, ZeroDimensionKeepsTheObjectUsable) {
    TMatrix m(nullptr);
    m.SetSize(0, 5);
    EXPECT_EQ(m.NrOfColumns(), 0);
    EXPECT_EQ(m.NrOfRows(), 5);
    ChangeCounter counter(m);
    // With no columns there is no cell (1, 1), so this is an out-of-range write, although the row
    // count is still 5.
    m.SetElem(1, 1, 3.0);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(m.Elem(1, 1), 0.0);
    m.SetSize(3, 5);
    EXPECT_EQ(m.NrOfColumns(), 3);
    FillDistinct(m);
    EXPECT_EQ(m.Elem(3, 5), 35.0);
}

TEST(TMatrix, GrowingFromAnEmptyDimensionGivesOnlyZeroCells) {
    // An empty dimension holds no cells, so every cell after growing again is new: the
    // values from before the matrix was emptied do not come back.
    struct Case {
        int emptyColumns;
        int emptyRows;
    };
    for (const Case& k : {Case{0, 5}, Case{3, 0}, Case{0, 0}, Case{-2, 5}, Case{3, -1}}) {
        SCOPED_TRACE(testing::Message() << k.emptyColumns << " x " << k.emptyRows);
        TMatrix m(nullptr);
        m.SetSize(3, 5);
        FillDistinct(m);
        m.SetSize(k.emptyColumns, k.emptyRows);
        // Returns to exactly the size that was filled, where leftover storage would be easiest to
        // notice: (3, 5) would read 35 again.
        m.SetSize(3, 5);
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 5; ++r)
                EXPECT_EQ(m.Elem(c, r), 0.0) << c << ", " << r;
    }
}

TEST(TMatrix, NegativeSizesCountAsZero) {
    TMatrix m(nullptr);
    m.SetSize(-2, 4);
    EXPECT_EQ(m.NrOfColumns(), 0);
    EXPECT_EQ(m.NrOfRows(), 4);
    // Both dimensions are empty after this; the column count is already 0 from the -2 above.
    m.SetNrOfRows(INT_MIN);
    EXPECT_EQ(m.NrOfRows(), 0);
    EXPECT_EQ(m.Elem(1, 1), 0.0);
}

TEST(TMatrix, PropertySettersPassTheOtherDimension) {
    TMatrix m(nullptr);
    m.SetNrOfColumns(4);
    EXPECT_EQ(m.NrOfRows(), 1);
    m.SetNrOfRows(6);
    EXPECT_EQ(m.NrOfColumns(), 4);
    EXPECT_EQ(m.NrOfRows(), 6);
}

// The bound is checked before anything is allocated, so these sizes cost nothing.
TEST(TMatrix, UnallocatableSizeRaisesAndLeavesTheMatrixUnchanged) {
    TMatrix m(nullptr);
    m.SetName("Grid");
    m.SetSize(2, 3);
    FillDistinct(m);
    ChangeCounter counter(m);
    // Several of these products do not fit 32 bits: 100000 x 100000 is 10^10 cells, and INT_MAX
    // squared would wrap to 1 and look tiny. The last pair is a single cell above the bound.
    const std::vector<std::pair<int, int>> tooLarge = {
        {INT_MAX, INT_MAX},
        {100000, 100000},
        {INT_MAX, 2},
        {1, static_cast<int>(TMatrix::MaxCells) + 1}};
    for (const auto& [c, r] : tooLarge) {
        try {
            m.SetSize(c, r);
            ADD_FAILURE() << "no exception for " << c << " x " << r;
        } catch (const kvt::EKVTMatrixError& e) {
            EXPECT_EQ(e.Message(), "Component \"Grid\": not enough memory on heap");
        }
        EXPECT_EQ(m.NrOfColumns(), 2);
        EXPECT_EQ(m.NrOfRows(), 3);
    }
    EXPECT_EQ(counter.count, 0);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(m.Elem(c, r), 10.0 * c + r);
    // A failed resize must not block later ones, so an ordinary size is tried afterwards.
    m.SetSize(3, 3);
    m.SetElem(3, 3, 1.0);
    EXPECT_EQ(m.Elem(3, 3), 1.0);
}

TEST(TMatrix, ErrorOfAnUnnamedMatrixAndItsBaseClass) {
    TMatrix m(nullptr);
    EXPECT_THROW(
        {
            try {
                m.SetNrOfColumns(INT_MAX);
            } catch (const kvt::EKVTError& e) {
                EXPECT_EQ(e.Message(), "Component \"\": not enough memory on heap");
                // Catching by the base class proves the inheritance; the bare throw then passes on
                // the original object, so the outer check still sees EKVTMatrixError.
                throw;
            }
        },
        kvt::EKVTMatrixError);
}

TEST(TMatrix, AssignCopiesValuesAndHandlersWithoutNotifying) {
    TMatrix a(nullptr);
    a.SetSize(3, 2);
    FillDistinct(a);
    a.SetDataID("z values");
    int aChanges = 0, exchanges = 0, distances = 0;
    a.SetOnChange([&](vcl::TObject*) { ++aChanges; });
    a.SetOnSortExchange([&](vcl::TObject*, std::uint8_t, int, int, int, int) { ++exchanges; });
    a.SetOnCalcDistance([&](vcl::TObject*, int, int, double&) { ++distances; });

    TMatrix b(nullptr);
    int bChanges = 0;
    b.SetOnChange([&](vcl::TObject*) { ++bChanges; });
    // The handler of a replaces the one b had, so a notification during the copy could reach
    // either; both counters are checked.
    b.Assign(&a);
    EXPECT_EQ(aChanges, 0);
    EXPECT_EQ(bChanges, 0);
    EXPECT_EQ(b.NrOfColumns(), 3);
    EXPECT_EQ(b.NrOfRows(), 2);
    EXPECT_EQ(b.DataID(), "z values");
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(b.Elem(c, r), 10.0 * c + r);

    // The handlers came along: b's changes now reach a's handler.
    b.SetElem(1, 1, 5.0);
    EXPECT_EQ(aChanges, 1);
    EXPECT_EQ(bChanges, 0);
    double distance = 0;
    // Calls the copied handlers directly through their getters, so each of the two counts must
    // become exactly 1.
    b.OnCalcDistance()(&b, 1, 2, distance);
    b.OnSortExchange()(&b, 0, 1, 2, 1, 2);
    EXPECT_EQ(distances, 1);
    EXPECT_EQ(exchanges, 1);
    // The copy is independent of its source.
    EXPECT_EQ(a.Elem(1, 1), 11.0);
}

TEST(TMatrix, AssignFromAnEmptyDimensionAndFromItself) {
    TMatrix a(nullptr);
    a.SetSize(0, 4);
    TMatrix b(nullptr);
    b.SetSize(5, 5);
    b.Assign(&a);
    EXPECT_EQ(b.NrOfColumns(), 0);
    EXPECT_EQ(b.NrOfRows(), 4);
    b.SetSize(2, 2);
    b.SetElem(2, 2, 4.0);
    // A copy that cleared or resized its target before reading the source would lose the 4.0 here.
    b.Assign(&b);
    EXPECT_EQ(b.Elem(2, 2), 4.0);
}

TEST(TMatrix, AssignFromAnotherClassRaisesTheAssignmentError) {
    TMatrix m(nullptr);
    TByteMatrix bytes(nullptr);
    try {
        m.Assign(&bytes);
        ADD_FAILURE() << "no exception";
    } catch (const vcl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TByteMatrix to a TMatrix");
    }
    EXPECT_THROW(m.Assign(nullptr), vcl::EConvertError);
}

TEST(TMatrix, OwnerDestroysTheMatrix) {
    auto* owner = new vcl::TComponent(nullptr);
    // The owner deletes this matrix, so the test must not do so itself.
    auto* m = new TMatrix(owner);
    m->SetSize(10, 10);
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner; // the sanitizer build reports a leak or a double free
}

// --- TByteMatrix -----------------------------------------------------------------------

TEST(TByteMatrix, CreatesOneZeroCell) {
    TByteMatrix m(nullptr);
    EXPECT_EQ(m.NrOfColumns(), 1);
    EXPECT_EQ(m.NrOfRows(), 1);
    EXPECT_EQ(m.Elem(1, 1), 0);
}

TEST(TByteMatrix, SettersTurnValuesBelowOneIntoOne) {
    TByteMatrix m(nullptr);
    m.SetSize(4, 4);
    // A single setter raises 0 to 1 and still resizes, unlike SetSize below, which drops such a
    // call.
    m.SetNrOfColumns(0);
    EXPECT_EQ(m.NrOfColumns(), 1);
    EXPECT_EQ(m.NrOfRows(), 4);
    m.SetNrOfRows(INT_MIN);
    EXPECT_EQ(m.NrOfRows(), 1);
}

TEST(TByteMatrix, SetSizeIgnoresValuesBelowOneAndTheCurrentSize) {
    TByteMatrix m(nullptr);
    m.SetSize(3, 2);
    m.Fill(7);
    ChangeCounter counter(m);
    m.SetSize(3, 2);
    // One invalid dimension cancels the whole call: the valid 5 is not applied either, and the
    // grid stays 3 x 2.
    m.SetSize(0, 5);
    m.SetSize(5, -1);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(m.NrOfColumns(), 3);
    EXPECT_EQ(m.NrOfRows(), 2);
}

TEST(TByteMatrix, ResizeKeepsTheOverlap) {
    TByteMatrix m(nullptr);
    m.SetSize(2, 2);
    m.SetElem(1, 1, 11);
    m.SetElem(2, 1, 21);
    m.SetElem(1, 2, 12);
    m.SetElem(2, 2, 22);
    ChangeCounter counter(m);
    m.SetSize(3, 3);
    EXPECT_EQ(counter.count, 1);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(m.Elem(c, r), (c <= 2 && r <= 2) ? 10 * c + r : 0) << c << ", " << r;
    m.SetSize(1, 2);
    EXPECT_EQ(m.Elem(1, 2), 12);
    EXPECT_EQ(m.Elem(2, 2), 0);
}

TEST(TByteMatrix, FillAndOutOfRangeAccess) {
    TByteMatrix m(nullptr);
    m.SetSize(2, 3);
    ChangeCounter counter(m);
    // Filling six cells notifies once, not once per cell. The value 200 also needs an unsigned
    // byte; a signed one would read back as -56.
    m.Fill(200);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(m.Elem(2, 3), 200);
    EXPECT_EQ(m.Elem(0, 1), 0);
    EXPECT_EQ(m.Elem(m.NrOfColumns() + 1, 1), 0);
    EXPECT_EQ(m.Elem(1, 4), 0);
    m.SetElem(3, 1, 5);
    m.SetElem(0, 0, 5);
    EXPECT_EQ(counter.count, 1);
    m.SetElem(2, 3, 9);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(m.Elem(2, 3), 9);
    EXPECT_EQ(m.Elem(1, 3), 200);
}

TEST(TByteMatrix, UnallocatableSizeRaisesAndLeavesTheMatrixUnchanged) {
    TByteMatrix m(nullptr);
    m.SetName("Mask");
    m.SetSize(2, 2);
    m.Fill(3);
    ChangeCounter counter(m);
    // 65536 x 65536 is 2^32, which wraps to 0 in 32-bit arithmetic and would then slip under a
    // size limit.
    for (const auto& [c, r] :
         std::vector<std::pair<int, int>>{{INT_MAX, INT_MAX}, {65536, 65536}}) {
        try {
            m.SetSize(c, r);
            ADD_FAILURE() << "no exception for " << c << " x " << r;
        } catch (const kvt::EKVTDStructError& e) {
            EXPECT_EQ(e.Message(), "Component \"Mask\": not enough memory on heap");
        }
    }
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(m.NrOfColumns(), 2);
    EXPECT_EQ(m.NrOfRows(), 2);
    EXPECT_EQ(m.Elem(2, 2), 3);
    // The single setter reaches the same check: 2 columns by INT_MAX rows is refused, here caught
    // by the base class.
    EXPECT_THROW(m.SetNrOfRows(INT_MAX), kvt::EKVTError);
    m.SetSize(4, 4);
    EXPECT_EQ(m.Elem(2, 2), 3);
    EXPECT_EQ(m.Elem(4, 4), 0);
}

TEST(TByteMatrix, AssignCopiesSizeCellsAndHandler) {
    TByteMatrix a(nullptr);
    a.SetSize(3, 1);
    a.SetElem(3, 1, 42);
    int aChanges = 0;
    a.SetOnChange([&](vcl::TObject*) { ++aChanges; });
    TByteMatrix b(nullptr);
    b.Assign(&a);
    EXPECT_EQ(aChanges, 0);
    EXPECT_EQ(b.NrOfColumns(), 3);
    EXPECT_EQ(b.NrOfRows(), 1);
    EXPECT_EQ(b.Elem(3, 1), 42);
    // Reaches the handler copied from a and counts once, while the cells of a stay as they were.
    b.Fill(1);
    EXPECT_EQ(aChanges, 1);
    EXPECT_EQ(a.Elem(3, 1), 42);

    TMatrix other(nullptr);
    EXPECT_THROW(b.Assign(&other), vcl::EConvertError);
}

} // namespace
