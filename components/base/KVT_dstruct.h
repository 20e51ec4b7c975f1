#pragma once
// TByteMatrix: a rectangular matrix of bytes, a non-visual component.

#include "components/base/KVT_kvtbase.h"

#include "platform/classes.h"
#include "platform/notifying.h"

#include <cstdint>
#include <vector>

namespace kvt {

class EKVTDStructError : public EKVTError {
public:
    using EKVTError::EKVTError;
};

// A matrix of bytes, 1-based and column first: Elem(column, row), at least 1 x 1.
// Reads outside the matrix give 0 and writes there are ignored. A size whose storage
// cannot be allocated (more than MaxCells cells, or memory exhausted) raises
// EKVTDStructError "Component "<Name>": not enough memory on heap" and leaves the
// matrix unchanged.
class TByteMatrix : public vcl::TNotifying<TByteMatrix, vcl::TComponent> {
public:
    // The most cells a matrix stores: 2^28. A larger size is refused before anything is
    // allocated.
    static constexpr std::int64_t MaxCells = std::int64_t{1} << 28;

    // --- construction ----------------------------------------------------------------
    // One column, one row, the cell 0.
    explicit TByteMatrix(vcl::TComponent* owner);

    // --- properties --------------------------------------------------------------------
    // The setters turn a value below 1 into 1.
    int NrOfColumns() const { return nrOfColumns_; } // default 1
    void SetNrOfColumns(int value);
    int NrOfRows() const { return nrOfRows_; } // default 1
    void SetNrOfRows(int value);

    // Cell (column, row), 1-based; 0 outside the matrix.
    std::uint8_t Elem(int column, int row) const;
    // Stores the value and raises OnChange; ignored outside the matrix.
    void SetElem(int column, int row, std::uint8_t value);
    // The stored cells for bulk reading, column after column: cell (column, row) at
    // [(column - 1) * NrOfRows() + row - 1]. Valid until the size changes or the matrix
    // is assigned; a reader that runs foreign code in between compares the pointer again.
    const std::uint8_t* CellData() const { return cells_.data(); }
    // The same for bulk writing; writes through it raise no OnChange.
    std::uint8_t* CellData() { return cells_.data(); }

    // --- events --------------------------------------------------------------------------
    // OnChange (TNotifying) is raised after every change of size or cells.

    // --- operations -----------------------------------------------------------------------
    // Nothing happens when the size is unchanged or either value is below 1. Otherwise
    // the cells of the overlap are kept, new cells are 0, and OnChange is raised.
    void SetSize(int columns, int rows);
    // Sets every cell to value and raises OnChange.
    void Fill(std::uint8_t value);

protected:
    // Assign from another TByteMatrix copies its size, cells and OnChange handler,
    // without raising OnChange. Any other source raises the assignment error.
    void AssignFrom(const TByteMatrix& source) override;

private:
    [[noreturn]] void RaiseOutOfMemory() const;
    bool Contains(int column, int row) const;

    // NrOfColumns x NrOfRows cells, column after column (detail/column_grid.h).
    std::vector<std::uint8_t> cells_ = std::vector<std::uint8_t>(1);
    int nrOfColumns_ = 1;
    int nrOfRows_ = 1;
};

} // namespace kvt
